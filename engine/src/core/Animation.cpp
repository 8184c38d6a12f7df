/*
 * Shows a list of sprite frames one after another over an action's duration. The animation retains
 * its frames and the action retains the animation, so the frames outlive playback. Targets that
 * are not sprites are ignored.
 */
#include "engine/Animation.h"

#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

#include <algorithm>
#include <cmath>

namespace engine {

Animation* Animation::create(const std::vector<SpriteFrame*>& frames, float delayPerUnit) {
    auto* a = new Animation();
    for (SpriteFrame* f : frames)
        if (f) {
            f->retain();
            a->frames_.push_back(f);
        }
    a->delay_ = delayPerUnit;
    return autoreleased(a);
}

Animation::~Animation() {
    for (SpriteFrame* f : frames_) f->release();
}

Animate::Animate(Animation* a) : ActionInterval(a->getDuration()), animation_(a) { animation_->retain(); }

Animate::~Animate() {
    animation_->release();
    if (original_) original_->release();
}

Animate* Animate::create(Animation* animation) {
    // Rejecting an empty list keeps update() from indexing into nothing.
    if (!animation || animation->getFrames().empty()) return nullptr;
    return autoreleased(new Animate(animation));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // No frame has this index, so the first update() sets one even after a restart.
    shown_ = -1;
    if (original_) original_->release();
    original_ = nullptr;
    if (auto* s = dynamic_cast<Sprite*>(target); s && animation_->getRestoreOriginalFrame()) {
        original_ = s->displayFrame();
        if (original_) original_->retain();
    }
}

void Animate::update(float t) {
    auto* sprite = dynamic_cast<Sprite*>(target_);
    if (!sprite) return;
    const auto& frames = animation_->getFrames();
    int n = static_cast<int>(frames.size());
    // Frame i from i/n on; a tiny slack keeps exact boundaries on the later frame.
    int index = std::min(n - 1, static_cast<int>(std::floor(t * n + 1e-4f)));
    if (index != shown_) {
        sprite->setDisplayFrame(frames[std::size_t(index)]);
        shown_ = index;
    }
}

void Animate::stop() {
    // Must run before the base stop(), which clears the target.
    if (auto* s = dynamic_cast<Sprite*>(target_); s && original_) s->setDisplayFrame(original_);
    ActionInterval::stop();
}

}  // namespace engine
