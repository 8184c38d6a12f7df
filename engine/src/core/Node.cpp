/*
 * Keeps a tree of reference-counted nodes with their transforms, life cycle and drawing. A parent
 * retains its children and keeps them sorted by z; the pointer back to the parent is not retained.
 * Entering and exiting pass down the tree and resume or pause each node's scheduled calls and
 * actions, which the director's scheduler and action manager keep under the node as target.
 * Setters that affect geometry only mark the cached transform dirty, and it is worked out when
 * next needed.
 */
#include "engine/Node.h"

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Touch.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

namespace {
std::uint64_t nextArrival = 1;

// Children retained for the duration of a walk, so call-backs may remove them.
struct ChildSnapshot {
    std::vector<Node*> nodes;
    // The copy also fixes which nodes get released, so the counts balance even if the real list
    // changes during the walk.
    explicit ChildSnapshot(const std::vector<Node*>& c) : nodes(c) {
        for (Node* n : nodes) n->retain();
    }
    ~ChildSnapshot() {
        for (Node* n : nodes) n->release();
    }
};
}  // namespace

Node::Node() = default;

Node::~Node() {
    auto& director = Director::instance();
    // Scheduled calls can hold a bare pointer to this node, as the one from scheduleUpdate does,
    // so none may outlive it.
    director.getActionManager().removeAllActionsFromTarget(this);
    director.getScheduler().unscheduleAllForTarget(this);
    for (Node* child : children_) {
        // A child retained elsewhere lives on and must not point to a deleted parent.
        child->parent_ = nullptr;
        child->release();
    }
    if (userObject_) userObject_->release();
}

// The caller gets an autoreleased node and must retain it or add it to a parent to keep it.
Node* Node::create() {
    auto* n = new Node();
    if (!n->init()) {
        delete n;
        return nullptr;
    }
    return autoreleased(n);
}

void Node::setPosition(const Vec2& p) {
    position_ = p;
    transformDirty_ = true;
}

void Node::setAnchorPoint(const Vec2& a) {
    anchor_ = a;
    transformDirty_ = true;
}

void Node::setContentSize(const Size& s) {
    size_ = s;
    transformDirty_ = true;
}

void Node::setIgnoresAnchorForPosition(bool ignore) {
    ignoreAnchor_ = ignore;
    transformDirty_ = true;
}

void Node::setScaleX(float s) {
    scaleX_ = s;
    transformDirty_ = true;
}

void Node::setScaleY(float s) {
    scaleY_ = s;
    transformDirty_ = true;
}

void Node::setRotation(float degrees) {
    rotation_ = degrees;
    transformDirty_ = true;
}

// Multiplies up the tree until a parent does not cascade. An opacity of 128 under a parent
// displayed at 128 gives 128 * 128 / 255 = 64, rounded down.
std::uint8_t Node::getDisplayedOpacity() const {
    if (parent_ && parent_->cascadeOpacity_)
        return static_cast<std::uint8_t>(opacity_ * parent_->getDisplayedOpacity() / 255);
    return opacity_;
}

Color3B Node::getDisplayedColor() const {
    if (parent_ && parent_->cascadeColor_) {
        Color3B p = parent_->getDisplayedColor();
        return {static_cast<std::uint8_t>(color_.r * p.r / 255),
                static_cast<std::uint8_t>(color_.g * p.g / 255),
                static_cast<std::uint8_t>(color_.b * p.b / 255)};
    }
    return color_;
}

void Node::setZOrder(int z) {
    // The parent's list is sorted by z, so a child's z must change together with its place there.
    if (parent_)
        parent_->reorderChild(this, z);
    else
        z_ = z;
}

void Node::setUserObject(Ref* object) {
    // Retain first: the new object may be the one already held.
    if (object) object->retain();
    if (userObject_) userObject_->release();
    userObject_ = object;
}

void Node::addChild(Node* child) {
    if (child) addChild(child, child->z_, child->tag_);
}

void Node::addChild(Node* child, int z) {
    if (child) addChild(child, z, child->tag_);
}

