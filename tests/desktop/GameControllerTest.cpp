// Game controllers in the windowed host, in process under SDL's dummy video driver: SDL virtual
// joysticks are plugged in, pressed, pushed and unplugged from inside the running game (one stage
// per frame, each waiting for its effect by condition) and what reaches the game is recorded.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>

#include "Classic.h"
#include "DesktopHost.h"
#include "GameState.h"
#include "GameStatus.h"
#include "HostTestSupport.h"
#include "ScratchDir.h"
#include "StageRunner.h"
#include "_1010.h"
#include "engine/Engine.h"
#include "engine/Log.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;
using namespace hosttest;

// A controller made by SDL: the game-controller type maps its buttons in SDL's button order
// (a b x y back guide start leftstick rightstick leftshoulder rightshoulder dpup dpdown dpleft
// dpright) and its axes in SDL's axis order (leftx lefty ...). A plain joystick has no mapping.
class VirtualPad {
public:
    explicit VirtualPad(const char* name, bool gameController = true) {
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = gameController ? SDL_JOYSTICK_TYPE_GAMECONTROLLER : SDL_JOYSTICK_TYPE_UNKNOWN;
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = name;
        const int index = SDL_JoystickAttachVirtualEx(&d);
        EXPECT_GE(index, 0) << SDL_GetError();
        joystick_ = index >= 0 ? SDL_JoystickOpen(index) : nullptr;
        EXPECT_NE(joystick_, nullptr) << SDL_GetError();
        id_ = joystick_ ? SDL_JoystickInstanceID(joystick_) : -1;
    }
    ~VirtualPad() { unplug(); }
    void button(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down); }
    void rawButton(int b, bool down) { SDL_JoystickSetVirtualButton(joystick_, b, down); }
    void axis(SDL_GameControllerAxis a, Sint16 value) { SDL_JoystickSetVirtualAxis(joystick_, a, value); }
    // The host opened it as a controller.
    bool openedByHost() const { return id_ >= 0 && SDL_GameControllerFromInstanceID(id_) != nullptr; }
    SDL_JoystickGUID guid() const { return SDL_JoystickGetGUID(joystick_); }
    void unplug() {
        if (!joystick_) return;
        const int index = deviceIndex();
        SDL_JoystickClose(joystick_);
        joystick_ = nullptr;
        if (index >= 0) SDL_JoystickDetachVirtual(index);
    }

private:
    int deviceIndex() const {
        for (int i = 0; i < SDL_NumJoysticks(); ++i)
            if (SDL_JoystickGetDeviceInstanceID(i) == id_) return i;
        return -1;
    }
    SDL_Joystick* joystick_ = nullptr;
    SDL_JoystickID id_ = -1;
};

class ControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        useDummyDrivers();
        // The dummy driver's window never has the keyboard focus; SDL drops controller presses
        // without it unless told otherwise.
        setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
        dir_ = freshTestDir("tessel-pads");
        engine::setClock(&clock_);
    }
    void TearDown() override {
        engine::resetEngine();
        harness::resetGameState();
        unsetenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS");
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    int runHost(const desktop::GameEntry& entry, std::vector<std::string> extra = {}) {
        std::vector<std::string> args = {"--window",  "320x480",  "--data-dir",      (dir_ / "data").string(),
                                         "--offline", "--assets", TESSEL_TEST_ASSETS};
        args.insert(args.end(), extra.begin(), extra.end());
        return desktop::hostMain(args, entry);
    }
    // Runs the real game the host starts with `start` (seed 11) until the stages quit it, then
    // resets the engine for the next run. The stage runner joins the game's scene once `running`
    // holds (a first scene of its own would not be the game's).
    void runGame(const char* start, std::function<bool()> running, std::vector<Stage>& stages) {
        static int token;
        desktop::GameEntry entry = desktop::gameEntry();
        auto create = entry.create;
        entry.create = [create, running, &stages] {
            auto app = create();
            Director::instance().getScheduler().scheduleUpdate(
                &token,
                [running, &stages](float) {
                    if (!running()) return;
                    Director::instance().getRunningScene()->addChild(StageRunner::create(&stages));
                    Director::instance().getScheduler().unscheduleUpdate(&token);
                },
                0, false);
            return app;
        };
        EXPECT_EQ(runHost(entry, {"--start", start, "--seed", "11"}), 0);
        engine::resetEngine();
        GameStatus::getInstance()->reset();
        engine::setClock(&clock_);
    }
    fs::path dir_;
    SteppingClock clock_;
};

