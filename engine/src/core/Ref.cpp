/*
 * Implements atomic reference counting with a pool for delayed releases. autorelease adds no
 * reference: it lists the object in the pool, and drain later performs one release per entry.
 */
#include "engine/Ref.h"

#include "engine/Log.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

Ref::~Ref() { live_.fetch_sub(1, std::memory_order_relaxed); }

void Ref::retain() { refs_.fetch_add(1, std::memory_order_relaxed); }

void Ref::release() {
    // Acquire-release order makes other threads' writes before their own release visible to the
    // thread that deletes the object.
    unsigned before = refs_.fetch_sub(1, std::memory_order_acq_rel);
    if (before == 0) {
        logError("release of an object with no references left");
        std::abort();
    }
    if (before == 1) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::instance().add(this);
    return this;
}

AutoreleasePool& AutoreleasePool::instance() {
    static AutoreleasePool pool;
    return pool;
}

void AutoreleasePool::add(Ref* object) {
    std::lock_guard<std::mutex> lock(mutex_);
    objects_.push_back(object);
}

void AutoreleasePool::drain() {
    // Releasing may autorelease more objects (destructors, call-backs): drain until empty.
    for (;;) {
        std::vector<Ref*> batch;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            if (objects_.empty()) return;
            // The batch is released without the lock, because a destructor that autoreleases would
            // lock mutex_ again and deadlock.
            batch.swap(objects_);
        }
        for (Ref* o : batch) o->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

std::size_t AutoreleasePool::size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return objects_.size();
}

}  // namespace engine
