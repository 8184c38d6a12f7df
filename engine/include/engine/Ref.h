#pragma once
// Reference counting shared by every engine object.
//
// A new object starts with one reference, owned by whoever called `new`. The static
// `create(...)` factories hand that reference to the current autorelease pool, so a freshly
// created object stays alive until the director drains the pool at the end of the frame, unless
// someone retains it first (adding it to a node, running it as an action, storing it in an
// Array or Dictionary, wrapping it in a RefPtr). Containers retain what they hold and release it
// when they let go. Counts are atomic, so another thread may retain/release an object it was
// handed. On a worker thread prefer `new` over create(): the main thread's next drain could
// otherwise release a fresh object before the worker has stored it.
#include <atomic>
#include <cstddef>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    // Drops one reference; deletes the object when none is left.
    void release();
    // Hands one reference to the current autorelease pool (released when the pool drains).
    Ref* autorelease();
    unsigned referenceCount() const { return refs_.load(std::memory_order_relaxed); }
    // How many Ref objects exist right now (leak checks in tests).
    static long liveObjects() { return live_.load(std::memory_order_relaxed); }

protected:
    Ref() { live_.fetch_add(1, std::memory_order_relaxed); }

private:
    std::atomic<unsigned> refs_{1};
    static inline std::atomic<long> live_{0};
};

// Autoreleases `object` (may be null) and returns it with its own type.
template <class T>
T* autoreleased(T* object) {
    if (object) object->autorelease();
    return object;
}

// The factories' one shape: `object` was just made (its one reference, may be null). When
// `init(*object)` holds it is returned autoreleased; otherwise it is released and null returned.
//   return engine::initOrRelease(new Tblock(), [&](Tblock& t) { return t.initBlock(tray, kind); });
template <class T, class Init>
T* initOrRelease(T* object, Init&& init) {
    if (!object) return nullptr;
    if (!init(*object)) {
        object->release();
        return nullptr;
    }
    return autoreleased(object);
}

// The pool of pending releases. The director drains it after every frame; tests may drain it
// themselves. Draining releases each object once per autorelease call, in order. Adding is
// thread-safe (an object autoreleased on a worker thread is released by the next drain on the
// main thread), but the engine's objects themselves belong to the main thread.
class AutoreleasePool {
public:
    static AutoreleasePool& instance();
    void add(Ref* object);
    void drain();
    bool contains(const Ref* object) const;
    std::size_t size() const;

private:
    mutable std::mutex mutex_;
    std::vector<Ref*> objects_;
};

// A strong reference: retains on construction/assignment, releases on destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) {
        if (p_) p_->retain();
    }  // NOLINT: implicit on purpose
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(std::exchange(o.p_, nullptr)) {}
    ~RefPtr() {
        if (p_) p_->release();
    }
    RefPtr& operator=(RefPtr o) noexcept {
        std::swap(p_, o.p_);
        return *this;
    }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    void reset(T* p = nullptr) { *this = RefPtr(p); }
    bool operator==(const RefPtr& o) const { return p_ == o.p_; }
    bool operator==(const T* o) const { return p_ == o; }

private:
    T* p_ = nullptr;
};

}  // namespace engine
