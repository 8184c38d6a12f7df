/*
 * Scrolls a column of rows or a strip of pages by moving one child list inside a fixed, clipped
 * rectangle. A drag runs through onTouchBegan, onTouchMoved and onTouchEnded, which share
 * lastCoord, lastDelta and two timestamps; the release then hands over to snapToPage or
 * glideOrSpringBack. Operations that change rowOrder go through layoutRows, which sets the row
 * positions and the maxPosition that limits scrolling. Changing scrollType lays nothing out, so it
 * has to be set before rows are added.
 */
#include "KaRankingPanel.h"

#include "Common.h"
#include "KaRankingList.h"

#include <engine/ActionEase.h>
#include <engine/ActionInstant.h>
#include <engine/ActionInterval.h>
#include <engine/NotificationCenter.h>
#include <engine/Renderer.h>
#include <engine/Touch.h>
#include <engine/Value.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Lower bound for the drag time that onTouchEnded divides by, since a tap has an elapsed time of
// 0. It also limits quick flicks: 20 points in 10 ms count as 20 * 500 / 50 = 200, not 1000.
constexpr float kMinElapsedMs = 50;
constexpr float kFlingStep = 10;  // a last move of more than this many points glides
constexpr float kSlowSpeed = 10;  // speeds up to this glide briefly
constexpr float kSlowGlideSeconds = 0.2f;
constexpr float kFastGlideSeconds = 3.0f;
constexpr float kOverDragFactor = 3;  // beyond the ends the content follows at a third

int truncAbs(float v) { return std::abs(static_cast<int>(v)); }

}  // namespace

KaRankingPanel* KaRankingPanel::create(engine::Node* scaleSource, const engine::Size& size) {
    return engine::initOrRelease(new KaRankingPanel(), [&](KaRankingPanel& panel) {
        panel.scaleSource = scaleSource;
        return panel.initPanel(engine::Color4B(0, 0, 0, 128), size);
    });
}

KaRankingPanel* KaRankingPanel::create(float scaleX, float scaleY, const engine::Size& size) {
    return engine::initOrRelease(new KaRankingPanel(), [&](KaRankingPanel& panel) {
        panel.fixedScaleX = scaleX;
        panel.fixedScaleY = scaleY;
        return panel.initPanel(engine::Color4B(0, 0, 0, 0), size);
    });
}

bool KaRankingPanel::initPanel(const engine::Color4B& colour, const engine::Size& size) {
    if (!initWithColor(colour, size.width, size.height)) return false;
    list = KaRankingList::create(size);
    addChild(list, 0, KaRankingList::kTag);
    setTouchPriority(-128);
    setSwallowsTouches(false);
    setTouchEnabled(true);
    return true;
}

KaRankingPanel::~KaRankingPanel() {
    for (engine::Node* row : rowOrder) row->release();
}

// ---- geometry

engine::Rect KaRankingPanel::getRect() const {
    const engine::Size size = getContentSize();
    return nodeToWorldTransform().applyToRect(engine::Rect(0, 0, size.width, size.height));
}

bool KaRankingPanel::containsTouchLocation(const engine::Touch* touch) const {
    if (!touch) return false;
    const engine::Vec2 p = convertToNodeSpace(touch->getLocation());
    const engine::Size size = getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(p);
}

bool KaRankingPanel::isTouchSpriteTouchPoint(const engine::Node* node, const engine::Vec2& point) {
    return Common::isTouchSpriteTouchPoint(node, point);
}

// A scale of 0 is replaced by 1 because axisCoordinate divides by the result.
float KaRankingPanel::touchScale() const {
    float s = scaleSource ? (scrollType ? scaleSource->getScaleX() : scaleSource->getScaleY())
                          : (scrollType ? fixedScaleX : fixedScaleY);
    return s != 0 ? s : 1;
}

// The location is not made relative to the panel, so only differences between two results matter.
// At a scale of 1.5 a finger move of 30 becomes 20 units of list movement.
float KaRankingPanel::axisCoordinate(const engine::Touch* touch) const {
    const engine::Vec2 p = touch->getLocation();
    return (scrollType ? p.x : p.y) / touchScale();
}

