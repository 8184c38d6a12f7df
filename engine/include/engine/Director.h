#pragma once
// The director: owns the frame loop, the running scene, the scheduler, the action manager and the
// touch dispatcher. One per process (Director::instance()).
//
// A frame (stepFrame) is exactly one tick of the animation interval (1/60 s by default):
//   1. unless paused: the actions step, then the per-frame updates, then the interval timers;
//   2. a scene change requested before or during step 1 is applied (old scene onExit + cleanup,
//      new scene onEnter + onEnterTransitionDidFinish; with a transition scene, see Transition.h);
//   3. the scene is visited (drawn when a renderer is set);
//   4. the autorelease pool drains.
// Pausing stops step 1 (every timer and action) but frames still draw and touches still arrive.
// Touches are not delivered while a transition runs.
//
// Hosts call mainLoop() once per frame (it steps only while the animation is started) and feed
// touches in window pixels with the origin at the top-left; they are converted to engine space
// (y-up). The window size in points equals window pixels.
#include "engine/ActionManager.h"
#include "engine/Color.h"
#include "engine/Geometry.h"
#include "engine/Scheduler.h"
#include "engine/TouchDispatcher.h"

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace engine {

class FrameFingerprint;
class Renderer;
class Scene;
class Touch;

struct TouchPoint {
    int id;
    float x, y;  // window pixels, origin top-left
};

class Director {
public:
    static Director& instance();

    void setWindowSize(const Size& size);
    Size getWinSize() const { return winSize_; }
    // The size the director returns to on reset() (0 × 0 until the game or host names its own at
    // start-up; reset() keeps it). Setting it sets the window size too.
    void setDefaultWindowSize(const Size& size);
    Size getDefaultWindowSize() const { return defaultWinSize_; }
    // The part of the scene the window shows, in scene coordinates (y-up): the window frame
    // (0, 0, window size) unless a host widened it. A host whose output became wider than the frame
    // the running scene was laid out for widens the area on both sides, the frame staying centred,
    // and screens may draw into the extra width. Drawing and touch points are in the area's pixels.
    // An area without width or height, or narrower or lower than the frame, means the frame.
    void setVisibleArea(const Rect& area) { visibleArea_ = area; }
    Rect getVisibleArea() const;
    Vec2 getVisibleOrigin() const { return getVisibleArea().origin; }
    Size getVisibleSize() const { return getVisibleArea().size; }

    void setAnimationInterval(double seconds);
    double getAnimationInterval() const { return interval_; }
    void setDisplayStats(bool on) { displayStats_ = on; }
    bool isDisplayStats() const { return displayStats_; }
    void setClearColor(const Color4B& c) { clearColor_ = c; }

    // Both take effect at the next frame's scene-change point. The director retains the scene.
    // Replacing the running scene by itself (directly or through a transition) changes nothing.
    void runWithScene(Scene* scene);
    void replaceScene(Scene* scene);
    // The scene being shown (a transition scene while one runs); null before the first frame.
    Scene* getRunningScene() const { return running_; }
    // True while a transition scene is running.
    bool isInTransition() const;
    bool hasPendingScene() const { return next_ != nullptr; }

    void pause();
    void resume();
    bool isPaused() const { return paused_; }
    void startAnimation();
    void stopAnimation();
    bool isAnimating() const { return animating_; }

    // One frame if the animation is started.
    void mainLoop();
    // One frame regardless of the animation switch.
    void stepFrame();
    // Steps 3 only: draws the running scene through `renderer` (null: walk without drawing).
    void drawScene(Renderer* renderer);
    std::uint64_t getTotalFrames() const { return frames_; }
    // Seconds of game time run so far (frames × interval).
    double getElapsedTime() const { return frames_ * interval_; }

    // Not owned. Null: headless, nothing is drawn.
    void setRenderer(Renderer* renderer) { renderer_ = renderer; }
    Renderer* getRenderer() const { return renderer_; }
    // After the graphics context was lost and recreated (the next frame is drawn in full).
    void reloadGraphics();

    // Off by default. On: a frame that would ask the renderer for exactly what the frame on screen
    // asked for (the same draws of the same texture pixels at the same places, clips and colours:
    // nothing moved, faded, animated, changed its text or emitted) is neither drawn nor presented;
    // the scene is still walked, once a frame as always. A window host turns it on, and sleeps while frames are skipped.
    void setSkipUnchangedFrames(bool skip);
    // Whether the last frame reached the renderer (always true with skipping off and a renderer).
    bool lastFrameDrawn() const { return lastFrameDrawn_; }
    // On by default, with skipping on: a changed frame redraws and presents only the rectangles
    // where it differs from the frame on screen (Renderer::beginDamagedFrame), when the renderer
    // keeps its frame and the changes cover little of it. The pixels are those of a whole frame.
    void setDamageTracking(bool on) { damageTracking_ = on; }
    // The rectangles the last drawn frame redrew (window space); empty when it drew the whole frame.
    const std::vector<Rect>& lastFrameDamage() const { return damage_; }
    // The next frame is drawn even when unchanged: the picture on screen was lost (the window was
    // exposed, resized or re-created) or the host reads it back.
    void redrawNextFrame() { onScreen_.reset(); }

    Scheduler& getScheduler() { return scheduler_; }
    ActionManager& getActionManager() { return actions_; }
    TouchDispatcher& getTouchDispatcher() { return touches_; }

    // Host touch input (window pixels, origin top-left).
    enum class TouchPhase { Began, Moved, Ended, Cancelled };
    void touches(TouchPhase phase, const std::vector<TouchPoint>& points) { dispatch(phase, points); }
    void touchesBegan(const std::vector<TouchPoint>& points);
    void touchesMoved(const std::vector<TouchPoint>& points);
    void touchesEnded(const std::vector<TouchPoint>& points);
    void touchesCancelled(const std::vector<TouchPoint>& points);
    // Cancels every touch that has begun and not ended (a host losing the focus loses them all).
    void cancelAllTouches();
    // A mouse over the window with no button held (desktop hosts; window pixels, origin
    // top-left): where it is in engine space and how many moves have come, so that a screen can
    // follow it (and tell a new move from a pointer at rest). No touch: nothing claims it.
    struct Hover {
        bool inside = false;
        Vec2 location;
        std::uint64_t moves = 0;
    };
    void pointerMoved(const Vec2& windowPoint);
    void pointerLeft() { hover_.inside = false; }
    const Hover& hover() const { return hover_; }
    // Engine space ↔ window pixels (of the visible area, origin top-left).
    Vec2 convertToGL(const Vec2& windowPoint) const {
        const Rect area = getVisibleArea();
        return {area.origin.x + windowPoint.x, area.getMaxY() - windowPoint.y};
    }
    Vec2 convertToUI(const Vec2& glPoint) const {
        const Rect area = getVisibleArea();
        return {glPoint.x - area.origin.x, area.getMaxY() - glPoint.y};
    }

    // Ends the running scene (onExit + cleanup), drops every timer, action, delegate and touch,
    // drains the pool and returns to the initial state (tests and shutdown).
    void reset();

    // Used by transition scenes when they end: `scene` becomes the running scene without
    // another onEnter.
    void finishTransition(Scene* transition, Scene* incoming);

    ~Director();

private:
    Director() = default;
    void applyPendingScene();
    // Scene coordinates to the visible area's pixels.
    AffineTransform sceneToArea() const;
    void dispatch(TouchPhase phase, const std::vector<TouchPoint>& points);

    Size defaultWinSize_{0, 0};
    Size winSize_{0, 0};
    Rect visibleArea_;  // empty: the window frame
    double interval_ = 1.0 / 60;
    bool displayStats_ = false, paused_ = false, animating_ = true;
    Color4B clearColor_{0, 0, 0, 255};
    Scene* running_ = nullptr;
    Scene* next_ = nullptr;
    Renderer* renderer_ = nullptr;
    std::uint64_t frames_ = 0;
    bool skipUnchanged_ = false, lastFrameDrawn_ = false, damageTracking_ = true;
    std::vector<Rect> damage_;
    struct OnScreen {
        Renderer* renderer;
        std::uint64_t fingerprint;
    };
    std::optional<OnScreen> onScreen_;  // what the last drawn frame asked of which renderer
    std::unique_ptr<FrameFingerprint> recorder_;
    Scheduler scheduler_;
    ActionManager actions_;
    TouchDispatcher touches_;
    std::map<int, Touch*> activeTouches_;
    Hover hover_;
};

}  // namespace engine
