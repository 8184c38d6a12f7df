// Dealing by level, the queue and its preview, spawning at the exact spawn cells, the hold.

#include <gtest/gtest.h>

#include <array>
#include <map>

#include "BoardTestSupport.h"
#include "engine/Random.h"

using namespace boardtest;
using Cells = std::vector<BoardPos>;

namespace {

// The script is passed by value, yet the caller's own ScriptedDraw still counts the draws the
// board makes; ARefusedTypeIsDrawnAgain depends on that.
ClassicBoard classicBoard(int level, ScriptedDraw draw, bool forecast = false) {
    ClassicSetup setup;
    setup.level = level;
    setup.forecastOn = forecast;
    return ClassicBoard(setup, draw);
}

}  // namespace

// Which types a level deals, over many draws of a seeded source, and that each allowed type
// comes about equally often (no bag, no memory).
TEST(Dealing, TypesDealtByLevelAndMode) {
    // One setup and the types it may deal; dealt is indexed by block type, 0 to 8.
    struct Case {
        int level;
        bool action;
        std::array<bool, 9> dealt;
    };
    // Types 5 and 8 are the restricted ones: levels 1 to 3 deal neither, levels 4 and 5 add type
    // 5, and from level 6 all nine come. Action mode deals all nine even at level 1.
    const Case cases[] = {
        {1, false, {1, 1, 1, 1, 1, 0, 1, 1, 0}},  {2, false, {1, 1, 1, 1, 1, 0, 1, 1, 0}},
        {3, false, {1, 1, 1, 1, 1, 0, 1, 1, 0}},  {4, false, {1, 1, 1, 1, 1, 1, 1, 1, 0}},
        {5, false, {1, 1, 1, 1, 1, 1, 1, 1, 0}},  {6, false, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {30, false, {1, 1, 1, 1, 1, 1, 1, 1, 1}}, {1, true, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        for (std::uint32_t seed : {1u, 2u, 3u}) {
            SCOPED_TRACE(::testing::Message()
                         << "level " << c.level << (c.action ? " action" : "") << " seed " << seed);
            ClassicSetup setup;
            setup.level = c.level;
            setup.isActionMode = c.action;
            // Seeding has to come before the board is built, because the constructor already draws
            // the first queue from this source.
            engine::seedRandom(seed);  // the board draws from the engine's source by default
            ClassicBoard board(setup);
            std::array<int, 9> seen{};
            constexpr int kDraws = 9000;
            for (int i = 0; i < kDraws; ++i) {
                const int t = board.setBlockType();
                // A fatal check, since t indexes seen on the next line.
                ASSERT_TRUE(ClassicBlockShapes::isValidType(t));
                ++seen[t];
            }
            int allowed = 0;
            for (bool d : c.dealt) allowed += d;
            // With 7 allowed types the share is 9000 / 7, about 1286, and the 12% tolerance allows
            // roughly 154 either way; with all 9 it is 1000 give or take 120. The seeds are fixed,
            // so the counts are the same on every run.
            const double expected = static_cast<double>(kDraws) / allowed;
            for (int t = 0; t < 9; ++t) {
                if (c.dealt[t]) {
                    EXPECT_NEAR(seen[t], expected, expected * 0.12) << "type " << t;
                } else {
                    EXPECT_EQ(seen[t], 0) << "type " << t;
                }
            }
        }
    }
    // The source is shared by the whole process, so it is put back for the tests that run
    // afterwards.
    engine::resetRandomSource();
}

TEST(Dealing, TheDefaultSourceIsTheEnginesAndReplaysFromItsSeed) {
    ClassicSetup setup;
    setup.isActionMode = true;
    // Builds a fresh board each time and collects 23 types: the three queued by the constructor,
    // then 20 drawn directly. A replay therefore has to match from the very first draw.
    auto deal = [&] {
        ClassicBoard board(setup);
        std::vector<int> types = board.blockQueue();
        for (int i = 0; i < 20; ++i) types.push_back(board.setBlockType());
        return types;
    };
    engine::seedRandom(99);
    const auto first = deal();
    engine::seedRandom(99);
    EXPECT_EQ(deal(), first);
    engine::setRandomSource([] { return 13u; });  // 13 % 9 = 4
    EXPECT_EQ(ClassicBoard(setup).blockQueue(), (std::vector<int>{4, 4, 4}));
    engine::resetRandomSource();
}

TEST(Dealing, ARefusedTypeIsDrawnAgain) {
    // 14 % 9 = 5 and 17 % 9 = 8: refused at level 3, so the third draw decides.
    ScriptedDraw draw({0, 0, 0, 14, 17, 3});
    ClassicBoard board = classicBoard(3, draw);
    // The three leading zeros of the script went into the queue during construction. Taking the
    // count here leaves them out, so the difference covers setBlockType alone.
    const int before = draw.draws();
    EXPECT_EQ(board.setBlockType(), 3);
    EXPECT_EQ(draw.draws() - before, 3);

    // 17 % 9 = 8 is refused at level 4 and 14 % 9 = 5 is accepted, so the second draw after the
    // queue decides.
    ScriptedDraw draw4({0, 0, 0, 17, 14});
    ClassicBoard level4 = classicBoard(4, draw4);
    EXPECT_EQ(level4.setBlockType(), 5) << "type 5 is dealt from level 4, type 8 is not";
}

TEST(Dealing, AStuckSourceCannotStallTheGame) {
    ClassicSetup setup;  // level 1: type 5 is never dealt
    // Every draw gives the refused type 5, so redrawing must be bounded: after giving up, the
    // board falls back to type 0. The constructor fills its queue from the same source and has to
    // finish too.
    ClassicBoard board(setup, [] { return 5u; });
    EXPECT_EQ(board.setBlockType(), 0);
}

TEST(Queue, ThreeUpcomingTypesAdvanceFirstInFirstOut) {
    // Level 6 is the lowest level that deals every type, so no scripted value is refused. The
    // first three fill the queue, and each spawn takes the front type and draws one more to the
    // back: 4 at the first spawn, 6 after the landing.
    ClassicBoard board = classicBoard(6, ScriptedDraw({1, 2, 3, 4, 6, 7}));
    EXPECT_EQ(board.blockQueue(), (std::vector<int>{1, 2, 3}));
    EXPECT_FALSE(board.isBlockActive());
    EXPECT_TRUE(board.blockCells().empty()) << "no block falls before play starts";

    board.createBlockPool();
    EXPECT_EQ(board.currentBlockType(), 1);
    EXPECT_EQ(board.blockQueue(), (std::vector<int>{2, 3, 4}));
    const auto events = board.takeEvents();
    ASSERT_FALSE(events.empty());
    EXPECT_EQ(events.back().kind, ClassicBoardEventKind::PreviewChanged) << "preview after the spawn";
    EXPECT_EQ(values(events, ClassicBoardEventKind::Spawned), (std::vector<int>{1}));

    board.blockFall();
    EXPECT_EQ(board.currentBlockType(), 2);
    EXPECT_EQ(board.blockQueue(), (std::vector<int>{3, 4, 6}));
}

TEST(Spawn, EveryTypeAtItsExactSpawnCells) {
    // Cells are column and row, with row 17 the top visible row. The vectors are compared element
    // by element, so the order of a block's cells counts as well as their places.
    const Cells spawn[9] = {
        {{4, 17}},
        {{4, 17}, {5, 17}},
        {{3, 17}, {4, 17}, {5, 17}},
        {{4, 17}, {4, 16}, {5, 16}},
        {{4, 16}, {5, 17}},
        {{3, 17}, {4, 16}, {5, 17}},
        {{3, 16}, {4, 16}, {5, 17}},
        {{3, 17}, {4, 17}, {5, 16}},
        {{3, 15}, {4, 16}, {5, 17}},
    };
    for (int type = 0; type < 9; ++type) {
        SCOPED_TRACE(::testing::Message() << "type " << type);
        ClassicBoard board = actionBoardFalling({static_cast<std::uint32_t>(type)}, true);
        EXPECT_EQ(blockAt(board), spawn[type]);
        for (const BoardCell& cell : board.blockCells()) {
            EXPECT_EQ(cell.tile, type);
            EXPECT_FALSE(cell.isEmpty());
        }
        // The ghost has one cell for each cell of the block.
        EXPECT_EQ(board.forecastCells().size(), spawn[type].size());
        EXPECT_EQ(board.rotationAngle(), 0);
        EXPECT_TRUE(board.isBlockActive());
        EXPECT_EQ(board.score(), 2);
    }
}

TEST(Spawn, ABlockedSpawnEndsTheGameAndStaysDrawn) {
    ClassicSetup setup;
    setup.isActionMode = true;
    setup.score = 100;
    // The first draw, 2, spawns the row of three on columns 3 to 5 of row 17. The cell placed at
    // (5, 17) overlaps only its last cell, and one overlap is enough to end the game.
    ClassicBoard board(setup, ScriptedDraw({2, 0, 0, 0}));
    board.placeCell(5, 17, 1);
    board.createBlockPool();
    const auto events = board.takeEvents();
    EXPECT_EQ(count(events, ClassicBoardEventKind::GameOver), 1);
    EXPECT_EQ(count(events, ClassicBoardEventKind::Spawned), 0);
    EXPECT_FALSE(board.isBlockActive());
    EXPECT_EQ(board.score(), 100) << "a blocked spawn scores nothing";
    EXPECT_TRUE(board.blockCells().empty());
    // The three new cells stay drawn over the stack: 1 stack cell + 3.
    EXPECT_EQ(board.drawnCells().size(), 4u);
    board.blockFall();
    board.blockMoveLeft();
    EXPECT_TRUE(board.takeEvents().empty()) << "nothing moves after the game is over";
}

TEST(Spawn, EverySpawnScoresTwoIncludingAfterAHold) {
    // No landing here clears a line, so the score moves only by the 2 points of each spawn: 2, 4,
    // 6, 8.
    ClassicBoard board = actionBoardFalling({1, 2, 3, 4, 6});
    EXPECT_EQ(board.score(), 2);
    board.currentBlockHold();  // first hold: the next type spawns
    EXPECT_EQ(board.score(), 4);
    board.blockFall();  // landing, next spawn
    EXPECT_EQ(board.score(), 6);
    board.currentBlockHold();  // swap: the held type spawns
    EXPECT_EQ(board.score(), 8);
}

TEST(Spawn, TheForecastOffMeansNoGhost) {
    ClassicBoard board = actionBoardFalling({2}, /*forecast=*/false);
    EXPECT_TRUE(board.forecastCells().empty());
    board.blockMoveLeft();
    board.blockRotate();
    EXPECT_TRUE(board.forecastCells().empty());
    for (const auto& d : board.drawnCells()) EXPECT_FALSE(d.ghost);
}

TEST(Hold, FirstHoldTakesTheNextTypeThenIgnoredThenSwapsAfterLanding) {
    ClassicBoard board = actionBoardFalling({1, 2, 3, 4, 6, 7});
    // Moving and turning the pair first shows that a hold keeps only the type: when it returns
    // later it stands in its spawn cells at angle 0.
    board.blockMoveLeft();
    board.blockRotate();
    board.takeEvents();

    board.currentBlockHold();
    EXPECT_EQ(board.heldType(), 1);
    EXPECT_EQ(board.currentBlockType(), 2);
    // While a type is held, blockQueue() has a fourth entry at the end, behind the three upcoming
    // types. The first hold spawned 2 from the front and drew 6, and the held 1 sits last.
    EXPECT_EQ(board.blockQueue(), (std::vector<int>{3, 4, 6, 1}));
    EXPECT_EQ(blockAt(board), (Cells{{3, 17}, {4, 17}, {5, 17}}));
    EXPECT_TRUE(board.holdUsed());
    auto events = board.takeEvents();
    EXPECT_EQ(count(events, ClassicBoardEventKind::HoldShown), 1);
    EXPECT_GE(count(events, ClassicBoardEventKind::PreviewChanged), 1);

    board.currentBlockHold();  // again before the landing: ignored
    EXPECT_EQ(board.currentBlockType(), 2);
    EXPECT_EQ(board.heldType(), 1);
    EXPECT_TRUE(board.takeEvents().empty());

    // The landing makes the hold available again. Type 3 leaves the front, 7 is drawn in behind 6,
    // and the held 1 keeps its place at the end.
    board.blockFall();  // lands; type 3 falls
    events = board.takeEvents();
    EXPECT_EQ(count(events, ClassicBoardEventKind::HoldHidden), 1);
    EXPECT_FALSE(board.holdUsed());
    EXPECT_EQ(board.currentBlockType(), 3);
    EXPECT_EQ(board.blockQueue(), (std::vector<int>{4, 6, 7, 1}));

    board.blockRotate();
    board.currentBlockHold();  // swap: the held pair spawns in its spawn shape
    EXPECT_EQ(board.currentBlockType(), 1);
    EXPECT_EQ(board.heldType(), 3);
    // A swap draws nothing: the upcoming 4, 6, 7 stay as they were and only the held entry changes
    // from 1 to 3.
    EXPECT_EQ(board.blockQueue(), (std::vector<int>{4, 6, 7, 3}));
    EXPECT_EQ(blockAt(board), (Cells{{4, 17}, {5, 17}}));
    EXPECT_EQ(board.rotationAngle(), 0);
}

TEST(Hold, TheHeldBlockLeavesTheBoard) {
    ClassicBoard board = actionBoardFalling({2, 0, 0, 0}, /*forecast=*/true);
    // Ids are compared rather than positions, because the new single cell spawns at (4, 17), a
    // slot the held block also covered.
    std::vector<int> oldIds;
    for (const BoardCell& c : board.blockCells()) oldIds.push_back(c.id);
    board.currentBlockHold();
    for (const auto& d : board.drawnCells()) {
        for (int id : oldIds) EXPECT_NE(d.cell.id, id) << "the held block's cells are not drawn";
    }
    EXPECT_EQ(board.drawnCells().size(), 2u) << "the single cell and its ghost";
}

TEST(Hold, NothingWithoutAFallingBlock) {
    ClassicSetup setup;
    setup.isActionMode = true;
    ClassicBoard board(setup, ScriptedDraw({1, 2, 3, 4}));
    // createBlockPool has not been called, so no block falls yet. The hold must neither take a
    // type from the queue nor append a held entry to it.
    board.currentBlockHold();
    EXPECT_EQ(board.blockQueue().size(), 3u);
    EXPECT_TRUE(board.takeEvents().empty());
}
