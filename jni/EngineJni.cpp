// Java_org_hostx_lib_HostxRenderer_* entries that drive the engine: paths, frames, touches, keys,
// pause and resume, and the exit. Every entry runs on the GL thread (GlThread.h).
#include "EngineJni.h"

#include "GlThread.h"
#include "KeyNames.h"
#include "WindowFit.h"

#include <engine/Application.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/Keyboard.h>
#include <engine/Log.h>
#include <engine/NotificationCenter.h>
#include <engine/Ref.h>
#include <engine/SurfaceSize.h>
#include <engine/gles/GlesRenderer.h>
#include <engine/sdl/AudioDevice.h>
#include <engine/sdl/Backends.h>
#include <engine/sdl/SdlRenderer.h>

#include <jni.h>

#include <functional>
#include <memory>
#include <set>
#include <string>

namespace {

// Made once and never destroyed: at exit the static destructors must not free a renderer whose
// context may be gone, nor one the GL thread still holds.
struct Surface {
    std::unique_ptr<engine::SdlRenderer> software;
    std::unique_ptr<engine::GlesRenderer> gles;
    std::function<void()> afterFrame;
    std::set<std::string> keysDown;
};

Surface& surface() {
    static Surface* s = new Surface();
    return *s;
}

engine::Renderer* renderer() {
    Surface& s = surface();
    if (s.gles) return s.gles.get();
    return s.software.get();
}

// A null string and a failed GetStringUTFChars both give an empty string, which nativeSetPaths
// takes as "leave this path alone". The characters are copied before they go back to the VM.
std::string fromJava(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) return {};
    std::string copy = chars;
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

void useGles(std::unique_ptr<engine::GlesRenderer> gles) {
    Surface& s = surface();
    s.gles = std::move(gles);
    engine::logInfo("nativeInit: drawing with %s (%s)", s.gles->glRendererName().c_str(),
                    s.gles->glVersion().c_str());
}

void setWindowSize(int width, int height) {
    engine::Director& director = engine::Director::instance();
    director.setWindowSize(engine::Size{static_cast<float>(width), static_cast<float>(height)});
    director.redrawNextFrame();
}

// The GL surface has a new size: the frame the game was laid out for (the first surface's) fills
// it as it fills the desktop's window (WindowFit.h): a wider surface widens the area shown on both
// sides, for the screens' own art, a taller one gets bars; no screen lays itself out again.
void fitOutput(int width, int height) {
    Surface& s = surface();
    engine::Director& director = engine::Director::instance();
    const engine::Size frame = director.getWinSize();
    const desktop::WindowFit fit =
        desktop::fitFrame(static_cast<int>(frame.width), static_cast<int>(frame.height), width, height);
    s.gles->setOutputSize(width, height);
    s.gles->setLogicalSize(fit.width, fit.height);
    director.setVisibleArea(engine::Rect(static_cast<float>(-fit.left), 0, static_cast<float>(fit.width),
                                         static_cast<float>(fit.height)));
    director.redrawNextFrame();
}

// A touch from any thread reaches the director on the GL thread, in the game's frame.
void touch(const char* entry, void (engine::Director::*phase)(const std::vector<engine::TouchPoint>&),
           jint id, jfloat x, jfloat y) {
    tessel_jni::runOnGlThread(entry, [phase, id, x, y] {
        if (!renderer()) return;  // no game runs before the first surface
        engine::Vec2 at(x, y);
        if (surface().gles) at = surface().gles->outputToLogical(at);
        (engine::Director::instance().*phase)({engine::TouchPoint{static_cast<int>(id), at.x, at.y}});
    });
}

}  // namespace

namespace tessel_jni {

SurfaceKind surfaceKind() {
    const Surface& s = surface();
    return s.gles ? SurfaceKind::Gles : s.software ? SurfaceKind::Software : SurfaceKind::None;
}

bool hasSurface() { return renderer() != nullptr; }

bool createSurface(int width, int height) {
    std::string error;
    if (!engine::surfaceSizeAllowed(width, height, &error)) {
        engine::logError("nativeInit: surface refused: %s", error.c_str());
        return false;
    }
    engine::sdl::installBackends();
    Surface& s = surface();
    if (engine::GlesRenderer::hasCurrentContext()) {
        if (auto gles = engine::GlesRenderer::create(width, height, &error))
            useGles(std::move(gles));
        else
            engine::logError(
                "nativeInit: the current GL context cannot be drawn with (%s): drawing offscreen",
                error.c_str());
    }
    if (!s.gles) {
        s.software = engine::SdlRenderer::createOffscreen(width, height, &error);
        if (!s.software) {
            engine::logError("nativeInit: no offscreen surface of %d x %d (%s)", width, height,
                             error.c_str());
            return false;
        }
    }
    setWindowSize(width, height);
    engine::Director::instance().setRenderer(renderer());
    // The sound card when there is one; otherwise the game runs silently.
    engine::installDeviceAudio();
    return true;
}

void restoreSurface(int width, int height) {
    Surface& s = surface();
    engine::Director& director = engine::Director::instance();
    const bool current = engine::GlesRenderer::hasCurrentContext();
    std::string error;
    const bool sizeAllowed = engine::surfaceSizeAllowed(width, height, &error);

    // The renderer knows its own objects: a new context may well get the freed context's handle.
    if (s.gles && current && s.gles->holdsCurrentContext()) {
        // Same context, new size (a window resized, a phone turned).
        if (!sizeAllowed) {
            engine::logError("nativeInit: frame not resized to %d x %d: %s", width, height, error.c_str());
            return;
        }
        if (width == s.gles->outputWidth() && height == s.gles->outputHeight()) return;
        fitOutput(width, height);
        return;
    }

    if (current && !s.gles) {
        // The offscreen surface of a start without GL gives way to the host's context.
        if (auto gles =
                engine::GlesRenderer::create(s.software->outputWidth(), s.software->outputHeight(), &error)) {
            useGles(std::move(gles));
            director.setRenderer(s.gles.get());
            s.software.reset();
        }
    } else if (!current && s.gles) {
        engine::logError("nativeInit: no GL context is current: the game goes on drawing into the last one");
        return;
    }

    if (s.gles) {
        if (sizeAllowed) {
            fitOutput(width, height);
        } else {
            engine::logError("nativeInit: frame not resized to %d x %d: %s", width, height, error.c_str());
        }
    } else if (width > 0 && height > 0 &&
               (s.software->outputWidth() != width || s.software->outputHeight() != height)) {
        if (!s.software->resizeOffscreen(width, height))
            engine::logError("nativeInit: the surface keeps %d x %d", s.software->outputWidth(),
                             s.software->outputHeight());
        setWindowSize(s.software->outputWidth(), s.software->outputHeight());
    }
    // Shaders built again, every texture uploaded again, the renderer's state set afresh; the
    // scene graph stays as it is.
    director.reloadGraphics();
    engine::NotificationCenter::instance().postNotification("event_come_to_foreground", nullptr);
}

void setAfterFrame(std::function<void()> hook) { surface().afterFrame = std::move(hook); }

}  // namespace tessel_jni

