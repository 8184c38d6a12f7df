/*
 * Keeps Ref pointers in one vector that the inline reads go straight to. Positions follow that
 * vector, so an index or iterator taken earlier may no longer fit after an object is added or
 * removed.
 */
#pragma once
// An ordered list of retained objects.
#include "engine/Ref.h"

#include <cstddef>
#include <vector>

namespace engine {

class Array : public Ref {
public:
    static Array* create();

    std::size_t count() const { return items_.size(); }
    bool empty() const { return items_.empty(); }
    // Null when out of range.
    Ref* objectAtIndex(std::size_t i) const { return i < items_.size() ? items_[i] : nullptr; }
    template <class T>
    T* objectAtIndexAs(std::size_t i) const {
        // Null both for an index out of range and for an object of another type, since
        // dynamic_cast passes a null pointer through.
        return dynamic_cast<T*>(objectAtIndex(i));
    }
    Ref* lastObject() const { return items_.empty() ? nullptr : items_.back(); }

    void addObject(Ref* object);  // null is ignored
    void insertObject(Ref* object, std::size_t index);
    void removeObjectAtIndex(std::size_t index);
    void removeObject(Ref* object);  // first occurrence
    void removeAllObjects();
    bool containsObject(const Ref* object) const;
    std::ptrdiff_t indexOfObject(const Ref* object) const;  // -1 when absent

    // A reference to the live vector, not a copy: changing the array while looping over it can
    // invalidate the iterators.
    const std::vector<Ref*>& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

    Array() = default;
    ~Array() override;

private:
    std::vector<Ref*> items_;
};

}  // namespace engine
