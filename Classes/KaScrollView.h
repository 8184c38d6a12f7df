#pragma once
// The clipped, scrollable, optionally paged container placed on screens.
//
// Tree: the view (this colour layer, the caller's tag) → its panel (KaRankingPanel, tag 2000, at
// (0, 0), same size, clips and takes the touches) → the list (KaRankingList, tag 1000, whose
// position is the scroll offset) → the rows or pages added with addChildNode. Every operation
// below forwards to the panel; see KaRankingPanel.h for the scrolling rules and the
// "SCROLL_FINISH" notification of paged mode.
//
// KaButtons on the pages are made with inScroll = true and this view, so a drag does not click
// them and a release outside the visible area is ignored.

#include "KaRankingPanel.h"

#include <engine/ColorLayer.h>

class KaScrollView : public engine::ColorLayer {
public:
    // Positioned by its centre, clear (255, 255, 255, 0), dimmed panel; touch coordinates are
    // divided by the source's current scale (the source must outlive the view).
    static KaScrollView* create(engine::Node* scaleSource, const engine::Size& size);
    // Positioned by its bottom-left corner, clear (0, 0, 0, 0), clear panel; fixed scales.
    static KaScrollView* create(float scaleX, float scaleY, const engine::Size& size);
    static KaScrollView* create(float scale, const engine::Size& size) { return create(scale, scale, size); }

    // 0: vertical list; otherwise horizontal.
    void setScrollType(int type);
    // Non-zero: paged (horizontal mode only).
    void setScrollMoveType(int type);

    // Appends a row or page; the shorter forms take z and tag from the node.
    void addChildNode(engine::Node* node);
    void addChildNode(engine::Node* node, int z);
    void addChildNode(engine::Node* node, int z, int tag);

    void setPage(int page, float duration);
    // The page nearest to where the pages are now (paged mode).
    int pageShown() const;
    engine::Rect getViewRect() const;
    // Whether the touch lies inside the visible area (edges included).
    bool containsTouchLocation(const engine::Touch* touch) const;
    void setEnableTouch(bool enable);
    bool getEnableTouch() const { return enableTouch; }

    void setRowIndex(int index);
    void moveRowIndex(int from, int to);
    void swapRowIndex(int a, int b);
    void removeRowIndex(int index);
    void removeRowNode(engine::Node* node);
    void removeAllRowNode();
    void refresh(engine::Node* node);

    KaRankingPanel* getPanel() const { return panel; }

    KaScrollView() = default;

private:
    bool initView(const engine::Color4B& colour, const engine::Size& size, KaRankingPanel* panel);

    bool enableTouch = true;
    engine::Node* scaleSource = nullptr;  // not retained
    float scaleX = 1, scaleY = 1;
    KaRankingPanel* panel = nullptr;  // child, tag 2000
};
