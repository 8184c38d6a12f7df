// Landing, the chain of removal steps with gravity, the score of each step, the combo count
// across landings and its cap, and the level and colour count after a chain.

#include <gtest/gtest.h>

#include "HexaRules.h"
#include "HexaTestSupport.h"

using namespace hexatest;

namespace {

struct ChainCase {
    const char* name;
    Picture board;           // before the landing
    HexaBoard::Types piece;  // bottom first
    int column;              // where the piece is hard-dropped
    int rotations;           // colour-cycle steps before the drop
    std::vector<int> gains;  // the score of each clearing step
    Picture after;           // the lowest rows once the chain has ended
};
void PrintTo(const ChainCase& c, std::ostream* os) { *os << c.name; }

const ChainCase kChains[] = {
    {"ColumnOfThree", {}, {1, 1, 1}, 0, 0, {33}, {"......."}},
    {"PieceCompletesARow", {"11....."}, {1, 2, 3}, 2, 0, {33}, {"..3....", "..2...."}},
    {"RunOfFive", {"11.11.."}, {1, 2, 3}, 2, 0, {55}, {"..3....", "..2...."}},
    {"CrossingRunsRemovedOnce", {"1.1...."}, {1, 1, 1}, 1, 0, {55}, {"......."}},
    {"NoRun", {"12....."}, {3, 4, 1}, 2, 0, {}, {"..1....", "..4....", "123...."}},
    {"RotatedBeforeLanding", {"22....."}, {1, 2, 3}, 2, 1, {33}, {"..1....", "..3...."}},
    {"DiagonalOnLanding", {".4.....", ".14....", ".23...."}, {4, 2, 3}, 3, 0, {33}, {".1.3...", ".232..."}},
    {"ChainOfTwo", {"11.22.."}, {1, 2, 3}, 2, 0, {33, 36}, {"..3...."}},
    {"ChainOfThree", {"33.....", "11.22.."}, {1, 2, 3}, 2, 0, {33, 36, 39}, {"......."}},
    {"ChainWithSixInTheSecondStep", {"...33..", "11.22.."}, {1, 2, 3}, 2, 0, {33, 72}, {"......."}},
};

class Chain : public ::testing::TestWithParam<ChainCase> {};

TEST_P(Chain, ScoresEachStepAndPacksTheColumns) {
    const ChainCase& c = GetParam();
    HexaBoard board = spawnedWith(c.board, c.piece);
    const int start = board.score();
    moveTo(board, c.column);
    for (int i = 0; i < c.rotations; ++i) board.blockRotate();
    board.blockFall();
    EXPECT_EQ(board.pendingStep() == HexaBoard::ChainStep::Clear, !c.gains.empty());
    const std::vector<int> gains = settle(board);
    EXPECT_EQ(gains, c.gains);
    EXPECT_EQ(pictureOf(board.matrix(), static_cast<int>(c.after.size())), c.after);
    // Nothing above the pictured rows.
    EXPECT_EQ(pictureOf(board.matrix()).size(), 13u);
    int pictured = 0;
    eachPictureCell(c.after, [&](int, int, int) { ++pictured; });
    EXPECT_EQ(board.matrix().filledCount(), pictured);
    // The next piece is already falling; its spawn added 2.
    EXPECT_TRUE(board.pieceActive());
    int gained = 0;
    for (int g : gains) gained += g;
    EXPECT_EQ(board.score(), start + gained + 2);
}

INSTANTIATE_TEST_SUITE_P(Landings, Chain, ::testing::ValuesIn(kChains),
                         [](const ::testing::TestParamInfo<ChainCase>& info) { return info.param.name; });

TEST(Chain, StepsArePacedOneAtATime) {
    HexaBoard board = spawnedWith({"11.22.."}, {1, 2, 3});
    moveTo(board, 2);
    board.blockFall();
    // The landing marks the first run; nothing is removed before the screen runs the step.
    EXPECT_EQ(board.pendingStep(), HexaBoard::ChainStep::Clear);
    EXPECT_EQ(board.matrix().filledCount(), 7);
    const std::vector<HexaBoard::ChainStep> expected = {
        HexaBoard::ChainStep::Check, HexaBoard::ChainStep::Clear, HexaBoard::ChainStep::Check,
        HexaBoard::ChainStep::None};
    for (HexaBoard::ChainStep next : expected) {
        int scheduled = 0;
        board.takeEvents();
        board.runChainStep();
        for (const HexaEvent& e : board.takeEvents()) scheduled += e.kind == HexaEventKind::StepScheduled;
        EXPECT_EQ(board.pendingStep(), next);
        EXPECT_EQ(scheduled, next == HexaBoard::ChainStep::None ? 0 : 1);
    }
    // A step that is not due does nothing.
    const int score = board.score();
    board.runChainStep();
    EXPECT_EQ(board.score(), score);
    EXPECT_TRUE(board.takeEvents().empty());
}

TEST(Chain, ClearedEventsCarryTheRemovedCellsAsTheyWere) {
    HexaBoard board = spawnedWith({"11.22.."}, {1, 2, 3});
    moveTo(board, 2);
    board.blockFall();
    settle(board);
    std::vector<std::vector<CellPos>> where;
    std::vector<std::vector<int>> types;
    for (const HexaEvent& e : board.takeEvents()) {
        if (e.kind != HexaEventKind::Cleared) continue;
        where.push_back(positions(e.cells));
        types.push_back(typesOf(e.cells));
        EXPECT_EQ(e.value, static_cast<int>(e.cells.size()));
        EXPECT_STREQ(e.sound(), "Sound/lineclear.wav");
    }
    const std::vector<std::vector<CellPos>> expectedWhere = {{{0, 0}, {1, 0}, {2, 0}},
                                                             {{2, 0}, {3, 0}, {4, 0}}};
    const std::vector<std::vector<int>> expectedTypes = {{1, 1, 1}, {2, 2, 2}};
    EXPECT_EQ(where, expectedWhere);
    EXPECT_EQ(types, expectedTypes);
}

TEST(Chain, TheGhostGoesAtTheFirstClearing) {
    HexaBoard board = spawnedWith({"11....."}, {1, 2, 3}, {1, 2, 3}, true);
    moveTo(board, 2);
    board.blockFall();
    EXPECT_EQ(board.forecastCells().size(), 3u);  // still drawn under the landed cells
    board.runChainStep();
    EXPECT_TRUE(board.forecastCells().empty());
    board.runChainStep();
    EXPECT_EQ(board.forecastCells().size(), 3u);  // the next piece's
}

// Drops a piece of three equal cells into column 0 of an empty board: it vanishes by itself.
std::vector<int> dropVanishingPiece(HexaBoard& board, int type) {
    board.setNextBlockTypes({HexaBoard::Types{type, type, type}, HexaBoard::Types{1, 2, 3}});
    moveTo(board, 0);
    board.blockFall();
    std::vector<int> gains = settle(board);
    if (!board.pieceActive()) board.createBlockPool();  // the level rose: the banner's end
    return gains;
}

TEST(Combo, SpansLandingsAndStopsAtTwenty) {
    HexaBoard board = spawnedWith({}, {1, 1, 1});
    const std::vector<std::pair<int, int>> gainAtLanding = {{1, 33},  {2, 36},  {3, 39},  {10, 60},
                                                            {19, 87}, {20, 90}, {21, 90}, {30, 90}};
    std::vector<int> gains;
    std::vector<int> comboEvents;
    for (int landing = 1; landing <= 30; ++landing) {
        board.takeEvents();
        const std::vector<int> g = dropVanishingPiece(board, 1 + landing % 2);
        ASSERT_EQ(g.size(), 1u) << "landing " << landing;
        gains.push_back(g[0]);
        for (const HexaEvent& e : board.takeEvents())
            if (e.kind == HexaEventKind::Combo) comboEvents.push_back(e.value);
    }
    for (const auto& [landing, gain] : gainAtLanding)
        EXPECT_EQ(gains[landing - 1], gain) << "landing " << landing;
    EXPECT_EQ(board.comboCount(), HexaRules::kMaxCombo);
    // The combo picture shows from the second step on, and 20 at most.
    ASSERT_EQ(comboEvents.size(), 29u);
    EXPECT_EQ(comboEvents.front(), 2);
    EXPECT_EQ(comboEvents.back(), 20);
}

TEST(Combo, ALandingWithoutRemovalResetsIt) {
    HexaBoard board = spawnedWith({}, {1, 1, 1}, {2, 2, 2});
    board.blockFall();
    settle(board);
    board.setNextBlockTypes({HexaBoard::Types{1, 2, 3}, HexaBoard::Types{1, 1, 1}});
    board.blockFall();
    settle(board);
    ASSERT_EQ(board.comboCount(), 2);
    // A piece of three colours on an empty board removes nothing.
    board.blockFall();
    EXPECT_TRUE(settle(board).empty());
    EXPECT_EQ(board.comboCount(), 0);
    // So the next removal counts with 1 again.
    moveTo(board, 0);
    board.blockFall();
    EXPECT_EQ(settle(board), std::vector<int>{33});
}

// Rows 0 to rows-1 of one type each, alternating 1 and 2: each is a run of seven.
void fillUniformRows(HexaBoard& board, int rows) {
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < HexaMatrix::kColumns; ++c) board.placeCell(c, r, 1 + r % 2);
}