void Node::addChild(Node* child, int z, int tag) {
    if (!child) {
        logError("addChild: null child");
        return;
    }
    if (child->parent_ || child == this) {
        logError("addChild: the child already has a parent");
        return;
    }
    child->retain();
    child->tag_ = tag;
    child->parent_ = this;
    insertChild(child, z);
    // The parent's own enter calls are over, so a late child gets both here, after it is fully
    // linked into the tree.
    if (running_) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::insertChild(Node* child, int z) {
    child->z_ = z;
    child->arrival_ = nextArrival++;
    // Finds the first child of a greater z, so a newcomer goes behind its equals: a 0 added to -1,
    // 0, 0, 5 lands just before the 5.
    auto pos = std::upper_bound(children_.begin(), children_.end(), z,
                                [](int value, const Node* n) { return value < n->z_; });
    children_.insert(pos, child);
}

Node* Node::getChildByTag(int tag) const {
    for (Node* c : children_)
        if (c->tag_ == tag) return c;
    return nullptr;
}

void Node::removeChild(Node* child, bool cleanupChild) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    child->retain();  // keep it alive through its own onExit/cleanup
    if (running_) {
        child->onExitTransitionDidStart();
        child->onExit();
    }
    if (cleanupChild) child->cleanup();
    // onExit/cleanup may have changed the list: find it again.
    it = std::find(children_.begin(), children_.end(), child);
    // If a call-back has already removed the child, the parent's reference is gone too and must
    // not be released twice.
    if (it != children_.end()) {
        children_.erase(it);
        child->parent_ = nullptr;
        child->release();
    }
    // Gives back the reference taken at the top; the child may be destroyed here.
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanupChild) {
    if (Node* c = getChildByTag(tag)) removeChild(c, cleanupChild);
}

void Node::removeAllChildren(bool cleanupChildren) {
    std::vector<Node*> old;
    // With the list emptied first, call-backs can add or remove children without disturbing this
    // walk. A nested removeChild no longer finds these nodes, so each is released once, and
    // children added meanwhile stay.
    old.swap(children_);
    for (Node* c : old) {
        if (running_) {
            c->onExitTransitionDidStart();
            c->onExit();
        }
        if (cleanupChildren) c->cleanup();
        c->parent_ = nullptr;
        c->release();
    }
}

void Node::removeFromParent(bool cleanupSelf) {
    if (parent_) parent_->removeChild(this, cleanupSelf);
}

void Node::reorderChild(Node* child, int z) {
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    // No retain or release is needed, as the list's reference moves along with the child. Even
    // with an unchanged z the child ends up behind its equals.
    children_.erase(it);
    insertChild(child, z);
}

void Node::onEnter() {
    // Set before the walk, so addChild itself enters a child added by a call-back. The tests in
    // the loop skip children that have left or are already running.
    running_ = true;
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes)
        if (c->parent_ == this && !c->running_) c->onEnter();
    resumeSchedulerAndActions();
}

void Node::onEnterTransitionDidFinish() {
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes)
        if (c->parent_ == this) c->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes)
        if (c->parent_ == this) c->onExitTransitionDidStart();
}

void Node::onExit() {
    // Only pauses: scheduled calls and actions survive, and a later onEnter resumes them.
    // cleanup() is what drops them.
    pauseSchedulerAndActions();
    // Cleared before the walk, so a child added by a call-back from here on is not entered.
    running_ = false;
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes)
        if (c->parent_ == this && c->running_) c->onExit();
}

// Drops the actions and scheduled calls of the whole subtree, whether or not it is running; the
// nodes stay linked.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllSelectors();
    ChildSnapshot snap(children_);
    for (Node* c : snap.nodes) c->cleanup();
}

AffineTransform Node::nodeToParentTransform() const {
    if (transformDirty_) {
        Vec2 ap = getAnchorPointInPoints();
        float x = position_.x, y = position_.y;
        // Cancels the anchor offset subtracted in tx and ty below, so an unscaled, unrotated node
        // has its origin corner at position_.
        if (ignoreAnchor_) {
            x += ap.x;
            y += ap.y;
        }
        float cs = 1, sn = 0;
        if (rotation_ != 0) {
            // The sign is turned round: 90 degrees gives sn = -1 and sends (1, 0) to (0, -1),
            // which is clockwise when y points up.
            float rad = -rotation_ * std::numbers::pi_v<float> / 180.f;
            cs = std::cos(rad);
            sn = std::sin(rad);
        }
        AffineTransform t;
        t.a = cs * scaleX_;
        t.b = sn * scaleX_;
        t.c = -sn * scaleY_;
        t.d = cs * scaleY_;
        // Makes the anchor land on (x, y). With scale 2, anchor 50 and x 100, tx is 100 - 2 * 50 =
        // 0, and the anchor maps to 2 * 50 + 0 = 100.
        t.tx = x - (t.a * ap.x + t.c * ap.y);
        t.ty = y - (t.b * ap.x + t.d * ap.y);
        transform_ = t;
        transformDirty_ = false;
    }
    return transform_;
}

