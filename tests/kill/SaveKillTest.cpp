// Kill -9 during the saves of a result: a seeded bot plays a brick stage and an Action stage to
// their results, and the process is killed at random instants while the result writes the grade
// (from the first byte written to a few milliseconds later: the write, the fsync, the rename and
// the folder's fsync all fall in that span on a real disk). Whatever the instant,
// the records file is the old one or the new one, complete, never damaged (so never set aside),
// and what the kill left behind is our own temporary file, which the next start sweeps.
//
// The bot plays once to the frame before its save; every trial forks from there, so that each
// kill costs one save, not one stage. TESSEL_KILL_TRIALS sets the trials per case (default 6, what
// the test command runs); scripts/kill.sh runs many. TESSEL_KILL_SEED picks the instants' seed.
#include "../brickscreen/KeyBot.h"

#include "BrickBreak.h"
#include "Classic.h"
#include "ClassicBoard.h"
#include "GameRecords.h"
#include "GameStatus.h"
#include "Harness.h"
#include "LocalGameService.h"

#include <engine/FileUtils.h>
#include <engine/Keyboard.h>
#include <engine/PropertyList.h>
#include <engine/Random.h>
#include <engine/Settings.h>

#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>

namespace {

namespace fs = std::filesystem;

int envInt(const char* name, int fallback) {
    const char* text = std::getenv(name);
    return text && *text ? std::atoi(text) : fallback;
}

std::string readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

void writeAll(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// One case: how to reach the frame before the save, one frame of play, and the save's result.
struct Case {
    const char* name;
    std::function<void(harness::Harness&)> enter;  // the screen, seeded
    std::function<void()> frame;                   // one frame of the bot's keys
    std::function<bool()> saved;                   // the save has run
    int maxFrames;
};

class SaveKill : public ::testing::TestWithParam<Case> {
protected:
    SaveKill() : h(engine::Size{640, 960}) {
        GameStatus::getInstance()->reset();
        EXPECT_TRUE(GameRecords::initUserData());
    }
    ~SaveKill() override { GameStatus::getInstance()->reset(); }

    // The files of the data folder, but the settings store.
    std::vector<std::string> dataFiles() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(h.writableDir()))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    harness::Harness h;
};

// A pipe the child writes one byte to when the save's first write starts.
struct SaveSignal {
    int fds[2] = {-1, -1};
    SaveSignal() { EXPECT_EQ(::pipe(fds), 0); }
    ~SaveSignal() {
        ::close(fds[0]);
        ::close(fds[1]);
    }
    // Child: tell the parent when a write of `path` begins.
    void armInChild(const std::string& path) {
        const int out = fds[1];
        engine::FileUtils::instance().setFault(
            [out, path](const std::string& p, engine::FileUtils::Failure what) {
                if (what == engine::FileUtils::Failure::Write && p == path) {
                    const char byte = 1;
                    [[maybe_unused]] const ssize_t n = ::write(out, &byte, 1);
                }
                return 0;
            });
    }
    // Parent: true when the byte came within `seconds` (the bound only stops a broken build).
    bool wait(int seconds) {
        pollfd p{fds[0], POLLIN, 0};
        if (::poll(&p, 1, seconds * 1000) != 1) return false;
        char byte;
        return ::read(fds[0], &byte, 1) == 1;
    }
};

TEST_P(SaveKill, AKillAtAnyInstantOfTheSaveLeavesTheOldOrTheNewRecords) {
    const Case& c = GetParam();
    const std::string records = GameRecords::path();
    const std::string before = readAll(records);

    // The frame before the save, found by playing it once in a child that stops as the save ends.
    c.enter(h);
    int frames = 0;
    {
        int report[2];
        ASSERT_EQ(::pipe(report), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            int n = 0;
            while (!c.saved() && n < c.maxFrames) {
                c.frame();
                h.step();
                ++n;
            }
            [[maybe_unused]] const ssize_t w = ::write(report[1], &n, sizeof n);
            ::_exit(c.saved() ? 0 : 1);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_EQ(::read(report[0], &frames, sizeof frames), ssize_t(sizeof frames));
        ::close(report[0]);
        ::close(report[1]);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << c.name << ": no save after " << frames;
    }
    const std::string after = readAll(records);
    ASSERT_TRUE(after != before) << c.name << ": the save changes the records";
    writeAll(records, before);
    for (int n = 1; n < frames; ++n) {
        c.frame();
        h.step();
    }
    ASSERT_FALSE(c.saved());

    std::mt19937 instants(static_cast<std::uint32_t>(envInt("TESSEL_KILL_SEED", 1)));
    const int trials = envInt("TESSEL_KILL_TRIALS", 6);
    int sawOld = 0, sawNew = 0;
    for (int trial = 0; trial < trials; ++trial) {
        SaveSignal signal;
        const int delayMicros = static_cast<int>(instants() % 3000);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            signal.armInChild(records);
            for (int n = 0; n < 600 && !c.saved(); ++n) {
                c.frame();
                h.step();
            }
            ::pause();  // saved: wait for the kill
            ::_exit(0);
        }
        const bool saving = signal.wait(60);
        if (saving) ::usleep(static_cast<useconds_t>(delayMicros));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(saving) << c.name << ": the save never began";

        const std::string left = readAll(records);
        EXPECT_TRUE(left == before || left == after)
            << c.name << " trial " << trial << ", killed " << delayMicros
            << " µs into the save: " << left.size() << " bytes";
        sawOld += left == before;
        sawNew += left == after;
        engine::PropertyList::Loaded read = engine::PropertyList::load(records);
        EXPECT_EQ(read.status, engine::PropertyList::Load::Loaded);
        // The brick score also goes to the local rankings: that file, when the kill left it, is
        // whole too. Only our temporary files may stand beside the kept ones, and the start-up
        // sweep takes them.
        const std::vector<std::string> kept = {GameRecords::kFileName, engine::Settings::kFileName,
                                               LocalGameService::kFileName};
        const std::string rankings = h.writableDir() + "/" + LocalGameService::kFileName;
        if (fs::exists(rankings))
            EXPECT_EQ(engine::PropertyList::load(rankings).status, engine::PropertyList::Load::Loaded);
        for (const std::string& name : dataFiles()) {
            if (std::find(kept.begin(), kept.end(), name) != kept.end()) continue;
            const bool ours = std::any_of(kept.begin(), kept.end(), [&](const std::string& file) {
                return name.rfind("." + file + ".", 0) == 0;
            });
            EXPECT_TRUE(ours) << name;
        }
        engine::FileUtils::removeStaleTemporaryFiles(h.writableDir(), kept, 0);
        std::size_t keptThere = 0;
        for (const std::string& file : kept) keptThere += fs::exists(h.writableDir() + "/" + file);
        EXPECT_EQ(dataFiles().size(), keptThere);
        writeAll(records, before);
    }
    std::printf("%s: %d trials, %d left the old records, %d the new\n", c.name, trials, sawOld, sawNew);
}

engine::KeyDispatcher& keys() { return engine::KeyDispatcher::instance(); }

BrickBreak* brick() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    return scene ? dynamic_cast<BrickBreak*>(scene->getChildByTag(kSceneBrickBreak)) : nullptr;
}

