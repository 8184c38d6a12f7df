/*
 * A node of the window's size that can receive touches. The setting touchEnabled_ and the actual
 * registration registered_ are kept apart: the layer registers on entering, unregisters on
 * exiting, and follows changes of the setting at once only while it runs.
 */
#include "engine/Layer.h"

#include "engine/Director.h"

namespace engine {

Layer* Layer::create() {
    auto* l = new Layer();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    return autoreleased(l);
}

bool Layer::init() {
    // The position then places the origin corner, while scale and rotation still pivot on the
    // middle.
    setIgnoresAnchorForPosition(true);
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Director::instance().getWinSize());
    return true;
}

Layer::~Layer() { unregisterWithTouchDispatcher(); }

void Layer::setTouchEnabled(bool enabled) {
    if (touchEnabled_ == enabled) return;
    touchEnabled_ = enabled;
    if (!isRunning()) return;
    if (enabled)
        registerWithTouchDispatcher();
    else
        unregisterWithTouchDispatcher();
}

void Layer::setTouchPriority(int priority) {
    touchPriority_ = priority;
    // Priority is handed over only when registering, so a live registration must be made again.
    if (registered_) {
        unregisterWithTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::setSwallowsTouches(bool swallows) {
    swallows_ = swallows;
    if (registered_) {
        unregisterWithTouchDispatcher();
        registerWithTouchDispatcher();
    }
}

void Layer::registerWithTouchDispatcher() {
    Director::instance().getTouchDispatcher().addDelegate(this, touchPriority_, swallows_);
    registered_ = true;
}

void Layer::unregisterWithTouchDispatcher() {
    // Makes repeated calls harmless, as on exit and then in the destructor.
    if (!registered_) return;
    Director::instance().getTouchDispatcher().removeDelegate(this);
    registered_ = false;
}

void Layer::onEnter() {
    if (touchEnabled_) registerWithTouchDispatcher();
    Node::onEnter();
}

void Layer::onExit() {
    unregisterWithTouchDispatcher();
    Node::onExit();
}

}  // namespace engine
