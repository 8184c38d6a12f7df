/*
 * Runs the game inside a browser page. runPage() builds one Host, which holds the WebGL context,
 * the renderer, the host services and the game, and lets animation frames call tick(). The first
 * ticks wait for the fonts and the saved data; later ones turn elapsed time into fixed steps, and
 * stepOne() runs the director once for each. Browser events come through the free callbacks to
 * g_host and go on to the engine as touches and key names. While background_ or contextLost_ is
 * set, tick() advances nothing. The tessel_ functions let the page step the game, read it and hand
 * in text.
 */
#include "WebHost.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>

#include "BrowserFetch.h"
#include "DesktopBridge.h"
#include "FixedStepClock.h"
#include "GameEntry.h"
#include "GameList.h"
#include "GameRecords.h"
#include "GameStatus.h"
#include "PadInput.h"
#include "PlayerName.h"
#include "SaveFailureNotice.h"
#include "WebKeyNames.h"
#include "WebPage.h"
#include "WebServices.h"
#include "WindowFit.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Keyboard.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/gles/GlesRenderer.h"
#include "engine/web/Backends.h"
#include "engine/web/BrowserAudio.h"

namespace web {
namespace {

using Phase = engine::Director::TouchPhase;

constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 960;
constexpr int kMouseTouchId = 1;  // the mouse; fingers count from 2
constexpr const char* kCanvas = "#canvas";
constexpr const char* kAssetRoot = "/assets";
constexpr const char* kDataDir = "/data";
// The standard gamepad mapping's buttons, by index, in the desktop's names.
constexpr const char* kPadButtons[] = {"a",     "b",      "x",      "y",      "leftshoulder", "rightshoulder",
                                       nullptr, nullptr,  "back",   "start",  nullptr,        nullptr,
                                       "dpup",  "dpdown", "dpleft", "dpright"};

// The engine is handed plain pointers to this object's renderer, services and manual clock, so it
// must neither move nor be destroyed while the page runs.
class Host {
public:
    Host(PageOptions options, desktop::GameEntry entry) : o_(std::move(options)), entry_(std::move(entry)) {}
    bool open();
    void tick();
    // Test and tool entries (Module.tessel).
    void step(int frames);
    std::string state() const;
    bool readPixels(std::vector<std::uint8_t>& rgba, int& w, int& h);

    bool onKey(int type, const EmscriptenKeyboardEvent& e);
    bool onMouse(int type, const EmscriptenMouseEvent& e);
    bool onTouch(int type, const EmscriptenTouchEvent& e);
    void onVisibility(bool hidden);
    void onResize();
    void onContextLost() { contextLost_ = true; }
    void onContextRestored();

private:
    void start();
    void stepOne(bool draw);
    void touch(engine::Director::TouchPhase phase, int id, double cssX, double cssY);
    void fitOutput();
    void pollPads();
    void userGesture();
    void enterBackground();
    void enterForeground();
    void drawStill();

