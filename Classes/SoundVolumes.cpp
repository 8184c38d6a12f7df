/*
 * Reads and writes the two volume percents in the settings store and passes them to the audio
 * engine as fractions.
 */
#include "SoundVolumes.h"

#include <engine/Audio.h>
#include <engine/Settings.h>

#include <algorithm>

namespace {

// Clamped on reading too, so a stored 250 counts as 100.
int stored(const char* key) { return std::clamp(engine::Settings::instance().getInt(key, 100), 0, 100); }

void store(const char* key, int percent) {
    engine::Settings::instance().setInt(key, std::clamp(percent, 0, 100));
    engine::Settings::instance().flush();
    // Comes after setInt() because apply() reads both volumes back from the store.
    SoundVolumes::apply();
}

}  // namespace

int SoundVolumes::music() { return stored(kMusicKey); }
int SoundVolumes::effects() { return stored(kEffectsKey); }
void SoundVolumes::setMusic(int percent) { store(kMusicKey, percent); }
void SoundVolumes::setEffects(int percent) { store(kEffectsKey, percent); }

void SoundVolumes::apply() {
    engine::Audio& audio = engine::Audio::instance();
    audio.setBackgroundMusicVolume(static_cast<float>(music()) / 100.0f);
    audio.setEffectsVolume(static_cast<float>(effects()) / 100.0f);
}