// ------------------------------------------------------------------ what reaches the game

std::vector<std::string>& heard() {
    static std::vector<std::string> keys;
    return keys;
}

class Recorder : public hosttest::KeyLayer {
public:
    static Recorder* create() { return make<Recorder>(); }
    bool onKeyDown(const std::string& name) override {
        heard().push_back("down " + name);
        return true;
    }
    void onKeyUp(const std::string& name) override { heard().push_back("up " + name); }
};

class RecorderApp : public Application {
public:
    explicit RecorderApp(std::vector<Stage>* stages) : stages_(stages) {}
    bool onLaunchFinished() override {
        auto* scene = Scene::create();
        scene->addChild(Recorder::create());
        scene->addChild(StageRunner::create(stages_));
        Director::instance().runWithScene(scene);
        return true;
    }
    void onEnterBackground() override { heard().push_back("background"); }
    void onEnterForeground() override {}

private:
    std::vector<Stage>* stages_;
};

class PadNames : public ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        heard().clear();
    }
    int run(std::vector<Stage> stages, std::vector<std::string> extra = {}) {
        stages.push_back({pushQuit, [] { return false; }});
        desktop::GameEntry entry;
        entry.create = [&stages] { return std::make_unique<RecorderApp>(&stages); };
        entry.offersScreen = [](const std::string&) { return true; };
        return runHost(entry, extra);
    }
    // What the game heard since the last call.
    static std::vector<std::string> news() {
        std::vector<std::string> n;
        n.swap(heard());
        return n;
    }
    // The same, sorted: presses made in one frame arrive in SDL's order (axes before buttons).
    static std::vector<std::string> sortedNews() {
        std::vector<std::string> n = news();
        std::sort(n.begin(), n.end());
        return n;
    }
};

using Keys = std::vector<std::string>;

TEST_F(PadNames, EveryButtonIsOnePressAndOneReleaseOfItsPadName) {
    std::unique_ptr<VirtualPad> pad;
    std::vector<Stage> stages = {
        {[&] { pad = std::make_unique<VirtualPad>("buttons"); }, [&] { return pad->openedByHost(); }}};
    const std::vector<std::pair<SDL_GameControllerButton, std::string>> buttons = {
        {SDL_CONTROLLER_BUTTON_A, "pad_a"},
        {SDL_CONTROLLER_BUTTON_B, "pad_b"},
        {SDL_CONTROLLER_BUTTON_X, "pad_x"},
        {SDL_CONTROLLER_BUTTON_Y, "pad_y"},
        {SDL_CONTROLLER_BUTTON_BACK, "pad_back"},
        {SDL_CONTROLLER_BUTTON_START, "pad_start"},
        {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, "pad_leftshoulder"},
        {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, "pad_rightshoulder"},
        {SDL_CONTROLLER_BUTTON_DPAD_UP, "pad_dpup"},
        {SDL_CONTROLLER_BUTTON_DPAD_DOWN, "pad_dpdown"},
        {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "pad_dpleft"},
        {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, "pad_dpright"},
        // Buttons the games have no use for reach them as nothing.
        {SDL_CONTROLLER_BUTTON_GUIDE, ""},
        {SDL_CONTROLLER_BUTTON_LEFTSTICK, ""},
    };
    for (const auto& [button, key] : buttons) {
        stages.push_back({[&, b = button] { pad->button(b, true); }, nullptr});
        // Held over frames: no repeats.
        stages.push_back(waitFrames(3));
        stages.push_back({[&, b = button] { pad->button(b, false); }, nullptr});
        stages.push_back(
            {[key = key] {
                 EXPECT_EQ(news(), key.empty() ? Keys{} : (Keys{"down " + key, "up " + key})) << key;
             },
             nullptr});
    }
    EXPECT_EQ(run(stages), 0);
}

