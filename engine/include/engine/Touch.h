#pragma once
// One finger. Locations are in engine space (y-up, origin bottom-left, window points); the raw
// window point (origin top-left, as the host reported it) is kept too.
#include "engine/Geometry.h"
#include "engine/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    int getId() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    Vec2 getLocationInWindow() const { return windowLocation_; }
    Vec2 getPreviousLocationInWindow() const { return windowPrevious_; }
    Vec2 getStartLocationInWindow() const { return windowStart_; }

    // Used by the director: the first call also sets the start and previous locations.
    void setTouchInfo(int id, Vec2 windowPoint, Vec2 location);

    Touch() = default;

private:
    int id_ = 0;
    bool started_ = false;
    Vec2 location_, previous_, start_;
    Vec2 windowLocation_, windowPrevious_, windowStart_;
};

// Receives targeted touches. A delegate gets moved/ended/cancelled only for the touches it
// claimed by returning true from onTouchBegan.
class TouchDelegate {
public:
    virtual ~TouchDelegate() = default;
    virtual bool onTouchBegan(Touch* touch) {
        (void)touch;
        return false;
    }
    virtual void onTouchMoved(Touch* touch) { (void)touch; }
    virtual void onTouchEnded(Touch* touch) { (void)touch; }
    virtual void onTouchCancelled(Touch* touch) { (void)touch; }
};

}  // namespace engine
