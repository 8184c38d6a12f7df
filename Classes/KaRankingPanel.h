#pragma once
// The working part of the scroll view (KaScrollView): a colour layer that clips its drawing to
// its own rectangle, follows touches that begin inside it and moves its list (KaRankingList,
// tag 1000), whose position is the scroll offset.
//
// Offsets: vertical lists run from y = 0 (first row at the top) to y = maxPosition (the end);
// horizontal ones from x = 0 (first page) to x = −maxPosition. maxPosition is the content length
// minus the view length (negative when the content is shorter than the view).
//
// Touches (targeted, priority −128, never swallowed, so buttons on the rows get them too):
//   - a touch beginning outside the panel is not claimed; one inside stops any glide or snap;
//   - the content follows the finger, at a third of its speed beyond either end;
//   - release, paged horizontal mode: snap in 0.2 s (exponential ease-out) to the next page when
//     the last move went left, else to the page under the left edge, clamped to the range;
//     then "SCROLL_FINISH" is posted with an engine::Number holding the 1-based page;
//   - release, free mode: a fast last move (more than 10 points) glides on with an exponential
//     ease-out, stopping exactly at an end (in a third of the time) when it would pass it; a slow
//     release outside the range springs back to the nearest end in 0.2 s.
// Rows are placed one after another by their centre (whatever their anchor), rows downwards from
// the top, pages rightwards from the left, centred across the scroll axis. The panel retains the
// rows it placed; remove them through the row operations, not directly.
// The scale source (when given) is not retained: it must outlive the panel (normally it is an
// ancestor such as the design frame).

#include <engine/ColorLayer.h>

#include <vector>

class KaRankingList;

class KaRankingPanel : public engine::ColorLayer {
public:
    static constexpr int kTag = 2000;
    static constexpr const char* kScrollFinished = "SCROLL_FINISH";
    static constexpr float kSnapSeconds = 0.2f;
    static constexpr float kSpringSeconds = 0.2f;

    // Dimmed backdrop (0, 0, 0, 128); touch coordinates are divided by the source's scale.
    static KaRankingPanel* create(engine::Node* scaleSource, const engine::Size& size);
    // Clear backdrop; touch coordinates are divided by the fixed scales.
    static KaRankingPanel* create(float scaleX, float scaleY, const engine::Size& size);
    static KaRankingPanel* create(float scale, const engine::Size& size) {
        return create(scale, scale, size);
    }

    void setScrollType(bool horizontal) { scrollType = horizontal; }
    bool getScrollType() const { return scrollType; }
    // Paging is honoured in horizontal mode only.
    void setMoveType(bool paged) { moveType = paged; }
    bool getMoveType() const { return moveType; }
    void setEnableTouch(bool on) { enableTouch = on; }
    bool getEnableTouch() const { return enableTouch; }

    void addRankChild(engine::Node* node, int z, int tag);
    // Moves the list to page `page` (0-based) over `duration` seconds (0: at once), without
    // easing, range check or notification. Stops any glide or snap first.
    void setPage(int page, float duration);
    // The page nearest to where the list is now (paged mode; 0 otherwise).
    int pageShown() const;
    // The page width in paged mode: the whole content width divided by the page count, truncated.
    int getPageWidth() const;

    // The panel's rectangle in world space (scales of all ancestors applied).
    engine::Rect getRect() const;
    bool containsTouchLocation(const engine::Touch* touch) const;
    // Same strict rectangle test as Common::isTouchSpriteTouchPoint.
    static bool isTouchSpriteTouchPoint(const engine::Node* node, const engine::Vec2& point);

    // Row operations. Indexes are positions in the row order; invalid ones do nothing.
    // setRankChild centres row `index` in the view, clamped to the scroll range.
    void setRankChild(int index);
    void moveRankChild(int from, int to);
    void swapRankChild(int a, int b);
    void removeRankChild(int index);  // also cleans up the row's descendants
    void removeRankChild(engine::Node* node);
    void removeAllRankChild();
    // Re-measures after a row changed its size; the rows after it move by the difference.
    void refresh(engine::Node* node);

    float getMaxPosition() const { return maxPosition; }
    void setMaxPosition(float v) { maxPosition = v; }
    float getMaxHeight() const { return maxHeight; }
    void setMaxHeight(float v) { maxHeight = v; }
    float getMaxWidth() const { return maxWidth; }
    void setMaxWidth(float v) { maxWidth = v; }
    float getChildCount() const { return childCount; }
    void setChildCount(float v) { childCount = v; }
    bool isTracking() const { return tracking; }
    KaRankingList* getList() const { return list; }
    const std::vector<engine::Node*>& getRows() const { return rowOrder; }

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchMoved(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;
    void onTouchCancelled(engine::Touch* touch) override;

    // Clips itself and its list to the panel's rectangle (nested inside any enclosing clip) and
    // hides vertical rows that lie wholly outside the view.
    void visit(engine::Renderer* renderer, const engine::AffineTransform& parentToWorld) override;

    KaRankingPanel() = default;
    ~KaRankingPanel() override;

private:
    bool initPanel(const engine::Color4B& colour, const engine::Size& size);
    float touchScale() const;
    float axisCoordinate(const engine::Touch* touch) const;
    float listOffset() const;
    void setListOffset(float offset);
    bool outOfRange() const;
    // The end of the scroll range at the start (0) and at the far end, as list offsets.
    float farEnd() const;
    void snapToPage();
    void glideOrSpringBack(float stepPoints, float glideSeconds, float glideDistance);
    void postPageFinished();
    void layoutRows();
    float rowLength(const engine::Node* node) const;
    void updateRowVisibility();

    bool scrollType = false;
    bool moveType = false;
    bool enableTouch = true;
    bool tracking = false;
    double beginTime = 0;  // milliseconds (Common::getCurrentTime)
    double lastMoveTime = 0;
    float startCoord = 0;
    float lastDelta = 0;
    float lastCoord = 0;
    float childCount = 0;
    float maxPosition = 0;
    float maxHeight = 0;
    float maxWidth = 0;
    engine::Node* scaleSource = nullptr;  // not retained
    float fixedScaleX = 1, fixedScaleY = 1;
    KaRankingList* list = nullptr;        // child
    std::vector<engine::Node*> rowOrder;  // retained
};
