// Java_org_hostx_lib_HostxRenderer_* entries that drive the engine: paths, frames, touches,
// pause and resume. Every entry runs on the GL thread (the one that called nativeInit).
#include "EngineJni.h"

#include <engine/Application.h>
#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/Log.h>
#include <engine/NotificationCenter.h>
#include <engine/sdl/AudioDevice.h>
#include <engine/sdl/Backends.h>
#include <engine/sdl/SdlRenderer.h>

#include <jni.h>

#include <memory>
#include <string>

namespace {

std::unique_ptr<engine::SdlRenderer> g_surface;

std::string fromJava(JNIEnv* env, jstring text) {
    if (text == nullptr) return {};
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (chars == nullptr) return {};
    std::string copy = chars;
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

void touch(void (engine::Director::*phase)(const std::vector<engine::TouchPoint>&), jint id, jfloat x,
           jfloat y) {
    if (!g_surface) return;  // no game runs before the first surface
    (engine::Director::instance().*phase)({engine::TouchPoint{static_cast<int>(id), x, y}});
}

}  // namespace

namespace tessel_jni {

bool hasSurface() { return g_surface != nullptr; }

bool createSurface(int width, int height) {
    engine::sdl::installBackends();
    std::string error;
    g_surface = engine::SdlRenderer::createOffscreen(width, height, &error);
    if (!g_surface) {
        engine::logError("nativeInit: no offscreen surface of %d x %d (%s)", width, height, error.c_str());
        return false;
    }
    engine::Director& director = engine::Director::instance();
    director.setWindowSize(engine::Size{static_cast<float>(width), static_cast<float>(height)});
    director.setRenderer(g_surface.get());
    // The sound card when there is one; otherwise the game runs silently.
    engine::installDeviceAudio();
    return true;
}

void restoreSurface(int width, int height) {
    engine::Director& director = engine::Director::instance();
    if (width > 0 && height > 0 &&
        (g_surface->outputWidth() != width || g_surface->outputHeight() != height)) {
        g_surface->resizeOffscreen(width, height);
        director.setWindowSize(engine::Size{static_cast<float>(g_surface->outputWidth()),
                                            static_cast<float>(g_surface->outputHeight())});
    }
    // Every texture uploads again on its next draw; the scene graph stays as it is.
    director.reloadGraphics();
    engine::NotificationCenter::instance().postNotification("event_come_to_foreground", nullptr);
}

}  // namespace tessel_jni

extern "C" {

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeSetPaths(JNIEnv* env, jobject,
                                                                       jstring assetRoot,
                                                                       jstring writableDir) {
    const std::string assets = fromJava(env, assetRoot);
    const std::string writable = fromJava(env, writableDir);
    if (!assets.empty()) engine::FileUtils::instance().setAssetRoot(assets);
    if (!writable.empty()) engine::FileUtils::instance().setWritablePath(writable);
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeRender(JNIEnv*, jobject) {
    if (!g_surface) return;
    engine::Director::instance().mainLoop();
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeTouchesBegin(JNIEnv*, jobject, jint id,
                                                                           jfloat x, jfloat y) {
    touch(&engine::Director::touchesBegan, id, x, y);
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeTouchesMove(JNIEnv*, jobject, jint id, jfloat x,
                                                                          jfloat y) {
    touch(&engine::Director::touchesMoved, id, x, y);
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeTouchesEnd(JNIEnv*, jobject, jint id, jfloat x,
                                                                         jfloat y) {
    touch(&engine::Director::touchesEnded, id, x, y);
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeTouchesCancel(JNIEnv*, jobject, jint id,
                                                                            jfloat x, jfloat y) {
    touch(&engine::Director::touchesCancelled, id, x, y);
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeOnPause(JNIEnv*, jobject) {
    if (engine::Application* app = engine::Application::instance()) app->onEnterBackground();
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeOnResume(JNIEnv*, jobject) {
    if (engine::Application* app = engine::Application::instance()) app->onEnterForeground();
}

}  // extern "C"
