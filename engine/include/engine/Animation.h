#pragma once
// Frame animation: an Animation is a list of sprite frames shown `delayPerUnit` seconds each;
// Animate runs it on a Sprite (frame i is shown from i × delay on). The last frame stays at the
// end unless restoreOriginalFrame is set.
#include "engine/Action.h"

#include <vector>

namespace engine {

class SpriteFrame;

class Animation : public Ref {
public:
    // Retains the frames. Null frames are skipped.
    static Animation* create(const std::vector<SpriteFrame*>& frames, float delayPerUnit);
    const std::vector<SpriteFrame*>& getFrames() const { return frames_; }
    float getDelayPerUnit() const { return delay_; }
    float getDuration() const { return delay_ * frames_.size(); }
    void setRestoreOriginalFrame(bool restore) { restore_ = restore; }
    bool getRestoreOriginalFrame() const { return restore_; }
    ~Animation() override;

protected:
    Animation() = default;
    std::vector<SpriteFrame*> frames_;
    float delay_ = 0;
    bool restore_ = false;
};

// Runs on a Sprite target (other nodes: does nothing).
class Animate : public ActionInterval {
public:
    // Null when `animation` is null or empty.
    static Animate* create(Animation* animation);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    Animation* getAnimation() const { return animation_; }
    ~Animate() override;

protected:
    explicit Animate(Animation* a);
    Animation* animation_;
    SpriteFrame* original_ = nullptr;  // retained while running
    int shown_ = -1;
};

}  // namespace engine
