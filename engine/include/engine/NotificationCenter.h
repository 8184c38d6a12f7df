#pragma once
// Named broadcasts to (target, member function) observers on the main thread.
// Observers are not retained: remove them before the target dies (Node's destructor does not do
// it for you). Adding or removing observers during a post is safe; an observer removed during a
// post is not called afterwards in that post, one added is first called by the next post.
#include "engine/Ref.h"
#include "engine/Selector.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class NotificationCenter {
public:
    static NotificationCenter& instance();

    // Calls `(target->*selector)(object)` on every post of `name` whose object matches `filter`
    // (a null filter accepts any object). Adding the same target/selector/name twice is ignored.
    template <class T, class M>
    void addObserver(T* target, void (M::*selector)(Ref*), std::string_view name, Ref* filter = nullptr) {
        static_assert(std::is_base_of_v<M, T>);
        addObserverImpl(target, selectorKey(selector), name, filter,
                        [target, selector](Ref* object) { (target->*selector)(object); });
    }
    void removeObserver(const void* target, std::string_view name);
    // Returns how many observations were removed.
    int removeAllObservers(const void* target);
    void postNotification(std::string_view name, Ref* object = nullptr);
    int observerCount() const;
    void reset();

private:
    struct Observer {
        const void* target;
        std::string selectorKey;
        std::string name;
        Ref* filter;
        std::function<void(Ref*)> call;
        bool removed = false;
    };
    void addObserverImpl(const void* target, std::string key, std::string_view name, Ref* filter,
                         std::function<void(Ref*)> call);
    std::vector<std::shared_ptr<Observer>> observers_;
};

}  // namespace engine
