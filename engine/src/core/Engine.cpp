#include "engine/Engine.h"

namespace engine {

void resetEngine() {
    Director::instance().reset();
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
