// A seeded bot plays whole 1010 games headless, through drags as a player makes them (now and
// then a careless one: off the grid, onto filled slots, during a clear), to their results, and
// retries. Every move checks that the screen shows the board; every result checks the best score,
// its report and the interstitial; at the end Python's plistlib reads the settings file.

#include "TenTenFlowFixture.h"

#include <cstdio>
#include <random>

using namespace tentest;

namespace {

// Runs Debian's Python on `script` with `argument`; its standard output.
std::string python(const std::string& script, const std::string& argument) {
    const std::string path = ::testing::TempDir() + "tenten-bot-" + std::to_string(::getpid()) + ".py";
    if (FILE* f = std::fopen(path.c_str(), "w")) {
        std::fputs(script.c_str(), f);
        std::fclose(f);
    }
    std::string out;
    if (FILE* pipe = ::popen(("/usr/bin/python3 " + path + " '" + argument + "'").c_str(), "r")) {
        char buffer[256];
        std::size_t n;
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
        ::pclose(pipe);
    }
    std::remove(path.c_str());
    return out;
}

class TenTenBot : public TenTenFlow {
protected:
    struct Move {
        int slot;
        GridSlot anchor;
    };

    // Every placement that fits now.
    std::vector<Move> fittingMoves() const {
        std::vector<Move> moves;
        for (int slot = 0; slot < 3; ++slot) {
            const auto& piece = board().trayPiece(slot);
            if (!piece) continue;
            const TenTenBoard::AnchorRange range = TenTenBoard::anchorRange(piece->kind);
            for (int r = range.low.row; r <= range.high.row; ++r) {
                for (int c = range.low.col; c <= range.high.col; ++c) {
                    bool fits = true;
                    for (const GridStep& s : TblockShapes::footprint(piece->kind))
                        fits = fits && !board().isFilled(c + s.dx, r + s.dy);
                    if (fits) moves.push_back({slot, {c, r}});
                }
            }
        }
        return moves;
    }

    // What is drawn is what the board holds.
    void expectScreenShowsBoard() {
        const std::vector<BoardCell> cells = board().filledCells();
        int drawn = 0;
        for (const BoardCell& cell : cells) {
            Cell* sprite = game()->gridCell(cell.posX, cell.posY);
            ASSERT_NE(sprite, nullptr) << "(" << cell.posX << "," << cell.posY << ")";
            EXPECT_EQ(sprite->getPosition(), board().slotCentre(cell.posX, cell.posY));
            ++drawn;
        }
        EXPECT_EQ(drawn, static_cast<int>(cells.size()));
        for (int slot = 0; slot < 3; ++slot) {
            Tblock* piece = game()->trayPiece(slot);
            ASSERT_EQ(piece != nullptr, board().trayPiece(slot).has_value()) << "slot " << slot;
            if (!piece) continue;
            EXPECT_FALSE(piece->isSelected());
            EXPECT_EQ(piece->getPosition(), board().trayPosition(slot));
            EXPECT_EQ(piece->getType(), static_cast<unsigned>(board().trayPiece(slot)->kind));
        }
        EXPECT_EQ(scoreText(), std::to_string(board().score()));
    }

    // Plays one game to its result; returns its score.
    int playOneGame(std::mt19937& rng) {
        for (int move = 0; move < 400 && !board().finished(); ++move) {
            const std::vector<Move> moves = fittingMoves();
            std::vector<int> slots;
            for (int slot = 0; slot < 3; ++slot)
                if (board().trayPiece(slot)) slots.push_back(slot);
            const std::uint32_t roll = rng() % 10;
            if (roll == 0 && !slots.empty()) {
                // Careless: anywhere, even off the grid or onto filled slots.
                const int slot = slots[rng() % slots.size()];
                drag(slot, static_cast<int>(rng() % 14) - 2, static_cast<int>(rng() % 14) - 2);
            } else if (!moves.empty()) {
                const Move& m = moves[rng() % moves.size()];
                drag(m.slot, m.anchor.col, m.anchor.row);
            }
            if (roll != 1) h.step(kClearFrames);  // roll 1: the next drag may fall into the clear
            if (::testing::Test::HasFatalFailure()) return -1;
            if (!board().clearing()) expectScreenShowsBoard();
        }
        EXPECT_TRUE(board().finished()) << "the game went on for 400 moves";
        h.step(kResultFrames);
        EXPECT_EQ(game()->panel(), GameScreen::Panel::Result);
        return board().score();
    }
};

}  // namespace

TEST_F(TenTenBot, PlaysWholeGamesToTheirResults) {
    engine::seedRandom(20261225);
    std::mt19937 rng(7);
    enter();
    int best = 0;
    constexpr int kGames = 6;
    for (int g = 0; g < kGames; ++g) {
        SCOPED_TRACE(::testing::Message() << "game " << g + 1);
        bridge.clear();
        const int score = playOneGame(rng);
        ASSERT_GT(score, 0);
        EXPECT_EQ(bridge.count("KA_ShowInterstitial", ""), 1);
        EXPECT_EQ(bridge.named("KA_ReportScore").size(), score > best ? 1u : 0u);
        best = std::max(best, score);
        EXPECT_EQ(game()->bestScore(), best);
        EXPECT_EQ(game()->resultsShown(), g + 1);
        if (g + 1 < kGames) {
            tapPanel(_1010::kTagNewGame);
            h.step(20);
            ASSERT_FALSE(board().finished());
            EXPECT_EQ(board().chainCount(), 0);
        }
    }
    tapPanel(_1010::kTagResultQuit);
    h.step(40);

    const std::string stored = python(R"(
import plistlib, sys
with open(sys.argv[1], 'rb') as f:
    root = plistlib.load(f)
value = root['1010_BestScore']
print(type(value).__name__, value)
)",
                                      engine::Settings::instance().filePath());
    EXPECT_EQ(stored, "int " + std::to_string(best) + "\n");
}
