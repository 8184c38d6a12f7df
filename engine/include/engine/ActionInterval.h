#pragma once
// Actions that take time, and the ones that combine others. All factories return autoreleased
// actions, or null for invalid arguments (a null inner action). An action object runs on one node
// at a time; create a new one for each node.
#include "engine/Action.h"
#include "engine/Color.h"
#include "engine/Geometry.h"

#include <initializer_list>
#include <vector>

namespace engine {

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    MoveTo(float d, Vec2 p) : ActionInterval(d), end_(p) {}
    Vec2 start_, end_, delta_;
};

// Relative: moves that run on one node at the same time add up (each applies only its own
// change since its last step), and so do moves made directly on the node meanwhile.
class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    MoveBy(float d, Vec2 delta) : ActionInterval(d), delta_(delta) {}
    Vec2 start_, delta_, previous_;
};

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleTo* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    ScaleTo(float d, float sx, float sy) : ActionInterval(d), endX_(sx), endY_(sy) {}
    float startX_ = 1, startY_ = 1, endX_, endY_;
};

// Multiplies the scale at start by (sx, sy).
class ScaleBy : public ActionInterval {
public:
    static ScaleBy* create(float duration, float scale) { return create(duration, scale, scale); }
    static ScaleBy* create(float duration, float sx, float sy);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    ScaleBy(float d, float sx, float sy) : ActionInterval(d), byX_(sx), byY_(sy) {}
    float startX_ = 1, startY_ = 1, byX_, byY_;
};

// Turns the shorter way to the target angle (degrees, clockwise positive).
class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    RotateTo(float d, float deg) : ActionInterval(d), end_(deg) {}
    float start_ = 0, end_, delta_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    RotateBy(float d, float deg) : ActionInterval(d), delta_(deg) {}
    float start_ = 0, delta_;
};

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    FadeTo(float d, std::uint8_t o) : ActionInterval(d), end_(o) {}
    std::uint8_t start_ = 255, end_;
};

// From the current opacity to 255.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
protected:
    explicit FadeIn(float d) : FadeTo(d, 255) {}
};

// From the current opacity to 0.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
protected:
    explicit FadeOut(float d) : FadeTo(d, 0) {}
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    TintTo(float d, Color3B c) : ActionInterval(d), end_(c) {}
    Color3B start_, end_;
};

// Adds (dr, dg, db) to the colour at start (each channel clamped to 0..255).
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, short dr, short dg, short db);
    void startWithTarget(Node* target) override;
    void update(float t) override;
protected:
    TintBy(float d, short r, short g, short b) : ActionInterval(d), dr_(r), dg_(g), db_(b) {}
    Color3B start_;
    short dr_, dg_, db_;
};

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
protected:
    explicit DelayTime(float d) : ActionInterval(d) {}
};

// Toggles visibility `blinks` times evenly over the duration; restores the original visibility at the end.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, unsigned blinks);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
protected:
    Blink(float d, unsigned n) : ActionInterval(d), blinks_(n) {}
    unsigned blinks_;
    bool originalVisible_ = true;
};

// Runs its actions one after another. The duration is the sum.
class Sequence : public ActionInterval {
public:
    static Sequence* create(std::initializer_list<FiniteTimeAction*> actions) {
        return createWithList(std::vector<FiniteTimeAction*>(actions));
    }
    template <class... A>
    static Sequence* create(A*... actions) {
        return createWithList({actions...});
    }
    // Null when the list is empty or holds a null.
    static Sequence* createWithList(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ~Sequence() override;
protected:
    Sequence(FiniteTimeAction* a, FiniteTimeAction* b);
    FiniteTimeAction* first_;
    FiniteTimeAction* second_;
    float split_ = 0;
    int last_ = -1;
};

// Runs its actions together; lasts as long as the longest (shorter ones are padded).
class Spawn : public ActionInterval {
public:
    static Spawn* create(std::initializer_list<FiniteTimeAction*> actions) {
        return createWithList(std::vector<FiniteTimeAction*>(actions));
    }
    template <class... A>
    static Spawn* create(A*... actions) {
        return createWithList({actions...});
    }
    static Spawn* createWithList(const std::vector<FiniteTimeAction*>& actions);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    ~Spawn() override;
protected:
    Spawn(FiniteTimeAction* a, FiniteTimeAction* b);
    FiniteTimeAction* one_;
    FiniteTimeAction* two_;
};

// Runs `action` `times` times in a row (duration × times).
class Repeat : public ActionInterval {
public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    bool isDone() const override;
    ~Repeat() override;
protected:
    Repeat(FiniteTimeAction* a, unsigned times);
    FiniteTimeAction* inner_;
    unsigned times_;
    unsigned total_ = 0;
    float nextDt_ = 0;
};

// Restarts `action` whenever it finishes, until stopped. Never done.
class RepeatForever : public ActionInterval {
public:
    static RepeatForever* create(ActionInterval* action);
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    bool isDone() const override { return false; }
    ~RepeatForever() override;
protected:
    explicit RepeatForever(ActionInterval* a);
    ActionInterval* inner_;
};

}  // namespace engine
