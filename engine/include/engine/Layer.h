#pragma once
// A full-window node that can receive targeted touches. With touches enabled it registers itself
// with the director's dispatcher while it is running (from onEnter to onExit), at its touch
// priority and with its swallow flag; override the TouchDelegate methods to handle them.
// Override registerWithTouchDispatcher() to register differently.
#include "engine/Node.h"
#include "engine/Touch.h"

namespace engine {

class Layer : public Node, public TouchDelegate {
public:
    static Layer* create();
    bool init() override;

    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // Changing them while registered re-registers.
    void setTouchPriority(int priority);
    int getTouchPriority() const { return touchPriority_; }
    void setSwallowsTouches(bool swallows);
    bool isSwallowsTouches() const { return swallows_; }

    virtual void registerWithTouchDispatcher();
    void unregisterWithTouchDispatcher();

    void onEnter() override;
    void onExit() override;
    ~Layer() override;

private:
    bool touchEnabled_ = false;
    bool swallows_ = true;
    bool registered_ = false;
    int touchPriority_ = 0;
};

}  // namespace engine