// The left stick's horizontal axis as raw SDL values, in order; each row is what the game hears
// once the stick sits at its value.
struct StickRow {
    Sint16 value;
    Keys heard;
};

TEST_F(PadNames, TheLeftStickPressesPastHalfAndReleasesBelowThirtyPercentOneDirectionAtATime) {
    const std::vector<StickRow> horizontal = {
        {8000, {}},
        {16383, {}},  // just under half
        {16384, {"down pad_dpright"}},
        {32767, {}},
        {9831, {}},  // back to just over 30 %: still held
        {9830, {"up pad_dpright"}},
        {16000, {}},  // under half again: no new press
        {-20000, {"down pad_dpleft"}},
        {30000, {"up pad_dpleft", "down pad_dpright"}},  // straight across
        {-32768, {"up pad_dpright", "down pad_dpleft"}},
        {0, {"up pad_dpleft"}},
    };
    const std::vector<StickRow> vertical = {
        {-17000, {"down pad_dpup"}},  // SDL's up is negative
        {17000, {"up pad_dpup", "down pad_dpdown"}},
        {-5000, {"up pad_dpdown"}},
    };
    std::unique_ptr<VirtualPad> pad;
    std::vector<Stage> stages = {
        {[&] { pad = std::make_unique<VirtualPad>("stick"); }, [&] { return pad->openedByHost(); }}};
    for (auto [axis, rows] : {std::pair{SDL_CONTROLLER_AXIS_LEFTX, &horizontal},
                              std::pair{SDL_CONTROLLER_AXIS_LEFTY, &vertical}}) {
        for (const StickRow& row : *rows) {
            stages.push_back({[&, a = axis, v = row.value] { pad->axis(a, v); }, nullptr});
            stages.push_back(
                {[row, a = axis] { EXPECT_EQ(news(), row.heard) << "axis " << a << " at " << row.value; },
                 nullptr});
        }
    }
    EXPECT_EQ(run(stages), 0);
}

// The triggers press their names past half their travel and release them below 30 %. A virtual
// joystick's axis runs over the whole range; the trigger's travel is (axis + 32768) / 65535.
TEST_F(PadNames, TheTriggersAreButtonsPastHalfTheirTravel) {
    const std::vector<StickRow> rows = {
        {-22000, {}},                       // a sixth of the travel
        {1000, {"down pad_righttrigger"}},  // just past half
        {32767, {}},
        {-11800, {}},                       // about 32 %: still held
        {-14400, {"up pad_righttrigger"}},  // about 28 %
    };
    std::unique_ptr<VirtualPad> pad;
    std::vector<Stage> stages = {
        {[&] { pad = std::make_unique<VirtualPad>("triggers"); }, [&] { return pad->openedByHost(); }}};
    for (const StickRow& row : rows) {
        stages.push_back({[&, v = row.value] { pad->axis(SDL_CONTROLLER_AXIS_TRIGGERRIGHT, v); }, nullptr});
        stages.push_back(
            {[row] { EXPECT_EQ(news(), row.heard) << "right trigger at " << row.value; }, nullptr});
    }
    stages.push_back({[&] { pad->axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, 30000); }, nullptr});
    stages.push_back({[] { EXPECT_EQ(news(), std::vector<std::string>{"down pad_lefttrigger"}); }, nullptr});
    stages.push_back({[&] { pad->axis(SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768); }, nullptr});
    stages.push_back({[] { EXPECT_EQ(news(), std::vector<std::string>{"up pad_lefttrigger"}); }, nullptr});
    EXPECT_EQ(run(stages), 0);
}

