/*
 * Changes a node's position, scale, rotation, opacity, colour or visibility over time, and
 * combines actions in order, side by side or repeated. The simple actions read the node's state in
 * startWithTarget() and work from it in update(t), with t going from 0 to 1. The combining actions
 * retain their parts, turn their own t into a local one, and start and stop the parts themselves.
 * A part's call-back may stop the whole tree, which clears target_, so they test it before going
 * on to further work.
 */
#include "engine/ActionInterval.h"

#include "engine/Log.h"
#include "engine/Node.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
template <class T>
T* make(T* a) {
    return autoreleased(a);
}

float lerp(float a, float b, float t) { return a + (b - a) * t; }
// Rounds to the nearest value and clamps, since a relative tint may leave the byte range: 250
// changed by +20 ends at 255 instead of wrapping to 14.
std::uint8_t lerpByte(int a, int b, float t) {
    return static_cast<std::uint8_t>(std::clamp<long>(std::lround(a + (b - a) * t), 0, 255));
}
}  // namespace

MoveTo* MoveTo::create(float d, const Vec2& p) { return make(new MoveTo(d, p)); }
void MoveTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getPosition();
    delta_ = end_ - start_;
}
void MoveTo::update(float t) {
    // The last update sets end_ itself, because start_ + delta_ can miss it by a rounding error.
    if (target_) target_->setPosition(t >= 1 ? end_ : start_ + delta_ * t);
}

MoveBy* MoveBy::create(float d, const Vec2& delta) { return make(new MoveBy(d, delta)); }
void MoveBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = previous_ = t->getPosition();
}
void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever moved the node since our last step (another move, a direct set) is kept.
    start_ += target_->getPosition() - previous_;
    // previous_ is the position last written here. If 50 was written for a move of 100 and other
    // code then put the node at 60, start_ rises by 10, and t = 0.6 gives 70. Two such moves on
    // one node therefore add up.
    previous_ = start_ + delta_ * t;
    target_->setPosition(previous_);
}

ScaleTo* ScaleTo::create(float d, float sx, float sy) { return make(new ScaleTo(d, sx, sy)); }
void ScaleTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
}
void ScaleTo::update(float t) {
    if (!target_) return;
    target_->setScaleX(t >= 1 ? endX_ : lerp(startX_, endX_, t));
    target_->setScaleY(t >= 1 ? endY_ : lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float d, float sx, float sy) { return make(new ScaleBy(d, sx, sy)); }
void ScaleBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    startX_ = t->getScaleX();
    startY_ = t->getScaleY();
}
void ScaleBy::update(float t) {
    if (!target_) return;
    // The factor applies to the scale found at the start: from 2 with factor 3, the middle is 4
    // and the end is 6.
    target_->setScaleX(lerp(startX_, startX_ * byX_, t));
    target_->setScaleY(lerp(startY_, startY_ * byY_, t));
}

RotateTo* RotateTo::create(float d, float deg) { return make(new RotateTo(d, deg)); }
void RotateTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = std::fmod(t->getRotation(), 360.f);
    // Picks the shorter way round. From 350 to 10 the difference is -340, which becomes +20, so
    // the node turns forward and ends at 370 rather than 10.
    delta_ = std::fmod(end_ - start_, 360.f);
    if (delta_ > 180) delta_ -= 360;
    if (delta_ < -180) delta_ += 360;
}
void RotateTo::update(float t) {
    if (target_) target_->setRotation(start_ + delta_ * t);
}

RotateBy* RotateBy::create(float d, float deg) { return make(new RotateBy(d, deg)); }
void RotateBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getRotation();
}
void RotateBy::update(float t) {
    // The angle is not wrapped, so 720 makes two full turns.
    if (target_) target_->setRotation(start_ + delta_ * t);
}

FadeTo* FadeTo::create(float d, std::uint8_t o) { return make(new FadeTo(d, o)); }
void FadeTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getOpacity();
}
void FadeTo::update(float t) {
    if (target_) target_->setOpacity(t >= 1 ? end_ : lerpByte(start_, end_, t));
}
FadeIn* FadeIn::create(float d) { return make(new FadeIn(d)); }
FadeOut* FadeOut::create(float d) { return make(new FadeOut(d)); }

TintTo* TintTo::create(float d, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
    return make(new TintTo(d, {r, g, b}));
}
void TintTo::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getColor();
}
void TintTo::update(float t) {
    if (!target_) return;
    target_->setColor(
        {lerpByte(start_.r, end_.r, t), lerpByte(start_.g, end_.g, t), lerpByte(start_.b, end_.b, t)});
}

