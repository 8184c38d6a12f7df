// The windowed host's SDL event paths, in process under SDL's dummy video driver: real SDL events
// are pushed into the queue from inside the running game (one stage at a time, each waiting for
// its effect by condition, never by time) and what reaches the game is recorded.
#include <gtest/gtest.h>

#include <SDL.h>

#include <unistd.h>
#include <filesystem>
#include <functional>
#include <sstream>

#include "DesktopHost.h"
#include "HostTestSupport.h"
#include "ScratchDir.h"
#include "engine/Engine.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;
using namespace hosttest;

constexpr int kWindowW = 320, kWindowH = 480;
constexpr Uint32 kIterationMarker = SDL_USEREVENT;

struct Log {
    std::vector<std::string> events;  // "began 2 80 240", "key-down a", "background", ...
    bool has(const std::string& e) const {
        return std::find(events.begin(), events.end(), e) != events.end();
    }
    int count(const std::string& prefix) const {
        int n = 0;
        for (const auto& e : events) n += e.rfind(prefix, 0) == 0;
        return n;
    }
};
Log& log() {
    static Log l;
    return l;
}

std::string touchLine(const char* what, Touch* t) {
    return std::string(what) + " " + std::to_string(t->getId()) + " " + hosttest::pointText(t->getLocation());
}

// A stage pushes its events once, then is done when `until` holds.
struct Stage {
    std::function<void()> push;
    std::function<bool()> until;
};

// The newest live window (the host's): SDL2 has no list of windows, ids only grow.
SDL_Window* hostWindow() {
    for (Uint32 id = 4096; id > 0; --id)
        if (SDL_Window* w = SDL_GetWindowFromID(id)) return w;
    return nullptr;
}

class Driver : public hosttest::KeyLayer {
public:
    static std::vector<Stage>* stages;
    static long framesLeft;    // ceiling: the run gives up (and the test fails) after this many
    static bool measureBurst;  // set by the app on its return to the foreground
    static int burst;          // frames run in the first loop pass after that return

    static Driver* create() { return make<Driver>(); }
    bool init() override {
        Layer::init();
        setTouchEnabled(true);
        scheduleUpdate();
        return true;
    }
    void update(float) override {
        // The host polls every queued event before it steps: a marker still queued means this
        // frame runs in the same loop pass as the previous one.
        SDL_Event peek;
        const bool newPass = SDL_PeepEvents(&peek, 1, SDL_PEEKEVENT, kIterationMarker, kIterationMarker) == 0;
        if (newPass) {
            SDL_Event marker{};
            marker.type = kIterationMarker;
            SDL_PushEvent(&marker);
        }
        if (measureBurst) {
            if (newPass && burst > 0)
                measureBurst = false;
            else
                ++burst;
        }
        if (--framesLeft <= 0) {
            ADD_FAILURE() << "gave up waiting at stage " << stage_;
            pushQuit();
            return;
        }
        if (stage_ >= stages->size()) return;
        Stage& s = (*stages)[stage_];
        if (!pushed_) {
            pushed_ = true;
            if (s.push) s.push();
            return;
        }
        if (s.until && s.until()) {
            ++stage_;
            pushed_ = false;
        }
    }
    bool onTouchBegan(Touch* t) override {
        log().events.push_back(touchLine("began", t));
        return true;
    }
    void onTouchMoved(Touch* t) override { log().events.push_back(touchLine("moved", t)); }
    void onTouchEnded(Touch* t) override { log().events.push_back(touchLine("ended", t)); }
    void onTouchCancelled(Touch* t) override { log().events.push_back(touchLine("cancelled", t)); }
    bool onKeyDown(const std::string& name) override {
        log().events.push_back("key-down " + name);
        return true;
    }
    void onKeyUp(const std::string& name) override { log().events.push_back("key-up " + name); }
    bool onTextInput(const std::string& utf8) override {
        log().events.push_back("text " + utf8);
        return true;
    }

private:
    size_t stage_ = 0;
    bool pushed_ = false;
};
std::vector<Stage>* Driver::stages = nullptr;
long Driver::framesLeft = 0;
bool Driver::measureBurst = false;
int Driver::burst = 0;