TEST_F(PadNames, TheDpadAndTheStickHoldingOneDirectionAreOneHold) {
    std::unique_ptr<VirtualPad> pad;
    EXPECT_EQ(run({
                  {[&] { pad = std::make_unique<VirtualPad>("both"); }, [&] { return pad->openedByHost(); }},
                  {[&] { pad->button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true); }, nullptr},
                  {[&] { pad->axis(SDL_CONTROLLER_AXIS_LEFTX, -30000); }, nullptr},
                  {[&] { EXPECT_EQ(news(), Keys{"down pad_dpleft"}); }, nullptr},
                  {[&] { pad->button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, false); }, nullptr},
                  {[&] { EXPECT_EQ(news(), Keys{}) << "the stick still holds left"; }, nullptr},
                  {[&] { pad->axis(SDL_CONTROLLER_AXIS_LEFTX, 0); }, nullptr},
                  {[&] { EXPECT_EQ(news(), Keys{"up pad_dpleft"}); }, nullptr},
              }),
              0);
}

TEST_F(PadNames, UnpluggingAControllerReleasesWhatItHeldAndLeavesTheOtherOnesHolds) {
    std::unique_ptr<VirtualPad> first, second;
    EXPECT_EQ(
        run({
            {[&] {
                 first = std::make_unique<VirtualPad>("first");
                 second = std::make_unique<VirtualPad>("second");
             },
             [&] { return first->openedByHost() && second->openedByHost(); }},
            {[&] {
                 first->button(SDL_CONTROLLER_BUTTON_A, true);
                 first->axis(SDL_CONTROLLER_AXIS_LEFTX, -30000);
                 second->button(SDL_CONTROLLER_BUTTON_DPAD_LEFT, true);
             },
             nullptr},
            {[&] {
                 EXPECT_EQ(sortedNews(), (Keys{"down pad_a", "down pad_dpleft"}));
             },
             nullptr},
            {[&] { first->unplug(); }, nullptr},
            // Left is still held by the second controller.
            {[&] { EXPECT_EQ(news(), Keys{"up pad_a"}); }, nullptr},
            {[&] { second->unplug(); }, nullptr},
            {[&] { EXPECT_EQ(news(), Keys{"up pad_dpleft"}); }, nullptr},
            // Plugged in again later: a new controller, heard as before.
            {[&] { first = std::make_unique<VirtualPad>("again"); }, [&] { return first->openedByHost(); }},
            {[&] { first->button(SDL_CONTROLLER_BUTTON_B, true); }, nullptr},
            {[&] { EXPECT_EQ(news(), Keys{"down pad_b"}); }, nullptr},
        }),
        0);
}

TEST_F(PadNames, LosingTheFocusReleasesHeldButtonsOnceAndTheLaterReleaseIsNoSecondEnd) {
    std::unique_ptr<VirtualPad> pad;
    auto focusLost = [] {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
        SDL_PushEvent(&e);
    };
    EXPECT_EQ(run({
                  {[&] { pad = std::make_unique<VirtualPad>("focus"); }, [&] { return pad->openedByHost(); }},
                  {[&] { pad->button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, true); }, nullptr},
                  {[&] { EXPECT_EQ(news(), Keys{"down pad_dpdown"}); }, nullptr},
                  {focusLost, nullptr},
                  {[&] {
                       EXPECT_EQ(news(), (Keys{"up pad_dpdown", "background"}));
                   },
                   nullptr},
                  {[&] { pad->button(SDL_CONTROLLER_BUTTON_DPAD_DOWN, false); }, nullptr},
                  {[&] { EXPECT_EQ(news(), Keys{}); }, nullptr},
              }),
              0);
}

