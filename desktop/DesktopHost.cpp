#include "DesktopHost.h"

#include <SDL.h>
#include <SDL_image.h>

#include <sys/resource.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>
#include <atomic>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "AppIdentity.h"
#include "AssetTree.h"
#include "DesktopBridge.h"
#include "DesktopServices.h"
#include "FixedStepClock.h"
#include "FullScreen.h"
#include "GameApp.h"
#include "GamePads.h"
#include "InputScript.h"
#include "KeyNames.h"
#include "LocalGameService.h"
#include "PadInput.h"
#include "RendererChoice.h"
#include "Screenshot.h"
#include "StopSignals.h"
#include "WindowFit.h"
#include "WindowPlacement.h"
#include "WindowRenderer.h"
#include "engine/Audio.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Engine.h"
#include "engine/FileUtils.h"
#include "engine/Keyboard.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/TextureCache.h"
#include "engine/sdl/AudioDevice.h"
#include "engine/sdl/Backends.h"
#include "engine/sdl/SdlRenderer.h"

namespace desktop {
namespace {

using Phase = engine::Director::TouchPhase;

constexpr int kDesignWidth = 640;
constexpr int kDesignHeight = 960;
// Rounded down to 16,666,666. It serves only to work out how long the windowed loop may sleep;
// stepClock_ decides how many steps are due.
constexpr std::int64_t kStepNanoseconds = 1'000'000'000 / 60;
constexpr int kMouseTouchId = 1;  // the mouse and scripted touches; fingers count from 2
constexpr int kScriptedPad = -1;  // SDL's controller instance ids count from 0


// stat follows symbolic links, so a link to a directory counts as one.
bool isDirectory(const std::string& path) {
    struct stat st {};
    return !path.empty() && stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// Since the kernel started the process (its start time in clock ticks since boot), so that
// loading the program's libraries counts too.
double millisecondsSinceStart() {
    std::ifstream stat("/proc/self/stat");
    std::string text((std::istreambuf_iterator<char>(stat)), std::istreambuf_iterator<char>());
    const size_t end = text.rfind(')');  // the command name may hold spaces
    if (end == std::string::npos) return 0;
    // Skipping ") " puts the stream at field 3 of the line, the process state. The loop then reads
    // up to field 22, the start time, and leaves it in `field`.
    std::istringstream fields(text.substr(end + 2));
    std::string field;
    for (int i = 3; i <= 22 && fields >> field; ++i) {}
    timespec now{};
    // The start time counts from boot and includes time spent suspended, as CLOCK_BOOTTIME does.
    // CLOCK_MONOTONIC leaves suspended time out and would not match.
    clock_gettime(CLOCK_BOOTTIME, &now);
    // Clock ticks to milliseconds: at 100 ticks a second, 123456 ticks are 1234560 ms.
    const double started = std::atof(field.c_str()) * 1000.0 / sysconf(_SC_CLK_TCK);
    return now.tv_sec * 1000.0 + now.tv_nsec / 1e6 - started;
}

// The video drivers that show a window, for the displays this session names (X11 when DISPLAY is
// set, Wayland when WAYLAND_DISPLAY is), then the console's.
std::string displayDrivers() {
    std::string drivers;
    for (auto [variable, driver] : {std::pair{"DISPLAY", "x11"}, {"WAYLAND_DISPLAY", "wayland"}}) {
        const char* value = std::getenv(variable);
        if (value && *value) drivers += std::string(driver) + ",";
    }
    return drivers + "kmsdrm";
}

// "DISPLAY=:1, " for the display variables set, or what is missing.
std::string displaysNamed() {
    std::string named;
    for (const char* variable : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        const char* value = std::getenv(variable);
        if (value && *value) named += std::string(variable) + "=" + value + ", ";
    }
    return named.empty() ? "neither DISPLAY nor WAYLAND_DISPLAY is set, " : named;
}

// For requests that cannot be met as written: stderr only, status 2. failure() is for things that
// go wrong while carrying out a valid request; it also logs, and gives status 1.
int refuse(const std::string& reason) {
    std::fprintf(stderr, "tessel: %s\n", reason.c_str());
    return 2;
}

int failure(const std::string& reason) {
    engine::logError("%s", reason.c_str());
    std::fprintf(stderr, "tessel: %s\n", reason.c_str());
    return 1;
}

class Host {
public:
    Host(const Options& options, const GameEntry& entry) : o_(options), entry_(entry) {}
    // Covers the early returns in run(), which leave without calling shutdown themselves.
    ~Host() { shutdown(); }

    int run();

private:
    int prepare();
    int openOutput();
    int openRenderer();
    void openAudio();
    void loopHeadless();
    void loopWindowed();
    void stepOne(bool draw);
    bool screenshotDue(long frame) const;
    void writeScreenshot(const std::string& path);
    void deliverScripted(long frame);
    void handleEvent(const SDL_Event& e);
    void touch(engine::Director::TouchPhase phase, int id, float windowX, float windowY);
    // Window points to the logical frame's pixels that touches and the pointer use.
    engine::Vec2 toLogical(float windowX, float windowY) const;
    // Fits the frame the game was laid out for to the output's present shape (WindowFit.h).
    void fitOutput();
    // A scripted window size: the offscreen frame (headless) or the window takes it.
    void resizeOutput(int width, int height);
    // SDL's text input (and the input method) is on only while the game wants text.
    void followTextWanted();
    void enterBackground();
    void drawStill();
    void enterForeground();
    void shutdown();
    // The window's place and size while neither full screen nor maximised (WindowPlacement.h).
    void notePlacement();
    std::string placementPath() const { return o_.dataDir + "/" + kWindowPlacementFile; }
    void setWindowIcon();

    Options o_;
    GameEntry entry_;
    InputScript script_;
    size_t nextScripted_ = 0;
    std::unique_ptr<DesktopServices> services_;
    // The bridge installed before this host's, put back at shutdown (a test process runs hosts).
    std::optional<HostBridge*> previousBridge_;
    std::unique_ptr<WindowRenderer> renderer_;
    std::unique_ptr<engine::Application> app_;
    engine::ManualClock manualClock_;
    FixedStepClock stepClock_{4};
    SDL_Window* window_ = nullptr;
    bool sdlVideo_ = false;
    bool imageInit_ = false;
    bool background_ = false;
    bool resyncClock_ = false;  // set on the return to the foreground
    bool quit_ = false;
    bool mouseDown_ = false;
    bool shutDown_ = false;
    bool firstFrameShown_ = false;
    long frame_ = 0;
    int width_ = kDesignWidth, height_ = kDesignHeight;
    std::map<SDL_FingerID, int> fingers_;
    int nextFinger_ = 2;
    std::string failure_;
    PadInput padInput_{[](const std::string& key, bool down) {
        auto& keys = engine::KeyDispatcher::instance();
        if (down)
            keys.keyDown(key);
        else
            keys.keyUp(key);
    }};
    GamePads pads_{padInput_};
    FullScreen fullScreen_;
    bool textInputOn_ = false;
    std::string assetRoot_;
    bool remembersPlacement_ = false;  // a window the player sizes (no --window)
    WindowPlacement placement_;
};

int Host::prepare() {
    if (!o_.assetsDir.empty() && !isDirectory(o_.assetsDir))
        return refuse("--assets: no directory " + o_.assetsDir);
    const AssetTree tree = findAssetTree(o_.assetsDir, executableDirectory(), entry_.assetManifest);
    if (!tree.ok) {
        std::fprintf(stderr, "tessel: %s\n", tree.error.c_str());
        return 1;
    }
    const std::string& assets = tree.root;
    assetRoot_ = assets;
    if (!o_.inputFile.empty()) {
        std::ifstream in(o_.inputFile);
        if (!in) return refuse("--input: cannot read " + o_.inputFile);
        script_ = parseInputScript(in, isKeyName);
        if (!script_.ok) return refuse(o_.inputFile + ": " + script_.error);
    }
    if (!entry_.offersScreen(o_.start))
        return refuse("--start: \"" + o_.start + "\" is not part of this build");
    if (!engine::FileUtils::createDirectories(o_.dataDir))
        return failure("cannot create the data directory " + o_.dataDir);

    engine::FileUtils::instance().setAssetRoot(assets);
    engine::FileUtils::instance().setWritablePath(o_.dataDir);
    if (o_.seed) engine::seedRandom(*o_.seed);
    // The engine reads the language from the locale; --lang overrides it for this process.
    setenv("LANG", o_.language == "ko" ? "ko_KR.UTF-8" : "en_US.UTF-8", 1);
    unsetenv("LC_ALL");
    unsetenv("LC_MESSAGES");
    if (o_.headless) {
        // Headless runs repeat exactly: game time is the frame count, not the wall clock.
        engine::setClock(&manualClock_);
    }
    services_ = std::make_unique<DesktopServices>(!o_.offline, o_.promoUrl, o_.start, o_.headless);
    engine::setHostServices(services_.get());
    previousBridge_ = HostBridge::installed();
    HostBridge::install(&DesktopBridge::instance());
    // The host's own files: the rankings the bridge keeps and the window's placement.
    GameApp::addOwnFile(LocalGameService::kFileName);
    GameApp::addOwnFile(kWindowPlacementFile);
    imageInit_ = (IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG) & IMG_INIT_PNG) != 0;
    return 0;
}

int Host::openOutput() {
    if (o_.windowWidth > 0) {
        width_ = o_.windowWidth;
        height_ = o_.windowHeight;
    }
    if (o_.headless) {
        std::string error;
        renderer_ = WindowRenderer::wrap(engine::SdlRenderer::createOffscreen(width_, height_, &error));
        if (!renderer_) return failure(error);
        return 0;
    }
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The window's class (X11) and application id (Wayland) name the desktop entry.
    setenv("SDL_VIDEO_X11_WMCLASS", TESSEL_APP_ID, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", TESSEL_APP_ID, 0);
    // Only drivers that show a window: SDL would otherwise fall back to its offscreen driver and
    // run invisibly. SDL_VIDEODRIVER (offscreen and dummy included) still names any driver.
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (!asked || !*asked) SDL_SetHint(SDL_HINT_VIDEODRIVER, displayDrivers().c_str());
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0)
        return refuse("no display to open a window on (" + displaysNamed() + "SDL: " + SDL_GetError() +
                      "); --headless runs without one (see --help)");
    sdlVideo_ = true;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    bool startFullScreen = false;
    remembersPlacement_ = o_.windowWidth <= 0;
    if (remembersPlacement_) {
        SDL_Rect usable{};
        if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = SDL_Rect{};
        const SDL_Point first = firstWindowSize(kDesignWidth, kDesignHeight, usable.w, usable.h);
        width_ = first.x;
        height_ = first.y;
        std::vector<SDL_Rect> displays;
        for (int i = 0; i < SDL_GetNumVideoDisplays(); ++i) {
            SDL_Rect bounds{};
            if (SDL_GetDisplayBounds(i, &bounds) == 0) displays.push_back(bounds);
        }
        const auto saved = loadWindowPlacement(placementPath());
        if (saved && placementFits(*saved, displays)) {
            x = saved->x;
            y = saved->y;
            width_ = saved->width;
            height_ = saved->height;
            startFullScreen = saved->fullScreen;
        }
    } else {
        // A size asked for is scaled down to fit the display's usable area: a window larger
        // than the display costs memory and time and shows nothing more.
        SDL_Rect usable{0, 0, 0, 0};
        if (SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
            const WindowSize fitted = fitWindowToDisplay(width_, height_, usable.w, usable.h);
            if (fitted.width != width_ || fitted.height != height_)
                engine::logInfo("desktop: a %dx%d window does not fit the %dx%d display; opened at %dx%d",
                                width_, height_, usable.w, usable.h, fitted.width, fitted.height);
            width_ = fitted.width;
            height_ = fitted.height;
        }
    }
    // A window for GLES2 is made for OpenGL from the start (SDL's own renderers make theirs again).
    const char* driver = SDL_GetCurrentVideoDriver();
    const bool gles =
        chooseRenderer(o_.renderer, probeGraphics(processEnvironment(), driver ? driver : "")).gles;
    window_ =
        SDL_CreateWindow("Tessel", x, y, width_, height_,
                         SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | (gles ? SDL_WINDOW_OPENGL : 0));
    if (!window_) return failure(std::string("cannot open a window: ") + SDL_GetError());
    setWindowIcon();
    notePlacement();
    if (startFullScreen) fullScreen_.toggle(window_);
    if (int status = openRenderer()) return status;
    engine::Director::instance().setSkipUnchangedFrames(true);
    services_->setWindow(window_);
    // SDL starts with text input on; it follows the game's wish from here (followTextWanted).
    SDL_StopTextInput();
    engine::KeyDispatcher::instance().setHostSendsText(true);
    pads_.open(o_.dataDir);
    // The sound card opens after the first frame is shown (openAudio): opening it can take a
    // tenth of a second, all of it when there is no device to find.
    return 0;
}

int Host::openRenderer() {
    using Kind = engine::SdlRenderer::Kind;
    const char* driver = SDL_GetCurrentVideoDriver();
    GraphicsFacts facts = probeGraphics(processEnvironment(), driver ? driver : "");
    RendererChoice choice = chooseRenderer(o_.renderer, facts);
    std::string error;
    if (!choice.software && choice.gles) {
        renderer_ = WindowRenderer::createGles(window_, &error);
        if (!renderer_) {
            engine::logWarn("renderer: %s", error.c_str());
            choice = {true, false, "no GLES2 context could be made"};
        } else {
            facts.glRenderer = renderer_->glRendererName();
            choice = chooseRenderer(o_.renderer, facts);
            if (choice.software) renderer_.reset();
        }
    } else if (!choice.software) {
        renderer_ = WindowRenderer::wrap(engine::SdlRenderer::createForWindow(window_, Kind::Gpu, &error));
        if (renderer_ && renderer_->isSoftware()) {
            choice = {true, false, "no GPU renderer could be made"};
        } else if (renderer_) {
            facts.glRenderer = renderer_->glRendererName();
            choice = chooseRenderer(o_.renderer, facts);
            if (choice.software) renderer_.reset();
        }
    }
    if (!renderer_)
        renderer_ =
            WindowRenderer::wrap(engine::SdlRenderer::createForWindow(window_, Kind::Software, &error));
    if (!renderer_) return failure(error);
    engine::logInfo("renderer: %s, because %s", renderer_->name().c_str(), choice.reason.c_str());
    return 0;
}

int Host::run() {
    if (int status = prepare()) return status;
    if (int status = openOutput()) return status;
    engine::Director::instance().setWindowSize(
        engine::Size(static_cast<float>(width_), static_cast<float>(height_)));
    engine::Director::instance().setRenderer(renderer_->renderer());
    fitOutput();
    if (script_.typesText) engine::KeyDispatcher::instance().setHostSendsText(true);
    engine::logInfo("desktop: %dx%d%s, data in %s", width_, height_, o_.headless ? " headless" : "",
                    o_.dataDir.c_str());

    app_ = entry_.create();
    if (!app_) return failure("the game could not be created");
    if (app_->run() != 0) return failure("the game failed to start");

    StopSignals::install();
    if (o_.headless)
        loopHeadless();
    else
        loopWindowed();
    // A stop signal's deadline holds until the game has shut down.
    if (!o_.screenshot.empty()) writeScreenshot(o_.screenshot);
    shutdown();
    StopSignals::restore();
    return failure_.empty() ? 0 : 1;
}

bool Host::screenshotDue(long frame) const {
    for (const auto& s : o_.screenshotsAt)
        if (s.frame == frame) return true;
    return false;
}

void Host::writeScreenshot(const std::string& path) {
    std::vector<std::uint8_t> rgba;
    int w = 0, h = 0;
    std::string error;
    if (!renderer_ || !renderer_->readWindowPixels(rgba, w, h)) {
        engine::logError("screenshot %s: no frame was drawn", path.c_str());
        failure_ = "screenshot";
        return;
    }
    if (!writePng(path, rgba, w, h, &error)) {
        engine::logError("screenshot %s: %s", path.c_str(), error.c_str());
        failure_ = "screenshot";
        return;
    }
    engine::logInfo("screenshot of frame %ld written to %s", frame_, path.c_str());
}

void Host::stepOne(bool draw) {
    const long frame = frame_ + 1;
    deliverScripted(frame);
    if (o_.headless) manualClock_.setMicroseconds(1'700'000'000'000'000 + frame * 1'000'000 / 60);
    auto& director = engine::Director::instance();
    // With --screenshot every drawn frame is kept, and a frame skipped as unchanged is the kept one.
    const bool due = screenshotDue(frame);
    renderer_->setCaptureFrames(draw && (!o_.screenshot.empty() || due));
    if (draw && due) director.redrawNextFrame();
    director.setRenderer(draw ? renderer_->renderer() : nullptr);
    director.mainLoop();
    if (draw && director.lastFrameDrawn()) renderer_->present();
    frame_ = frame;
    if (director.lastFrameDrawn() && window_ && !firstFrameShown_) {
        firstFrameShown_ = true;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        const double cpuMs = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1000.0 +
                             (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1000.0;
        engine::logInfo("desktop: first frame shown %.0f ms after the process started (%.0f ms of CPU)",
                        millisecondsSinceStart(), cpuMs);
        openAudio();
    }
    if (due)
        for (const auto& s : o_.screenshotsAt)
            if (s.frame == frame) writeScreenshot(s.path);
    if (entry_.afterFrame) entry_.afterFrame(frame);
}

void Host::openAudio() {
    // Until now the game's sounds went to the recording backend; the device gets them in order.
    auto* early = dynamic_cast<engine::RecordingAudio*>(&engine::Audio::instance());
    // Copied first, because `early` points to the backend that installing the device replaces. If
    // the current backend is not a recording one, an empty recording is replayed.
    const engine::RecordingAudio before = early ? *early : engine::RecordingAudio();
    engine::installDeviceAudio();
    before.replayInto(engine::Audio::instance());
}

void Host::loopHeadless() {
    while (!quit_ && !StopSignals::stopRequested() && !services_->quitRequested()) {
        if (o_.frames > 0 && frame_ >= o_.frames) break;
        const long next = frame_ + 1;
        // Drawing costs time and changes nothing in the game: draw only frames that are looked at.
        bool draw = screenshotDue(next) || (!o_.screenshot.empty() && (o_.frames == 0 || next == o_.frames));
        stepOne(draw);
    }
}

void Host::loopWindowed() {
    // The engine's clock, so that a test can stand in for real time.
    std::int64_t last = engine::clock().monotonicMicroseconds();
    while (!quit_ && !StopSignals::stopRequested() && !services_->quitRequested()) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) handleEvent(e);
        if (quit_ || services_->quitRequested()) break;
        followTextWanted();
        if (resyncClock_) {
            // Back from the background: the time away, and the time the game's return itself took,
            // is not replayed as a burst of frames. Count from now.
            resyncClock_ = false;
            stepClock_.reset();
            last = engine::clock().monotonicMicroseconds();
        }
        const std::int64_t now = engine::clock().monotonicMicroseconds();
        int steps = stepClock_.advance((now - last) * 1000);
        last = now;
        if (o_.frames > 0) steps = static_cast<int>(std::min<long>(steps, o_.frames - frame_));
        for (int i = 0; i < steps && !services_->quitRequested(); ++i)
            stepOne(i == steps - 1 || screenshotDue(frame_ + 1));
        if (o_.frames > 0 && frame_ >= o_.frames) break;
        if (steps == 0) {
            // Asleep until the next step is due or an event comes: an unchanged screen is neither
            // drawn nor presented, so an idle menu costs next to nothing.
            const std::int64_t dueNs = kStepNanoseconds - stepClock_.pendingNanoseconds();
            SDL_WaitEventTimeout(nullptr,
                                 static_cast<int>(std::max<std::int64_t>(1, (dueNs + 999'999) / 1'000'000)));
        }
    }
}

void Host::deliverScripted(long frame) {
    auto& keys = engine::KeyDispatcher::instance();
    while (nextScripted_ < script_.events.size() && script_.events[nextScripted_].frame <= frame) {
        const InputEvent& e = script_.events[nextScripted_++];
        switch (e.kind) {
            case InputEvent::Kind::Down: touch(Phase::Began, kMouseTouchId, e.x, e.y); break;
            case InputEvent::Kind::Move: touch(Phase::Moved, kMouseTouchId, e.x, e.y); break;
            case InputEvent::Kind::Hover:
                engine::Director::instance().pointerMoved(toLogical(e.x, e.y));
                break;
            case InputEvent::Kind::Up: touch(Phase::Ended, kMouseTouchId, e.x, e.y); break;
            case InputEvent::Kind::Key:
                keys.keyDown(e.key);
                keys.keyUp(e.key);
                break;
            case InputEvent::Kind::KeyDown: keys.keyDown(e.key); break;
            case InputEvent::Kind::KeyUp: keys.keyUp(e.key); break;
            case InputEvent::Kind::Pad:
                padInput_.button(kScriptedPad, e.key, true);
                padInput_.button(kScriptedPad, e.key, false);
                break;
            case InputEvent::Kind::PadDown: padInput_.button(kScriptedPad, e.key, true); break;
            case InputEvent::Kind::PadUp: padInput_.button(kScriptedPad, e.key, false); break;
            case InputEvent::Kind::Background: enterBackground(); break;
            case InputEvent::Kind::Foreground: enterForeground(); break;
            case InputEvent::Kind::Text: keys.textInput(e.key); break;
            case InputEvent::Kind::Resize: resizeOutput(static_cast<int>(e.x), static_cast<int>(e.y)); break;
        }
    }
}

// phase: 0 began, 1 moved, 2 ended, 3 cancelled. (x, y): window points, origin top-left.
engine::Vec2 Host::toLogical(float windowX, float windowY) const {
    engine::Vec2 p(windowX, windowY);
    if (window_) {
        // Window points to output pixels (they differ on scaled displays).
        int ww = 0, wh = 0;
        SDL_GetWindowSize(window_, &ww, &wh);
        if (ww > 0 && wh > 0)
            p = engine::Vec2(windowX * renderer_->outputWidth() / ww,
                             windowY * renderer_->outputHeight() / wh);
    }
    // Then into the area the window shows.
    return renderer_->outputToLogical(p);
}

void Host::touch(engine::Director::TouchPhase phase, int id, float windowX, float windowY) {
    const engine::Vec2 p = toLogical(windowX, windowY);
    engine::Director::instance().touches(phase, {engine::TouchPoint{id, p.x, p.y}});
}

void Host::fitOutput() {
    const WindowFit fit = fitFrame(width_, height_, renderer_->outputWidth(), renderer_->outputHeight());
    renderer_->setLogicalSize(fit.width, fit.height);
    auto& director = engine::Director::instance();
    director.setVisibleArea(fit.visibleArea());
    director.redrawNextFrame();
}

void Host::followTextWanted() {
    const bool wanted = engine::KeyDispatcher::instance().textWanted();
    // The loop asks on each round, so SDL is called only when the wish has changed.
    if (wanted == textInputOn_) return;
    textInputOn_ = wanted;
    if (wanted)
        SDL_StartTextInput();
    else
        SDL_StopTextInput();
}

void Host::resizeOutput(int width, int height) {
    if (window_) {
        // The window reports its new size as an event, which fits the output.
        SDL_SetWindowSize(window_, width, height);
        return;
    }
    // If the offscreen frame cannot take the new size, the old fit is kept.
    if (renderer_->resizeOffscreen(width, height)) fitOutput();
}

void Host::handleEvent(const SDL_Event& e) {
    if (pads_.handleEvent(e)) return;
    switch (e.type) {
        case SDL_QUIT: quit_ = true; break;
        case SDL_WINDOWEVENT:
            switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED:
                case SDL_WINDOWEVENT_HIDDEN: enterBackground(); break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                case SDL_WINDOWEVENT_RESTORED: enterForeground(); break;
                case SDL_WINDOWEVENT_CLOSE: quit_ = true; break;
                case SDL_WINDOWEVENT_LEAVE: engine::Director::instance().pointerLeft(); break;
                case SDL_WINDOWEVENT_EXPOSED:
                    // No frames are stepped in the background; the window still shows its state.
                    if (background_) {
                        drawStill();
                        break;
                    }
                    [[fallthrough]];
                case SDL_WINDOWEVENT_SHOWN: engine::Director::instance().redrawNextFrame(); break;
                case SDL_WINDOWEVENT_MOVED: notePlacement(); break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                    notePlacement();
                    fitOutput();
                    if (background_) drawStill();
                    break;
                default: break;
            }
            break;
        case SDL_MOUSEBUTTONDOWN:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            touch(Phase::Began, kMouseTouchId, static_cast<float>(e.button.x),
                  static_cast<float>(e.button.y));
            break;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) break;
            if (!mouseDown_) {
                // No button: the pointer hovers (the brick breaker's paddle follows it).
                engine::Director::instance().pointerMoved(
                    toLogical(static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)));
                break;
            }
            touch(Phase::Moved, kMouseTouchId, static_cast<float>(e.motion.x),
                  static_cast<float>(e.motion.y));
            break;
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            touch(Phase::Ended, kMouseTouchId, static_cast<float>(e.button.x),
                  static_cast<float>(e.button.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            int ww = 0, wh = 0;
            SDL_GetWindowSize(window_, &ww, &wh);
            float x = e.tfinger.x * ww, y = e.tfinger.y * wh;
            if (e.type == SDL_FINGERDOWN) {
                int id = nextFinger_++;
                fingers_[e.tfinger.fingerId] = id;
                touch(Phase::Began, id, x, y);
            } else {
                auto it = fingers_.find(e.tfinger.fingerId);
                if (it == fingers_.end()) break;
                touch(e.type == SDL_FINGERMOTION ? Phase::Moved : Phase::Ended, it->second, x, y);
                if (e.type == SDL_FINGERUP) fingers_.erase(it);
            }
            break;
        }
        case SDL_KEYDOWN:
            if (e.key.repeat) break;
            if (e.key.keysym.sym == SDLK_F11) {
                fullScreen_.toggle(window_);
                break;
            }
            engine::KeyDispatcher::instance().keyDown(keyName(e.key.keysym.sym));
            break;
        case SDL_TEXTINPUT:
            if (textInputOn_) engine::KeyDispatcher::instance().textInput(e.text.text);
            break;
        case SDL_KEYUP:
            if (e.key.keysym.sym == SDLK_F11) break;
            engine::KeyDispatcher::instance().keyUp(keyName(e.key.keysym.sym));
            break;
        default: break;
    }
}

void Host::enterBackground() {
    if (background_ || !app_) return;
    background_ = true;
    // Fingers and the mouse button are lost with the focus.
    mouseDown_ = false;
    fingers_.clear();
    engine::Director::instance().cancelAllTouches();
    // Controller buttons too: SDL drops presses without the focus, the game would see no end.
    padInput_.releaseAll();
    app_->onEnterBackground();
    // The game stops stepping now; what it did on the way (a pause menu) is shown at once, not
    // the last live frame.
    drawStill();
}

void Host::notePlacement() {
    if (!window_ || fullScreen_.isOn(window_)) return;
    if (SDL_GetWindowFlags(window_) & (SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED)) return;
    SDL_GetWindowPosition(window_, &placement_.x, &placement_.y);
    SDL_GetWindowSize(window_, &placement_.width, &placement_.height);
}

void Host::setWindowIcon() {
    SDL_Surface* icon = IMG_Load((assetRoot_ + "/Icon/tessel-128.png").c_str());
    if (!icon) return;  // a tree without the icon (a test's) leaves the window manager's own
    SDL_SetWindowIcon(window_, icon);
    SDL_FreeSurface(icon);
}

void Host::drawStill() {
    if (!renderer_) return;
    engine::Director::instance().redrawNextFrame();
    engine::Director::instance().drawScene(renderer_->renderer());
    renderer_->present();
}

void Host::enterForeground() {
    // Acts only after enterBackground, so the game gets the two calls in pairs.
    if (!background_ || !app_) return;
    background_ = false;
    app_->onEnterForeground();
    // The windowed loop restarts its step clock once the events are handled.
    resyncClock_ = true;
    engine::Director::instance().redrawNextFrame();  // a restored window may have lost its picture
}

void Host::shutdown() {
    if (shutDown_) return;
    shutDown_ = true;
    if (window_ && remembersPlacement_) {
        placement_.fullScreen = fullScreen_.isOn(window_);
        saveWindowPlacement(placementPath(), placement_);
    }
    pads_.close();
    engine::Director::instance().setRenderer(nullptr);
    engine::Director::instance().reset();
    engine::KeyDispatcher::instance().removeAllDelegates();
    app_.reset();
    engine::Audio::install(nullptr);
    engine::TextureCache::instance().removeAllTextures();
    renderer_.reset();
    if (window_) SDL_DestroyWindow(window_);
    window_ = nullptr;
    if (previousBridge_) HostBridge::install(*previousBridge_);
    engine::setHostServices(nullptr);
    engine::setClock(nullptr);
    if (imageInit_) IMG_Quit();
    if (sdlVideo_) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

}  // namespace

int runHost(const Options& options, const GameEntry& entry) {
    AppIdentity::apply();
    engine::sdl::installBackends();
    Host host(options, entry);
    return host.run();
}

int hostMain(const std::vector<std::string>& args, const GameEntry& entry) {
    ParseResult parsed = parseCommandLine(args, processEnvironment());
    if (!parsed.ok) {
        std::fprintf(stderr, "tessel: %s (see --help)\n", parsed.error.c_str());
        return 2;
    }
    if (parsed.options.help) {
        std::fputs(usageText().c_str(), stdout);
        return 0;
    }
    if (parsed.options.version) {
        std::fputs(versionText().c_str(), stdout);
        return 0;
    }
    return runHost(parsed.options, entry);
}

}  // namespace desktop
