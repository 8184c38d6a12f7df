/*
 * Builds the row container at offset zero, so its position directly measures the scrolling.
 */
#include "KaRankingList.h"

KaRankingList* KaRankingList::create(const engine::Size& size) {
    auto* list = new KaRankingList();
    list->setAnchorPoint(engine::Vec2(0, 0));
    list->setContentSize(size);
    list->setPosition(0, 0);
    return engine::autoreleased(list);
}