// Rounds to the nearest page: with pages 300 wide and the list at -460, 460 / 300 = 1.53 gives
// page 2.
int KaRankingPanel::pageShown() const {
    const int w = getPageWidth();
    if (w <= 0 || !scrollType) return 0;
    return std::max(0, static_cast<int>(std::lround(-list->getPositionX() / static_cast<float>(w))));
}

float KaRankingPanel::listOffset() const { return scrollType ? list->getPositionX() : list->getPositionY(); }

void KaRankingPanel::setListOffset(float offset) {
    if (scrollType)
        list->setPositionX(offset);
    else
        list->setPositionY(offset);
}

float KaRankingPanel::farEnd() const {
    if (maxPosition < 0) return 0;
    return scrollType ? -maxPosition : maxPosition;
}

// With content shorter than the view this is true at every offset, since maxPosition is negative:
// drags then run at a third of the finger's speed and glideOrSpringBack returns the list to 0.
bool KaRankingPanel::outOfRange() const {
    const float offset = listOffset();
    if (scrollType) return offset > 0 || offset < -maxPosition;
    return offset < 0 || offset > maxPosition;
}

int KaRankingPanel::getPageWidth() const {
    if (childCount <= 0) return 0;
    return static_cast<int>(maxWidth / childCount);
}

// ---- touches

bool KaRankingPanel::onTouchBegan(engine::Touch* touch) {
    if (!enableTouch) return false;
    if (!containsTouchLocation(touch)) {
        tracking = false;
        return false;
    }
    // Stopping the actions also drops the callback queued behind a snap, so an interrupted snap
    // posts no kScrollFinished.
    list->stopAllActions();
    tracking = true;
    lastDelta = 0;
    startCoord = lastCoord = axisCoordinate(touch);
    beginTime = lastMoveTime = Common::getCurrentTime();
    return true;
}

void KaRankingPanel::onTouchMoved(engine::Touch* touch) {
    if (!enableTouch || !tracking) return;
    const float c = axisCoordinate(touch);
    // Positive when the coordinate falls, so subtracting it makes the list follow the finger: from
    // 200 to 170 gives 30 and lowers the offset by 30, or by 10 when the list was already out of
    // range.
    lastDelta = lastCoord - c;
    if (outOfRange()) lastDelta /= kOverDragFactor;
    setListOffset(listOffset() - lastDelta);
    lastCoord = c;
    lastMoveTime = Common::getCurrentTime();
}

void KaRankingPanel::onTouchEnded(engine::Touch* touch) {
    if (!enableTouch || !tracking) return;
    lastCoord = axisCoordinate(touch);
    // The time runs to the last move, not to the release. A last step of 24 points after 120 ms
    // gives a speed of 24 * 500 / 120 = 100, so a glide of 300 over 3 seconds; 12 points after 800
    // ms give 7.5, so 22.5 over 0.2 seconds.
    const double elapsed = std::max<double>(lastMoveTime - beginTime, kMinElapsedMs);
    const float step = float(truncAbs(lastDelta));
    const float speed = float(step * 500.0 / elapsed);
    const float glideSeconds = speed <= kSlowSpeed ? kSlowGlideSeconds : kFastGlideSeconds;
    const float glideDistance = speed * 3;

    if (scrollType && moveType)
        snapToPage();
    else
        glideOrSpringBack(step, glideSeconds, glideDistance);
}

void KaRankingPanel::onTouchCancelled(engine::Touch* touch) {
    // A lost touch settles like a release so the list never stays between pages or past an end.
    onTouchEnded(touch);
}

// Only the direction of the last move picks the page, not its length. With pages 300 wide and the
// list at -460, one whole page has passed: a last move left goes to -600, any other, or a tap
// without a move, to -300.
void KaRankingPanel::snapToPage() {
    const int w = getPageWidth();
    const float x = list->getPositionX();
    float target = 0;
    if (w > 0) {
        const int pagesLeft = truncAbs(x) / w;  // whole pages scrolled past the left edge
        if (lastDelta > 0) {
            target = -float((pagesLeft + 1) * w);
            if (target < -maxPosition) target = -maxPosition;
        } else {
            target = x > 0 ? 0 : -float(pagesLeft * w);
            if (maxPosition < 0 || target > 0) target = 0;
        }
    }
    // The callback comes after the move in the sequence, so postPageFinished reads the settled
    // position.
    list->runAction(engine::Sequence::create(
        engine::EaseExponentialOut::create(engine::MoveTo::create(kSnapSeconds, engine::Vec2(target, 0))),
        engine::CallFunc::create(this, &KaRankingPanel::postPageFinished)));
}

