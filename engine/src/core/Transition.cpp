/*
 * Runs a scene change as a scene of its own that retains the incoming and outgoing scenes.
 * update() moves t_ from 0 to 1 and passes it to progress(), where each subclass works out its
 * overlay or position, and visit() leaves the drawing to drawScenes(). finish() takes down the
 * outgoing scene and hands the incoming one to the Director. Call setOutScene() before onEnter()
 * so that the outgoing scene is told the transition has started.
 */
#include "engine/Transition.h"

#include "engine/Director.h"
#include "engine/Renderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

bool TransitionScene::initWithDuration(float duration, Scene* incoming) {
    if (!incoming || !Scene::init()) return false;
    // A negative duration becomes 0, which completes on the first update.
    duration_ = duration < 0 ? 0 : duration;
    in_ = incoming;
    in_->retain();
    return true;
}

TransitionScene::~TransitionScene() {
    if (in_) in_->release();
    if (out_) out_->release();
}

void TransitionScene::setOutScene(Scene* scene) {
    if (scene) scene->retain();
    if (out_) out_->release();
    out_ = scene;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    ticks_ = 0;
    t_ = 0;
    // Sets the starting state at once, so a frame drawn before the first update does not show the
    // incoming scene already in place.
    progress(0);
    if (out_) out_->onExitTransitionDidStart();
    in_->onEnter();
    scheduleUpdate();
}

void TransitionScene::onExit() { Scene::onExit(); }

void TransitionScene::cleanup() { Scene::cleanup(); }

void TransitionScene::update(float dt) {
    if (finished_) return;
    ++ticks_;
    // Multiplying the tick count avoids adding up rounding errors, but relies on dt being the same
    // on each call. With dt 0.25 and duration 1, the fourth tick gives 1.
    double elapsed = static_cast<double>(ticks_) * dt;
    // The small margin absorbs rounding: 0.99995 of a 1 second transition counts as complete
    // instead of costing another tick.
    t_ = duration_ <= 0 || elapsed + 1e-4 >= duration_ ? 1.f : static_cast<float>(elapsed / duration_);
    progress(t_);
    if (t_ >= 1) finish();
}

void TransitionScene::finish() {
    if (finished_) return;
    finished_ = true;
    t_ = 1;
    progress(1);
    unscheduleUpdate();
    retain();  // the director lets go of us below
    if (out_) {
        Scene* out = out_;
        // Cleared before the callbacks, so the destructor does not release the scene a second
        // time.
        out_ = nullptr;
        out->onExit();
        out->cleanup();
        out->release();
    }
    // Undoes any offset a subclass gave the scene before it runs on its own.
    in_->setPosition(0, 0);
    Director::instance().finishTransition(this, in_);
    release();
}

void TransitionScene::visit(Renderer* renderer, const AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    AffineTransform world = parentToWorld * nodeToParentTransform();
    drawScenes(renderer, world);
}

// ---- fade through a colour

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    auto* t = new TransitionFade();
    if (!t->initWithDuration(duration, scene)) {
        delete t;
        return nullptr;
    }
    t->color_ = color;
    return autoreleased(t);
}

void TransitionFade::progress(float t) {
    // Rises to 1 at the midpoint and falls again: t = 0.25 and t = 0.75 both give 0.5, an overlay
    // of 128, and t = 0.5 gives 255.
    float a = t < 0.5f ? t * 2 : (1 - t) * 2;
    overlay_ = static_cast<std::uint8_t>(std::clamp<long>(std::lround(a * 255), 0, 255));
}

void TransitionFade::drawScenes(Renderer* renderer, const AffineTransform& world) {
    // The scenes swap at the midpoint, when the overlay is opaque and hides the cut.
    Scene* shown = t_ < 0.5f ? out_ : in_;
    if (shown) shown->visit(renderer, world);
    if (renderer && overlay_ > 0) {
        Size s = Director::instance().getWinSize();
        renderer->drawSolidRect(Rect(0, 0, s.width, s.height), world, Color4B(color_, overlay_));
    }
}

// ---- move in from the right / left

TransitionMoveInR* TransitionMoveInR::create(float duration, Scene* scene) {
    auto* t = new TransitionMoveInR();
    if (!t->initWithDuration(duration, scene)) {
        delete t;
        return nullptr;
    }
    return autoreleased(t);
}

void TransitionMoveInR::progress(float t) {
    float w = Director::instance().getWinSize().width;
    // On a window 800 wide, t = 0.25 places the scene at x = 600. The end is set to exactly 0.
    in_->setPosition(t >= 1 ? 0 : w * (1 - t), 0);
}

void TransitionMoveInR::drawScenes(Renderer* renderer, const AffineTransform& world) {
    // The outgoing scene is drawn first, so the incoming one slides over it.
    if (out_) out_->visit(renderer, world);
    in_->visit(renderer, world);
}

TransitionMoveInL* TransitionMoveInL::create(float duration, Scene* scene) {
    auto* t = new TransitionMoveInL();
    if (!t->initWithDuration(duration, scene)) {
        delete t;
        return nullptr;
    }
    return autoreleased(t);
}

void TransitionMoveInL::progress(float t) {
    float w = Director::instance().getWinSize().width;
    // Mirrors the move from the right: 800 wide at t = 0.25 gives x = -600.
    in_->setPosition(t >= 1 ? 0 : -w * (1 - t), 0);
}

void TransitionMoveInL::drawScenes(Renderer* renderer, const AffineTransform& world) {
    if (out_) out_->visit(renderer, world);
    in_->visit(renderer, world);
}

}  // namespace engine
