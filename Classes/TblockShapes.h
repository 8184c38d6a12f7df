#pragma once

#include <cstdint>
#include <functional>
#include <span>

// A cell of a 1010 piece, in half cells from the piece's centre (x to the right, y upwards):
// (-1, 0) is half a cell left of the centre. A cell is 55 design units.
struct HalfOffset {
    int x2 = 0;
    int y2 = 0;
    friend bool operator==(const HalfOffset&, const HalfOffset&) = default;
};

// A whole grid step (column, row) from a piece's anchor slot.
struct GridStep {
    int dx = 0;
    int dy = 0;
    friend bool operator==(const GridStep&, const GridStep&) = default;
};

// The 21 kinds of 1010 pieces in their 8 families: cell offsets in creation order, footprints,
// image numbers and the random family draw. Pure data; kinds are 0 to 20.
class TblockShapes {
public:
    static constexpr int kKindCount = 21;
    static constexpr int kFamilyCount = 8;
    static constexpr int kMaxCells = 3;

    enum class Family { Domino, StraightThree, Vee, Corner, Hook, MirroredHook, Diagonal, Single };

    static bool isValidKind(int kind) { return kind >= 0 && kind < kKindCount; }

    // The cells in creation order (1 to 3); none for an invalid kind.
    static std::span<const HalfOffset> cellOffsets(int kind);
    static int cellCount(int kind) { return static_cast<int>(cellOffsets(kind).size()); }

    // The same cells as whole grid steps from the piece's anchor slot, in the same order: on an
    // axis where the kind's offsets are halves, offset + 1/2; on a whole axis, the offset.
    // Dropped with its cells on slot centres, cell i lands on anchor + footprint[i].
    static std::span<const GridStep> footprint(int kind);

    // Whether the kind's offsets are halves on the x (y) axis: its centre then lies on a line
    // between two slots.
    static bool halfOnX(int kind);
    static bool halfOnY(int kind);

    // The image number 1 to 8 of "1010/block_%02d.png" (0 for an invalid kind).
    static int imageNumber(int kind);
    static Family family(int kind);

    // Draws a kind: the first draw (mod 9999, div 100) decides whether the single cell joins
    // the seven other families (at 15 or less), the second picks the family, the third (not
    // taken for the single cell) the kind within it.
    static int selectType(const std::function<std::uint32_t()>& draw);

    // The family table in draw order: first kind and number of kinds.
    struct FamilyRow {
        Family family;
        int firstKind;
        int kinds;
    };
    static std::span<const FamilyRow> families();
};
