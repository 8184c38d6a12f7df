// The library-load hook, the renderer-initialisation entry and the native call-backs of the
// activity class.
#include "EngineJni.h"
#include "GlThread.h"
#include "JavaHostBridge.h"

#include "AppIdentity.h"
#include "GameApp.h"
#include "GameCatalog.h"
#include "GameStatus.h"
#include "RatingCallbacks.h"

#include "GameList.h"
#include "GameScreen.h"

#include <engine/Director.h>
#include <engine/Log.h>
#include <engine/Scene.h>

#include <jni.h>

#include <atomic>
#include <cstdint>
#include <string>

namespace {

JNIEnv* g_loadEnv = nullptr;        // the environment of the thread that loaded the library
GameApp* g_app = nullptr;           // lives as long as the process
std::atomic<int> g_blockActive{0};  // isBlockActive after the last frame, for other threads

// Only a handle this library issued and has not completed yet runs its call-back. A host that
// keeps sending handles never issued (or spent) gets a few log lines, not one per call.
void completeRating(int64_t handle, const std::string& text) {
    static tessel_jni::LogBudget unknownHandles(8);
    const bool pending = handle != 0 && RatingCallbacks::instance().isPending(handle);
    bool last = false;
    const bool logged = pending || unknownHandles.take(&last);
    if (logged) engine::logDebug("Java_org_hostx_lib_HostxActivity_nativeExecute S");
    if (pending)
        RatingCallbacks::instance().complete(handle, text);
    else if (logged && handle != 0)
        engine::logError("nativeExecute: handle %lld is not a pending rating call-back%s",
                         static_cast<long long>(handle), last ? " (further ones are not logged)" : "");
    if (logged) engine::logDebug("Java_org_hostx_lib_HostxActivity_nativeExecute E");
}

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    g_loadEnv = nullptr;
    AppIdentity::apply();
    GameCatalog::install();
    engine::logInfo("JNI_OnLoad");
    if (vm->GetEnv(reinterpret_cast<void**>(&g_loadEnv), JNI_VERSION_1_4) != JNI_OK || g_loadEnv == nullptr)
        return -1;
    JavaVM* cached = nullptr;
    if (g_loadEnv->GetJavaVM(&cached) < 0 || cached == nullptr) return -1;
    JavaHostBridge::attach(cached);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeInit(JNIEnv* env, jclass, jint width,
                                                                   jint height, jstring activityClassName) {
    // The thread with the host's surface becomes the GL thread (a new GL view brings a new one),
    // once the entry in progress on the old one has returned.
    tessel_jni::GlTurn turn = tessel_jni::GlTurn::takeOver();
    if (!turn) return;  // the process is exiting
    std::string name;
    if (activityClassName != nullptr) {
        if (const char* chars = env->GetStringUTFChars(activityClassName, nullptr)) {
            name = chars;
            env->ReleaseStringUTFChars(activityClassName, chars);
        }
    }
    JavaHostBridge::setActivityClassName(name.c_str());
    // What other threads handed over before the surface (the paths above all) comes first.
    tessel_jni::runHandedOver();

    if (tessel_jni::hasSurface()) {
        tessel_jni::restoreSurface(width, height);
        return;
    }
    if (!tessel_jni::createSurface(width, height)) return;
    tessel_jni::setAfterFrame([] { g_blockActive = GameStatus::getInstance()->isBlockActive ? 1 : 0; });
    g_app = new GameApp();
    if (g_app->run() != 0) engine::logError("nativeInit: the game did not start");
}

JNIEXPORT jint JNICALL Java_com_lanternworks_rovozororev_TesselUFree_nativeGetGameStatus(JNIEnv*, jclass) {
    // Another thread reads the value of the last frame, never the game's state while it changes.
    tessel_jni::GlTurn turn = tessel_jni::GlTurn::take();
    if (!turn || !tessel_jni::hasSurface()) return g_blockActive.load();
    return GameStatus::getInstance()->isBlockActive ? 1 : 0;
}

JNIEXPORT void JNICALL Java_com_lanternworks_rovozororev_TesselUFree_nativeDisplayPauseMenu(JNIEnv*, jclass) {
    tessel_jni::runOnGlThread("nativeDisplayPauseMenu", [] {
        engine::Scene* scene = engine::Director::instance().getRunningScene();
        if (scene == nullptr) return;
        // The host pauses whatever game runs, when that game's row says so.
        for (const GameList::Row& row : GameList::games()) {
            if (!row.pausesOnHostPause) continue;
            if (auto* game = dynamic_cast<GameScreen*>(scene->getChildByTag(row.sceneTag))) {
                game->pauseForBackground();
                return;
            }
        }
    });
}

JNIEXPORT void JNICALL Java_com_lanternworks_rovozororev_TesselUFree_nativeExecute(JNIEnv* env, jclass,
                                                                                   jlong handle,
                                                                                   jstring result) {
    std::string text;
    if (result != nullptr) {
        if (const char* chars = env->GetStringUTFChars(result, nullptr)) {
            text = chars;
            env->ReleaseStringUTFChars(result, chars);
        }
    }
    // The call-back and the settings save it makes run on the GL thread, beside nothing else.
    tessel_jni::runOnGlThread("nativeExecute", [handle = static_cast<int64_t>(handle),
                                                text = std::move(text)] { completeRating(handle, text); });
}

}  // extern "C"
