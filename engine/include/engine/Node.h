#pragma once
// The node tree.
//
// Geometry: a node's position is where its anchor point sits in its parent's space (y-up). The
// anchor is a fraction of the content size (default (0, 0) for plain nodes, (0.5, 0.5) for
// sprites). Scale and rotation (degrees, clockwise positive) apply around the anchor. Nodes with
// `ignoresAnchorForPosition` (scenes and layers) put their bottom-left corner at the position but
// still scale and rotate around the anchor.
//
// Ownership: a parent retains its children; removing a child releases it. Children are kept in
// z-order (lower first, drawn first); equal z keeps the order in which they were added or last
// reordered.
//
// Life cycle: a node is "running" while it is attached to the running scene. onEnter() runs when
// it becomes running, onExit() when it stops, both recursively. While not running its timers and
// actions are paused. cleanup() stops its actions and timers for good (recursively); removeChild
// with cleanup = true does that.
//
// Safe from call-backs: removing nodes (including the caller's own node or the node whose action
// is running), unscheduling and stopping actions from inside a timer, action, touch or
// notification call-back is safe; the removed things are not called again in that frame.
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Ref.h"
#include "engine/Selector.h"

#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Action;
class Renderer;
class Touch;

class Node : public Ref {
public:
    static constexpr int kNoTag = -1;
    static constexpr unsigned kRepeatForever = std::numeric_limits<unsigned>::max();

    static Node* create();
    // Subclasses extend it; false makes their factory return null.
    virtual bool init() { return true; }

    // ---- geometry
    void setPosition(const Vec2& p);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setAnchorPoint(const Vec2& a);
    const Vec2& getAnchorPoint() const { return anchor_; }
    Vec2 getAnchorPointInPoints() const { return {anchor_.x * size_.width, anchor_.y * size_.height}; }
    virtual void setContentSize(const Size& s);
    const Size& getContentSize() const { return size_; }
    void setIgnoresAnchorForPosition(bool ignore);
    bool ignoresAnchorForPosition() const { return ignoreAnchor_; }
    void setScale(float s) {
        setScaleX(s);
        setScaleY(s);
    }
    void setScale(float sx, float sy) {
        setScaleX(sx);
        setScaleY(sy);
    }
    void setScaleX(float s);
    void setScaleY(float s);
    float getScale() const { return scaleX_; }  // the x scale (callers use uniform scale)
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    void setRotation(float degrees);
    float getRotation() const { return rotation_; }
    virtual void setVisible(bool v) { visible_ = v; }
    bool isVisible() const { return visible_; }

