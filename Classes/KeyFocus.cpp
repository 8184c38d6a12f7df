/*
 * Lets keys and gamepad buttons walk through a list of items and press one, with a frame drawn
 * around the current item. onKeyDown turns a key name into move, step, pressCurrent or goBack, and
 * its result tells whether the key was used. move and step choose an index, setCurrentIndex stores
 * it and points the frame at the node, and the frame works out its own place at each visit. attach
 * supplies the frame and activate the key input; without a frame the focus still moves but nothing
 * is drawn.
 */
#include "KeyFocus.h"

#include "KaButton.h"

#include <engine/ColorLayer.h>
#include <engine/Director.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

const engine::Color3B kFrameColour(255, 211, 8);
const engine::Color3B kEdgeColour(40, 24, 0);
constexpr float kThickness = 6;  // design units
constexpr float kMargin = 4;     // gap between the item and the frame
constexpr int kFlashFrames = 8;
constexpr int kPulseFrames = 60;

// The four bars of the frame, drawn around the world rectangle of its item. It places itself at
// every visit, so it follows an item that moves (a page sliding) or changes size.
class FocusFrame : public engine::Node {
public:
    static FocusFrame* create() {
        auto* frame = new FocusFrame();
        for (int i = 0; i < 4; ++i) {
            engine::ColorLayer* edge = engine::ColorLayer::create(engine::Color4B(kEdgeColour, 200), 1, 1);
            frame->addChild(edge, 0);
            frame->edges_[i] = edge;
            engine::ColorLayer* bar = engine::ColorLayer::create(engine::Color4B(kFrameColour, 255), 1, 1);
            frame->addChild(bar, 1);
            frame->bars_[i] = bar;
        }
        frame->flash_ = engine::ColorLayer::create(engine::Color4B(255, 255, 255, 90), 1, 1);
        frame->addChild(frame->flash_, 2);
        return engine::autoreleased(frame);
    }

    void setTarget(engine::Node* target) { target_ = target; }
    void flashNow() { flashUntil_ = engine::Director::instance().getTotalFrames() + kFlashFrames; }

    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override {
        if (!target_ || !getParent()) {
            setVisible(false);
            return;
        }
        const engine::Size size = target_->getContentSize();
        const engine::Rect world =
            target_->nodeToWorldTransform().applyToRect(engine::Rect(0, 0, size.width, size.height));
        // The item and the frame may hang under different parents, so the rectangle goes through
        // world space into the frame's parent. An item of 100 by 40 at (200, 300) there gets a
        // frame of 120 by 60 at (190, 290), before keepInside.
        const engine::Rect r = getParent()->worldToNodeTransform().applyToRect(world);
        const float m = kMargin, t = kThickness;
        float x0 = r.origin.x - m - t, y0 = r.origin.y - m - t;
        float w = r.size.width + 2 * (m + t), h = r.size.height + 2 * (m + t);
        keepInside(
            getParent()->worldToNodeTransform().applyToRect(engine::Director::instance().getVisibleArea()),
            x0, y0, w, h);
        setPosition(x0, y0);
        box_ = getParent()->nodeToWorldTransform().applyToRect(engine::Rect(x0, y0, w, h));
        // The side bars are shortened by one thickness at each end, so the bars do not overlap at
        // the corners, where their changing opacity would show.
        place(0, 0, 0, w, t);          // bottom
        place(1, 0, h - t, w, t);      // top
        place(2, 0, t, t, h - 2 * t);  // left
        place(3, w - t, t, t, h - 2 * t);

        // A slow pulse from the frame count, so it runs while the director is paused too.
        const std::uint64_t frame = engine::Director::instance().getTotalFrames();
        const double phase = double(frame % kPulseFrames) / kPulseFrames;
        // Runs from 255 at the start of the cycle to 185 halfway through, so the value fits in
        // eight bits.
        const auto alpha = static_cast<std::uint8_t>(185 + 70 * (0.5 + 0.5 * std::cos(phase * 2 * M_PI)));
        for (engine::ColorLayer* bar : bars_) bar->setOpacity(alpha);
        flash_->setVisible(frame < flashUntil_);
        flash_->setPosition(t, t);
        flash_->setContentSize(engine::Size(w - 2 * t, h - 2 * t));
        engine::Node::visit(renderer, parentToWorld);
    }

    engine::Rect box() const { return box_; }

private:
    // An item at the window's edge (a corner button) would push bars out of sight: the frame's
    // sides stop at the edge instead. An item (nearly) out of sight keeps its whole frame.
    static void keepInside(const engine::Rect& area, float& x0, float& y0, float& w, float& h) {
        const float left = std::max(x0, area.getMinX()), bottom = std::max(y0, area.getMinY());
        const float right = std::min(x0 + w, area.getMaxX()), top = std::min(y0 + h, area.getMaxY());
        // Below 24 units in either direction nothing is cut. A frame starting at -5 with width 120
        // in an area starting at 0 becomes 115 wide at 0.
        if (right - left < 4 * kThickness || top - bottom < 4 * kThickness) return;
        x0 = left;
        y0 = bottom;
        w = right - left;
        h = top - bottom;
    }

