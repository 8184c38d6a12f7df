#pragma once
// The browser's sound for Audio: effects as Web Audio buffers (decoded once, on preload or first
// play), music as one looping buffer source through its own gain. The page's AudioContext starts
// suspended by the browsers' autoplay rule; unlock() resumes it (the host calls it at the first
// key, click or touch). Music asked for before then starts at the unlock; effects asked for
// before then are dropped (their moment has passed). Decoding is asynchronous: an effect played
// before its buffer is decoded plays when it is, a music track when its decoding ends. The
// browser reads a file's format from its bytes (the page's .wav files may hold MP3).
#include <memory>

#include "engine/Audio.h"

namespace engine::web {

// Installs the Web Audio backend as Audio::instance() and returns it. False when the browser
// has no Web Audio (a RecordingAudio is installed instead, as on a desktop without a sound card).
bool installBrowserAudio();
// Resumes the AudioContext; call from a user gesture's handler. Later calls do nothing.
void unlockAudio();
// The tab was hidden or shown again: the whole context is suspended or resumed.
void suspendAudio(bool suspended);

}  // namespace engine::web