TintBy* TintBy::create(float d, short r, short g, short b) { return make(new TintBy(d, r, g, b)); }
void TintBy::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    start_ = t->getColor();
}
void TintBy::update(float t) {
    if (!target_) return;
    // Works from the starting colour, not the last one written, so rounding does not build up from
    // step to step.
    target_->setColor({lerpByte(start_.r, start_.r + dr_, t), lerpByte(start_.g, start_.g + dg_, t),
                       lerpByte(start_.b, start_.b + db_, t)});
}

DelayTime* DelayTime::create(float d) { return make(new DelayTime(d)); }

Blink* Blink::create(float d, unsigned n) { return make(new Blink(d, n)); }
void Blink::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    originalVisible_ = t->isVisible();
}
void Blink::update(float t) {
    if (!target_ || blinks_ == 0) return;
    if (t >= 1) {
        target_->setVisible(originalVisible_);
        return;
    }
    // One slice per blink, hidden in its first half and visible in its second. With 2 blinks a
    // slice is 0.5: t = 0.1 hides the node and t = 0.3 shows it.
    float slice = 1.f / blinks_;
    float m = std::fmod(t, slice);
    target_->setVisible(m > slice / 2);
}
void Blink::stop() {
    // Restores visibility when stopped in a hidden half; this must come before the base stop(),
    // which clears target_.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

// ---- Sequence

Sequence::Sequence(FiniteTimeAction* a, FiniteTimeAction* b)
    : ActionInterval(a->getDuration() + b->getDuration()), first_(a), second_(b) {
    first_->retain();
    second_->retain();
}

Sequence::~Sequence() {
    first_->release();
    second_->release();
}

Sequence* Sequence::createWithList(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty() || std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
        logError("Sequence: empty list or null action");
        return nullptr;
    }
    // A sequence needs two parts, so a single action is paired with an empty delay.
    if (actions.size() == 1) return make(new Sequence(actions[0], DelayTime::create(0)));
    FiniteTimeAction* acc = actions[0];
    Sequence* s = nullptr;
    // Nests to the left: A, B, C becomes ((A, B), C), each new sequence retaining the one before
    // it.
    for (std::size_t i = 1; i < actions.size(); ++i) {
        s = make(new Sequence(acc, actions[i]));
        acc = s;
    }
    return s;
}

void Sequence::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    float d = getDuration();
    // The share of the time that belongs to the first part: 1 s followed by 3 s gives 0.25. With
    // no duration at all it is 0, and the first update() runs both parts.
    split_ = d > 0 ? first_->getDuration() / d : 0;
    // last_ holds the running part, 0 or 1; -1 means nothing has started yet.
    last_ = -1;
}

void Sequence::update(float t) {
    // Time slack as a fraction of this sequence, so that a part ending on a tick counts as ended
    // on that tick despite float rounding of t.
    float slack = getDuration() > 0 ? static_cast<float>(kTimeEpsilon / getDuration()) : 0;
    int found;
    float local;
    if (t + slack < split_) {
        found = 0;
        local = split_ != 0 ? t / split_ : 1;
    } else {
        found = 1;
        // Rescales the rest of t to 0..1: with a split of 0.25, t = 0.5 gives 0.25 / 0.75, about
        // 0.33. A split of 1 means the second part takes no time, so it goes straight to its end
        // without a division by zero.
        local = split_ >= 1 ? 1 : std::clamp((t - split_) / (1 - split_), 0.f, 1.f);
        if (t >= 1) local = 1;
    }
    // A part's call-back may stop this sequence (e.g. by removing the node): target_ then
    // becomes null and nothing more may run.
    if (found == 1 && last_ != 1) {
        // Finish the first action before the second starts.
        if (last_ == -1) {
            // A first part with no length, or one passed over by a long step, was never started;
            // it still runs so that its effect is not lost.
            first_->startWithTarget(target_);
            last_ = 0;
        }
        first_->update(1);
        if (!target_) return;
        first_->stop();
        last_ = -2;  // neither part running
    }
    FiniteTimeAction* current = found == 0 ? first_ : second_;
    if (found != last_) {
        current->startWithTarget(target_);
        last_ = found;
    }
    current->update(local);
}

void Sequence::stop() {
    // Stops just the part that is running. Before the first start and between the parts, neither
    // is touched.
    if (last_ == 0)
        first_->stop();
    else if (last_ == 1)
        second_->stop();
    ActionInterval::stop();
}

// ---- Spawn