TEST_F(PadNames, AMappingFileMakesAJoystickPresentAtTheStartAController) {
    // The file in the data directory, or one named by the environment.
    for (const bool named : {false, true}) {
        SCOPED_TRACE(named ? "named by SDL_GAMECONTROLLERCONFIG_FILE" : "in the data directory");
        // Plugged in before the host starts (the joystick subsystem stays up for the device).
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0) << SDL_GetError();
        auto pad = std::make_unique<VirtualPad>("unmapped stick", false);
        ASSERT_FALSE(SDL_IsGameController(0));
        char guid[33];
        SDL_JoystickGetGUIDString(pad->guid(), guid, sizeof guid);
        // Database lines carry no name checksum (the GUID's second 16-bit word).
        std::fill(guid + 4, guid + 8, '0');
        const fs::path file = named ? dir_ / "pads.txt" : dir_ / "data" / "gamecontrollerdb.txt";
        fs::create_directories(file.parent_path());
        std::ofstream(file) << "# one pad\n"
                            << guid << ",Unmapped stick,a:b7,b:b3,dpleft:b0,leftx:a1,platform:Linux,\n";
        if (named) setenv("SDL_GAMECONTROLLERCONFIG_FILE", file.c_str(), 1);

        std::vector<std::string> logged;
        engine::setLogSink(
            [&](LogPriority, std::string_view, std::string_view m) { logged.emplace_back(m); });
        EXPECT_EQ(
            run({
                {nullptr, [&] { return pad->openedByHost(); }},
                {[&] {
                     pad->rawButton(7, true);
                     pad->rawButton(0, true);
                     pad->axis(static_cast<SDL_GameControllerAxis>(1), 25000);
                 },
                 nullptr},
                {[&] {
                     EXPECT_EQ(sortedNews(), (Keys{"down pad_a", "down pad_dpleft", "down pad_dpright"}));
                 },
                 nullptr},
            }),
            0);
        engine::setLogSink(nullptr);
        unsetenv("SDL_GAMECONTROLLERCONFIG_FILE");
        const std::string added = "controllers: 1 mappings added from " + file.string();
        EXPECT_NE(std::find(logged.begin(), logged.end(), added), logged.end()) << added;
        pad.reset();
        SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
        fs::remove(file);
        news();
    }
}

// ------------------------------------------------------------------ Classic played from a pad