    void place(int i, float x, float y, float w, float h) {
        bars_[i]->setPosition(x, y);
        bars_[i]->setContentSize(engine::Size(w, h));
        // A thin dark line outside each bar keeps the frame visible on light art.
        edges_[i]->setPosition(x - 2, y - 2);
        edges_[i]->setContentSize(engine::Size(w + 4, h + 4));
    }

    engine::RefPtr<engine::Node> target_;
    engine::Rect box_;
    engine::ColorLayer* bars_[4] = {};
    engine::ColorLayer* edges_[4] = {};
    engine::ColorLayer* flash_ = nullptr;
    std::uint64_t flashUntil_ = 0;
};

// The cast relies on attach having stored a FocusFrame; callers test for null first.
FocusFrame* frameOf(const engine::RefPtr<engine::Node>& node) { return static_cast<FocusFrame*>(node.get()); }

// Ancestors are checked too, because an item on a hidden page can still have its own flag set.
bool isOnStage(const engine::Node* node) {
    if (!node->isRunning()) return false;
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return true;
}

engine::Vec2 worldCentre(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

}  // namespace

KeyFocus::~KeyFocus() {
    deactivate();
    if (frame_) frame_->removeFromParent(true);
}

// The last call points the new frame at the current item; with no items it does nothing and the
// frame stays hidden.
void KeyFocus::attach(engine::Node* parent, int z) {
    if (frame_) frame_->removeFromParent(true);
    frame_ = FocusFrame::create();
    frame_->setVisible(false);
    if (parent) parent->addChild(frame_.get(), z);
    setCurrentIndex(current_);
}

void KeyFocus::add(KaButton* button) {
    if (!button) return;
    engine::RefPtr<KaButton> keep(button);
    addItem(button, [keep] { return keep->pressByKey(); });
}

void KeyFocus::add(engine::Node* node, std::function<void()> press) {
    addItem(node, [press] {
        if (press) press();
        return true;
    });
}

void KeyFocus::addItem(engine::Node* node, std::function<bool()> press) {
    if (!node) return;
    items_.push_back({node, std::move(press)});
    if (items_.size() == 1) setCurrentIndex(0);
}

// shown_ is left as it was, so if the frame was showing, it appears again with the next item
// added.
void KeyFocus::clear() {
    items_.clear();
    current_ = 0;
    if (frame_) {
        frameOf(frame_)->setTarget(nullptr);
        frame_->setVisible(false);
    }
}

void KeyFocus::activate() {
    activatedAt_ = engine::Director::instance().getTotalFrames();
    keyRegistration_.emplace(this);
    active_ = true;
}

void KeyFocus::deactivate() {
    keyRegistration_.reset();
    active_ = false;
    // A shift released after this point would go unnoticed, and a later tab would step backwards.
    shiftHeld_ = false;
}

engine::Node* KeyFocus::current() const {
    return current_ >= 0 && current_ < itemCount() ? items_[current_].node.get() : nullptr;
}

// Does not call onMove_. An unknown node changes nothing, and for a node added twice the later
// entry wins.
void KeyFocus::setCurrent(engine::Node* node) {
    for (int i = 0; i < itemCount(); ++i)
        if (items_[i].node.get() == node) setCurrentIndex(i);
}

// Callers rely on bad indexes being ignored: show may pass the -1 of firstUsable, and attach
// passes current_ even when there are no items.
void KeyFocus::setCurrentIndex(int index) {
    if (index < 0 || index >= itemCount()) return;
    current_ = index;
    if (frame_) {
        frameOf(frame_)->setTarget(items_[index].node.get());
        frame_->setVisible(shown_);
    }
}

engine::Rect KeyFocus::frameBox() const {
    if (!frame_ || !shown_ || !frame_->isVisible()) return engine::Rect();
    return frameOf(frame_)->box();
}

void KeyFocus::show() {
    shown_ = true;
    if (!usable(current_)) setCurrentIndex(firstUsable());
    setCurrentIndex(current_);
}

bool KeyFocus::usable(int index) const {
    return index >= 0 && index < itemCount() && isOnStage(items_[index].node.get());
}

int KeyFocus::firstUsable() const {
    for (int i = 0; i < itemCount(); ++i)
        if (usable(i)) return i;
    return -1;
}