Classic* classic() {
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    return scene ? dynamic_cast<Classic*>(scene->getChildByTag(kSceneClassic)) : nullptr;
}

brickscreen::KeyBot g_brickBot(1);

struct Move {
    int turns = 0, shift = 0;
};

// Rows cleared weigh most, then holes (an empty slot under a filled one), then the stack's height.
double rate(const ClassicBoard& before, const ClassicBoard& after) {
    const ClassicCellMatrix& m = after.matrix();
    int holes = 0, height = 0;
    for (int col = 0; col < ClassicCellMatrix::kColumns; ++col) {
        bool covered = false;
        for (int row = ClassicCellMatrix::kVisibleRows - 1; row >= 0; --row) {
            if (m.isFilled(col, row)) {
                if (!covered) height += row + 1;
                covered = true;
            } else if (covered) {
                ++holes;
            }
        }
    }
    return 100.0 * (after.lineCount() - before.lineCount()) - 8.0 * holes - height;
}

Move bestMove(const ClassicBoard& board) {
    Move best;
    double bestRating = -1e9;
    for (int turns = 0; turns < 4; ++turns) {
        for (int shift = -5; shift <= 5; ++shift) {
            ClassicBoard trial = board;
            for (int i = 0; i < turns; ++i)
                if (trial.canRotate()) trial.blockRotate();
            for (int i = 0; i < std::abs(shift); ++i) {
                if (shift < 0 && trial.canMoveLeft()) trial.blockMoveLeft();
                if (shift > 0 && trial.canMoveRight()) trial.blockMoveRight();
            }
            trial.blockFall();
            const double rating = rate(board, trial);
            if (rating > bestRating) {
                bestRating = rating;
                best = {turns, shift};
            }
        }
    }
    return best;
}
int g_lastBlock = -1;

const Case kCases[] = {
    {"brick stage 1",
     [](harness::Harness& h) {
         engine::seedRandom(1001);
         g_brickBot = brickscreen::KeyBot(1);
         h.runScene(BrickBreak::scene(1));
     },
     [] {
         if (brick()) g_brickBot.drive(brick()->field());
     },
     [] { return brick() && brick()->panel() == GameScreen::Panel::Result; }, 40000},
    {"Action stage 1",
     [](harness::Harness& h) {
         engine::seedRandom(envInt("TESSEL_KILL_ACTION_SEED", 7));
         g_lastBlock = -1;
         GameStatus::getInstance()->isActionMode = true;
         GameStatus::getInstance()->actionStage = 1;
         h.runScene(Classic::scene());
     },
     [] {
         // For every new block: the turn and shift whose hard drop clears the most rows and
         // leaves the fewest holes and the lowest stack (tried on a copy of the board).
         Classic* game = classic();
         if (!game || !GameStatus::getInstance()->isBlockActive || game->board().blockCells().empty()) return;
         const int id = game->board().blockCells().front().id;
         if (id == g_lastBlock) return;
         g_lastBlock = id;
         const Move move = bestMove(game->board());
         for (int i = 0; i < move.turns; ++i) {
             keys().keyDown("up");
             keys().keyUp("up");
         }
         for (int i = 0; i < std::abs(move.shift); ++i) {
             keys().keyDown(move.shift < 0 ? "left" : "right");
             keys().keyUp(move.shift < 0 ? "left" : "right");
         }
         keys().keyDown("space");
         keys().keyUp("space");
     },
     [] { return classic() && classic()->panel() == GameScreen::Panel::Result; }, 60 * 60 * 5},
};

INSTANTIATE_TEST_SUITE_P(Results, SaveKill, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string name = info.param.name;
    for (char& ch : name)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return name;
});

}  // namespace
