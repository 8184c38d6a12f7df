/*
 * Puts the engine's shared services back to their starting state. The director goes first, so
 * scenes exit while the caches, settings, audio and files their callbacks may use are still in
 * place.
 */
#include "engine/Engine.h"

#include "engine/Keyboard.h"

namespace engine {

void resetEngine() {
    Director::instance().reset();
    KeyDispatcher::instance().removeAllDelegates();
    KeyDispatcher::instance().setHostSendsText(false);
    KeyDispatcher::instance().setTextWanted(false);
    NotificationCenter::instance().reset();
    SpriteFrameCache::instance().removeAllSpriteFrames();
    TextureCache::instance().removeAllTextures();
    Settings::instance().reset();
    AutoreleasePool::instance().drain();
    Audio::install(nullptr);
    FileUtils::instance().reset();
    setLogSink({});
    resetRandomSource();
    setClock(nullptr);
}

}  // namespace engine