bool KeyFocus::move(Direction direction) {
    if (items_.empty()) return false;
    // While the frame is not showing or the current item cannot be used, the key only brings up
    // the frame and counts as used.
    if (!shown_ || !usable(current_)) {
        show();
        return true;
    }
    const engine::Vec2 from = worldCentre(items_[current_].node.get());
    const engine::Vec2 axis = direction == Direction::Up     ? engine::Vec2(0, 1)
                              : direction == Direction::Down ? engine::Vec2(0, -1)
                              : direction == Direction::Left ? engine::Vec2(-1, 0)
                                                             : engine::Vec2(1, 0);
    // The nearest item ahead, an item straight ahead counting as nearer than one off to the side.
    int best = -1;
    float bestScore = std::numeric_limits<float>::max();
    for (int i = 0; i < itemCount(); ++i) {
        if (i == current_ || !usable(i)) continue;
        const engine::Vec2 d = worldCentre(items_[i].node.get()) - from;
        const float along = d.x * axis.x + d.y * axis.y;
        if (along <= 1) continue;
        const float across = std::fabs(d.x * axis.y - d.y * axis.x);
        // Only what lies that way as the eye sees it: within about 63 degrees of the direction,
        // so a button far below is not "to the right".
        if (across > 2 * along) continue;
        // Going right, an item 100 ahead and 30 aside scores 100 + 60 = 160 and loses to one 150
        // straight ahead. On equal scores the earlier item stays.
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = i;
        }
    }
    // With nothing that way, the edge handler decides whether the key was used.
    if (best < 0) return edge_ ? edge_(direction) : false;
    moveTo(best);
    return true;
}

bool KeyFocus::step(int delta) {
    if (items_.empty()) return false;
    if (!shown_ || !usable(current_)) {
        show();
        return true;
    }
    const int n = itemCount();
    for (int k = 1; k <= n; ++k) {
        // The second modulo handles negative values: from 0 with delta -1 and four items, -1
        // becomes 3. The last k returns to the current item, so when no other is usable, onMove_
        // still runs with the same node.
        const int i = ((current_ + delta * k) % n + n) % n;
        if (usable(i)) {
            moveTo(i);
            return true;
        }
    }
    return false;
}

void KeyFocus::moveTo(int index) {
    setCurrentIndex(index);
    if (onMove_) {
        // Calling a copy lets the handler replace onMove_ while it is running.
        const std::function<void(engine::Node*)> onMove = onMove_;
        onMove(items_[index].node.get());
    }
}

void KeyFocus::flash() {
    if (frame_) frameOf(frame_)->flashNow();
}

// Falls back to the first usable item when the current one is hidden or gone from the stage. An
// item without a press function still counts as pressed.
bool KeyFocus::pressCurrent() {
    if (!usable(current_)) {
        const int first = firstUsable();
        if (first < 0) return false;
        setCurrentIndex(first);
    }
    shown_ = true;
    setCurrentIndex(current_);
    flash();
    // A copy: the press may clear or rebuild the items (a panel closing, a page turning).
    const std::function<bool()> press = items_[current_].press;
    return press ? press() : true;
}

// True only for the listed keys during the first pressGuard_ frames after activate. Activated at
// frame 1000 with a guard of 20, a key is held back up to frame 1019 and works from 1020.
bool KeyFocus::guarded(const std::string& name) const {
    if (engine::Director::instance().getTotalFrames() >= activatedAt_ + std::uint64_t(pressGuard_))
        return false;
    return std::find(guardedKeys_.begin(), guardedKeys_.end(), name) != guardedKeys_.end();
}

bool KeyFocus::goBack() {
    if (!back_) return false;
    const std::function<void()> back = back_;
    back();
    return true;
}

bool KeyFocus::isPressKey(const std::string& name) {
    return name == "return" || name == "keypad enter" || name == "space" || name == "pad_a";
}

bool KeyFocus::isBackKey(const std::string& name) {
    return name == "escape" || name == "pad_b" || name == "pad_back";
}

bool KeyFocus::onKeyDown(const std::string& name) {
    if (name == "left shift" || name == "right shift") {
        shiftHeld_ = true;
        return modal_;
    }
    bool used = false;
    // A guarded key counts as used without pressing or going back, so it is not passed on. Space
    // does nothing here unless spacePresses_ is set.
    if (name == "up" || name == "pad_dpup")
        used = move(Direction::Up);
    else if (name == "down" || name == "pad_dpdown")
        used = move(Direction::Down);
    else if (name == "left" || name == "pad_dpleft")
        used = move(Direction::Left);
    else if (name == "right" || name == "pad_dpright")
        used = move(Direction::Right);
    else if (name == "tab")
        used = step(shiftHeld_ ? -1 : 1);
    else if (isPressKey(name) && (spacePresses_ || name != "space"))
        used = guarded(name) || pressCurrent();
    else if (isBackKey(name))
        used = guarded(name) || goBack();
    // When modal_ is set, unused keys are reported as used too.
    return used || modal_;
}

void KeyFocus::onKeyUp(const std::string& name) {
    if (name == "left shift" || name == "right shift") shiftHeld_ = false;
}
