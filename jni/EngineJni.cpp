// Java_org_hostx_lib_HostxRenderer_* entries that drive the engine: paths, frames, touches,
// pause and resume. Every entry runs on the GL thread (the one that called nativeInit).
#include "EngineJni.h"

#include "GlThread.h"

#include <engine/Application.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <engine/NotificationCenter.h>
#include <engine/SurfaceSize.h>
#include <engine/sdl/AudioDevice.h>
#include <engine/sdl/Backends.h>
#include <engine/sdl/SdlRenderer.h>

#include <jni.h>

#include <functional>
#include <memory>
#include <string>

namespace {

// Owned here, while the director holds a plain pointer to it. Null until createSurface succeeds,
// which is also how touches and frames tell that there is nothing to run yet.
std::unique_ptr<engine::SdlRenderer> g_surface;
// Empty until setAfterFrame is called; nativeRender checks it before each call.
std::function<void()> g_afterFrame;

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

// A touch from any thread reaches the director on the GL thread.
void touch(const char* entry, void (engine::Director::*phase)(const std::vector<engine::TouchPoint>&),
           jint id, jfloat x, jfloat y) {
    // Captures everything by value, so the work does not depend on this call still being active.
    // The surface is tested when the work runs, not when the touch arrives.
    tessel_jni::runOnGlThread(entry, [phase, id, x, y] {
        if (!g_surface) return;  // no game runs before the first surface
        (engine::Director::instance().*phase)({engine::TouchPoint{static_cast<int>(id), x, y}});
    });
}

}  // namespace

namespace tessel_jni {

// restoreSurface uses g_surface without a check, so this must be true before it is called.
bool hasSurface() { return g_surface != nullptr; }

bool createSurface(int width, int height) {
    std::string error;
    // Checked before anything is installed, so a refused size changes nothing.
    if (!engine::surfaceSizeAllowed(width, height, &error)) {
        engine::logError("nativeInit: surface refused: %s", error.c_str());
        return false;
    }
    engine::sdl::installBackends();
    g_surface = engine::SdlRenderer::createOffscreen(width, height, &error);
    if (!g_surface) {
        engine::logError("nativeInit: no offscreen surface of %d x %d (%s)", width, height, error.c_str());
        return false;
    }
    engine::Director& director = engine::Director::instance();
    director.setWindowSize(engine::Size{static_cast<float>(width), static_cast<float>(height)});
    // Passes a plain pointer: g_surface has to stay alive for as long as the director draws with
    // it.
    director.setRenderer(g_surface.get());
    // The sound card when there is one; otherwise the game runs silently.
    engine::installDeviceAudio();
    return true;
}

void restoreSurface(int width, int height) {
    engine::Director& director = engine::Director::instance();
    // A width or height of 0 or less, or an unchanged size, skips the resize, but the graphics
    // reload and the notification below still happen.
    if (width > 0 && height > 0 &&
        (g_surface->outputWidth() != width || g_surface->outputHeight() != height)) {
        if (!g_surface->resizeOffscreen(width, height))
            engine::logError("nativeInit: the surface keeps %d x %d", g_surface->outputWidth(),
                             g_surface->outputHeight());
        // Reads the size back from the surface instead of using the arguments, so the director
        // matches the real surface even when the resize failed.
        director.setWindowSize(engine::Size{static_cast<float>(g_surface->outputWidth()),
                                            static_cast<float>(g_surface->outputHeight())});
    }
    // Every texture uploads again on its next draw; the scene graph stays as it is.
    director.reloadGraphics();
    // Posted after reloadGraphics, so observers run once the reload has been requested.
    engine::NotificationCenter::instance().postNotification("event_come_to_foreground", nullptr);
}

// Replaces any earlier hook; an empty function turns it off.
void setAfterFrame(std::function<void()> hook) { g_afterFrame = std::move(hook); }

}  // namespace tessel_jni

extern "C" {

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeSetPaths(JNIEnv* env, jobject,
                                                                       jstring assetRoot,
                                                                       jstring writableDir) {
    // The strings are converted in the capture list, on the calling thread, because a JNIEnv
    // belongs to its thread and the jstring references end with this call.
    tessel_jni::runOnGlThread("nativeSetPaths",
                              [assets = fromJava(env, assetRoot), writable = fromJava(env, writableDir)] {
                                  // Each path is set on its own; a null or empty one leaves the
                                  // current value in place.
                                  if (!assets.empty()) engine::FileUtils::instance().setAssetRoot(assets);
                                  if (!writable.empty())
                                      engine::FileUtils::instance().setWritablePath(writable);
                              });
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeRender(JNIEnv*, jobject) {
    // A frame runs the game: only on the GL thread, never beside it.
    if (!tessel_jni::onGlThread()) {
        tessel_jni::refuseOffThread("nativeRender");
        return;
    }
    // Runs work handed over from other threads before the frame, so its effects count in this
    // frame. It comes before the surface test, so paths can be set while there is no surface yet.
    tessel_jni::runHandedOver();
    if (!g_surface) return;
    engine::Director::instance().mainLoop();
    // Reached only after mainLoop has run, so the hook is not called for frames skipped for want
    // of a surface.
    if (g_afterFrame) g_afterFrame();
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeTouchesBegin(JNIEnv*, jobject, jint id,
                                                                           jfloat x, jfloat y) {
    touch("nativeTouchesBegin", &engine::Director::touchesBegan, id, x, y);
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeTouchesMove(JNIEnv*, jobject, jint id, jfloat x,
                                                                          jfloat y) {
    touch("nativeTouchesMove", &engine::Director::touchesMoved, id, x, y);
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeTouchesEnd(JNIEnv*, jobject, jint id, jfloat x,
                                                                         jfloat y) {
    touch("nativeTouchesEnd", &engine::Director::touchesEnded, id, x, y);
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeTouchesCancel(JNIEnv*, jobject, jint id,
                                                                            jfloat x, jfloat y) {
    touch("nativeTouchesCancel", &engine::Director::touchesCancelled, id, x, y);
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeOnPause(JNIEnv*, jobject) {
    // The application is looked up when the work runs, and a null instance makes the pause do
    // nothing.
    tessel_jni::runOnGlThread("nativeOnPause", [] {
        if (engine::Application* app = engine::Application::instance()) app->onEnterBackground();
    });
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeOnResume(JNIEnv*, jobject) {
    // Mirrors nativeOnPause. It leaves the surface and textures alone; restoreSurface handles
    // those.
    tessel_jni::runOnGlThread("nativeOnResume", [] {
        if (engine::Application* app = engine::Application::instance()) app->onEnterForeground();
    });
}

}  // extern "C"