extern "C" {

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeSetPaths(JNIEnv* env, jclass, jstring assetRoot,
                                                                       jstring writableDir) {
    tessel_jni::runOnGlThread("nativeSetPaths",
                              [assets = fromJava(env, assetRoot), writable = fromJava(env, writableDir)] {
                                  if (!assets.empty()) engine::FileUtils::instance().setAssetRoot(assets);
                                  if (!writable.empty())
                                      engine::FileUtils::instance().setWritablePath(writable);
                              });
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeRender(JNIEnv*, jclass) {
    // A frame runs the game: only on the GL thread, never beside it.
    tessel_jni::GlTurn turn = tessel_jni::GlTurn::take();
    if (!turn) {
        tessel_jni::refuseOffThread("nativeRender");
        return;
    }
    tessel_jni::runHandedOver();
    if (!renderer() || tessel_jni::closedForExit()) return;
    engine::Director& director = engine::Director::instance();
    if (director.isAnimating() || !surface().gles) {
        director.mainLoop();
    } else {
        // In the background nothing moves, but the host swaps after every call: the buffer it
        // shows must hold the picture, not what an earlier swap left.
        director.drawScene(renderer());
        engine::AutoreleasePool::instance().drain();
    }
    if (surface().afterFrame) surface().afterFrame();
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeTouchesBegin(JNIEnv*, jclass, jint id, jfloat x,
                                                                           jfloat y) {
    touch("nativeTouchesBegin", &engine::Director::touchesBegan, id, x, y);
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeTouchesMove(JNIEnv*, jclass, jint id, jfloat x,
                                                                          jfloat y) {
    touch("nativeTouchesMove", &engine::Director::touchesMoved, id, x, y);
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeTouchesEnd(JNIEnv*, jclass, jint id, jfloat x,
                                                                         jfloat y) {
    touch("nativeTouchesEnd", &engine::Director::touchesEnded, id, x, y);
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeTouchesCancel(JNIEnv*, jclass, jint id,
                                                                            jfloat x, jfloat y) {
    touch("nativeTouchesCancel", &engine::Director::touchesCancelled, id, x, y);
}

// A key pressed (down) or let go, under the desktop's key names ("left", "space", "escape", "a").
// A name SDL does not know is dropped; a second press of a key already down is a repeat, dropped
// too (the game repeats held keys itself).
JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeKey(JNIEnv* env, jclass, jstring name,
                                                                  jboolean down) {
    std::string key = fromJava(env, name);
    if (!desktop::isKeyName(key)) {
        static tessel_jni::LogBudget* unknown = new tessel_jni::LogBudget(8);
        bool last = false;
        if (unknown->take(&last))
            engine::logError("nativeKey: \"%s\" is no key name: dropped%s", engine::printable(key).c_str(),
                             last ? " (further ones are not logged)" : "");
        return;
    }
    tessel_jni::runOnGlThread("nativeKey", [key = std::move(key), pressed = down == JNI_TRUE] {
        if (!renderer()) return;
        std::set<std::string>& held = surface().keysDown;
        if (pressed) {
            if (!held.insert(key).second) return;
            engine::KeyDispatcher::instance().keyDown(key);
        } else {
            if (held.erase(key) == 0) return;
            engine::KeyDispatcher::instance().keyUp(key);
        }
    });
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeOnPause(JNIEnv*, jclass) {
    tessel_jni::runOnGlThread("nativeOnPause", [] {
        if (engine::Application* app = engine::Application::instance()) app->onEnterBackground();
    });
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeOnResume(JNIEnv*, jclass) {
    tessel_jni::runOnGlThread("nativeOnResume", [] {
        if (engine::Application* app = engine::Application::instance()) app->onEnterForeground();
    });
}

// The process exits (HostxRenderer's shutdown hook, before the static destructors run): the frame
// in progress ends, and no entry touches the engine again.
JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeExit(JNIEnv*, jclass) {
    tessel_jni::closeForExit();
}

}  // extern "C"