SteppingClock& time() {
    static SteppingClock clock;
    return clock;
}

class DriverApp : public Application {
public:
    bool onLaunchFinished() override {
        auto* scene = Scene::create();
        scene->addChild(Driver::create());
        Director::instance().runWithScene(scene);
        return true;
    }
    void onEnterBackground() override { log().events.push_back("background"); }
    void onEnterForeground() override {
        log().events.push_back("foreground");
        // A slow return (textures reloaded, say): this time must not come back as a burst of frames.
        time().advance(400'000);
        Driver::measureBurst = true;
        Driver::burst = 0;
    }
};

void pushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    if (SDL_Window* w = hostWindow()) e.window.windowID = SDL_GetWindowID(w);
    SDL_PushEvent(&e);
}

void pushFinger(Uint32 type, SDL_FingerID finger, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 7;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
}

void pushMouseButton(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = 0;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = x;
    e.button.y = y;
    SDL_PushEvent(&e);
}

void pushMouseMotion(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = 0;
    e.motion.state = SDL_BUTTON_LMASK;
    e.motion.x = x;
    e.motion.y = y;
    SDL_PushEvent(&e);
}

void pushText(const char* utf8) {
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    if (SDL_Window* w = hostWindow()) e.text.windowID = SDL_GetWindowID(w);
    SDL_strlcpy(e.text.text, utf8, sizeof e.text.text);
    SDL_PushEvent(&e);
}

bool fullscreen() {
    SDL_Window* w = hostWindow();
    return w && (SDL_GetWindowFlags(w) & SDL_WINDOW_FULLSCREEN_DESKTOP) == SDL_WINDOW_FULLSCREEN_DESKTOP;
}

class WindowEvents : public ::testing::Test {
protected:
    void SetUp() override {
        useDummyDrivers();
        dir_ = freshTestDir("tessel-events");
        log().events.clear();
        engine::setClock(&time());
        Driver::framesLeft = 20000;  // minutes of frames: only a hang reaches it
        Driver::measureBurst = false;
        Driver::burst = 0;
    }
    void TearDown() override {
        engine::resetEngine();
        std::error_code ec;
        fs::remove_all(dir_, ec);
    }
    // Runs the windowed host (no --headless) until the stages end the run.
    int run(std::vector<Stage> stages) {
        Driver::stages = &stages;
        desktop::GameEntry entry;
        entry.create = [] { return std::make_unique<DriverApp>(); };
        entry.offersScreen = [](const std::string&) { return true; };
        int status =
            desktop::hostMain({"--window", std::to_string(kWindowW) + "x" + std::to_string(kWindowH),
                               "--data-dir", dir_.string(), "--offline", "--assets", TESSEL_TEST_ASSETS},
                              entry);
        Driver::stages = nullptr;
        return status;
    }
    fs::path dir_;
};

