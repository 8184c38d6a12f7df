// The 21 piece kinds: their cells, footprints, images and families, and the random draw.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "TblockShapes.h"
#include "TenTenTestSupport.h"
#include "engine/Random.h"

using namespace tentest;
using Family = TblockShapes::Family;

namespace {

struct KindCase {
    int kind;
    Family family;
    int image;
    std::vector<HalfOffset> offsets;  // half cells, creation order
    std::vector<GridStep> footprint;
};

// Kind 8 is the corner without its bottom-right cell, the orientation the other three miss.
const KindCase kKinds[] = {
    {0, Family::Single, 1, {{0, 0}}, {{0, 0}}},
    {1, Family::Domino, 2, {{-1, 0}, {1, 0}}, {{0, 0}, {1, 0}}},
    {2, Family::Domino, 2, {{0, -1}, {0, 1}}, {{0, 0}, {0, 1}}},
    {3, Family::StraightThree, 3, {{2, 0}, {0, 0}, {-2, 0}}, {{1, 0}, {0, 0}, {-1, 0}}},
    {4, Family::StraightThree, 3, {{0, 2}, {0, 0}, {0, -2}}, {{0, 1}, {0, 0}, {0, -1}}},
    {5, Family::Corner, 4, {{-1, 1}, {-1, -1}, {1, -1}}, {{0, 1}, {0, 0}, {1, 0}}},
    {6, Family::Corner, 4, {{1, 1}, {1, -1}, {-1, -1}}, {{1, 1}, {1, 0}, {0, 0}}},
    {7, Family::Corner, 4, {{-1, 1}, {1, 1}, {1, -1}}, {{0, 1}, {1, 1}, {1, 0}}},
    {8, Family::Corner, 4, {{-1, 1}, {1, 1}, {-1, -1}}, {{0, 1}, {1, 1}, {0, 0}}},
    {9, Family::Hook, 5, {{-1, 2}, {1, 0}, {1, -2}}, {{0, 1}, {1, 0}, {1, -1}}},
    {10, Family::Hook, 5, {{-2, -1}, {0, -1}, {2, 1}}, {{-1, 0}, {0, 0}, {1, 1}}},
    {11, Family::Hook, 5, {{-1, 2}, {-1, 0}, {1, -2}}, {{0, 1}, {0, 0}, {1, -1}}},
    {12, Family::Hook, 5, {{-2, -1}, {0, 1}, {2, 1}}, {{-1, 0}, {0, 1}, {1, 1}}},
    {13, Family::MirroredHook, 6, {{1, 2}, {-1, 0}, {-1, -2}}, {{1, 1}, {0, 0}, {0, -1}}},
    {14, Family::MirroredHook, 6, {{-2, 1}, {0, 1}, {2, -1}}, {{-1, 1}, {0, 1}, {1, 0}}},
    {15, Family::MirroredHook, 6, {{-1, -2}, {1, 0}, {1, 2}}, {{0, -1}, {1, 0}, {1, 1}}},
    {16, Family::MirroredHook, 6, {{-2, 1}, {0, -1}, {2, -1}}, {{-1, 1}, {0, 0}, {1, 0}}},
    {17, Family::Vee, 7, {{-2, -1}, {0, 1}, {2, -1}}, {{-1, 0}, {0, 1}, {1, 0}}},
    {18, Family::Vee, 7, {{-2, 1}, {0, -1}, {2, 1}}, {{-1, 1}, {0, 0}, {1, 1}}},
    {19, Family::Diagonal, 8, {{-2, 2}, {0, 0}, {2, -2}}, {{-1, 1}, {0, 0}, {1, -1}}},
    {20, Family::Diagonal, 8, {{2, 2}, {0, 0}, {-2, -2}}, {{1, 1}, {0, 0}, {-1, -1}}},
};

template <class T>
std::vector<T> list(std::span<const T> s) {
    return {s.begin(), s.end()};
}

}  // namespace

TEST(PieceKinds, CellsFootprintsImagesAndFamilies) {
    for (const KindCase& c : kKinds) {
        SCOPED_TRACE(::testing::Message() << "kind " << c.kind);
        EXPECT_EQ(TblockShapes::family(c.kind), c.family);
        EXPECT_EQ(TblockShapes::imageNumber(c.kind), c.image);
        EXPECT_EQ(list(TblockShapes::cellOffsets(c.kind)), c.offsets);
        EXPECT_EQ(TblockShapes::cellCount(c.kind), static_cast<int>(c.offsets.size()));
        EXPECT_EQ(list(TblockShapes::footprint(c.kind)), c.footprint);
    }
}

TEST(PieceKinds, InvalidKindsHaveNoCells) {
    for (int kind : {-1, 21, 999}) {
        EXPECT_FALSE(TblockShapes::isValidKind(kind));
        EXPECT_TRUE(TblockShapes::cellOffsets(kind).empty());
        EXPECT_TRUE(TblockShapes::footprint(kind).empty());
        EXPECT_EQ(TblockShapes::imageNumber(kind), 0);
    }
}

