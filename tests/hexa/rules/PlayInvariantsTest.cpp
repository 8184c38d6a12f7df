// Seeded random play of whole games on the model alone, checking after every input and every
// chain step what must always hold: the board's cells sit in their own slots, columns are
// packed and free of runs once the chain ends, the falling piece is one column of three,
// every drawn cell has its own id, dealt types stay within the colour count, and the counts of
// landed, removed and settled cells agree.

#include <gtest/gtest.h>

#include <random>
#include <set>

#include "HexaRules.h"
#include "HexaRuns.h"
#include "HexaTestSupport.h"
#include "ScriptedDraw.h"

using namespace hexatest;

namespace {

struct Tally {
    int landed = 0;
    int removed = 0;
    int lastScore = 0;
};

void checkBoard(const HexaBoard& board, Tally& tally, const std::string& where) {
    SCOPED_TRACE(where);
    const HexaMatrix& m = board.matrix();
    for (int r = 0; r < HexaMatrix::kRows; ++r) {
        for (int c = 0; c < HexaMatrix::kColumns; ++c) {
            const HexaCell* cell = m.at(c, r);
            if (!cell) continue;
            ASSERT_EQ(cell->posX, c);
            ASSERT_EQ(cell->posY, r);
            ASSERT_GE(cell->type, 1);
            ASSERT_LE(cell->type, 7);
        }
    }
    ASSERT_EQ(m.filledCount(), tally.landed - tally.removed);
    ASSERT_GE(board.score(), tally.lastScore);
    tally.lastScore = board.score();
    ASSERT_EQ(board.totalRemoved(), tally.removed);
    ASSERT_LE(board.comboCount(), HexaRules::kMaxCombo);

    std::set<int> ids;
    for (const HexaBoard::DrawnCell& d : board.drawnCells()) ASSERT_TRUE(ids.insert(d.cell.id).second);

    for (const HexaBoard::Types& entry : board.nextBlockTypes())
        for (int t : entry) ASSERT_TRUE(t >= 1 && t <= 7);

    if (board.pendingStep() == HexaBoard::ChainStep::None && !board.isGameOver()) {
        // Settled: packed columns and no run left.
        for (int c = 0; c < HexaMatrix::kColumns; ++c)
            for (int r = 1; r < HexaMatrix::kRows; ++r)
                if (m.isFilled(c, r))
                    ASSERT_TRUE(m.isFilled(c, r - 1)) << "floating cell at " << c << "," << r;
        HexaMatrix copy = m;
        ASSERT_FALSE(HexaRuns::markRuns(copy));
    }
    if (board.pieceActive()) {
        const std::vector<HexaCell>& piece = board.blockCells();
        ASSERT_EQ(piece.size(), 3u);
        int bottom = 99;
        for (const HexaCell& cell : piece) bottom = std::min(bottom, cell.posY);
        std::set<int> rows;
        for (const HexaCell& cell : piece) {
            ASSERT_EQ(cell.posX, piece[0].posX);
            ASSERT_EQ(cell.rotate, cell.posY - bottom);
            ASSERT_FALSE(m.isFilled(cell.posX, cell.posY));
            rows.insert(cell.posY);
        }
        ASSERT_EQ(rows.size(), 3u);
        if (!board.forecastCells().empty()) {
            // The ghost rests under the piece in its column.
            int ghostBottom = 99;
            for (const HexaCell& g : board.forecastCells()) {
                ASSERT_EQ(g.posX, piece[0].posX);
                ghostBottom = std::min(ghostBottom, g.posY);
            }
            ASSERT_EQ(ghostBottom, bottom - m.emptyBelow(piece[0].posX, bottom));
        }
    }
}

void absorb(HexaBoard& board, Tally& tally, int typeCount) {
    for (const HexaEvent& e : board.takeEvents()) {
        if (e.kind == HexaEventKind::Landed) tally.landed += static_cast<int>(e.cells.size());
        if (e.kind == HexaEventKind::Cleared) tally.removed += static_cast<int>(e.cells.size());
        if (e.kind == HexaEventKind::Spawned)
            for (const HexaCell& c : board.blockCells()) EXPECT_LE(c.type, typeCount);
    }
}

TEST(PlayInvariants, SeededGamesKeepTheBoardSound) {
    for (std::uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        HexaSetup setup;
        setup.forecastOn = seed % 2 == 0;
        HexaBoard board(setup, harness::ScriptedDraw({}, seed));
        std::mt19937 inputs(seed * 7919);
        Tally tally;
        board.createBlockPool();
        int typeCount = board.blockTypeCount();
        absorb(board, tally, typeCount);
        for (int turn = 0; turn < 5000 && !board.isGameOver(); ++turn) {
            typeCount = board.blockTypeCount();
            if (board.pendingStep() != HexaBoard::ChainStep::None) {
                board.runChainStep();
            } else if (!board.pieceActive()) {
                board.createBlockPool();  // the banner's end
            } else if (inputs() % 4 != 0) {
                // Mostly a simple player's placement, one move at a time.
                const Placement p = bestPlacement(board);
                if (p.rotations > 0) {
                    board.blockRotate();
                } else if (board.blockCells()[0].posX > p.column) {
                    board.blockMoveLeft();
                } else if (board.blockCells()[0].posX < p.column) {
                    board.blockMoveRight();
                } else {
                    board.blockFall();
                }
            } else {
                switch (inputs() % 6) {
                    case 0: board.blockMoveLeft(); break;
                    case 1: board.blockMoveRight(); break;
                    case 2: board.blockRotate(); break;
                    case 3: board.blockFall(); break;
                    default: board.blockMoveDown(); break;
                }
            }
            absorb(board, tally, typeCount);
            checkBoard(board, tally, "turn " + std::to_string(turn));
            if (HasFatalFailure()) return;
        }
        EXPECT_TRUE(board.isGameOver());
    }
}

}  // namespace
