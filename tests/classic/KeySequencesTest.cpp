// Key sequences replayed by the desktop host from --input scripts into Classic (--seed 5), one
// table: each case's frames are watched after every step and compared with the same start
// without keys (which sees only gravity). Held sides and the soft drop, their first delay and
// repeat at the standard and at stored settings, the soft drop at a slow and at the fastest fall,
// the pause keys during the start sequence, and a key moved to another in the settings file.
#include "Classic.h"
#include "ControlSettings.h"
#include "DesktopHost.h"
#include "GameBindings.h"
#include "GameEntry.h"
#include "GameState.h"
#include "GameStatus.h"

#include <engine/Director.h>
#include <engine/Engine.h>
#include <engine/Scene.h>

#include <gtest/gtest.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>

namespace {

namespace fs = std::filesystem;

// What one frame showed.
struct Seen {
    bool playing = false;  // a Classic layer with a falling block
    int left = 0, right = 0, lowest = 0;
    bool pausePanel = false;
    int pressedShown = 0;  // left and right pressed sprites visible
};

enum class Measure {
    Left,          // the block's leftmost column
    Right,         // its rightmost column
    Moved,         // leftmost column minus its column at `since`
    Dropped,       // rows below the run without keys, at the same frame
    PausePanel,    // 1 while the pause menu shows
    PressedShown,  // arrow buttons shown pressed
};

struct Expect {
    long frame;
    Measure measure;
    int value;
    long since = 299;  // for Moved
};

struct Case {
    const char* name;
    int level;
    std::map<std::string, std::string> settings;  // stored before the start (numbers as text)
    const char* script;
    std::vector<Expect> expects;
};

const KeyTiming kStandard{};
const int kDelay = kStandard.firstDelay, kRepeat = kStandard.repeat, kDrop = kStandard.softDrop;

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::vector<Case> cases() {
    return {
        {"TappingSoftDropKeepsTheHeldSideMoving",
         1,
         {},
         "300 keydown right\n309 keydown down\n312 keyup down\n360 keyup right\n",
         {{361, Measure::Left, 8}, {361, Measure::Right, 9}, {320, Measure::Dropped, 2}}},
        {"TheLastSidePressedWinsAndHandsBackWhenReleased",
         1,
         {},
         "300 keydown left\n305 keydown right\n318 keyup right\n340 keyup left\n",
         {{300, Measure::Moved, -1},
          {305, Measure::Moved, 0},  // right steps at once
          {306, Measure::PressedShown, 1},
          {305 + kDelay - 2, Measure::Moved, 0, 305},
          {305 + kDelay - 1, Measure::Moved, 1, 305},
          {305 + kDelay - 1 + kRepeat, Measure::Moved, 2, 305},
          // Right comes up at 318: left takes over after its first delay, with no step at once.
          {318, Measure::Moved, 0, 317},
          {318 + kDelay - 2, Measure::Moved, 0, 317},
          {318 + kDelay - 1, Measure::Moved, -1, 317},
          {320, Measure::PressedShown, 1}}},
        {"FirstDelayThenRepeatAtTheStandardTiming",
         1,
         {},
         "300 keydown left\n340 keyup left\n",
         {{300, Measure::Moved, -1},
          {300 + kDelay - 2, Measure::Moved, -1},
          {300 + kDelay - 1, Measure::Moved, -2},
          {300 + kDelay - 2 + kRepeat, Measure::Moved, -2},
          {300 + kDelay - 1 + kRepeat, Measure::Moved, -3}}},
        {"FirstDelayThenRepeatAtStoredTiming",
         1,
         {{ControlSettings::kFirstDelayKey, "20"}, {ControlSettings::kRepeatKey, "6"}},
         "300 keydown left\n360 keyup left\n",
         {{300, Measure::Moved, -1},
          {318, Measure::Moved, -1},
          {319, Measure::Moved, -2},
          {324, Measure::Moved, -2},
          {325, Measure::Moved, -3}}},
        {"SoftDropAtLevelOne",
         1,
         {},
         "300 keydown down\n330 keyup down\n",
         {{300, Measure::Dropped, 1},
          {300 + kDrop - 2, Measure::Dropped, 1},
          {300 + kDrop - 1, Measure::Dropped, 2},
          {300 + 2 * kDrop - 1, Measure::Dropped, 3},
          {345, Measure::Dropped, 1 + (329 - 299) / kDrop}}},
        {"SoftDropAtLevelNineteen",
         19,
         {},
         "300 keydown down\n312 keyup down\n",
         {{300, Measure::Dropped, 1},
          {300 + kDrop - 1, Measure::Dropped, 2},
          {320, Measure::Dropped, 1 + (311 - 299) / kDrop}}},
        {"SoftDropAtStoredSpeed",
         1,
         {{ControlSettings::kSoftDropKey, "1"}},
         "300 keydown down\n305 keyup down\n",
         // A row every frame: the press, then one in each frame it is held (300 to 304).
         {{300, Measure::Dropped, 2}, {301, Measure::Dropped, 3}, {310, Measure::Dropped, 6}}},
        {"PauseKeysPauseTheStartSequence",
         1,
         {},
         "100 key escape\n150 key escape\n200 key p\n250 key p\n260 pad start\n270 pad start\n",
         {{100, Measure::PausePanel, 1},
          {149, Measure::PausePanel, 1},
          {150, Measure::PausePanel, 0},
          {200, Measure::PausePanel, 1},
          {250, Measure::PausePanel, 0},
          {260, Measure::PausePanel, 1},
          {270, Measure::PausePanel, 0}}},
        {"ARebindingFromTheSettingsReplacesTheOldKey",
         1,
         {{ControlSettings::storeKey(GameCommand::Left, GameBindings::Slot::Key), "a"}},
         "300 key left\n310 key a\n",
         {{305, Measure::Moved, 0}, {310, Measure::Moved, -1, 305}}},
    };
}

std::string settingsFile(const std::map<std::string, std::string>& values) {
    std::string body;
    for (const auto& [key, value] : values) {
        const bool number = !value.empty() && std::all_of(value.begin(), value.end(), ::isdigit);
        body += "<key>" + key + "</key>" +
                (number ? "<integer>" + value + "</integer>" : "<string>" + value + "</string>");
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>" + body +
           "</dict></plist>\n";
}

Seen look() {
    Seen seen;
    engine::Scene* scene = engine::Director::instance().getRunningScene();
    auto* game = scene ? dynamic_cast<Classic*>(scene->getChildByTag(Classic::kTag)) : nullptr;
    if (!game) return seen;
    seen.pausePanel = game->panel() == GameScreen::Panel::Pause;
    for (engine::Node* n : game->controls()->getChildren())
        if ((n->getTag() == Classic::kTagLeft || n->getTag() == Classic::kTagRight) && n->getZOrder() == 1 &&
            n->isVisible())
            ++seen.pressedShown;
    const std::vector<BoardCell>& cells = game->board().blockCells();
    if (cells.empty()) return seen;
    seen.playing = true;
    seen.left = seen.lowest = 99;
    seen.right = -1;
    for (const BoardCell& c : cells) {
        seen.left = std::min(seen.left, c.posX);
        seen.right = std::max(seen.right, c.posX);
        seen.lowest = std::min(seen.lowest, c.posY);
    }
    return seen;
}

class KeySequences : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tessel-keyseq-" + std::to_string(::getpid()) + "-" + GetParam().name);
        fs::remove_all(dir_);
    }
    void TearDown() override {
        reset();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    static void reset() {
        engine::resetEngine();
        harness::resetGameState();
        GameBindings::instance().reset();
    }
    // One run from a fresh data directory; every frame up to `frames` is looked at.
    std::map<long, Seen> run(const std::string& name, const Case& c, const std::string& script, long frames) {
        reset();
        const fs::path data = dir_ / name;
        fs::create_directories(data);
        if (!c.settings.empty()) std::ofstream(data / "settings.plist") << settingsFile(c.settings);
        std::ofstream(dir_ / (name + ".txt")) << script;
        GameStatus::getInstance()->level = c.level;
        std::map<long, Seen> seen;
        desktop::GameEntry entry = desktop::gameEntry();
        entry.afterFrame = [&seen](long frame) { seen[frame] = look(); };
        const int status =
            desktop::hostMain({"--headless", "--offline", "--assets", TESSEL_TEST_ASSETS, "--start",
                               "classic", "--seed", "5", "--data-dir", data.string(), "--input",
                               (dir_ / (name + ".txt")).string(), "--frames", std::to_string(frames)},
                              entry);
        EXPECT_EQ(status, 0) << name;
        return seen;
    }
    fs::path dir_;
};

TEST_P(KeySequences, FramesShowWhatTheKeysDid) {
    const Case& c = GetParam();
    long last = 0;
    for (const Expect& e : c.expects) last = std::max(last, e.frame);
    const std::map<long, Seen> keys = run("keys", c, c.script, last);
    const std::map<long, Seen> none = run("none", c, "# no keys\n", last);
    for (const Expect& e : c.expects) {
        const Seen& k = keys.at(e.frame);
        const Seen& n = none.at(e.frame);
        int value = 0;
        switch (e.measure) {
            case Measure::Left: value = k.left; break;
            case Measure::Right: value = k.right; break;
            case Measure::Moved: value = k.left - keys.at(e.since).left; break;
            case Measure::Dropped: value = n.lowest - k.lowest; break;
            case Measure::PausePanel: value = k.pausePanel ? 1 : 0; break;
            case Measure::PressedShown: value = k.pressedShown; break;
        }
        if (e.measure != Measure::PausePanel) {
            EXPECT_TRUE(k.playing && n.playing) << "no falling block at frame " << e.frame;
            if (e.measure == Measure::Moved) EXPECT_TRUE(keys.at(e.since).playing) << "frame " << e.since;
        }
        EXPECT_EQ(value, e.value) << "frame " << e.frame << ", measure " << static_cast<int>(e.measure);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, KeySequences, ::testing::ValuesIn(cases()),
                         [](const auto& info) { return std::string(info.param.name); });

// The whole way by keys: the controls page gives Left's key to A (Tab to the slot, Return, A), and
// the next run of the game, reading the same settings, moves on A and no longer on the arrow.
TEST(KeySequencesAcrossRuns, AKeyRebindOnTheControlsPageActsInTheNextGame) {
    const fs::path dir = fs::temp_directory_path() / ("tessel-rebind-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path data = dir / "data";
    auto run = [&](const char* start, const std::string& script, long frames, std::map<long, Seen>* seen) {
        engine::resetEngine();
        GameStatus::getInstance()->reset();
        GameBindings::instance().reset();
        std::ofstream(dir / "input.txt") << script;
        desktop::GameEntry entry = desktop::gameEntry();
        if (seen) entry.afterFrame = [seen](long frame) { (*seen)[frame] = look(); };
        return desktop::hostMain({"--headless", "--offline", "--assets", TESSEL_TEST_ASSETS, "--start", start,
                                  "--seed", "5", "--data-dir", data.string(), "--input",
                                  (dir / "input.txt").string(), "--frames", std::to_string(frames)},
                                 entry);
    };
    // The first Tab shows the frame on the tab shown (the falling blocks'); three more (past the
    // brick breaker's and 1010's tabs) reach Left's key slot.
    std::string page;
    for (int i = 0; i < 4; ++i) page += std::to_string(5 + i) + " key tab\n";
    page += "14 key return\n16 key a\n";
    ASSERT_EQ(run("controls", page, 20, nullptr), 0);

    std::map<long, Seen> seen;
    ASSERT_EQ(run("classic", "300 key left\n310 key a\n", 312, &seen), 0);
    engine::resetEngine();
    GameStatus::getInstance()->reset();
    GameBindings::instance().reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
    ASSERT_TRUE(seen[299].playing && seen[305].playing && seen[311].playing);
    EXPECT_EQ(seen[305].left, seen[299].left);      // the arrow does nothing now
    EXPECT_EQ(seen[311].left, seen[305].left - 1);  // A moves left
}

// Losing the focus stops the frames; the window keeps what was drawn last. That must be the pause
// menu the trip opened, the same picture the pause key gives, not the live board.
TEST(FocusLoss, ThePausePanelIsDrawnAtOnce) {
    const fs::path dir = fs::temp_directory_path() / ("tessel-focus-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    auto shot = [&](const std::string& name, const std::string& script) {
        engine::resetEngine();
        GameStatus::getInstance()->reset();
        std::ofstream(dir / (name + ".txt")) << script;
        const fs::path png = dir / (name + ".png");
        EXPECT_EQ(desktop::hostMain({"--headless", "--offline", "--assets", TESSEL_TEST_ASSETS, "--start",
                                     "classic", "--seed", "5", "--window", "320x480", "--data-dir",
                                     (dir / name).string(), "--input", (dir / (name + ".txt")).string(),
                                     "--frames", "340", "--screenshot-at", "330:" + png.string()},
                                    desktop::gameEntry()),
                  0);
        std::ifstream in(png, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string live = shot("live", "# none\n");
    const std::string paused = shot("paused", "320 key escape\n");
    const std::string away = shot("away", "320 background\n");
    engine::resetEngine();
    GameStatus::getInstance()->reset();
    std::error_code ec;
    fs::remove_all(dir, ec);
    ASSERT_FALSE(live.empty());
    EXPECT_NE(paused, live);
    EXPECT_EQ(away, paused);
}

}  // namespace