    // ---- colour and opacity (0..255). With cascading on, children multiply by this node's
    // displayed colour/opacity.
    virtual void setColor(const Color3B& c) { color_ = c; }
    const Color3B& getColor() const { return color_; }
    virtual void setOpacity(std::uint8_t o) { opacity_ = o; }
    std::uint8_t getOpacity() const { return opacity_; }
    void setCascadeOpacityEnabled(bool on) { cascadeOpacity_ = on; }
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool on) { cascadeColor_ = on; }
    bool isCascadeColorEnabled() const { return cascadeColor_; }
    // This node's opacity/colour multiplied by those of cascading ancestors.
    std::uint8_t getDisplayedOpacity() const;
    Color3B getDisplayedColor() const;

    // ---- identity
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    int getZOrder() const { return z_; }
    // Re-sorts this node among its siblings (it goes after its new equals).
    void setZOrder(int z);
    // Any object the owner wants to hang on the node (retained).
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return userObject_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }

    // ---- tree
    // Retains `child`. A child that already has a parent is refused (log line).
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int z);
    virtual void addChild(Node* child, int z, int tag);
    // First child (in z order) with the tag, or null. Not recursive.
    Node* getChildByTag(int tag) const;
    const std::vector<Node*>& getChildren() const { return children_; }
    std::size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren(bool cleanup = true);
    void removeFromParent(bool cleanup = true);
    void reorderChild(Node* child, int z);
    bool isRunning() const { return running_; }

    // ---- life cycle (call the base when overriding)
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();

    // ---- spaces
    AffineTransform nodeToParentTransform() const;
    AffineTransform parentToNodeTransform() const { return nodeToParentTransform().inverted(); }
    AffineTransform nodeToWorldTransform() const;
    AffineTransform worldToNodeTransform() const { return nodeToWorldTransform().inverted(); }
    Vec2 convertToNodeSpace(const Vec2& world) const;
    Vec2 convertToWorldSpace(const Vec2& local) const;
    // Relative to the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& world) const;
    Vec2 convertToWorldSpaceAR(const Vec2& local) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The content rectangle in the parent's space.
    Rect boundingBox() const;

    // ---- actions (run by the director's ActionManager; paused while the node is not running)
    // Retains and starts `action`; it first steps at the next action step. Returns it.
    Action* runAction(Action* action);
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActions();
    Action* getActionByTag(int tag) const;
    std::size_t numberOfRunningActions() const;

    // ---- timers (run by the director's Scheduler; paused while the node is not running)
    // Calls `selector(dt)` every `interval` seconds (0: every frame), first one interval after
    // scheduling; `repeat` extra times after the first (kRepeatForever: until unscheduled);
    // `delay` replaces the first interval. Scheduling the same selector again updates its interval.
    template <class T>
    void schedule(void (T::*selector)(float), float interval = 0, unsigned repeat = kRepeatForever,
                  float delay = -1) {
        static_assert(std::is_base_of_v<Node, T>);
        T* self = static_cast<T*>(this);
        scheduleImpl(
            selectorKey(selector), [self, selector](float dt) { (self->*selector)(dt); }, interval, repeat,
            delay);
    }
    // Once, after `delay` seconds.
    template <class T>
    void scheduleOnce(void (T::*selector)(float), float delay) {
        schedule(selector, 0, 0, delay);
    }
    template <class T>
    void unschedule(void (T::*selector)(float)) {
        unscheduleImpl(selectorKey(selector));
    }
    template <class T>
    bool isScheduled(void (T::*selector)(float)) const {
        return isScheduledImpl(selectorKey(selector));
    }
    // Calls update(dt) every frame (lower priority first among updates).
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    // Every timer and the per-frame update.
    void unscheduleAllSelectors();
    virtual void update(float dt) { (void)dt; }
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // ---- drawing. visit() computes the world transform, draws the children with z < 0, then
    // this node (draw), then the rest; an invisible node skips itself and its children. With a
    // null renderer it still walks the tree (nodes may update state there) but draws nothing.
    virtual void visit(Renderer* renderer, const AffineTransform& parentToWorld);
    // Draws this node alone; `toWorld` maps its local space to the renderer's space.
    virtual void draw(Renderer& renderer, const AffineTransform& toWorld) {
        (void)renderer;
        (void)toWorld;
    }

    Node();
    ~Node() override;

protected:
    void insertChild(Node* child, int z);
    void markTransformDirty() { transformDirty_ = true; }

private:
    void scheduleImpl(std::string key, std::function<void(float)> call, float interval, unsigned repeat,
                      float delay);
    void unscheduleImpl(const std::string& key);
    bool isScheduledImpl(const std::string& key) const;

    Vec2 position_, anchor_;
    Size size_;
    float scaleX_ = 1, scaleY_ = 1, rotation_ = 0;
    bool visible_ = true, ignoreAnchor_ = false, running_ = false;
    bool cascadeOpacity_ = false, cascadeColor_ = false;
    Color3B color_;
    std::uint8_t opacity_ = 255;
    int tag_ = kNoTag, z_ = 0;
    std::uint64_t arrival_ = 0;
    Node* parent_ = nullptr;
    std::vector<Node*> children_;
    Ref* userObject_ = nullptr;
    void* userData_ = nullptr;
    mutable AffineTransform transform_;
    mutable bool transformDirty_ = true;
};

}  // namespace engine
