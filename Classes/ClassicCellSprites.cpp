/*
 * Keeps one sprite per cell id: show() creates or updates it, and removeAllBut() then drops the
 * ids that were not drawn.
 */
#include "ClassicCellSprites.h"

#include <engine/Node.h>
#include <engine/Texture.h>


Cell* ClassicCellSprites::find(int id) const {
    auto it = sprites_.find(id);
    return it == sprites_.end() ? nullptr : it->second.get();
}

void ClassicCellSprites::show(engine::Node* parent, engine::Texture* sheet, const BoardCell& c, bool ghost) {
    auto it = sprites_.find(c.id);
    if (it == sprites_.end()) {
        // Without a sheet, known ids still update; a new id is skipped and tried again on the next
        // redraw.
        Cell* sprite = sheet ? Cell::createForBoard(sheet, c) : nullptr;
        if (!sprite) return;
        if (ghost) sprite->setOpacity(kGhostOpacity);
        parent->addChild(sprite, ghost ? kGhostZ : kCellZ);
        it = sprites_.emplace(c.id, sprite).first;
    }
    it->second->show(c);
}

void ClassicCellSprites::removeAllBut(const std::set<int>& ids) {
    for (auto it = sprites_.begin(); it != sprites_.end();) {
        if (ids.count(it->first)) {
            ++it;
            continue;
        }
        // Detach before erasing: the erase releases the map's reference, which may be the last
        // one.
        it->second->removeFromParent(true);
        it = sprites_.erase(it);
    }
}