TEST(Level, OneLandingMayRaiseItByTwoAndWaitsForTheBanner) {
    HexaBoard board = spawnedWith({}, {3, 3, 3}, {4, 4, 4});
    // First landing: six rows and the piece, 45 cells: still level 1, the next piece falls.
    fillUniformRows(board, 6);
    board.blockFall();
    settle(board);
    ASSERT_EQ(board.totalRemoved(), 45);
    EXPECT_EQ(board.level(), 1);
    EXPECT_EQ(board.blockTypeCount(), 4);
    ASSERT_TRUE(board.pieceActive());
    // Second landing: eight rows, six of row 8 and the piece: 65 more, 110 in all.
    fillUniformRows(board, 8);
    for (int c = 0; c < 6; ++c) board.placeCell(c, 8, 3);
    board.takeEvents();
    board.blockFall();
    settle(board);
    EXPECT_EQ(board.totalRemoved(), 110);
    EXPECT_EQ(board.level(), 3);
    EXPECT_EQ(board.blockTypeCount(), 5);
    std::vector<int> rose;
    for (const HexaEvent& e : board.takeEvents())
        if (e.kind == HexaEventKind::LevelRose) rose.push_back(e.value);
    EXPECT_EQ(rose, std::vector<int>{3});
    // No piece until the banner ends.
    EXPECT_FALSE(board.pieceActive());
    EXPECT_TRUE(board.blockCells().empty());
    board.createBlockPool();
    EXPECT_TRUE(board.pieceActive());
    EXPECT_EQ(board.blockCells().size(), 3u);
    // The fall interval of the game's start stays.
    EXPECT_FLOAT_EQ(board.fallInterval(), 0.95f);
}

TEST(Level, NeverFalls) {
    HexaSetup setup;
    setup.level = 5;
    HexaBoard board(setup, [] { return 0u; });
    board.setNextBlockTypes({HexaBoard::Types{1, 1, 1}, HexaBoard::Types{1, 2, 3}});
    board.createBlockPool();
    board.blockFall();
    settle(board);
    EXPECT_EQ(board.totalRemoved(), 3);
    EXPECT_EQ(board.level(), 5);
    EXPECT_TRUE(board.pieceActive());
}

}  // namespace
