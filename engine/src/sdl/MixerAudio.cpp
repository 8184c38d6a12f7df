/*
 * Plays music and sound effects through SDL_mixer. Looping MP3s are decoded whole and played on
 * reserved channel 0, other music is streamed, and effects take whichever of the remaining
 * channels is free. mode_ records which music path is active, and the stop, pause, resume and
 * query methods act on that path alone. Effects, loops and streams are each cached by path on
 * first use, so preloading is just filling the cache early. When no device opens,
 * installDeviceAudio installs a recording backend instead.
 */
#include "engine/sdl/MixerAudio.h"

#include "engine/sdl/AudioDevice.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine::sdl {
namespace {

constexpr int kMusicChannel = 0;  // reserved for decoded music loops
constexpr int kChannelCount = 24;

// Maps 0..1 to SDL_mixer's integer scale of 0 to 128, rounding to nearest: 0.3 becomes 38.
int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// The file's bytes through FileUtils' one check (a regular file of bounded size), so that a
// FIFO or a huge file under a sound's name never reaches the decoder. Empty when refused.
std::vector<std::uint8_t> soundBytes(const std::string& path) {
    std::vector<std::uint8_t> bytes = FileUtils::instance().getFileData(path);
    if (bytes.empty()) logError("audio: no sound file %s", path.c_str());
    return bytes;
}

// A chunk decoded from memory (SDL_mixer copies what it decodes).
Mix_Chunk* loadChunk(const std::string& path) {
    std::vector<std::uint8_t> bytes = soundBytes(path);
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    return rw ? Mix_LoadWAV_RW(rw, 1) : nullptr;
}

}  // namespace

// Narrows the range from both ends while every channel's sample is within 1 of zero, by at most
// maxFrames per end. With a limit of 4410, 10000 silent frames give 4410 to 5590; 1000 silent
// frames give an empty range, which the caller must handle.
FrameRange trimmedSilence(const int16_t* samples, size_t frames, int channels, size_t maxFrames) {
    auto silent = [&](size_t frame) {
        for (int c = 0; c < channels; ++c)
            if (std::abs(samples[frame * channels + c]) > 1) return false;
        return true;
    };
    FrameRange r{0, frames};
    while (r.first < frames && r.first < maxFrames && silent(r.first)) ++r.first;
    while (r.last > r.first && frames - r.last < maxFrames && silent(r.last - 1)) --r.last;
    return r;
}

std::unique_ptr<MixerAudio> MixerAudio::open(std::string* error) {
    auto fail = [&](const std::string& reason) -> std::unique_ptr<MixerAudio> {
        if (error) *error = reason;
        return nullptr;
    };
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return fail(std::string("SDL audio: ") + SDL_GetError());
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        // The error text is copied before the shutdown calls, which may replace it.
        std::string reason = std::string("Mix_OpenAudio: ") + Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return fail(reason);
    }
    // SDL_mixer marks a paused channel with the tick count of the pause, 0 meaning "not
    // paused": a pause in the first millisecond after start-up would be lost.
    while (SDL_GetTicks() == 0) SDL_Delay(1);
    // Created only once the device is open, since the destructor closes the device and quits the
    // subsystem.
    std::unique_ptr<MixerAudio> audio(new MixerAudio());
    audio->channels_ = Mix_AllocateChannels(kChannelCount);
    // Keeps channel 0 out of the search made by Mix_PlayChannel(-1), so an effect cannot take the
    // music's channel.
    Mix_ReserveChannels(1);
    std::string decoders;
    for (int i = 0; i < Mix_GetNumMusicDecoders(); ++i)
        decoders += std::string(i ? " " : "") + Mix_GetMusicDecoder(i);
    logInfo("audio: device open, music decoders: %s", decoders.c_str());
    return audio;
}

