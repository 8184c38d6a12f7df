#include "engine/Ref.h"

#include "engine/Log.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

Ref::~Ref() = default;

void Ref::retain() { refs_.fetch_add(1, std::memory_order_relaxed); }

void Ref::release() {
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

void AutoreleasePool::add(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::drain() {
    // Releasing may autorelease more objects (destructors, call-backs): drain until empty.
    while (!objects_.empty()) {
        std::vector<Ref*> batch;
        batch.swap(objects_);
        for (Ref* o : batch) o->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

}  // namespace engine
