/*
 * Wraps a scrolling panel of the same size in a layer that screens can place, and passes calls on
 * to it. The create functions build the panel first and initView adopts it as a child. The
 * forwarding methods use the panel pointer without a test, so a view has to come from create
 * rather than from the bare constructor.
 */
#include "KaScrollView.h"

KaScrollView* KaScrollView::create(engine::Node* scaleSource, const engine::Size& size) {
    return engine::initOrRelease(new KaScrollView(), [&](KaScrollView& view) {
        view.scaleSource = scaleSource;
        if (!view.initView(engine::Color4B(255, 255, 255, 0), size,
                           KaRankingPanel::create(scaleSource, size)))
            return false;
        // Both calls are needed for placing the view by its centre; the fixed-scale overload
        // leaves them out.
        view.setIgnoresAnchorForPosition(false);
        view.setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        return true;
    });
}

KaScrollView* KaScrollView::create(float scaleX, float scaleY, const engine::Size& size) {
    return engine::initOrRelease(new KaScrollView(), [&](KaScrollView& view) {
        view.scaleX = scaleX;
        view.scaleY = scaleY;
        return view.initView(engine::Color4B(0, 0, 0, 0), size, KaRankingPanel::create(scaleX, scaleY, size));
    });
}

bool KaScrollView::initView(const engine::Color4B& colour, const engine::Size& size,
                            KaRankingPanel* newPanel) {
    if (!newPanel || !initWithColor(colour, size.width, size.height)) return false;
    panel = newPanel;
    panel->setPosition(0, 0);
    addChild(panel, 0, KaRankingPanel::kTag);
    return true;
}

// Sets only a flag and does not move rows that are already placed, so choose the direction before
// adding any.
void KaScrollView::setScrollType(int type) { panel->setScrollType(type != 0); }
void KaScrollView::setScrollMoveType(int type) { panel->setMoveType(type != 0); }

// Null is dropped here because z and tag are read from the node; the three-argument form leaves
// that test to the panel.
void KaScrollView::addChildNode(engine::Node* node) {
    if (node) addChildNode(node, node->getZOrder(), node->getTag());
}
void KaScrollView::addChildNode(engine::Node* node, int z) {
    if (node) addChildNode(node, z, node->getTag());
}
void KaScrollView::addChildNode(engine::Node* node, int z, int tag) { panel->addRankChild(node, z, tag); }

void KaScrollView::setPage(int page, float duration) { panel->setPage(page, duration); }
int KaScrollView::pageShown() const { return panel->pageShown(); }
engine::Rect KaScrollView::getViewRect() const { return panel->getRect(); }
bool KaScrollView::containsTouchLocation(const engine::Touch* touch) const {
    return panel->containsTouchLocation(touch);
}

// This flag mirrors the panel's, and both start as true. Switching the panel directly would make
// the early return below compare with an outdated value. Disabling during a drag leaves the list
// where it is, without a snap or spring.
void KaScrollView::setEnableTouch(bool enable) {
    // Buttons on the pages are not switched: they ask containsTouchLocation instead.
    if (enable == enableTouch) return;
    enableTouch = enable;
    panel->setEnableTouch(enable);
}

void KaScrollView::setRowIndex(int index) { panel->setRankChild(index); }
void KaScrollView::moveRowIndex(int from, int to) { panel->moveRankChild(from, to); }
void KaScrollView::swapRowIndex(int a, int b) { panel->swapRankChild(a, b); }
void KaScrollView::removeRowIndex(int index) { panel->removeRankChild(index); }
void KaScrollView::removeRowNode(engine::Node* node) { panel->removeRankChild(node); }
void KaScrollView::removeAllRowNode() { panel->removeAllRankChild(); }
void KaScrollView::refresh(engine::Node* node) { panel->refresh(node); }
