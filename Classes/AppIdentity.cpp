/*
 * Hands this game's log tag, data folder name and design size to the engine's shared objects.
 */
#include "AppIdentity.h"

#include <engine/Director.h>
#include <engine/FileUtils.h>
#include <engine/Log.h>

void AppIdentity::apply() {
    engine::setLogTag(kLogTag);
    engine::FileUtils::instance().setDataFolderName(kDataFolder);
    engine::Director::instance().setDefaultWindowSize({kDesignWidth, kDesignHeight});
}