AffineTransform Node::nodeToWorldTransform() const {
    AffineTransform t = nodeToParentTransform();
    // Each parent goes on the left, because the right-hand factor is applied first.
    for (const Node* p = parent_; p; p = p->parent_) t = p->nodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& world) const { return worldToNodeTransform().apply(world); }
Vec2 Node::convertToWorldSpace(const Vec2& local) const { return nodeToWorldTransform().apply(local); }
// The AR forms measure from the anchor point instead of the node's origin corner.
Vec2 Node::convertToNodeSpaceAR(const Vec2& world) const {
    return convertToNodeSpace(world) - getAnchorPointInPoints();
}
Vec2 Node::convertToWorldSpaceAR(const Vec2& local) const {
    return convertToWorldSpace(local + getAnchorPointInPoints());
}
Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const {
    return convertToNodeSpace(touch->getLocation());
}

// In the parent's coordinates, and for this node's own size only; children that stick out are not
// counted.
Rect Node::boundingBox() const {
    return nodeToParentTransform().applyToRect(Rect(0, 0, size_.width, size_.height));
}

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // The last argument is true while the node is outside a running tree; onEnter resumes the
    // target later.
    Director::instance().getActionManager().addAction(action, this, !running_);
    return action;
}

void Node::stopAction(Action* action) { Director::instance().getActionManager().removeAction(action); }
void Node::stopActionByTag(int tag) { Director::instance().getActionManager().removeActionByTag(tag, this); }
void Node::stopAllActions() { Director::instance().getActionManager().removeAllActionsFromTarget(this); }
Action* Node::getActionByTag(int tag) const {
    return Director::instance().getActionManager().getActionByTag(tag, this);
}
std::size_t Node::numberOfRunningActions() const {
    return Director::instance().getActionManager().numberOfRunningActionsInTarget(this);
}

void Node::scheduleImpl(std::string key, std::function<void(float)> call, float interval, unsigned repeat,
                        float delay) {
    // A negative interval counts as 0, and a negative delay means waiting one interval: interval 2
    // with delay -1 starts after 2.
    if (interval < 0) interval = 0;
    Director::instance().getScheduler().schedule(this, key, std::move(call), interval, repeat,
                                                 delay < 0 ? interval : delay, !running_);
}

void Node::unscheduleImpl(const std::string& key) {
    Director::instance().getScheduler().unschedule(this, key);
}

bool Node::isScheduledImpl(const std::string& key) const {
    return Director::instance().getScheduler().isScheduled(this, key);
}

void Node::scheduleUpdate(int priority) {
    Director::instance().getScheduler().scheduleUpdate(
        this, [this](float dt) { update(dt); }, priority, !running_);
}

void Node::unscheduleUpdate() { Director::instance().getScheduler().unscheduleUpdate(this); }

void Node::unscheduleAllSelectors() { Director::instance().getScheduler().unscheduleAllForTarget(this); }

void Node::pauseSchedulerAndActions() {
    auto& d = Director::instance();
    d.getScheduler().pauseTarget(this);
    d.getActionManager().pauseTarget(this);
}

void Node::resumeSchedulerAndActions() {
    auto& d = Director::instance();
    d.getScheduler().resumeTarget(this);
    d.getActionManager().resumeTarget(this);
}

void Node::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    // Hides the whole subtree, as the children are reached only through this call.
    if (!visible_) return;
    AffineTransform world = parentToWorld * nodeToParentTransform();
    std::size_t i = 0;
    // Relies on the z order of children_: with z values -1, 0 and 3, the first is visited before
    // this node draws, and i then carries on with the other two. A null renderer still walks the
    // tree but draws nothing.
    for (; i < children_.size() && children_[i]->z_ < 0; ++i) children_[i]->visit(renderer, world);
    if (renderer) draw(*renderer, world);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, world);
}

}  // namespace engine