MixerAudio::~MixerAudio() {
    Mix_HaltMusic();
    Mix_HaltChannel(-1);
    for (auto& [path, chunk] : effects_) Mix_FreeChunk(chunk);
    for (auto& [path, chunk] : loops_) Mix_FreeChunk(chunk);
    // Streams are freed before streamBytes_ is cleared because they read from those buffers, and
    // everything is freed before the mixer closes.
    for (auto& [path, music] : streams_) Mix_FreeMusic(music);
    streams_.clear();
    streamBytes_.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

bool MixerAudio::isMp3(const std::string& path) const {
    if (path.size() < 4) return false;
    std::string ext = path.substr(path.size() - 4);
    // The unsigned char parameter matters: tolower is undefined for negative char values, which
    // non-ASCII path bytes can be.
    std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
    return ext == ".mp3";
}

Mix_Chunk* MixerAudio::effectChunk(const std::string& path) {
    auto it = effects_.find(path);
    if (it != effects_.end()) return it->second;
    Mix_Chunk* chunk = loadChunk(path);
    if (!chunk) {
        logError("audio: cannot load effect %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    effects_.emplace(path, chunk);
    return chunk;
}

Mix_Music* MixerAudio::stream(const std::string& path) {
    auto it = streams_.find(path);
    if (it != streams_.end()) return it->second;
    // A stream reads its bytes while it plays: they stay with it in streamBytes_.
    std::vector<std::uint8_t> bytes = soundBytes(path);
    if (bytes.empty()) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    Mix_Music* music = rw ? Mix_LoadMUS_RW(rw, 1) : nullptr;
    if (!music) {
        logError("audio: cannot load music %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    // Moving the vector hands over its heap buffer without relocating it, so the pointer held by
    // the stream stays valid. A failed load is not cached and is tried again on the next call.
    streamBytes_.emplace(path, std::move(bytes));
    streams_.emplace(path, music);
    return music;
}

// MP3 frames carry encoder delay and padding; a streamed loop can play them as a short gap at the
// seam. Decoding the whole track once and cutting exact silence from its ends loops seamlessly.
Mix_Chunk* MixerAudio::decodedLoop(const std::string& path) {
    auto it = loops_.find(path);
    if (it != loops_.end()) return it->second;
    Mix_Chunk* chunk = loadChunk(path);
    if (!chunk) {
        logError("audio: cannot decode music %s: %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    int frequency = 0, channels = 0;
    Uint16 format = 0;
    Mix_QuerySpec(&frequency, &format, &channels);
    // The trimming reads samples as native 16-bit integers; in any other device format the loop is
    // kept untrimmed.
    if (format == AUDIO_S16SYS && channels > 0) {
        size_t frameBytes = sizeof(int16_t) * channels;
        size_t frames = chunk->alen / frameBytes;
        // A tenth of a second at most is cut from each end: 4410 frames at 44100 Hz.
        FrameRange keep = trimmedSilence(reinterpret_cast<const int16_t*>(chunk->abuf), frames, channels,
                                         static_cast<size_t>(frequency) / 10);
        if (keep.last > keep.first) {
            // The samples move to the front instead of abuf advancing, because Mix_FreeChunk must
            // get the original pointer. The regions can overlap, hence memmove. In stereo, keeping
            // frames 1000 to 99000 moves 98000 * 4 = 392000 bytes. A wholly silent short track
            // skips this and stays as it was.
            std::memmove(chunk->abuf, chunk->abuf + keep.first * frameBytes,
                         (keep.last - keep.first) * frameBytes);
            chunk->alen = static_cast<Uint32>((keep.last - keep.first) * frameBytes);
        }
    }
    loops_.emplace(path, chunk);
    return chunk;
}

void MixerAudio::preloadBackgroundMusic(const std::string& path) {
    // A preloaded MP3 is decoded now so that starting it as a loop later costs nothing.
    if (isMp3(path))
        decodedLoop(path);
    else
        stream(path);
}

// The old music stops first, so on any failure mode_ is None and nothing plays. A looping MP3 that
// cannot be decoded is not retried as a stream.
void MixerAudio::playBackgroundMusic(const std::string& path, bool loop) {
    stopBackgroundMusic();
    if (loop && isMp3(path)) {
        if (Mix_Chunk* chunk = decodedLoop(path)) {
            Mix_Volume(kMusicChannel, mixVolume(musicVolume_));
            if (Mix_PlayChannel(kMusicChannel, chunk, -1) == kMusicChannel) {
                mode_ = MusicMode::DecodedLoop;
                return;
            }
            logError("audio: cannot play %s: %s", path.c_str(), Mix_GetError());
        }
        return;
    }
    Mix_Music* music = stream(path);
    if (!music) return;
    Mix_VolumeMusic(mixVolume(musicVolume_));
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        logError("audio: cannot play %s: %s", path.c_str(), Mix_GetError());
        return;
    }
    mode_ = MusicMode::Stream;
}

void MixerAudio::stopBackgroundMusic() {
    if (mode_ == MusicMode::Stream) Mix_HaltMusic();
    if (mode_ == MusicMode::DecodedLoop) Mix_HaltChannel(kMusicChannel);
    mode_ = MusicMode::None;
}

void MixerAudio::pauseBackgroundMusic() {
    if (mode_ == MusicMode::Stream) Mix_PauseMusic();
    if (mode_ == MusicMode::DecodedLoop) Mix_Pause(kMusicChannel);
}

void MixerAudio::resumeBackgroundMusic() {
    if (mode_ == MusicMode::Stream) Mix_ResumeMusic();
    if (mode_ == MusicMode::DecodedLoop) Mix_Resume(kMusicChannel);
}

// SDL_mixer counts paused sound as playing, so both states are checked. mode_ stays set after a
// track ends by itself, which is why the mixer is asked.
bool MixerAudio::isBackgroundMusicPlaying() const {
    if (mode_ == MusicMode::Stream) return Mix_PlayingMusic() && !Mix_PausedMusic();
    if (mode_ == MusicMode::DecodedLoop) return Mix_Playing(kMusicChannel) && !Mix_Paused(kMusicChannel);
    return false;
}

// Both paths are set whichever is active; the stored value is applied again when the next track
// starts.
void MixerAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeMusic(mixVolume(musicVolume_));
    Mix_Volume(kMusicChannel, mixVolume(musicVolume_));
}

void MixerAudio::preloadEffect(const std::string& path) { effectChunk(path); }

// Returns an id for stopEffect, or 0 when the effect cannot be loaded or no channel is free.
unsigned MixerAudio::playEffect(const std::string& path) {
    Mix_Chunk* chunk = effectChunk(path);
    if (!chunk) return 0;
    int channel = Mix_PlayChannel(-1, chunk, 0);
    if (channel < 0) {
        logWarn("audio: no free channel for %s", path.c_str());
        return 0;
    }
    // The channel is known only after playback starts, so its volume is set here.
    Mix_Volume(channel, mixVolume(effectsVolume_));
    unsigned id = nextId_++;
    // 0 means failure, so the counter skips it when it wraps.
    if (nextId_ == 0) nextId_ = 1;
    // Overwrites the id of the sound that used this channel before, so a late stopEffect with that
    // old id cannot cut off the new one.
    channelIds_[channel] = id;
    return id;
}

void MixerAudio::stopEffect(unsigned id) {
    for (auto& [channel, playing] : channelIds_)
        if (playing == id && id != 0) {
            Mix_HaltChannel(channel);
            // Clearing the id makes a second stop with it do nothing.
            playing = 0;
        }
}

void MixerAudio::stopAllEffects() {
    // Starts at 1 because channel 0 carries looping music; halting channel -1 would silence that
    // too.
    for (int c = 1; c < channels_; ++c) Mix_HaltChannel(c);
    channelIds_.clear();
}

// Paused effects keep their channels occupied. No paused state is stored, so an effect started
// afterwards plays at once.
void MixerAudio::pauseAllEffects() {
    for (int c = 1; c < channels_; ++c) Mix_Pause(c);
}

void MixerAudio::resumeAllEffects() {
    for (int c = 1; c < channels_; ++c) Mix_Resume(c);
}

// Halts every channel playing this chunk, then drops it from the cache; the next playEffect with
// the path loads it again.
void MixerAudio::unloadEffect(const std::string& path) {
    auto it = effects_.find(path);
    if (it == effects_.end()) return;
    // A chunk must not be freed while a channel still plays it.
    for (int c = 1; c < channels_; ++c)
        if (Mix_GetChunk(c) == it->second && Mix_Playing(c)) Mix_HaltChannel(c);
    Mix_FreeChunk(it->second);
    effects_.erase(it);
}

void MixerAudio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    // Idle channels are set too, along with those now playing.
    for (int c = 1; c < channels_; ++c) Mix_Volume(c, mixVolume(effectsVolume_));
}

}  // namespace engine::sdl

namespace engine {

// Installs a backend in either case; false means that sounds are not audible, not that audio calls
// are unavailable.
bool installDeviceAudio() {
    std::string error;
    auto mixer = sdl::MixerAudio::open(&error);
    if (!mixer) {
        logInfo("audio: no device (%s); sounds are recorded, not played", error.c_str());
        Audio::install(std::make_unique<RecordingAudio>());
        return false;
    }
    Audio::install(std::move(mixer));
    return true;
}

}  // namespace engine