    PageOptions o_;
    desktop::GameEntry entry_;
    std::unique_ptr<WebServices> services_;
    std::unique_ptr<engine::GlesRenderer> renderer_;
    std::unique_ptr<engine::Application> app_;
    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE context_ = 0;
    engine::ManualClock manualClock_;
    desktop::FixedStepClock stepClock_{4};
    // Time of the last tick in milliseconds. start() and enterForeground() set it again, so that
    // loading and hidden time are not played as steps.
    double lastMs_ = 0;
    bool started_ = false, background_ = false, contextLost_ = false, mouseDown_ = false;
    bool firstFrameShown_ = false, gestured_ = false, textFieldOn_ = false;
    long frame_ = 0;
    // The canvas in device pixels; cssWidth_ and cssHeight_ hold the same canvas in CSS pixels.
    // The CSS sizes are kept at 1 or more because touch() divides by them.
    int outputWidth_ = 0, outputHeight_ = 0;
    double cssWidth_ = 1, cssHeight_ = 1;
    // Browser touch identifier to engine touch id. A browser may use an identifier again for a
    // later finger, so each touch start takes a fresh id from nextFinger_.
    std::map<long, int> fingers_;
    int nextFinger_ = 2;
    // What the pads report as key names goes into the same dispatcher as the keyboard's keys.
    desktop::PadInput padInput_{[](const std::string& key, bool down) {
        auto& keys = engine::KeyDispatcher::instance();
        if (down)
            keys.keyDown(key);
        else
            keys.keyUp(key);
    }};
    std::map<int, std::map<int, bool>> padButtons_;  // pad -> button -> held
};

// Set in runPage() before the callbacks are registered, so they use it unchecked; the tessel_
// functions can be called earlier and test it first.
Host* g_host = nullptr;

// Log lines on the page's console at their own level: an error line is a console error.
// clang-format off
EM_JS(void, tessel_console, (int level, const char* textPtr), {
    const text = UTF8ToString(textPtr);
    if (level >= 3) console.error(text);
    else if (level == 2) console.warn(text);
    else console.log(text);
});
// clang-format on

void logToConsole(engine::LogPriority priority, std::string_view tag, std::string_view message) {
    // A string_view need not end in a zero byte, and the JavaScript side reads up to one, so the
    // line is built as a string.
    std::string line(tag);
    line += ": ";
    line += message;
    tessel_console(static_cast<int>(priority), line.c_str());
}

// Prepares all that does not need the saved data; the game itself is created later, in start(). On
// false the page has been told that it cannot show the game, and runPage() starts no loop.
bool Host::open() {
    engine::setLogSink(logToConsole);
    EmscriptenWebGLContextAttributes attrs;
    emscripten_webgl_init_context_attributes(&attrs);
    attrs.alpha = false;
    attrs.depth = false;
    attrs.stencil = false;
    attrs.antialias = false;
    attrs.majorVersion = 1;
    context_ = emscripten_webgl_create_context(kCanvas, &attrs);
    if (context_ <= 0) {
        showNoWebGl();
        return false;
    }
    emscripten_webgl_make_context_current(context_);
    // The renderer is created with the canvas's size, so this comes first. The fitOutput() inside
    // it returns early, as there is no renderer yet; the call further down does the fitting.
    onResize();
    std::string error;
    renderer_ = engine::GlesRenderer::create(outputWidth_, outputHeight_, &error);
    if (!renderer_) {
        engine::logError("the WebGL renderer could not start: %s", error.c_str());
        showNoWebGl();
        return false;
    }
    engine::logInfo("renderer: %s (%s)", renderer_->glRendererName().c_str(), renderer_->glVersion().c_str());

    engine::FileUtils::instance().setAssetRoot(kAssetRoot);
    engine::FileUtils::instance().setWritablePath(kDataDir);
    // The test is for a seed being given, not for its value: 0 is a valid seed.
    if (o_.seed) engine::seedRandom(*o_.seed);
    setenv("LANG", o_.language == "ko" ? "ko_KR.UTF-8" : "en_US.UTF-8", 1);
    if (o_.manualFrames) engine::setClock(&manualClock_);
    services_ = std::make_unique<WebServices>(o_.promotionServer, o_.start);
    engine::setHostServices(services_.get());
    DesktopBridge::setLauncher([](const std::string& address) { return openInNewTab(address); });
    HostBridge::install(&DesktopBridge::instance());
    engine::web::installBackends();
    installBrowserFetch();
    engine::web::installBrowserAudio();
    engine::web::loadFonts(std::string(kAssetRoot) + "/Font");
    auto& director = engine::Director::instance();
    director.setWindowSize(engine::Size(kDesignWidth, kDesignHeight));
    director.setRenderer(renderer_.get());
    // A frame in which nothing changed may be left undrawn, so host code that resizes or loses the
    // picture has to call redrawNextFrame().
    director.setSkipUnchangedFrames(true);
    fitOutput();
    engine::KeyDispatcher::instance().setHostSendsText(true);
    return true;
}

// The game starts once its fonts are loaded and the saved data is read back from the browser.
void Host::start() {
    // Set before the game is created, so that a failed start is not tried again on the next tick.
    started_ = true;
    app_ = entry_.create();
    if (!app_ || app_->run() != 0) {
        engine::logError("the game failed to start");
        emscripten_cancel_main_loop();
        return;
    }
    // Counting begins only now, which keeps the time spent in run() out of the first batch of
    // steps.
    lastMs_ = emscripten_get_now();
}

// Called once per animation frame. With manual frames it still starts the game, but from then on
// only step() moves it forward.
void Host::tick() {
    if (!started_) {
        if (!engine::web::fontsReady() || !savedDataReady()) return;
        start();
        if (!app_) return;
    }
    if (o_.manualFrames || background_ || contextLost_) return;
    pollPads();
    const double now = emscripten_get_now();
    // The clock is fed nanoseconds: 16.5 ms since the last tick becomes 16,500,000. If it answers
    // 0, nothing runs and the last picture stays.
    const int steps = stepClock_.advance(static_cast<std::int64_t>((now - lastMs_) * 1e6));
    lastMs_ = now;
    // Steps that run together are drawn once: of 3 steps, i = 0 and i = 1 get no renderer and i =
    // 2 does.
    for (int i = 0; i < steps; ++i) stepOne(i == steps - 1);
}

// Runs the number of steps asked for without looking at the time, also while the page is hidden.
// It does nothing until a tick has created the game, or for a count of 0.
void Host::step(int frames) {
    if (!app_) return;
    for (int i = 0; i < frames; ++i) {
        pollPads();
        stepOne(i == frames - 1);
    }
}

// One fixed step: the director runs, with or without a renderer, and then the host follows up what
// the step asked for, namely the text field, quitting and saving.
void Host::stepOne(bool draw) {
    const long frame = frame_ + 1;
    if (o_.manualFrames) manualClock_.setMicroseconds(1'700'000'000'000'000 + frame * 1'000'000 / 60);
    auto& director = engine::Director::instance();
    // The context is tested here too, since step() can get this far while it is lost.
    director.setRenderer(draw && !contextLost_ ? renderer_.get() : nullptr);
    director.mainLoop();
    frame_ = frame;
    // Only a change goes to the page: wantText() empties the field on every call, so calling it
    // each step would wipe out a character still being composed.
    if (engine::KeyDispatcher::instance().textWanted() != textFieldOn_) {
        textFieldOn_ = !textFieldOn_;
        wantText(textFieldOn_);
    }
    // A step given a renderer may still draw nothing, so the director is asked; the page hears of
    // it once.
    if (director.lastFrameDrawn() && !firstFrameShown_) {
        firstFrameShown_ = true;
        engine::logInfo("web: first frame shown %.0f ms after the page started", emscripten_get_now());
        markFirstFrame();
    }
    if (services_->quitRequested()) services_->clearQuitRequest();  // a page is left, not quit
    syncSavedData();
}

// The logical size and the visible area come from the same fit of the 640 by 960 frame, so they
// must change together. Needs the output size that onResize() stores.
void Host::fitOutput() {
    if (!renderer_) return;
    const desktop::WindowFit fit =
        desktop::fitFrame(kDesignWidth, kDesignHeight, outputWidth_, outputHeight_);
    renderer_->setLogicalSize(fit.width, fit.height);
    auto& director = engine::Director::instance();
    director.setVisibleArea(fit.visibleArea());
    director.redrawNextFrame();
}

void Host::onResize() {
    emscripten_get_element_css_size(kCanvas, &cssWidth_, &cssHeight_);
    if (cssWidth_ < 1) cssWidth_ = 1;
    if (cssHeight_ < 1) cssHeight_ = 1;
    const double ratio = emscripten_get_device_pixel_ratio();
    // A canvas 411 CSS pixels wide at a ratio of 1.5 gives 616.5, rounded to 617. The lower bound
    // of 1 avoids an empty canvas.
    const int w = std::max(1, static_cast<int>(std::lround(cssWidth_ * ratio)));
    const int h = std::max(1, static_cast<int>(std::lround(cssHeight_ * ratio)));
    // The CSS size is already stored at this point. Zooming can change it while the device pixels
    // stay equal, as 800 at ratio 1 and 400 at ratio 2 both give 800, and touch() needs the new
    // value.
    if (w == outputWidth_ && h == outputHeight_) return;
    outputWidth_ = w;
    outputHeight_ = h;
    emscripten_set_canvas_element_size(kCanvas, w, h);
    if (renderer_) renderer_->setOutputSize(w, h);
    fitOutput();
    // Setting the canvas size clears it, and tick() draws nothing while the page is hidden, so the
    // picture is put back here.
    if (background_) drawStill();
}

// (cssX, cssY): CSS pixels from the canvas's top-left corner.
void Host::touch(engine::Director::TouchPhase phase, int id, double cssX, double cssY) {
    // Dropping input in the background is sound for the engine's touch state because
    // enterBackground() has cancelled the touches already begun.
    if (!app_ || background_) return;
    // On a canvas 400 CSS pixels and 800 device pixels wide, cssX 100 becomes 200; the renderer
    // then maps that to the game's own coordinates.
    const engine::Vec2 output(static_cast<float>(cssX * outputWidth_ / cssWidth_),
                              static_cast<float>(cssY * outputHeight_ / cssHeight_));
    const engine::Vec2 p = renderer_->outputToLogical(output);
    engine::Director::instance().touches(phase, {engine::TouchPoint{id, p.x, p.y}});
}

void Host::userGesture() {
    if (gestured_) return;
    gestured_ = true;
    engine::web::unlockAudio();  // the browsers' autoplay rule: sound starts with a gesture
}

// True stops the browser's default action for the key, false leaves it alone; the mouse and touch
// handlers answer in the same way.
bool Host::onKey(int type, const EmscriptenKeyboardEvent& e) {
    // The browser's own shortcuts stay the browser's.
    if (e.ctrlKey || e.metaKey || e.altKey) return false;
    const std::string code = e.code;
    if (code == "F5" || code == "F11" || code == "F12") return false;
    userGesture();
    const std::string name = keyNameForCode(code);
    auto& keys = engine::KeyDispatcher::instance();
    // Until the game runs, a named key has no effect, but the browser is still kept from acting on
    // it, such as scrolling on the space bar.
    if (!app_) return !name.empty();
    // While text is wanted a character key's text goes to the page's text field (WebPage.h), which
    // hands it over: its default action must stay.
    const std::string typed = e.key;
    const unsigned char lead = typed.empty() ? 0 : static_cast<unsigned char>(typed[0]);
    // The length that the first UTF-8 byte promises. If the whole text has that length it is a
    // single character: "a" is 1 of 1 and a Hangul letter 3 of 3, while "Enter" has 5 bytes where
    // its lead byte promises 1.
    const std::size_t length = lead < 0x80 ? 1 : lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : 2;
    const bool character = !typed.empty() && typed.size() == length && lead >= 0x20;
    if (type == EMSCRIPTEN_EVENT_KEYDOWN) {
        // Held keys repeat in the game, as on the desktop: the browser's repeats are dropped.
        if (!e.repeat && !name.empty()) keys.keyDown(name);
    } else if (!name.empty()) {
        keys.keyUp(name);
    }
    // The key has gone to the game by now as well; false only lets the character reach the text
    // field.
    if (textFieldOn_ && character) return false;
    return !name.empty();
}

bool Host::onMouse(int type, const EmscriptenMouseEvent& e) {
    // Only the left button plays. Moves pass whatever button they carry, as mouseDown_ decides
    // about them.
    if (e.button != 0 && type != EMSCRIPTEN_EVENT_MOUSEMOVE) return false;
    switch (type) {
        case EMSCRIPTEN_EVENT_MOUSEDOWN:
            userGesture();
            mouseDown_ = true;
            touch(Phase::Began, kMouseTouchId, e.targetX, e.targetY);
            return true;
        case EMSCRIPTEN_EVENT_MOUSEMOVE:
            // A drag counts only if it began on the canvas, and enterBackground() ends it, so
            // later moves and the release are left to the browser.
            if (!mouseDown_) return false;
            // Moves and releases are heard on the window, so their position is relative to the
            // viewport. It agrees with the press only while the canvas starts at the viewport's
            // top left corner.
            touch(Phase::Moved, kMouseTouchId, e.clientX, e.clientY);
            return true;
        case EMSCRIPTEN_EVENT_MOUSEUP:
            if (!mouseDown_) return false;
            mouseDown_ = false;
            touch(Phase::Ended, kMouseTouchId, e.clientX, e.clientY);
            return true;
        default: return false;
    }
}

bool Host::onTouch(int type, const EmscriptenTouchEvent& e) {
    userGesture();
    for (int i = 0; i < e.numTouches; ++i) {
        const EmscriptenTouchPoint& t = e.touches[i];
        // The event lists the other fingers on the screen too; handling those would repeat their
        // last phase.
        if (!t.isChanged) continue;
        if (type == EMSCRIPTEN_EVENT_TOUCHSTART) {
            const int id = nextFinger_++;
            fingers_[t.identifier] = id;
            touch(Phase::Began, id, t.targetX, t.targetY);
            continue;
        }
        auto it = fingers_.find(t.identifier);
        // enterBackground() clears the map after a touch has begun, and the rest of that touch is
        // then ignored, its cancel having been sent.
        if (it == fingers_.end()) continue;
        const Phase phase = type == EMSCRIPTEN_EVENT_TOUCHMOVE  ? Phase::Moved
                            : type == EMSCRIPTEN_EVENT_TOUCHEND ? Phase::Ended
                                                                : Phase::Cancelled;
        touch(phase, it->second, t.targetX, t.targetY);
        if (phase != Phase::Moved) fingers_.erase(it);
    }
    return true;  // no mouse events made up from the touches, no scrolling or zooming
}

void Host::pollPads() {
    // The status calls below read the snapshot taken here, so sampling has to come first.
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int count = emscripten_get_num_gamepads();
    for (int pad = 0; pad < count; ++pad) {
        EmscriptenGamepadEvent state;
        if (emscripten_get_gamepad_status(pad, &state) != EMSCRIPTEN_RESULT_SUCCESS) continue;
        auto& held = padButtons_[pad];
        if (!state.connected) {
            // Clearing the map afterwards keeps the release from being sent again on each poll
            // while the pad stays away.
            if (!held.empty()) padInput_.releaseDevice(pad);
            held.clear();
            continue;
        }
        // Button numbers have a known meaning only in the standard mapping; a pad without it is
        // still read for its first two axes.
        const bool standard = std::string(state.mapping) == "standard";
        for (int b = 0; standard && b < state.numButtons && b < 16; ++b) {
            // Indexes 6, 7, 10 and 11 have no name and send nothing.
            if (!kPadButtons[b]) continue;
            const bool down = state.digitalButton[b] != 0;
            // A button not seen before is entered as not held, so an idle pad sends no releases on
            // its first poll.
            if (down == held[b]) continue;
            held[b] = down;
            userGesture();
            // tick() does not poll in the background but step() does; the state is then recorded
            // without reaching the game.
            if (!background_) padInput_.button(pad, kPadButtons[b], down);
        }
        if (state.numAxes >= 2 && !background_) {
            padInput_.stick(pad, false, static_cast<float>(state.axis[0]));
            padInput_.stick(pad, true, static_cast<float>(state.axis[1]));
        }
    }
}

void Host::onVisibility(bool hidden) {
    if (hidden)
        enterBackground();
    else
        enterForeground();
}

// background_ is set first, so touch() refuses new input while the old touches and pad buttons are
// let go. The game's callback runs before the picture is drawn and the data is synced, so what it
// changes or saves is included in both.
void Host::enterBackground() {
    if (background_ || !app_) return;
    background_ = true;
    mouseDown_ = false;
    fingers_.clear();
    engine::Director::instance().cancelAllTouches();
    padInput_.releaseAll();
    app_->onEnterBackground();
    engine::web::suspendAudio(true);
    drawStill();
    syncSavedData();
}

void Host::enterForeground() {
    if (!background_ || !app_) return;
    background_ = false;
    engine::web::suspendAudio(false);
    app_->onEnterForeground();
    // Both the clock's remainder and the time mark start afresh; otherwise the whole hidden time
    // would count as elapsed on the next tick.
    stepClock_.reset();
    lastMs_ = emscripten_get_now();
    engine::Director::instance().redrawNextFrame();
}

// Draws the scene as it stands without running a game step. The redraw request comes first because
// unchanged frames may be skipped.
void Host::drawStill() {
    if (!renderer_ || contextLost_) return;
    engine::Director::instance().redrawNextFrame();
    engine::Director::instance().drawScene(renderer_.get());
}

// The handle survives a lost context but the GL objects made in it do not, so the renderer is told
// before anything is drawn.
void Host::onContextRestored() {
    contextLost_ = false;
    emscripten_webgl_make_context_current(context_);
    if (renderer_) renderer_->contextRestored();
    engine::Director::instance().redrawNextFrame();
}

std::string Host::state() const {
    // Nothing saved is read before the game starts: the saved data may not be back from IndexedDB
    // yet, and the settings store keeps what it read first.
    if (!app_) return "{\"started\":false}";
    const GameStatus* st = GameStatus::getInstance();
    std::string screen;
    // The search does not stop at a match, so of two rows with the same tag the later one gives
    // the name; with no match the name stays empty.
    for (const auto* table : {&GameList::games(), &GameList::screens()})
        for (const auto& row : *table)
            if (row.sceneTag != 0 && row.sceneTag == st->currentScene) screen = row.name;
    std::string player;
    // The name goes inside a JSON string: quotes and backslashes get a backslash in front, and
    // control characters are left out, so a"b becomes a\"b.
    for (char c : PlayerName::current()) {
        if (c == '"' || c == '\\') player += '\\';
        if (static_cast<unsigned char>(c) >= 0x20) player += c;
    }
    char text[512];
    std::snprintf(text, sizeof text,
                  "{\"started\":true,\"frame\":%ld,\"screen\":\"%s\",\"gameEnded\":%s,\"paused\":%s,"
                  "\"score\":%d,\"bestClassic\":%d,\"background\":%s,\"saveFailed\":%s,\"player\":\"%s\"}",
                  frame_, screen.c_str(), st->isGameEnded ? "true" : "false", st->isPaused ? "true" : "false",
                  st->score, GameRecords::bestScore(), background_ ? "true" : "false",
                  SaveFailureNotice::reported() ? "true" : "false", player.c_str());
    return text;
}

bool Host::readPixels(std::vector<std::uint8_t>& rgba, int& w, int& h) {
    if (!renderer_ || contextLost_) return false;
    // Drawn again and read at once: the drawing buffer is not kept between the page's frames.
    engine::Director::instance().redrawNextFrame();
    engine::Director::instance().drawScene(renderer_.get());
    return renderer_->readWindowPixels(rgba, w, h);
}

EM_BOOL keyCallback(int type, const EmscriptenKeyboardEvent* e, void*) { return g_host->onKey(type, *e); }
EM_BOOL mouseCallback(int type, const EmscriptenMouseEvent* e, void*) { return g_host->onMouse(type, *e); }
EM_BOOL touchCallback(int type, const EmscriptenTouchEvent* e, void*) { return g_host->onTouch(type, *e); }
EM_BOOL visibilityCallback(int, const EmscriptenVisibilityChangeEvent* e, void*) {
    g_host->onVisibility(e->hidden);
    return false;
}
EM_BOOL resizeCallback(int, const EmscriptenUiEvent*, void*) {
    g_host->onResize();
    return false;
}
EM_BOOL contextLostCallback(int, const void*, void*) {
    g_host->onContextLost();
    // True prevents the default action of the event; without that the browser would never restore
    // the context.
    return true;
}
EM_BOOL contextRestoredCallback(int, const void*, void*) {
    g_host->onContextRestored();
    return true;
}

// Presses are heard on the canvas, but moves and releases on the window, so a drag that leaves the
// canvas still gets its end.
void listen() {
    const char* window = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(window, nullptr, true, keyCallback);
    emscripten_set_keyup_callback(window, nullptr, true, keyCallback);
    emscripten_set_mousedown_callback(kCanvas, nullptr, true, mouseCallback);
    emscripten_set_mousemove_callback(window, nullptr, true, mouseCallback);
    emscripten_set_mouseup_callback(window, nullptr, true, mouseCallback);
    emscripten_set_touchstart_callback(kCanvas, nullptr, true, touchCallback);
    emscripten_set_touchmove_callback(kCanvas, nullptr, true, touchCallback);
    emscripten_set_touchend_callback(kCanvas, nullptr, true, touchCallback);
    emscripten_set_touchcancel_callback(kCanvas, nullptr, true, touchCallback);
    emscripten_set_visibilitychange_callback(nullptr, true, visibilityCallback);
    emscripten_set_resize_callback(window, nullptr, true, resizeCallback);
    emscripten_set_webglcontextlost_callback(kCanvas, nullptr, true, contextLostCallback);
    emscripten_set_webglcontextrestored_callback(kCanvas, nullptr, true, contextRestoredCallback);
}

}  // namespace

int runPage() {
    desktop::GameEntry entry = desktop::gameEntry();  // the game's screens, which ?start= names
    // Static, because runPage() returns while the browser goes on calling into the host.
    static Host host(readPageOptions(), std::move(entry));
    g_host = &host;
    // Reading the saved data back takes time, so it is begun before the renderer is set up; tick()
    // waits for its end.
    mountSavedData(kDataDir);
    if (!host.open()) return 1;
    listen();
    // A rate of 0 means the browser's animation frames, and false makes this call return instead
    // of leaving by an exception.
    emscripten_set_main_loop([] { g_host->tick(); }, 0, false);
    return 0;
}

}  // namespace web

// The page's test and tool entries (wrapped as Module.tessel in the page).
extern "C" {

EMSCRIPTEN_KEEPALIVE void tessel_step(int frames) {
    if (web::g_host) web::g_host->step(frames);
}

EMSCRIPTEN_KEEPALIVE const char* tessel_state() {
    // Static, so that the returned pointer stays good until the next call.
    static std::string text;
    text = web::g_host ? web::g_host->state() : "{}";
    return text.c_str();
}

// The canvas's pixels, RGBA top row first, in a buffer kept until the next call; size in out[2].
EMSCRIPTEN_KEEPALIVE const std::uint8_t* tessel_pixels(int* out) {
    static std::vector<std::uint8_t> rgba;
    // Cleared first, so that a failed read gives null with a size of 0 by 0.
    out[0] = out[1] = 0;
    if (!web::g_host || !web::g_host->readPixels(rgba, out[0], out[1])) return nullptr;
    return rgba.data();
}

// The page could not keep the saved data: 0 the browser refused its storage, 1 it is full, 2 any
// other error.
EMSCRIPTEN_KEEPALIVE void tessel_save_failed(int cause) {
    using Cause = SaveFailureNotice::Cause;
    // The numbers are those the save code in WebPage.cpp passes, so both places must change
    // together.
    SaveFailureNotice::report(cause == 0 ? Cause::Locked : cause == 1 ? Cause::NoSpace : Cause::DiskError);
}

// What the page's text field received (WebPage.h): typed text for the game.
EMSCRIPTEN_KEEPALIVE void tessel_text_typed(const char* text) {
    // Text can arrive after the game has stopped wanting it, for example when the field loses
    // focus in mid-composition; it is then dropped.
    if (engine::KeyDispatcher::instance().textWanted()) engine::KeyDispatcher::instance().textInput(text);
}

}  // extern "C"
