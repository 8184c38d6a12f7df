/*
 * Bends the progress of a wrapped interval action. The wrapper takes over the inner action's
 * duration, forwards start and stop to it, and passes each progress value through a curve before
 * the inner update(). The curves keep no state.
 */
#include "engine/ActionEase.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace easing {

// Four parabolas that meet at height 1, each shifted to its own centre and raised to its own low
// point. For t = 0.5 the second one applies: t becomes about -0.045, giving 0.0156 + 0.75 = 0.766.
float bounceOut(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    constexpr float k = 7.5625f;
    if (t < 1 / 2.75f) return k * t * t;
    if (t < 2 / 2.75f) {
        t -= 1.5f / 2.75f;
        return k * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return k * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return k * t * t + 0.984375f;
}

float bounceIn(float t) { return 1 - bounceOut(1 - t); }

float bounceInOut(float t) {
    if (t < 0.5f) return (1 - bounceOut(1 - t * 2)) * 0.5f;
    return bounceOut(t * 2 - 1) * 0.5f + 0.5f;
}

float exponentialIn(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    // Just above t = 0 this is already about 0.001, so the early returns are what pin the ends to
    // 0 and 1.
    return std::pow(2.f, 10 * (t - 1));
}

float exponentialOut(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    return 1 - std::pow(2.f, -10 * t);
}

float exponentialInOut(float t) {
    if (t <= 0) return 0;
    if (t >= 1) return 1;
    t *= 2;
    if (t < 1) return 0.5f * std::pow(2.f, 10 * (t - 1));
    return 0.5f * (2 - std::pow(2.f, -10 * (t - 1)));
}

float sineIn(float t) {
    if (t >= 1) return 1;
    return 1 - std::cos(t * std::numbers::pi_v<float> / 2);
}

float sineOut(float t) {
    if (t >= 1) return 1;
    return std::sin(t * std::numbers::pi_v<float> / 2);
}

float sineInOut(float t) {
    if (t >= 1) return 1;
    return -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1);
}

}  // namespace easing

ActionEase::ActionEase(ActionInterval* inner) : ActionInterval(inner->getDuration()), inner_(inner) {
    // The inner action must be non-null, as its duration has already been read; the create()
    // functions check that.
    inner_->retain();
}
ActionEase::~ActionEase() { inner_->release(); }

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// The end bypasses the curve, so rounding in it cannot keep the inner action from its exact final
// value.
void ActionEase::update(float t) { inner_->update(t >= 1 ? 1 : ease(t)); }

#define ENGINE_DEFINE_EASE(Name, fn)                                                          \
    Name* Name::create(ActionInterval* a) { return a ? autoreleased(new Name(a)) : nullptr; } \
    float Name::ease(float t) const { return easing::fn(t); }

ENGINE_DEFINE_EASE(EaseExponentialIn, exponentialIn)
ENGINE_DEFINE_EASE(EaseExponentialOut, exponentialOut)
ENGINE_DEFINE_EASE(EaseExponentialInOut, exponentialInOut)
ENGINE_DEFINE_EASE(EaseSineIn, sineIn)
ENGINE_DEFINE_EASE(EaseSineOut, sineOut)
ENGINE_DEFINE_EASE(EaseSineInOut, sineInOut)
ENGINE_DEFINE_EASE(EaseBounceIn, bounceIn)
ENGINE_DEFINE_EASE(EaseBounceOut, bounceOut)
ENGINE_DEFINE_EASE(EaseBounceInOut, bounceInOut)
#undef ENGINE_DEFINE_EASE

EaseIn* EaseIn::create(ActionInterval* a, float rate) {
    return a ? autoreleased(new EaseIn(a, rate)) : nullptr;
}
float EaseIn::ease(float t) const { return t >= 1 ? 1 : std::pow(t, rate_); }

EaseOut* EaseOut::create(ActionInterval* a, float rate) {
    return a ? autoreleased(new EaseOut(a, rate)) : nullptr;
}
// The inverse exponent makes the start fast: rate 2 turns 0.25 into 0.5.
float EaseOut::ease(float t) const { return t >= 1 ? 1 : std::pow(t, 1 / rate_); }

EaseInOut* EaseInOut::create(ActionInterval* a, float rate) {
    return a ? autoreleased(new EaseInOut(a, rate)) : nullptr;
}
// Two mirrored halves that meet at 0.5: with rate 2, 0.25 gives 0.125 and 0.75 gives 0.875.
float EaseInOut::ease(float t) const {
    if (t >= 1) return 1;
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate_);
    return 1 - 0.5f * std::pow(2 - t, rate_);
}

}  // namespace engine
