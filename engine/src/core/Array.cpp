/*
 * A list of reference-counted objects: adding retains, removing releases, and null is ignored. An
 * object added twice is held twice.
 */
#include "engine/Array.h"

#include <algorithm>

namespace engine {

Array* Array::create() { return autoreleased(new Array()); }

Array::~Array() { removeAllObjects(); }

void Array::addObject(Ref* o) {
    if (!o) return;
    o->retain();
    items_.push_back(o);
}

void Array::insertObject(Ref* o, std::size_t index) {
    if (!o) return;
    o->retain();
    // An index past the end appends.
    items_.insert(items_.begin() + std::ptrdiff_t(std::min(index, items_.size())), o);
}

void Array::removeObjectAtIndex(std::size_t index) {
    if (index >= items_.size()) return;
    Ref* o = items_[index];
    items_.erase(items_.begin() + std::ptrdiff_t(index));
    // Released after the erase, because a destructor may call back into this array.
    o->release();
}

void Array::removeObject(Ref* o) {
    auto i = indexOfObject(o);
    // Removes the first occurrence and leaves later duplicates.
    if (i >= 0) removeObjectAtIndex(std::size_t(i));
}

void Array::removeAllObjects() {
    std::vector<Ref*> old;
    // Empties the list before the releases for the same reason.
    old.swap(items_);
    for (Ref* o : old) o->release();
}

bool Array::containsObject(const Ref* o) const { return indexOfObject(o) >= 0; }

std::ptrdiff_t Array::indexOfObject(const Ref* o) const {
    auto it = std::find(items_.begin(), items_.end(), o);
    return it == items_.end() ? -1 : it - items_.begin();
}

}  // namespace engine