// The footprint is where the cells land: a piece centred for anchor (c, r) has its cell i on
// (c, r) + footprint[i] under the drop geometry, on both layouts.
TEST(PieceKinds, FootprintIsWhereTheCellsLand) {
    for (int offset : {0, 35}) {
        TenTenBoard board(offset);
        for (int kind = 0; kind < TblockShapes::kKindCount; ++kind) {
            const auto offsets = TblockShapes::cellOffsets(kind);
            const auto steps = TblockShapes::footprint(kind);
            for (const GridSlot anchor : {GridSlot{1, 1}, GridSlot{4, 7}, GridSlot{8, 8}}) {
                const engine::Vec2 centre = board.centreForAnchor(kind, anchor.col, anchor.row);
                for (std::size_t i = 0; i < offsets.size(); ++i) {
                    EXPECT_EQ(board.matrixIndexAt(centre, offsets[i]),
                              (GridSlot{anchor.col + steps[i].dx, anchor.row + steps[i].dy}))
                        << "kind " << kind << " cell " << i << " offset " << offset;
                }
            }
        }
    }
}

// Each corner kind misses a different corner of its 2 x 2 square, so all four are dealt.
TEST(PieceKinds, TheCornerFamilyHasFourOrientations) {
    std::set<std::vector<std::pair<int, int>>> shapes;
    for (int kind = 5; kind <= 8; ++kind) {
        std::vector<std::pair<int, int>> cells;
        for (const GridStep& s : TblockShapes::footprint(kind)) cells.emplace_back(s.dx, s.dy);
        std::sort(cells.begin(), cells.end());
        shapes.insert(cells);
    }
    EXPECT_EQ(shapes.size(), 4u);
}

TEST(PieceKinds, TheDrawPicksFamilyThenKind) {
    struct Case {
        std::vector<std::uint32_t> draws;
        int kind;
        int used;  // draws taken
    };
    const Case cases[] = {
        {{0, 7, 5}, 0, 2},      // eight families, the single cell: no third draw
        {{1599, 7, 5}, 0, 2},   // 1599 div 100 = 15: still eight families
        {{9999, 15, 5}, 0, 2},  // 9999 mod 9999 = 0; 15 mod 8 = 7
        {{1600, 7, 1}, 2, 3},   // 16: seven families, 7 mod 7 = 0 is the domino
        {{1699, 6, 1}, 20, 3},  // the diagonals
        {{9998, 3, 3}, 8, 3},   // the fourth corner
        {{9998, 3, 4}, 5, 3},   // 4 mod 4 = 0
        {{0, 4, 3}, 12, 3},     // the hooks
        {{0, 5, 2}, 15, 3},     // the mirrored hooks
        {{5000, 2, 0}, 17, 3},  // the vees
        {{0, 1, 1}, 4, 3},      // the straight threes
        {{0, 9, 0}, 3, 3},      // 9 mod 8 = 1
        {{19998 + 1600, 0, 0}, 1, 3},
    };
    for (const Case& c : cases) {
        int used = 0;
        std::size_t next = 0;
        auto draw = [&] {
            ++used;
            return next < c.draws.size() ? c.draws[next++] : 0u;
        };
        EXPECT_EQ(TblockShapes::selectType(draw), c.kind) << "first draw " << c.draws[0];
        EXPECT_EQ(used, c.used) << "first draw " << c.draws[0];
    }
}

// Over many draws from a seeded engine source: the single cell about 2 %, every other family
// about 14 %, the kinds of a family equally often.
TEST(PieceKinds, FamilyOddsFromTheEnginesSource) {
    engine::seedRandom(5);
    constexpr int kDraws = 200000;
    std::array<int, TblockShapes::kKindCount> seen{};
    for (int i = 0; i < kDraws; ++i) {
        const int kind = TblockShapes::selectType([] { return engine::random(); });
        ASSERT_TRUE(TblockShapes::isValidKind(kind));
        ++seen[kind];
    }
    engine::resetRandomSource();
    const double single = 1600.0 / 9999 / 8;
    const double family = (1 - single) / 7;
    EXPECT_NEAR(seen[0] / double(kDraws), single, 0.003);
    const int firsts[] = {1, 3, 17, 5, 9, 13, 19};
    const int sizes[] = {2, 2, 2, 4, 4, 4, 2};
    for (int f = 0; f < 7; ++f) {
        for (int k = 0; k < sizes[f]; ++k) {
            EXPECT_NEAR(seen[firsts[f] + k] / double(kDraws), family / sizes[f], 0.004)
                << "kind " << firsts[f] + k;
        }
    }
}

TEST(PieceKinds, ABoardDealsFromTheEnginesSourceAndReplaysItsSeed) {
    auto deal = [] {
        std::vector<int> kinds;
        TenTenBoard board;
        for (int game = 0; game < 5; ++game) {
            board.newGame();
            for (int slot = 0; slot < 3; ++slot) kinds.push_back(board.trayPiece(slot)->kind);
        }
        return kinds;
    };
    engine::seedRandom(42);
    const auto first = deal();
    engine::seedRandom(42);
    EXPECT_EQ(deal(), first);
    engine::seedRandom(43);
    EXPECT_NE(deal(), first);
    engine::resetRandomSource();
}
