/*
 * One-shot actions that change a node's visibility, position, parent or flip, or call a stored
 * function. The work sits in execute(), which ActionInstant::update() runs once per start. Once
 * stopped, an action has no target, so the node changes test target_ first.
 */
#include "engine/ActionInstant.h"

#include "engine/Node.h"
#include "engine/Sprite.h"

namespace engine {

Show* Show::create() { return autoreleased(new Show()); }
void Show::execute() {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return autoreleased(new Hide()); }
void Hide::execute() {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return autoreleased(new ToggleVisibility()); }
void ToggleVisibility::execute() {
    if (target_) target_->setVisible(!target_->isVisible());
}

Place* Place::create(const Vec2& p) { return autoreleased(new Place(p)); }
void Place::execute() {
    if (target_) target_->setPosition(position_);
}

RemoveSelf* RemoveSelf::create() { return autoreleased(new RemoveSelf()); }
void RemoveSelf::execute() {
    if (target_) target_->removeFromParent(true);
}

FlipX* FlipX::create(bool f) { return autoreleased(new FlipX(f)); }
void FlipX::execute() {
    // The cast yields null for a null target and for a node that is not a Sprite, so both are
    // ignored.
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFlipX(flip_);
}

FlipY* FlipY::create(bool f) { return autoreleased(new FlipY(f)); }
void FlipY::execute() {
    if (auto* s = dynamic_cast<Sprite*>(target_)) s->setFlipY(flip_);
}

// Holds a reference for the action's whole life, so an object the function relies on is not
// destroyed while the action waits or runs. Null is allowed.
CallbackAction::CallbackAction(Ref* target) : callTarget_(target) {
    if (callTarget_) callTarget_->retain();
}

CallbackAction::~CallbackAction() {
    if (callTarget_) callTarget_->release();
}

CallFunc* CallFunc::make(Ref* target, std::function<void()> fn) {
    return autoreleased(new CallFunc(target, std::move(fn)));
}
void CallFunc::execute() {
    if (fn_) fn_();
}

CallFuncN* CallFuncN::make(Ref* target, std::function<void(Node*)> fn) {
    return autoreleased(new CallFuncN(target, std::move(fn)));
}
void CallFuncN::execute() {
    // Passes the node the action runs on, not the retained call target.
    if (fn_) fn_(target_);
}

CallFuncND* CallFuncND::make(Ref* target, std::function<void(Node*, void*)> fn, void* data) {
    return autoreleased(new CallFuncND(target, std::move(fn), data));
}
void CallFuncND::execute() {
    // The data pointer is handed on as it is; nothing here retains or frees it, so the caller must
    // keep it valid.
    if (fn_) fn_(target_, data_);
}

CallFuncWithObject* CallFuncWithObject::make(Ref* target, std::function<void(Ref*)> fn, Ref* object) {
    auto* a = new CallFuncWithObject(target, std::move(fn));
    a->setObject(object);
    return autoreleased(a);
}

void CallFuncWithObject::setObject(Ref* object) {
    // Retaining the new object before releasing the old one keeps it alive when both are the same.
    if (object) object->retain();
    if (object_) object_->release();
    object_ = object;
}

CallFuncWithObject::~CallFuncWithObject() {
    if (object_) object_->release();
}

void CallFuncWithObject::execute() {
    if (fn_) fn_(object_);
}

}  // namespace engine