Spawn::Spawn(FiniteTimeAction* a, FiniteTimeAction* b)
    : ActionInterval(std::max(a->getDuration(), b->getDuration())), one_(a), two_(b) {
    float da = a->getDuration(), db = b->getDuration();
    // Pads the shorter part with a delay so that one t suits both: 3 s beside 1 s turns the latter
    // into 1 s plus a 2 s delay.
    if (da > db)
        two_ = Sequence::create(b, DelayTime::create(da - db));
    else if (db > da)
        one_ = Sequence::create(a, DelayTime::create(db - da));
    // Taken after the padding, so a padded part is held through its new wrapper, which retains the
    // original.
    one_->retain();
    two_->retain();
}

Spawn::~Spawn() {
    one_->release();
    two_->release();
}

Spawn* Spawn::createWithList(const std::vector<FiniteTimeAction*>& actions) {
    if (actions.empty() || std::find(actions.begin(), actions.end(), nullptr) != actions.end()) {
        logError("Spawn: empty list or null action");
        return nullptr;
    }
    if (actions.size() == 1) return make(new Spawn(actions[0], DelayTime::create(0)));
    FiniteTimeAction* acc = actions[0];
    Spawn* s = nullptr;
    for (std::size_t i = 1; i < actions.size(); ++i) {
        s = make(new Spawn(acc, actions[i]));
        acc = s;
    }
    return s;
}

void Spawn::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    one_->startWithTarget(t);
    two_->startWithTarget(t);
}

void Spawn::update(float t) {
    one_->update(t);
    // If the first part's call-back stopped this action, both parts are already stopped and the
    // second must not run.
    if (target_) two_->update(t);
}

void Spawn::stop() {
    one_->stop();
    two_->stop();
    ActionInterval::stop();
}

// ---- Repeat

Repeat::Repeat(FiniteTimeAction* a, unsigned times)
    : ActionInterval(a->getDuration() * times), inner_(a), times_(times) {
    inner_->retain();
}

Repeat::~Repeat() { inner_->release(); }

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action) return nullptr;
    return make(new Repeat(action, times));
}

void Repeat::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    total_ = 0;
    if (times_ > 0) inner_->startWithTarget(t);
}

void Repeat::update(float t) {
    if (times_ == 0) return;
    double pos = static_cast<double>(t) * times_;
    double slack = inner_->getDuration() > 0 ? kTimeEpsilon / inner_->getDuration() : 0;
    // The round that t falls in, kept at the last one: 3 rounds at t = 0.5 give pos 1.5, index 1
    // and a local time of 0.5. The slack counts a round as ended when rounding leaves pos just
    // short of the boundary.
    unsigned index = t >= 1 ? times_ - 1 : std::min<unsigned>(times_ - 1, static_cast<unsigned>(pos + slack));
    // Finishes each round that has been passed, even when one step jumps over several, so their
    // end effects and call-backs still happen.
    while (total_ < index) {
        inner_->update(1);
        if (!target_) return;
        inner_->stop();
        ++total_;
        inner_->startWithTarget(target_);
    }
    if (t >= 1) {
        if (total_ < times_) {
            inner_->update(1);
            if (!target_) return;
            inner_->stop();
            // Marks the last round as stopped, so a repeated final update() or a later stop() does
            // not end it again.
            total_ = times_;
        }
        return;
    }
    // The slack can put index slightly above pos, hence the lower clamp.
    inner_->update(static_cast<float>(std::clamp(pos - index, 0.0, 1.0)));
}

void Repeat::stop() {
    // With zero repeats the inner action was never started, and this test leaves it alone.
    if (total_ < times_) inner_->stop();
    ActionInterval::stop();
}

bool Repeat::isDone() const { return ActionInterval::isDone(); }

// ---- RepeatForever

RepeatForever::RepeatForever(ActionInterval* a) : ActionInterval(a->getDuration()), inner_(a) {
    inner_->retain();
}
RepeatForever::~RepeatForever() { inner_->release(); }

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action) return nullptr;
    return make(new RepeatForever(action));
}

void RepeatForever::startWithTarget(Node* t) {
    ActionInterval::startWithTarget(t);
    inner_->startWithTarget(t);
}

void RepeatForever::step(float dt) {
    // Hands dt straight to the inner action without counting ticks here, so
    // ActionInterval::isDone() stays false. Time beyond the end of a round is not carried into the
    // next.
    inner_->step(dt);
    if (inner_->isDone() && target_) {
        inner_->stop();
        inner_->startWithTarget(target_);
    }
}

void RepeatForever::stop() {
    inner_->stop();
    ActionInterval::stop();
}

}  // namespace engine
