#pragma once
// The sound card backend for Audio (SDL_mixer). Hosts call this once at start-up.
namespace engine {

// Opens the default audio device and installs the SDL_mixer backend as Audio::instance().
// When no device can be opened (no sound card, no driver, SDL_AUDIODRIVER naming nothing usable)
// it logs why and installs a RecordingAudio instead, so the game runs silently rather than
// failing. Returns true when the device backend was installed.
bool installDeviceAudio();

}  // namespace engine
