/*
 * Runs the game one frame at a time: stepFrame advances actions and timers, swaps in a requested
 * scene, draws, then drains the autorelease pool. replaceScene only stores its scene in next_;
 * applyPendingScene makes the change between update and draw. running_ and next_ each own a
 * reference to their scene, and activeTouches_ owns one to each touch until it ends. With frame
 * skipping on, the scene is first recorded and compared with onScreen_, so that the renderer gets
 * nothing, the changed boxes or the whole frame.
 */
#include "engine/Director.h"

#include "FrameFingerprint.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "engine/Transition.h"

namespace engine {

Director& Director::instance() {
    // Never destroyed: nodes released during process exit may still ask for it.
    static Director* director = new Director();
    return *director;
}

Director::~Director() = default;

void Director::setWindowSize(const Size& size) { winSize_ = size; }

// Also the size that reset() restores, unlike one given to setWindowSize.
void Director::setDefaultWindowSize(const Size& size) { defaultWinSize_ = winSize_ = size; }

// For a 480 x 320 frame, an area at (-40, 0) of 560 x 320 is accepted, since it spans -40 to 520;
// one starting at x = 10 is not, and the frame itself is returned.
Rect Director::getVisibleArea() const {
    const Rect frame(0, 0, winSize_.width, winSize_.height);
    const Rect& a = visibleArea_;
    // It must hold the whole frame: a smaller area would hide part of the game.
    if (a.size.width < frame.size.width || a.size.height < frame.size.height || a.origin.x > 0 ||
        a.origin.y > 0 || a.getMaxX() < frame.getMaxX() || a.getMaxY() < frame.getMaxY())
        return frame;
    return a;
}

void Director::setAnimationInterval(double seconds) {
    if (seconds > 0) interval_ = seconds;
}

void Director::runWithScene(Scene* scene) {
    if (running_) logWarn("runWithScene while a scene is running: replacing it");
    replaceScene(scene);
}

// The new scene is retained before the earlier request is released, so asking twice for the same
// scene cannot destroy it. Of several requests in one frame the last wins, and the others never
// enter.
void Director::replaceScene(Scene* scene) {
    if (!scene) {
        logError("replaceScene: null scene");
        return;
    }
    scene->retain();
    if (next_) next_->release();
    next_ = scene;
}

bool Director::isInTransition() const {
    auto* t = dynamic_cast<TransitionScene*>(running_);
    return t && !t->isFinished();
}

void Director::pause() { paused_ = true; }
void Director::resume() { paused_ = false; }
void Director::startAnimation() { animating_ = true; }
void Director::stopAnimation() { animating_ = false; }

void Director::mainLoop() {
    if (animating_) stepFrame();
}

// Time advances by the fixed interval, not by a measured duration. A pause stops actions and
// timers only: scene changes and drawing go on.
void Director::stepFrame() {
    ++frames_;
    float dt = static_cast<float>(interval_);
    if (!paused_) {
        scheduler_.beginFrame();
        actions_.update(dt);
        scheduler_.update(dt);
    }
    applyPendingScene();
    drawScene(renderer_);
    // Comes last, so that objects autoreleased during the frame, such as a finished transition,
    // live until it has been drawn.
    AutoreleasePool::instance().drain();
}

// Forgetting the frame on screen makes the next one be drawn whole.
void Director::setSkipUnchangedFrames(bool skip) {
    skipUnchanged_ = skip;
    onScreen_.reset();
}

// A visible origin of (-40, 0) shifts the scene by +40, which puts the area's left edge at 0.
AffineTransform Director::sceneToArea() const {
    const Vec2 o = getVisibleOrigin();
    return o.x == 0 && o.y == 0 ? AffineTransform::identity() : AffineTransform::translation(-o.x, -o.y);
}

void Director::drawScene(Renderer* renderer) {
    lastFrameDrawn_ = false;
    if (renderer && skipUnchanged_) {
        if (!recorder_) recorder_ = std::make_unique<FrameFingerprint>();
        recorder_->beginFrame(clearColor_);
        if (running_) running_->visit(recorder_.get(), sceneToArea());
        recorder_->endFrame();
        // A fingerprint says nothing about what another renderer shows, so a change of renderer
        // forces a whole frame.
        const bool sameRenderer = onScreen_ && onScreen_->renderer == renderer;
        if (sameRenderer && onScreen_->fingerprint == recorder_->value()) return;
        // Only what changed since the frame on screen, when that is little and the renderer still
        // holds that frame; else the whole frame.
        const bool damaged = sameRenderer && damageTracking_ &&
                             recorder_->damageSinceShown(getVisibleSize(), damage_) &&
                             recorder_->replay(*renderer, &damage_);
        if (!damaged) {
            damage_.clear();
            recorder_->replay(*renderer);
        }
        recorder_->markShown();
        onScreen_ = OnScreen{renderer, recorder_->value()};
        lastFrameDrawn_ = true;
        return;
    }
    damage_.clear();
    if (renderer) renderer->beginFrame(clearColor_);
    // The scene is visited even when there is no renderer, so visit() has to cope with null.
    if (running_) running_->visit(renderer, sceneToArea());
    if (renderer) renderer->endFrame();
    lastFrameDrawn_ = renderer != nullptr;
}

void Director::applyPendingScene() {
    if (!next_) return;
    // A transition still running ends at once so the new change starts from a settled scene.
    if (auto* t = dynamic_cast<TransitionScene*>(running_); t && !t->isFinished()) t->finish();
    // Read after finish() and cleared before any scene callback runs, so a replaceScene made in
    // onEnter is kept for the next frame.
    Scene* next = next_;
    next_ = nullptr;
    // running_ has its own reference already; only the one from the request is dropped.
    if (next == running_) {
        next->release();
        return;
    }
    Scene* old = running_;
    auto* transition = dynamic_cast<TransitionScene*>(next);
    if (transition && old && transition->getInScene() == old) {
        logWarn("replaceScene: a transition to the scene already running is ignored");
        next->release();
        return;
    }
    running_ = next;  // the reference taken in replaceScene
    if (transition) {
        transition->setOutScene(old);  // the transition ends it
        // Gives up running_'s reference only. The old scene's exit callbacks are not called here,
        // because it is still shown during the transition.
        if (old) old->release();
        transition->onEnter();
    } else {
        if (old) {
            // The old scene leaves completely before the new one enters.
            old->onExitTransitionDidStart();
            old->onExit();
            old->cleanup();
            old->release();
        }
        next->onEnter();
        next->onEnterTransitionDidFinish();
    }
}

// Hands running_ over from the transition to its incoming scene, which gets no onEnter here, only
// the end-of-transition call. A call from a transition that is no longer running does nothing. The
// incoming scene is retained first, as the transition's cleanup may let go of it.
void Director::finishTransition(Scene* transition, Scene* incoming) {
    if (running_ != transition || !incoming) return;
    incoming->retain();
    running_ = incoming;
    transition->onExit();
    transition->cleanup();
    transition->autorelease();  // it may still be on the call stack
    incoming->onEnterTransitionDidFinish();
}

// After a lost graphics context the last frame can't be relied on, so it is forgotten and the next
// is drawn whole.
void Director::reloadGraphics() {
    onScreen_.reset();
    TextureCache::instance().dropAllBackendData();
    if (renderer_) renderer_->contextRestored();
}

void Director::touchesBegan(const std::vector<TouchPoint>& p) { dispatch(TouchPhase::Began, p); }
void Director::touchesMoved(const std::vector<TouchPoint>& p) { dispatch(TouchPhase::Moved, p); }
void Director::touchesEnded(const std::vector<TouchPoint>& p) { dispatch(TouchPhase::Ended, p); }
void Director::touchesCancelled(const std::vector<TouchPoint>& p) { dispatch(TouchPhase::Cancelled, p); }

// The ids are copied out first because dispatch erases from activeTouches_ as it goes. Handlers
// see the touches at window point (0, 0), not at their last position.
void Director::cancelAllTouches() {
    std::vector<TouchPoint> points;
    for (const auto& [id, touch] : activeTouches_) points.push_back(TouchPoint{id, 0, 0});
    if (!points.empty()) touchesCancelled(points);
}

void Director::pointerMoved(const Vec2& windowPoint) {
    hover_.inside = true;
    hover_.location = convertToGL(windowPoint);
    ++hover_.moves;
}

// Keeps one Touch per id from began to ended or cancelled. During a transition delegates are told
// nothing of these phases, but touches are still tracked, so a finger lifted then frees its id.
void Director::dispatch(TouchPhase phase, const std::vector<TouchPoint>& points) {
    for (const TouchPoint& p : points) {
        Vec2 window(p.x, p.y);
        Vec2 location = convertToGL(window);
        bool blocked = isInTransition();
        if (phase == TouchPhase::Began) {
            if (auto it = activeTouches_.find(p.id); it != activeTouches_.end()) {
                // The host lost an end: cancel the stale touch before reusing its id.
                Touch* stale = it->second;
                // Erased before the callback, so a handler that cancels all touches does not meet
                // this one again.
                activeTouches_.erase(it);
                touches_.touchCancelled(stale);
                touches_.forgetTouch(stale);
                stale->release();
            }
            auto* touch = new Touch();
            touch->setTouchInfo(p.id, window, location);
            activeTouches_[p.id] = touch;
            if (!blocked) {
                // The extra reference keeps the touch alive through the callback if a handler
                // causes the map's reference to be released.
                touch->retain();
                touches_.touchBegan(touch);
                touch->release();
            }
            continue;
        }
        auto it = activeTouches_.find(p.id);
        // An id that never began, or was cancelled meanwhile, is ignored.
        if (it == activeTouches_.end()) continue;
        Touch* touch = it->second;
        touch->setTouchInfo(p.id, window, location);
        bool finished = phase != TouchPhase::Moved;
        // From here this call owns the map's former reference and releases it below.
        if (finished) activeTouches_.erase(it);
        if (!blocked) {
            switch (phase) {
                case TouchPhase::Moved: touches_.touchMoved(touch); break;
                case TouchPhase::Ended: touches_.touchEnded(touch); break;
                case TouchPhase::Cancelled: touches_.touchCancelled(touch); break;
                case TouchPhase::Began: break;
            }
        }
        if (finished) {
            // Done even when delegates were not told, so that the dispatcher lets go of the touch
            // before it is released.
            touches_.forgetTouch(touch);
            touch->release();
        }
    }
}

// Returns to the start-up state. The order matters: a running transition is finished first, so
// that the scene torn down is the settled one, and delegates, actions and timers are cleared after
// the scene's own exit callbacks. The renderer is forgotten, not destroyed.
void Director::reset() {
    if (next_) {
        // This scene never entered, so it gets no exit callbacks.
        next_->release();
        next_ = nullptr;
    }
    if (auto* t = dynamic_cast<TransitionScene*>(running_); t && !t->isFinished()) t->finish();
    if (running_) {
        Scene* old = running_;
        running_ = nullptr;
        old->onExitTransitionDidStart();
        old->onExit();
        old->cleanup();
        old->release();
    }
    // Open touches are dropped without a cancel call to their delegates.
    for (auto& [id, t] : activeTouches_) t->release();
    activeTouches_.clear();
    hover_ = Hover{};
    touches_.removeAllDelegates();
    touches_.setEnabled(true);
    actions_.removeAllActions();
    scheduler_.unscheduleAll();
    AutoreleasePool::instance().drain();
    // Objects released by the drain may have stopped more actions or timers.
    actions_.removeAllActions();
    scheduler_.unscheduleAll();
    winSize_ = defaultWinSize_;
    visibleArea_ = Rect();
    interval_ = 1.0 / 60;
    displayStats_ = paused_ = false;
    animating_ = true;
    clearColor_ = {0, 0, 0, 255};
    renderer_ = nullptr;
    frames_ = 0;
    skipUnchanged_ = lastFrameDrawn_ = false;
    damageTracking_ = true;
    damage_.clear();
    onScreen_.reset();
}

}  // namespace engine
