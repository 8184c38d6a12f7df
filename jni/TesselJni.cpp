// The library-load hook, the renderer-initialisation entry and the native call-backs of the
// activity class.
#include "EngineJni.h"

#include "AppIdentity.h"
#include "GameApp.h"
#include "GameStatus.h"
#include "HostBridge.h"
#include "RatingCallbacks.h"

#include "GameList.h"
#include "GameScreen.h"

#include <engine/Director.h>
#include <engine/Log.h>
#include <engine/Scene.h>

#include <jni.h>

#include <string>

namespace {

JNIEnv* g_loadEnv = nullptr;  // the environment of the thread that loaded the library
GameApp* g_app = nullptr;     // lives as long as the process

}  // namespace

extern "C" {

JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void*) {
    g_loadEnv = nullptr;
    AppIdentity::apply();
    engine::logInfo("JNI_OnLoad");
    if (vm->GetEnv(reinterpret_cast<void**>(&g_loadEnv), JNI_VERSION_1_4) != JNI_OK || g_loadEnv == nullptr)
        return -1;
    JavaVM* cached = nullptr;
    if (g_loadEnv->GetJavaVM(&cached) < 0 || cached == nullptr) return -1;
    HostBridge::setJavaVM(cached);
    return JNI_VERSION_1_4;
}

JNIEXPORT void JNICALL Java_org_hostx_lib_HostxRenderer_nativeInit(JNIEnv* env, jobject, jint width,
                                                                   jint height, jstring activityClassName) {
    std::string name;
    if (activityClassName != nullptr) {
        if (const char* chars = env->GetStringUTFChars(activityClassName, nullptr)) {
            name = chars;
            env->ReleaseStringUTFChars(activityClassName, chars);
        }
    }
    HostBridge::setActivityClassName(name.c_str());

    if (tessel_jni::hasSurface()) {
        tessel_jni::restoreSurface(width, height);
        return;
    }
    if (!tessel_jni::createSurface(width, height)) return;
    g_app = new GameApp();
    if (g_app->run() != 0) engine::logError("nativeInit: the game did not start");
}

JNIEXPORT jint JNICALL Java_com_lanternworks_rovozororev_TesselUFree_nativeGetGameStatus(JNIEnv*, jobject) {
    return GameStatus::getInstance()->isBlockActive ? 1 : 0;
}

JNIEXPORT void JNICALL Java_com_lanternworks_rovozororev_TesselUFree_nativeDisplayPauseMenu(JNIEnv*,
                                                                                            jobject) {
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
}

JNIEXPORT void JNICALL Java_com_lanternworks_rovozororev_TesselUFree_nativeExecute(JNIEnv* env, jobject,
                                                                                   jlong handle,
                                                                                   jstring result) {
    engine::logDebug("Java_org_hostx_lib_HostxActivity_nativeExecute S");
    std::string text;
    if (result != nullptr) {
        if (const char* chars = env->GetStringUTFChars(result, nullptr)) {
            text = chars;
            env->ReleaseStringUTFChars(result, chars);
        }
    }
    // Only a handle this library issued and has not completed yet runs its call-back.
    if (handle != 0 && !RatingCallbacks::instance().complete(static_cast<int64_t>(handle), text))
        engine::logError("nativeExecute: handle %lld is not a pending rating call-back",
                         static_cast<long long>(handle));
    engine::logDebug("Java_org_hostx_lib_HostxActivity_nativeExecute E");
}

}  // extern "C"