// What a press did: the falling block, the hold, the stack, the score and the pause.
struct Outcome {
    std::string block;  // the falling block's cells "x,y ..." and its rotation
    int minX = 0, minY = 0;
    int rotation = 0;
    int held = -1;
    int filled = 0;
    int score = 0;
    bool paused = false;
    bool operator==(const Outcome&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Outcome& o) {
    return os << "{block " << o.block << ", held " << o.held << ", filled " << o.filled << ", score "
              << o.score << ", paused " << o.paused << "}";
}

Classic* runningClassic() {
    Scene* scene = Director::instance().getRunningScene();
    return scene ? dynamic_cast<Classic*>(scene->getChildByTag(9992)) : nullptr;
}

Outcome outcomeOf(const Classic& classic) {
    const ClassicBoard& board = classic.board();
    Outcome o;
    std::ostringstream block;
    o.minX = o.minY = 1000;
    for (const BoardCell& c : board.blockCells()) {
        block << c.posX << "," << c.posY << " ";
        o.minX = std::min(o.minX, c.posX);
        o.minY = std::min(o.minY, c.posY);
    }
    block << "r" << board.rotationAngle();
    o.block = block.str();
    o.rotation = board.rotationAngle();
    o.held = board.heldType();
    const std::vector<ClassicBoard::DrawnCell> drawn = board.drawnCells();
    o.filled = static_cast<int>(
        std::count_if(drawn.begin(), drawn.end(), [](const ClassicBoard::DrawnCell& d) { return !d.ghost; }) -
        board.blockCells().size());
    o.score = board.score();
    o.paused = Director::instance().isPaused();
    return o;
}

enum class Via { Nothing, Key, Pad };

// One press of a Classic control, as a key and as a controller.
struct ControlRow {
    const char* what;
    SDL_Keycode key;
    std::function<void(VirtualPad&, bool down)> pad;
    std::function<bool(const Outcome& untouched, const Outcome& pressed)> happened;
};

std::function<void(VirtualPad&, bool)> button(SDL_GameControllerButton b) {
    return [b](VirtualPad& p, bool down) { p.button(b, down); };
}

class ClassicFromAPad : public ControllerTest {
protected:
    // Starts Classic, waits for the first block to be in play, presses (for a frame) and
    // releases, and returns the outcome some frames later.
    Outcome play(Via via, const ControlRow& row) {
        std::unique_ptr<VirtualPad> pad;
        Outcome outcome;
        auto press = [&](bool down) {
            if (via == Via::Pad) row.pad(*pad, down);
            if (via == Via::Key) pushKey(down ? SDL_KEYDOWN : SDL_KEYUP, row.key);
        };
        std::vector<Stage> stages = {
            {[&] { pad = std::make_unique<VirtualPad>("classic"); },
             [&] {
                 Classic* c = runningClassic();
                 return pad->openedByHost() && c && c->board().isBlockActive();
             }},
            waitFrames(20),
            {[&] { press(true); }, nullptr},
            {[&] { press(false); }, nullptr},
            waitFrames(10),
            {[&] {
                 outcome = outcomeOf(*runningClassic());
                 pad->unplug();
                 pushQuit();
             },
             [] { return false; }},
        };
        runGame(
            "classic", [] { return runningClassic() != nullptr; }, stages);
        return outcome;
    }
};

TEST_F(ClassicFromAPad, ButtonsAndTheStickPlayLikeTheKeys) {
    using B = SDL_GameControllerButton;
    auto movedBy = [](int dx) {
        return [dx](const Outcome& u, const Outcome& p) { return p.minX == u.minX + dx && !p.paused; };
    };
    auto paused = [](const Outcome& u, const Outcome& p) { return !u.paused && p.paused; };
    const std::vector<ControlRow> rows = {
        {"d-pad left moves left", SDLK_LEFT, button(B::SDL_CONTROLLER_BUTTON_DPAD_LEFT), movedBy(-1)},
        {"d-pad right moves right", SDLK_RIGHT, button(B::SDL_CONTROLLER_BUTTON_DPAD_RIGHT), movedBy(1)},
        {"stick left moves left", SDLK_LEFT,
         [](VirtualPad& p, bool down) { p.axis(SDL_CONTROLLER_AXIS_LEFTX, down ? -28000 : 0); }, movedBy(-1)},
        {"d-pad down drops softly", SDLK_DOWN, button(B::SDL_CONTROLLER_BUTTON_DPAD_DOWN),
         [](const Outcome& u, const Outcome& p) { return p.minY < u.minY && p.filled == u.filled; }},
        {"A rotates", SDLK_UP, button(B::SDL_CONTROLLER_BUTTON_A),
         [](const Outcome& u, const Outcome& p) { return p.rotation != u.rotation; }},
        {"B drops", SDLK_SPACE, button(B::SDL_CONTROLLER_BUTTON_B),
         [](const Outcome& u, const Outcome& p) { return p.filled > u.filled; }},
        {"X holds", SDLK_c, button(B::SDL_CONTROLLER_BUTTON_X),
         [](const Outcome& u, const Outcome& p) { return u.held == -1 && p.held != -1; }},
        {"Start pauses", SDLK_p, button(B::SDL_CONTROLLER_BUTTON_START), paused},
        {"Back pauses in play", SDLK_ESCAPE, button(B::SDL_CONTROLLER_BUTTON_BACK), paused},
    };
    const Outcome untouched = play(Via::Nothing, rows[0]);
    ASSERT_FALSE(untouched.block.empty());
    for (const ControlRow& row : rows) {
        const Outcome byKey = play(Via::Key, row);
        const Outcome byPad = play(Via::Pad, row);
        EXPECT_TRUE(row.happened(untouched, byKey))
            << row.what << ": untouched " << untouched << ", key " << byKey;
        EXPECT_EQ(byPad, byKey) << row.what;
    }
}

// ------------------------------------------------------------------ 1010 played from a pad

_1010* running1010() {
    Scene* scene = Director::instance().getRunningScene();
    return scene ? dynamic_cast<_1010*>(scene->getChildByTag(_1010::kTag)) : nullptr;
}

// The grid's filled slots "c,r ...", the score, the piece in hand and the panel after a series of
// presses.
std::string gridOf(const _1010& game) {
    std::ostringstream out;
    for (const BoardCell& c : game.board().filledCells()) out << c.posX << "," << c.posY << " ";
    out << "score " << game.board().score() << " hand " << game.board().selectedIndex() << " panel "
        << static_cast<int>(game.panel());
    return out.str();
}

class TenTenFromAPad : public ControllerTest {
protected:
    // Starts 1010 on a seed, presses each step (for a frame each) and returns the grid after.
    std::string play(const std::vector<std::pair<SDL_Keycode, SDL_GameControllerButton>>& steps, bool byPad) {
        std::unique_ptr<VirtualPad> pad;
        std::string outcome;
        auto press = [&](std::size_t i, bool down) {
            if (byPad) return pad->button(steps[i].second, down);
            pushKey(down ? SDL_KEYDOWN : SDL_KEYUP, steps[i].first);
        };
        std::vector<Stage> stages = {
            {[&] { pad = std::make_unique<VirtualPad>("tenten"); },
             [&] { return pad->openedByHost() && running1010() && running1010()->board().trayPiece(0); }},
            waitFrames(20),
        };
        for (std::size_t i = 0; i < steps.size(); ++i) {
            stages.push_back({[&press, i] { press(i, true); }, nullptr});
            stages.push_back({[&press, i] { press(i, false); }, nullptr});
            stages.push_back(waitFrames(2));
        }
        stages.push_back({[&] {
                              outcome = gridOf(*running1010());
                              pad->unplug();
                              pushQuit();
                          },
                          [] { return false; }});
        runGame(
            "1010", [] { return running1010() != nullptr; }, stages);
        return outcome;
    }
};

// A takes the chosen piece and places it, the d-pad moves it, B puts the next one back: the same
// grid as space, the arrows and Escape.
TEST_F(TenTenFromAPad, TheControllerPlaysLikeTheKeys) {
    using B = SDL_GameControllerButton;
    const std::vector<std::pair<SDL_Keycode, SDL_GameControllerButton>> steps = {
        {SDLK_SPACE, B::SDL_CONTROLLER_BUTTON_A},        {SDLK_RIGHT, B::SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
        {SDLK_UP, B::SDL_CONTROLLER_BUTTON_DPAD_UP},     {SDLK_UP, B::SDL_CONTROLLER_BUTTON_DPAD_UP},
        {SDLK_SPACE, B::SDL_CONTROLLER_BUTTON_A},        {SDLK_SPACE, B::SDL_CONTROLLER_BUTTON_A},
        {SDLK_DOWN, B::SDL_CONTROLLER_BUTTON_DPAD_DOWN}, {SDLK_ESCAPE, B::SDL_CONTROLLER_BUTTON_B},
    };
    const std::string byKey = play(steps, false);
    const std::string byPad = play(steps, true);
    EXPECT_NE(byKey.find("hand -999 panel 0"), std::string::npos) << byKey;  // the second one went back
    EXPECT_EQ(byKey.find("score 0 "), std::string::npos) << byKey;           // one piece was placed
    EXPECT_EQ(byPad, byKey);
}

}  // namespace
