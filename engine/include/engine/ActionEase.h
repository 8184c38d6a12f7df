#pragma once
// Easing wrappers: they run an inner interval action with a remapped time. Every curve maps
// 0 → 0 and 1 → 1 exactly, so the inner action ends on its exact end value.
//   EaseIn(rate): t^rate          EaseOut(rate): t^(1/rate)     EaseInOut(rate): symmetric
//   EaseExponentialIn: 2^(10(t−1)) (0 at t = 0)   Out: 1 − 2^(−10t) (1 at t = 1)
//   EaseSine*: quarter/half cosine   EaseBounce*: Penner's bounce
#include "engine/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float t) override;
    ActionInterval* getInnerAction() const { return inner_; }
    ~ActionEase() override;

    // The curve itself (pure, for tests and for other engine parts).
    virtual float ease(float t) const = 0;

protected:
    explicit ActionEase(ActionInterval* inner);
    ActionInterval* inner_;
};

#define ENGINE_DECLARE_EASE(Name)                    \
    class Name : public ActionEase {                 \
    public:                                          \
        static Name* create(ActionInterval* action); \
        float ease(float t) const override;          \
    protected:                                       \
        using ActionEase::ActionEase;                \
    };

ENGINE_DECLARE_EASE(EaseExponentialIn)
ENGINE_DECLARE_EASE(EaseExponentialOut)
ENGINE_DECLARE_EASE(EaseExponentialInOut)
ENGINE_DECLARE_EASE(EaseSineIn)
ENGINE_DECLARE_EASE(EaseSineOut)
ENGINE_DECLARE_EASE(EaseSineInOut)
ENGINE_DECLARE_EASE(EaseBounceIn)
ENGINE_DECLARE_EASE(EaseBounceOut)
ENGINE_DECLARE_EASE(EaseBounceInOut)
#undef ENGINE_DECLARE_EASE

#define ENGINE_DECLARE_RATE_EASE(Name)                                \
    class Name : public ActionEase {                                  \
    public:                                                           \
        static Name* create(ActionInterval* action, float rate);      \
        float ease(float t) const override;                           \
        float getRate() const { return rate_; }                       \
    protected:                                                        \
        Name(ActionInterval* a, float r) : ActionEase(a), rate_(r) {} \
        float rate_;                                                  \
    };

ENGINE_DECLARE_RATE_EASE(EaseIn)
ENGINE_DECLARE_RATE_EASE(EaseOut)
ENGINE_DECLARE_RATE_EASE(EaseInOut)
#undef ENGINE_DECLARE_RATE_EASE

// The bare curves.
namespace easing {
float bounceOut(float t);
float bounceIn(float t);
float bounceInOut(float t);
float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
}  // namespace easing

}  // namespace engine
