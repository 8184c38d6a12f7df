#pragma once
// The headless test harness. One Harness per test: it resets every engine singleton, installs a
// manual clock, a recording audio backend, a seeded random source, a fresh writable directory
// and a log capture, and sets the window size. Its destructor resets everything again and
// removes the writable directory.
//
//   harness::Harness h({768, 1024});
//   h.runScene(Menu::scene());          // runs it and steps one frame, so it is on stage
//   h.tapDesign({320, 510});            // a tap in the 640 x 960 design frame
//   h.step();                           // deferred call-backs run at the next action step
//   EXPECT_EQ(h.playedEffects().back(), "Sound/button_click_01.wav");
//
// Time: every frame is one tick of 1/60 s; step() advances the manual clock by the same amount.
// Extension point: other areas add recorders (e.g. of bridge commands) with addExtension(), or
// for every harness at once with registerDefaultExtension().
#include "engine/Engine.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace harness {

class Harness;

// Something that hooks into a harness' life (boot, after every frame, shutdown).
class HarnessExtension {
public:
    virtual ~HarnessExtension() = default;
    virtual void onBoot(Harness&) {}
    virtual void onFrame(Harness&) {}
    virtual void onShutdown(Harness&) {}
};

class Harness {
public:
    static constexpr float kDesignWidth = 640, kDesignHeight = 960;
    static constexpr double kTick = 1.0 / 60;

    explicit Harness(engine::Size window = {640, 960});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    engine::Director& director() { return engine::Director::instance(); }
    engine::ManualClock& clock() { return clock_; }
    engine::RecordingAudio& audio();
    const std::string& writableDir() const { return writable_; }
    engine::Size window() const { return window_; }

    // ---- frames and time
    // Runs (or replaces) the scene and steps one frame so that it is on stage.
    void runScene(engine::Scene* scene);
    void step(int frames = 1);
    // round(seconds × 60) frames.
    void advance(double seconds);
    static int ticksFor(double seconds);
    // Steps until `done` holds or `maxFrames` ran; true when it held.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 600);

    // ---- touches, window pixels (origin top-left)
    void touchDown(engine::Vec2 window, int id = 1);
    void touchMove(engine::Vec2 window, int id = 1);
    void touchUp(engine::Vec2 window, int id = 1);
    void touchCancel(engine::Vec2 window, int id = 1);
    // Down and up at the same point with `framesBetween` frames in between.
    void tap(engine::Vec2 window, int id = 1, int framesBetween = 0);

    // ---- touches in the 640 × 960 design frame (scaled to fit the window and centred, y-up)
    float designScale() const;
    engine::Vec2 designToWindow(engine::Vec2 design) const;  // → window pixels, origin top-left
    engine::Vec2 designToWorld(engine::Vec2 design) const;   // → engine space (y-up)
    void touchDownDesign(engine::Vec2 design, int id = 1) { touchDown(designToWindow(design), id); }
    void touchMoveDesign(engine::Vec2 design, int id = 1) { touchMove(designToWindow(design), id); }
    void touchUpDesign(engine::Vec2 design, int id = 1) { touchUp(designToWindow(design), id); }
    void tapDesign(engine::Vec2 design, int id = 1, int framesBetween = 0) {
        tap(designToWindow(design), id, framesBetween);
    }
    // A touch at the centre of `node`'s bounding box in world space.
    void tapNode(const engine::Node* node, int id = 1, int framesBetween = 0);

    // ---- finding nodes
    // The running scene (the incoming scene while a transition runs).
    engine::Scene* scene() const;
    // Depth-first, children in z order; null when absent.
    engine::Node* findByTag(int tag) const;
    static engine::Node* findByTag(const engine::Node* root, int tag);
    static std::vector<engine::Node*> findAllByTag(const engine::Node* root, int tag);
    template <class T>
    T* findByTagAs(int tag) const {
        return dynamic_cast<T*>(findByTag(tag));
    }
    // Follows a chain of tags from the scene: findPath({9991, 999, 100}).
    engine::Node* findPath(const std::vector<int>& tags) const;

    // ---- sounds and logs
    std::vector<std::string> playedEffects() const;
    std::string currentMusic() const;
    // "I/<tag>: message" lines since boot (or the last clearLog).
    std::vector<std::string> logLines() const;
    bool logContains(std::string_view text) const;
    void clearLog();

    // ---- extensions
    void addExtension(std::unique_ptr<HarnessExtension> extension);
    template <class T>
    T* extension() const {
        for (auto& e : extensions_)
            if (auto* t = dynamic_cast<T*>(e.get())) return t;
        return nullptr;
    }
    static void registerDefaultExtension(std::function<std::unique_ptr<HarnessExtension>()> factory);

private:
    struct LogStore;
    engine::Size window_;
    engine::ManualClock clock_;
    std::int64_t startMicros_;
    std::int64_t frames_ = 0;
    std::string writable_;
    std::shared_ptr<LogStore> log_;
    std::vector<std::unique_ptr<HarnessExtension>> extensions_;
};

}  // namespace harness
