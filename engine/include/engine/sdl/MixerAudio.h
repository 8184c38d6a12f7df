#pragma once
// Audio through SDL_mixer: music streamed (or, for looping MP3, decoded whole and looped on a
// reserved channel so that no decoder padding is heard at the seam), effects as cached chunks.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/Audio.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace engine::sdl {

class MixerAudio : public Audio {
public:
    // Opens the default device. Null, with the reason in *error, when that fails.
    static std::unique_ptr<MixerAudio> open(std::string* error);
    ~MixerAudio() override;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    // How the current music plays (tests): none, streamed, or a decoded loop on its channel.
    enum class MusicMode { None, Stream, DecodedLoop };
    MusicMode musicMode() const { return mode_; }

private:
    MixerAudio() = default;
    Mix_Chunk* effectChunk(const std::string& path);
    _Mix_Music* stream(const std::string& path);
    Mix_Chunk* decodedLoop(const std::string& path);
    bool isMp3(const std::string& path) const;

    std::map<std::string, Mix_Chunk*> effects_;
    std::map<std::string, _Mix_Music*> streams_;
    std::map<std::string, std::vector<std::uint8_t>> streamBytes_;  // what each stream reads
    std::map<std::string, Mix_Chunk*> loops_;
    std::map<int, unsigned> channelIds_;  // effect channel -> id of the effect it plays
    MusicMode mode_ = MusicMode::None;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextId_ = 1;
    int channels_ = 0;
};

// Removes exact silence (decoder padding) from both ends of 16-bit interleaved samples, at most
// `maxFrames` frames from each end. Returns the kept range as [first, last) frame indices.
struct FrameRange {
    size_t first = 0, last = 0;
};
FrameRange trimmedSilence(const int16_t* samples, size_t frames, int channels, size_t maxFrames);

}  // namespace engine::sdl