TEST_F(WindowEvents, MinimiseAndFocusLossAreBackgroundAndReturnIsForegroundOnceEach) {
    int status = run({
        {[] { pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); }, [] { return log().has("background"); }},
        // Still away: a second loss is not a second "background".
        {[] { pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }, [] { return true; }},
        {[] { pushWindowEvent(SDL_WINDOWEVENT_RESTORED); }, [] { return log().has("foreground"); }},
        {[] { pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); }, [] { return !Driver::measureBurst; }},
        {[] { pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }, [] { return log().count("background") == 2; }},
        {[] { pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED); },
         [] { return log().count("foreground") == 2; }},
        {[] { pushWindowEvent(SDL_WINDOWEVENT_CLOSE); }, nullptr},
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(log().events,
              (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
}

TEST_F(WindowEvents, TheSlowReturnToTheForegroundIsNotReplayedAsABurstOfFrames) {
    int status = run({
        {[] { pushWindowEvent(SDL_WINDOWEVENT_MINIMIZED); }, [] { return log().has("background"); }},
        {[] { pushWindowEvent(SDL_WINDOWEVENT_RESTORED); },
         [] { return log().has("foreground") && !Driver::measureBurst; }},
        {pushQuit, nullptr},
    });
    EXPECT_EQ(status, 0);
    // 400 ms spent returning is 24 steps of time (the backlog cap is 4); counted from the end of the
    // return, the first pass after it runs one step.
    EXPECT_EQ(Driver::burst, 1);
}

TEST_F(WindowEvents, F11TogglesFullScreenAndTheGameNeverSeesIt) {
    int status = run({
        {[] {
             pushKey(SDL_KEYDOWN, SDLK_F11);
             pushKey(SDL_KEYUP, SDLK_F11);
             pushKey(SDL_KEYDOWN, SDLK_a);
         },
         [] { return log().has("key-down a"); }},
        {[] { EXPECT_TRUE(fullscreen()); }, [] { return true; }},
        {[] {
             pushKey(SDL_KEYDOWN, SDLK_F11);
             pushKey(SDL_KEYUP, SDLK_F11);
             pushKey(SDL_KEYUP, SDLK_a);
         },
         [] { return log().has("key-up a"); }},
        {[] { EXPECT_FALSE(fullscreen()); }, [] { return true; }},
        {pushQuit, nullptr},
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(log().events, (std::vector<std::string>{"key-down a", "key-up a"}));
}

TEST_F(WindowEvents, TypedTextArrivesOnlyWhileTheGameWantsTextAndTextInputFollowsThatWish) {
    auto& keys = KeyDispatcher::instance();
    int status = run({
        // SDL starts with text input on; the host turns it off until text is wanted.
        {[] {}, [] { return !SDL_IsTextInputActive(); }},
        {[] {
             pushText("a");
             pushKey(SDL_KEYDOWN, SDLK_b);
         },
         [] { return log().has("key-down b"); }},
        {[&] { keys.setTextWanted(true); }, [] { return SDL_IsTextInputActive() == SDL_TRUE; }},
        {[] {
             pushText("\xEB\xAF\xBC");  // 민
             pushKey(SDL_KEYUP, SDLK_b);
         },
         [] { return log().has("key-up b"); }},
        {[&] { keys.setTextWanted(false); }, [] { return !SDL_IsTextInputActive(); }},
        {[] {
             pushText("z");
             pushKey(SDL_KEYDOWN, SDLK_c);
         },
         [] { return log().has("key-down c"); }},
        {pushQuit, nullptr},
    });
    EXPECT_EQ(status, 0);
    EXPECT_TRUE(keys.hostSendsText());
    EXPECT_EQ(log().events,
              (std::vector<std::string>{"key-down b", "text \xEB\xAF\xBC", "key-up b", "key-down c"}));
}

TEST_F(WindowEvents, TwoFingersBecomeTwoTouchesAtTheirWindowPoints) {
    // Finger coordinates are 0..1 of the window; the engine's points are y-up window pixels.
    int status = run({
        {[] {
             pushFinger(SDL_FINGERDOWN, 1001, 0.25f, 0.5f);
             pushFinger(SDL_FINGERDOWN, 1002, 0.75f, 0.25f);
         },
         [] { return log().count("began") == 2; }},
        {[] { pushFinger(SDL_FINGERMOTION, 1002, 0.5f, 0.75f); }, [] { return log().count("moved") == 1; }},
        {[] {
             pushFinger(SDL_FINGERUP, 1001, 0.25f, 0.5f);
             pushFinger(SDL_FINGERUP, 1002, 0.5f, 0.75f);
         },
         [] { return log().count("ended") == 2; }},
        // A finger the host never saw go down is ignored.
        {[] { pushFinger(SDL_FINGERUP, 1003, 0.1f, 0.1f); }, [] { return true; }},
        {pushQuit, nullptr},
    });
    EXPECT_EQ(status, 0);
    ASSERT_EQ(log().events.size(), 5u);
    // Ids the host gives fingers: distinct, and not the mouse's.
    const auto& e = log().events;
    auto idOf = [](const std::string& line) {
        return line.substr(line.find(' ') + 1, line.find(' ', line.find(' ') + 1) - line.find(' ') - 1);
    };
    const std::string first = idOf(e[0]), second = idOf(e[1]);
    EXPECT_NE(first, second);
    EXPECT_NE(first, "1");
    EXPECT_NE(second, "1");
    EXPECT_EQ(e[0], "began " + first + " 80 240");
    EXPECT_EQ(e[1], "began " + second + " 240 360");
    EXPECT_EQ(e[2], "moved " + second + " 160 120");
    EXPECT_EQ(e[3], "ended " + first + " 80 240");
    EXPECT_EQ(e[4], "ended " + second + " 160 120");
}

TEST_F(WindowEvents, MouseButtonAndMotionAreOneTouchAndMotionWithoutAButtonIsNot) {
    int status = run({
        {[] {
             pushMouseMotion(10, 10);
             pushMouseButton(SDL_MOUSEBUTTONDOWN, 100, 200);
         },
         [] { return log().count("began") == 1; }},
        {[] { pushMouseMotion(110, 230); }, [] { return log().count("moved") == 1; }},
        {[] { pushMouseButton(SDL_MOUSEBUTTONUP, 120, 240); }, [] { return log().count("ended") == 1; }},
        {[] {
             pushMouseMotion(5, 5);
             pushKey(SDL_KEYDOWN, SDLK_a);
         },
         [] { return log().has("key-down a"); }},
        {pushQuit, nullptr},
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(log().events, (std::vector<std::string>{"began 1 100 280", "moved 1 110 250", "ended 1 120 240",
                                                      "key-down a"}));
}

TEST_F(WindowEvents, FocusLossCancelsTheTouchesThatAreDown) {
    int status = run({
        {[] {
             pushMouseButton(SDL_MOUSEBUTTONDOWN, 100, 200);
             pushFinger(SDL_FINGERDOWN, 5, 0.5f, 0.5f);
         },
         [] { return log().count("began") == 2; }},
        {[] { pushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST); }, [] { return log().has("background"); }},
        // The button's release after the return is no second end.
        {[] {
             pushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
             pushMouseButton(SDL_MOUSEBUTTONUP, 100, 200);
             pushFinger(SDL_FINGERUP, 5, 0.5f, 0.5f);
         },
         [] { return log().has("foreground"); }},
        {[] { pushKey(SDL_KEYDOWN, SDLK_a); }, [] { return log().has("key-down a"); }},
        {pushQuit, nullptr},
    });
    EXPECT_EQ(status, 0);
    EXPECT_EQ(log().count("cancelled"), 2);
    EXPECT_EQ(log().count("ended"), 0);
}

TEST_F(WindowEvents, ClosingTheWindowQuitsCleanlyAndTheHostCanRunAgain) {
    for (int round = 0; round < 2; ++round) {
        log().events.clear();
        Driver::framesLeft = 20000;
        int status = run({
            {[] { pushKey(SDL_KEYDOWN, SDLK_a); }, [] { return log().has("key-down a"); }},
            {[] { pushWindowEvent(SDL_WINDOWEVENT_CLOSE); }, nullptr},
        });
        EXPECT_EQ(status, 0) << "round " << round;
        EXPECT_EQ(log().events, (std::vector<std::string>{"key-down a"}));
        EXPECT_EQ(hostWindow(), nullptr) << "the window outlived the host";
    }
}

// Full screen and resized windows: the frame keeps its 320 x 480 engine points; a wider window
// shows more of the scene on both sides and a taller one letterboxes the frame.

void click(int x, int y) {
    pushMouseButton(SDL_MOUSEBUTTONDOWN, x, y);
    pushMouseButton(SDL_MOUSEBUTTONUP, x, y);
}

bool windowIs(int w, int h) {
    int ww = 0, wh = 0;
    if (SDL_Window* win = hostWindow()) SDL_GetWindowSize(win, &ww, &wh);
    return ww == w && wh == h;
}

Rect shownArea() { return Director::instance().getVisibleArea(); }

// The points of the "began" lines in the log, in order.
std::vector<Vec2> beganPoints() {
    std::vector<Vec2> points;
    for (const auto& e : log().events) {
        std::istringstream in(e);
        std::string what;
        int id = 0;
        float x = 0, y = 0;
        if (in >> what >> id >> x >> y && what == "began") points.emplace_back(x, y);
    }
    return points;
}

// Where a window point shows the scene when `area` is scaled to fit a w x h window and centred.
Vec2 scenePointShownAt(const Rect& area, int w, int h, Vec2 windowPoint) {
    const double s =
        std::min(w / static_cast<double>(area.size.width), h / static_cast<double>(area.size.height));
    const double left = (w - area.size.width * s) / 2, top = (h - area.size.height * s) / 2;
    return Vec2(static_cast<float>(area.origin.x + (windowPoint.x - left) / s),
                static_cast<float>(area.getMaxY() - (windowPoint.y - top) / s));
}

// The log rounds to whole points.
void expectNear(Vec2 got, Vec2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1) << what;
    EXPECT_NEAR(got.y, want.y, 1) << what;
}

TEST_F(WindowEvents, FullScreenShowsTheSideBandsAndClicksLandInTheWidenedArea) {
    static SDL_Rect display;
    static Rect fullArea, backArea;
    display = SDL_Rect{};
    fullArea = backArea = Rect();
    auto pressF11 = [] {
        pushKey(SDL_KEYDOWN, SDLK_F11);
        pushKey(SDL_KEYUP, SDLK_F11);
    };
    int status = run({
        {[pressF11] {
             ASSERT_EQ(SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(hostWindow()), &display), 0);
             pressF11();
         },
         [] { return windowIs(display.w, display.h); }},
        // The size change has been handled once the next frame runs.
        {[] {
             fullArea = shownArea();
             click(display.w / 2, display.h / 2);
             click(display.w / 25, display.h / 3);
             click(display.w - display.w / 25, display.h * 2 / 3);
         },
         [] { return log().count("ended") == 3; }},
        {pressF11, [] { return !fullscreen(); }},
        // A window manager gives the window its old size back; the dummy driver has none.
        {[] { SDL_SetWindowSize(hostWindow(), kWindowW, kWindowH); },
         [] { return windowIs(kWindowW, kWindowH); }},
        {[] {
             backArea = shownArea();
             click(100, 200);
         },
         [] { return log().count("ended") == 4; }},
        {pushQuit, nullptr},
    });
    EXPECT_EQ(status, 0);
    // The dummy display must be wider than the frame for bands to exist at all.
    ASSERT_GT(static_cast<long>(display.w) * kWindowH, static_cast<long>(display.h) * kWindowW)
        << display.w << "x" << display.h;

    // The frame stays centred in an area as high as the frame, widened on both sides alike, up to
    // three frame widths; short of that cap it fills the display's width to within a column.
    EXPECT_EQ(fullArea.origin.y, 0);
    EXPECT_EQ(fullArea.size.height, kWindowH);
    EXPECT_LT(fullArea.origin.x, 0);
    EXPECT_EQ(fullArea.getMaxX() - kWindowW, -fullArea.origin.x);
    EXPECT_LE(fullArea.size.width, 3 * kWindowW);
    const double scale = static_cast<double>(display.h) / kWindowH;
    if (fullArea.size.width < 3 * kWindowW) {
        EXPECT_GE(fullArea.size.width * scale, display.w - 2 * scale);
    }

    const std::vector<Vec2> began = beganPoints();
    ASSERT_EQ(began.size(), 4u);
    expectNear(began[0], Vec2(kWindowW / 2, kWindowH / 2), "the display's centre");
    expectNear(began[1],
               scenePointShownAt(fullArea, display.w, display.h, Vec2(display.w / 25, display.h / 3)),
               "left band");
    expectNear(began[2],
               scenePointShownAt(fullArea, display.w, display.h,
                                 Vec2(display.w - display.w / 25, display.h * 2 / 3)),
               "right band");
    EXPECT_LT(began[1].x, 0);
    EXPECT_GT(began[2].x, kWindowW);
    // Back in the window: the frame again, one window point per engine point.
    EXPECT_EQ(backArea, Rect(0, 0, kWindowW, kWindowH));
    EXPECT_EQ(began[3], Vec2(100, 280));
}

struct Reshape {
    const char* name;
    int w, h;
    Rect area;                                  // the part of the scene the window shows
    std::vector<std::pair<Vec2, Vec2>> clicks;  // window point, scene point
};

const std::vector<Reshape>& reshapes() {
    static const std::vector<Reshape> table = {
        // Three frame widths at scale 1: the frame's centre, a point in each band.
        {"wide",
         960,
         480,
         Rect(-320, 0, 960, 480),
         {{{480, 240}, {160, 240}}, {{10, 240}, {-310, 240}}, {{950, 100}, {630, 380}}}},
        // Square at 1.25: 80 columns on each side.
        {"square",
         600,
         600,
         Rect(-80, 0, 480, 480),
         {{{300, 300}, {160, 240}}, {{20, 300}, {-64, 240}}, {{590, 50}, {392, 440}}}},
        // Tall at 1.25: the frame alone, 150 pixels of bar above and below; a click in the top
        // bar lies above the frame.
        {"tall",
         400,
         900,
         Rect(0, 0, 320, 480),
         {{{200, 450}, {160, 240}}, {{40, 160}, {32, 472}}, {{200, 50}, {160, 560}}}},
        // Wider than three frame widths: the area stops there, centred, with black beyond it.
        {"wider than the cap",
         1600,
         400,
         Rect(-320, 0, 960, 480),
         {{{800, 200}, {160, 240}}, {{410, 200}, {-308, 240}}, {{1190, 100}, {628, 360}}}},
        // And back to the size the window opened with.
        {"as opened", kWindowW, kWindowH, Rect(0, 0, kWindowW, kWindowH), {{{100, 200}, {100, 280}}}},
    };
    return table;
}

TEST_F(WindowEvents, AResizedWindowShowsTheAreaItsShapeAllowsAndClicksLandThere) {
    static std::vector<Rect> areas;
    areas.clear();
    std::vector<Stage> stages;
    int ended = 0;
    for (const Reshape& r : reshapes()) {
        // SDL_SetWindowSize makes SDL report the new size, as a player dragging the border does.
        stages.push_back(
            {[&r] { SDL_SetWindowSize(hostWindow(), r.w, r.h); }, [&r] { return windowIs(r.w, r.h); }});
        ended += static_cast<int>(r.clicks.size());
        stages.push_back({[&r] {
                              areas.push_back(shownArea());
                              for (const auto& [window, scene] : r.clicks)
                                  click(static_cast<int>(window.x), static_cast<int>(window.y));
                          },
                          [ended] { return log().count("ended") == ended; }});
    }
    stages.push_back({pushQuit, nullptr});
    EXPECT_EQ(run(stages), 0);

    ASSERT_EQ(areas.size(), reshapes().size());
    const std::vector<Vec2> began = beganPoints();
    ASSERT_EQ(began.size(), static_cast<size_t>(ended));
    size_t next = 0;
    for (size_t i = 0; i < reshapes().size(); ++i) {
        const Reshape& r = reshapes()[i];
        EXPECT_EQ(areas[i], r.area) << r.name << ": " << toString(areas[i]);
        for (const auto& [window, scene] : r.clicks) {
            expectNear(began[next++], scene, std::string(r.name) + " at " + toString(window));
        }
    }
}

}  // namespace
