#pragma once
// Scene transitions. Give one to Director::replaceScene; it shows the outgoing (running) scene
// and the incoming one for `duration` seconds, then the incoming scene becomes the running scene.
//   - the incoming scene gets onEnter when the transition starts and onEnterTransitionDidFinish
//     when it ends;
//   - the outgoing scene gets onExit (and cleanup) exactly once, when the transition ends;
//   - touches are not delivered while it runs; its timing follows the director's pause.
#include "engine/Color.h"
#include "engine/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    Scene* getInScene() const { return in_; }
    Scene* getOutScene() const { return out_; }
    float getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    void update(float dt) override;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;
    // Ends at once (used when another scene change arrives before the end).
    void finish();
    // Set by the director when the transition starts: the scene being replaced (retained; may be null).
    void setOutScene(Scene* scene);
    ~TransitionScene() override;

protected:
    bool initWithDuration(float duration, Scene* incoming);
    // Progress in [0, 1] after each tick; subclasses move/fade things.
    virtual void progress(float t) = 0;
    // Draws the two scenes for the current progress.
    virtual void drawScenes(Renderer* renderer, const AffineTransform& parentToWorld) = 0;

    Scene* in_ = nullptr;
    Scene* out_ = nullptr;
    float duration_ = 0;
    std::int64_t ticks_ = 0;
    float t_ = 0;
    bool finished_ = false;
};

// The outgoing scene fades to `color` during the first half, the incoming one fades in from it
// during the second half.
class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color = Color3B::black());
protected:
    void progress(float t) override;
    void drawScenes(Renderer* renderer, const AffineTransform& parentToWorld) override;
    Color3B color_;
    std::uint8_t overlay_ = 0;
};

// The incoming scene slides in from the right edge over the outgoing one.
class TransitionMoveInR : public TransitionScene {
public:
    static TransitionMoveInR* create(float duration, Scene* scene);
protected:
    void progress(float t) override;
    void drawScenes(Renderer* renderer, const AffineTransform& parentToWorld) override;
};

// The incoming scene slides in from the left edge.
class TransitionMoveInL : public TransitionScene {
public:
    static TransitionMoveInL* create(float duration, Scene* scene);
protected:
    void progress(float t) override;
    void drawScenes(Renderer* renderer, const AffineTransform& parentToWorld) override;
};

}  // namespace engine