void KaRankingPanel::postPageFinished() {
    const int w = getPageWidth();
    const int page = (w > 0 ? truncAbs(list->getPositionX()) / w : 0) + 1;
    engine::NotificationCenter::instance().postNotification(kScrollFinished, engine::Number::createInt(page));
}

void KaRankingPanel::glideOrSpringBack(float stepPoints, float glideSeconds, float glideDistance) {
    const float offset = listOffset();
    // std::clamp needs its bounds in order, but farEnd is negative in horizontal mode: -400 gives
    // the range -400 to 0, a vertical 400 gives 0 to 400.
    const float lower = std::min(0.0f, farEnd());  // range as offsets, lower <= upper
    const float upper = std::max(0.0f, farEnd());

    auto moveTo = [this](float to) {
        return scrollType ? engine::Vec2(to, list->getPositionY()) : engine::Vec2(list->getPositionX(), to);
    };

    if (stepPoints > kFlingStep) {
        // lastDelta > 0 is a move towards the start in vertical lists and towards the end in
        // horizontal ones; either way the offset decreases.
        float target = lastDelta > 0 ? offset - glideDistance : offset + glideDistance;
        float seconds = glideSeconds;
        // From offset 100 with an upper end of 400, a glide of 450 would reach 550; it is cut to
        // 400 and its 3 seconds to 1.
        if (target < lower || target > upper) {
            target = std::clamp(target, lower, upper);
            seconds = glideSeconds / 3;
        }
        list->runAction(engine::EaseExponentialOut::create(engine::MoveTo::create(seconds, moveTo(target))));
        return;
    }
    if (outOfRange()) {
        const float target = std::clamp(offset, lower, upper);
        list->runAction(engine::MoveTo::create(kSpringSeconds, moveTo(target)));
    }
}

void KaRankingPanel::setPage(int page, float duration) {
    list->stopAllActions();
    const engine::Vec2 target(float(page) * -float(getPageWidth()), list->getPositionY());
    if (duration <= 0)
        list->setPosition(target);
    else
        list->runAction(engine::MoveTo::create(duration, target));
}

// ---- rows

float KaRankingPanel::rowLength(const engine::Node* node) const {
    const engine::Size s = node->getContentSize();
    return scrollType ? s.width * std::fabs(node->getScaleX()) : s.height * std::fabs(node->getScaleY());
}

// A node that already has a parent is ignored. The retain keeps the pointer in rowOrder valid
// until removeRankChild or the destructor gives it back. Rows are placed in the order of the
// calls, whatever their z.
void KaRankingPanel::addRankChild(engine::Node* node, int z, int tag) {
    if (!node || node->getParent()) return;
    node->retain();
    rowOrder.push_back(node);
    childCount += 1;
    list->addChild(node, z, tag);
    layoutRows();
}

// Places all rows afresh and derives the scroll range, but leaves the list's offset alone. In a
// view 500 high, rows of 100 have their centres at 450, 350 and so on, below 0 from the sixth;
// eight rows give a maxPosition of 300.
void KaRankingPanel::layoutRows() {
    const engine::Size view = getContentSize();
    float along = 0;
    for (engine::Node* row : rowOrder) {
        const engine::Size s = row->getContentSize();
        const float w = s.width * std::fabs(row->getScaleX());
        const float h = s.height * std::fabs(row->getScaleY());
        // Position of the anchor that puts the row's centre at `centre`.
        auto placeCentre = [&](engine::Vec2 centre) {
            // With anchor (0, 0), a row of 100 by 40 gets a position 50 left of and 20 below its
            // centre.
            const engine::Vec2 a = row->getAnchorPoint();
            row->setPosition(centre.x + (a.x - 0.5f) * w, centre.y + (a.y - 0.5f) * h);
        };
        if (scrollType) {
            placeCentre(engine::Vec2(along + w / 2, view.height / 2));
            along += w;
        } else {
            placeCentre(engine::Vec2(view.width / 2, view.height - (h / 2 + along)));
            along += h;
        }
    }
    if (scrollType) {
        maxWidth = along;
        maxPosition = maxWidth - view.width;
    } else {
        maxHeight = along;
        maxPosition = maxHeight - view.height;
    }
}

