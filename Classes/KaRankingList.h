#pragma once
// The node that carries a scroll view's rows or pages. Anchor (0, 0); its position is the
// scroll offset (see KaRankingPanel). Tag 1000 inside the panel.

#include <engine/Node.h>

class KaRankingList : public engine::Node {
public:
    static constexpr int kTag = 1000;

    // Content size `size`, anchor (0, 0), at (0, 0). Autoreleased.
    static KaRankingList* create(const engine::Size& size);
};
