#pragma once
// Instant actions: they take effect on their first step (the action step after they were run),
// which is what makes "run a call-back action" a deferred call. Call-back actions retain their
// target object until they are destroyed.
#include "engine/Action.h"
#include "engine/Geometry.h"

#include <functional>
#include <type_traits>

namespace engine {

class Node;

class Show : public ActionInstant {
public:
    static Show* create();
protected:
    void execute() override;
};

class Hide : public ActionInstant {
public:
    static Hide* create();
protected:
    void execute() override;
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
protected:
    void execute() override;
};

class Place : public ActionInstant {
public:
    static Place* create(const Vec2& position);
protected:
    explicit Place(Vec2 p) : position_(p) {}
    void execute() override;
    Vec2 position_;
};

// Removes the target from its parent (with clean-up).
class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create();
protected:
    void execute() override;
};

class FlipX : public ActionInstant {
public:
    static FlipX* create(bool flip);
protected:
    explicit FlipX(bool f) : flip_(f) {}
    void execute() override;
    bool flip_;
};

class FlipY : public ActionInstant {
public:
    static FlipY* create(bool flip);
protected:
    explicit FlipY(bool f) : flip_(f) {}
    void execute() override;
    bool flip_;
};

// Base of the call-back family; holds the retained target.
class CallbackAction : public ActionInstant {
public:
    Ref* getCallTarget() const { return callTarget_; }
    ~CallbackAction() override;
    // Runs the call-back now (without the action machinery), e.g. when a handler is completed
    // from outside a frame.
    void invoke() { execute(); }
protected:
    explicit CallbackAction(Ref* target);
    Ref* callTarget_;
};

// `(target->*selector)()`.
class CallFunc : public CallbackAction {
public:
    template <class T, class M>
    static CallFunc* create(T* target, void (M::*selector)()) {
        static_assert(std::is_base_of_v<M, T> && std::is_base_of_v<Ref, T>);
        return make(target, [target, selector]() { (target->*selector)(); });
    }
    // A plain function (no retained target).
    static CallFunc* create(std::function<void()> fn) { return make(nullptr, std::move(fn)); }
protected:
    CallFunc(Ref* t, std::function<void()> f) : CallbackAction(t), fn_(std::move(f)) {}
    static CallFunc* make(Ref* target, std::function<void()> fn);
    void execute() override;
    std::function<void()> fn_;
};

// `(target->*selector)(sender)` where sender is the node running the action. The parameter may
// be Node* or any base of it (Ref*).
class CallFuncN : public CallbackAction {
public:
    template <class T, class M, class A>
    static CallFuncN* create(T* target, void (M::*selector)(A*)) {
        static_assert(std::is_base_of_v<M, T> && std::is_base_of_v<Ref, T> &&
                      std::is_convertible_v<Node*, A*>);
        return make(target, [target, selector](Node* n) { (target->*selector)(n); });
    }
    static CallFuncN* create(std::function<void(Node*)> fn) { return make(nullptr, std::move(fn)); }
protected:
    CallFuncN(Ref* t, std::function<void(Node*)> f) : CallbackAction(t), fn_(std::move(f)) {}
    static CallFuncN* make(Ref* target, std::function<void(Node*)> fn);
    void execute() override;
    std::function<void(Node*)> fn_;
};

// `(target->*selector)(sender, data)` with an untyped pointer that the caller keeps alive.
class CallFuncND : public CallbackAction {
public:
    template <class T, class M, class A>
    static CallFuncND* create(T* target, void (M::*selector)(A*, void*), void* data) {
        static_assert(std::is_base_of_v<M, T> && std::is_base_of_v<Ref, T> &&
                      std::is_convertible_v<Node*, A*>);
        return make(
            target, [target, selector](Node* n, void* d) { (target->*selector)(n, d); }, data);
    }
    void* getData() const { return data_; }
protected:
    CallFuncND(Ref* t, std::function<void(Node*, void*)> f, void* d)
        : CallbackAction(t), fn_(std::move(f)), data_(d) {}
    static CallFuncND* make(Ref* target, std::function<void(Node*, void*)> fn, void* data);
    void execute() override;
    std::function<void(Node*, void*)> fn_;
    void* data_;
};

// `(target->*selector)(object)` with a retained object that may be replaced before the call.
class CallFuncWithObject : public CallbackAction {
public:
    template <class T, class M, class A>
    static CallFuncWithObject* create(T* target, void (M::*selector)(A*), Ref* object = nullptr) {
        static_assert(std::is_base_of_v<M, T> && std::is_base_of_v<Ref, T> && std::is_same_v<A, Ref>);
        return make(
            target, [target, selector](Ref* o) { (target->*selector)(o); }, object);
    }
    // Releases the previous object, retains the new one.
    void setObject(Ref* object);
    Ref* getObject() const { return object_; }
    ~CallFuncWithObject() override;
protected:
    CallFuncWithObject(Ref* t, std::function<void(Ref*)> f) : CallbackAction(t), fn_(std::move(f)) {}
    static CallFuncWithObject* make(Ref* target, std::function<void(Ref*)> fn, Ref* object);
    void execute() override;
    std::function<void(Ref*)> fn_;
    Ref* object_ = nullptr;
};

}  // namespace engine