void KaRankingPanel::setRankChild(int index) {
    if (index < 0 || index >= int(rowOrder.size())) return;
    const engine::Node* row = rowOrder[index];
    const engine::Size view = getContentSize();
    const engine::Vec2 a = row->getAnchorPoint();
    if (scrollType) {
        const float centre = row->getPositionX() - (a.x - 0.5f) * rowLength(row);
        const float wanted = view.width / 2 - centre;
        list->setPositionX(std::clamp(wanted, std::min(0.0f, farEnd()), 0.0f));
    } else {
        const float centre = row->getPositionY() - (a.y - 0.5f) * rowLength(row);
        const float wanted = view.height / 2 - centre;
        list->setPositionY(std::clamp(wanted, 0.0f, std::max(0.0f, farEnd())));
    }
}

// The target index counts after the row has been taken out: moving 0 to 2 in A B C D gives B C A
// D. Unlike swapRankChild, this also scrolls the row into view.
void KaRankingPanel::moveRankChild(int from, int to) {
    const int n = int(rowOrder.size());
    if (from < 0 || from >= n || to < 0 || to >= n) return;
    engine::Node* row = rowOrder[from];
    rowOrder.erase(rowOrder.begin() + from);
    rowOrder.insert(rowOrder.begin() + to, row);
    layoutRows();
    setRankChild(to);
}

void KaRankingPanel::swapRankChild(int a, int b) {
    const int n = int(rowOrder.size());
    if (a < 0 || a >= n || b < 0 || b >= n || a == b) return;
    std::swap(rowOrder[a], rowOrder[b]);
    layoutRows();
}

void KaRankingPanel::removeRankChild(int index) {
    if (index < 0 || index >= int(rowOrder.size())) return;
    engine::Node* row = rowOrder[index];
    row->removeAllChildren(true);
    removeRankChild(row);
}

void KaRankingPanel::removeRankChild(engine::Node* node) {
    auto it = std::find(rowOrder.begin(), rowOrder.end(), node);
    if (it == rowOrder.end()) return;
    // The pointer leaves rowOrder before the release, which may destroy the row; the release comes
    // last because removeFromParent needs a live node.
    rowOrder.erase(it);
    childCount -= 1;
    node->removeFromParent(true);
    node->release();
    layoutRows();
}

void KaRankingPanel::removeAllRankChild() {
    while (!rowOrder.empty()) removeRankChild(int(rowOrder.size()) - 1);
    childCount = 0;
}

void KaRankingPanel::refresh(engine::Node* node) {
    if (std::find(rowOrder.begin(), rowOrder.end(), node) == rowOrder.end()) return;
    layoutRows();
}

// ---- drawing

void KaRankingPanel::updateRowVisibility() {
    if (scrollType) return;  // pages stay visible; the clip hides what is off the view
    const engine::Size view = getContentSize();
    const float listY = list->getPositionY();
    for (engine::Node* row : rowOrder) {
        const float h = rowLength(row);
        const engine::Vec2 a = row->getAnchorPoint();
        const float cx =
            row->getPositionX() - (a.x - 0.5f) * row->getContentSize().width * std::fabs(row->getScaleX());
        const float cy = row->getPositionY() - (a.y - 0.5f) * h;
        // Adding listY to cy gives the row's centre in the view. With rows of 100 in a view of 500
        // it may lie from -50 to 550. The flag is rewritten at each visit, so hiding a vertical
        // row from outside does not last.
        const bool visible =
            cx >= 0 && cx <= view.width && cy >= -h / 2 - listY && cy <= view.height + h / 2 - listY;
        row->setVisible(visible);
    }
}

void KaRankingPanel::visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) {
    if (!isVisible()) return;
    updateRowVisibility();
    if (!renderer) {
        engine::ColorLayer::visit(renderer, parentToWorld);
        return;
    }
    const engine::Size size = getContentSize();
    // The clip is pushed in world space, so the panel's own transform is applied here. Each push
    // needs its pop, or the clip would stay on for nodes drawn later.
    const engine::AffineTransform toWorld = parentToWorld * nodeToParentTransform();
    renderer->pushClip(toWorld.applyToRect(engine::Rect(0, 0, size.width, size.height)));
    engine::ColorLayer::visit(renderer, parentToWorld);
    renderer->popClip();
}
