#pragma once
// One `Cell` sprite per drawn board cell, kept by the cell's id: redraw() adds sprites for new
// ids, moves every kept one to its model's place and removes those whose id was not drawn. A
// sprite is retained here too, so it stays valid while an effect runs on it after its cell left
// the board.
#include "BoardCell.h"
#include "Cell.h"

#include <engine/Ref.h>

#include <map>
#include <set>

namespace engine {
class Node;
class Texture;
}  // namespace engine

class ClassicCellSprites {
public:
    static constexpr int kCellZ = 10;
    static constexpr int kGhostZ = 9;
    static constexpr unsigned char kGhostOpacity = 80;

    // Brings the sprites in `parent` to `drawn` (tiles of `sheet`; no new sprites without one);
    // a ghost (forecast) cell is translucent and below the others.
    // Any range of items with `cell` and `ghost` members will do.
    template <class Range>
    void redraw(engine::Node* parent, engine::Texture* sheet, const Range& drawn) {
        std::set<int> seen;
        for (const auto& d : drawn) {
            seen.insert(d.cell.id);
            show(parent, sheet, d.cell, d.ghost);
        }
        removeAllBut(seen);
    }

    // The sprite of cell `id`, or null.
    Cell* find(int id) const;
    std::size_t size() const { return sprites_.size(); }
    // Forgets every sprite (they stay in their parent).
    void clear() { sprites_.clear(); }

private:
    void show(engine::Node* parent, engine::Texture* sheet, const BoardCell& cell, bool ghost);
    void removeAllBut(const std::set<int>& ids);
    std::map<int, engine::RefPtr<Cell>> sprites_;
};
