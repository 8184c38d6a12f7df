#pragma once
// Background music and sound effects. Audio::instance() is the installed backend (the SDL_mixer
// one when the host installs it) or, by default, a RecordingAudio that plays nothing and records
// every request (tests read it). Paths are asset names resolved by FileUtils.
#include <memory>
#include <string>
#include <vector>

namespace engine {

class Audio {
public:
    virtual ~Audio() = default;

    static Audio& instance();
    // Takes ownership; null restores a fresh RecordingAudio. Returns the installed backend.
    static Audio& install(std::unique_ptr<Audio> backend);

    virtual void preloadBackgroundMusic(const std::string& path) = 0;
    virtual void playBackgroundMusic(const std::string& path, bool loop) = 0;
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual bool isBackgroundMusicPlaying() const = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;  // 0..1
    virtual float getBackgroundMusicVolume() const = 0;

    virtual void preloadEffect(const std::string& path) = 0;
    // Returns an id for the playing effect (0 when it could not be played).
    virtual unsigned playEffect(const std::string& path) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void unloadEffect(const std::string& path) = 0;
    virtual void setEffectsVolume(float volume) = 0;  // 0..1
    virtual float getEffectsVolume() const = 0;
};

// Records requests in order and keeps the state a real backend would report (playing, volumes).
class RecordingAudio : public Audio {
public:
    enum class Kind {
        PreloadMusic,
        PlayMusic,
        StopMusic,
        PauseMusic,
        ResumeMusic,
        MusicVolume,
        PreloadEffect,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        PauseEffects,
        ResumeEffects,
        UnloadEffect,
        EffectsVolume
    };
    struct Request {
        Kind kind;
        std::string path;   // empty when the request has none
        bool loop = false;  // PlayMusic
        float volume = 0;   // *Volume
        unsigned id = 0;    // PlayEffect (returned) and StopEffect
    };

    const std::vector<Request>& requests() const { return requests_; }
    // Paths of every PlayEffect, in order.
    std::vector<std::string> playedEffects() const;
    const std::string& currentMusic() const { return music_; }
    bool musicLoops() const { return loop_; }
    void clear() { requests_.clear(); }
    // Makes the same requests of `other`, in order (effect ids mapped to the ones `other` gives):
    // a host that opens the sound card only after its first frame hands over what was asked before.
    void replayInto(Audio& other) const;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    bool isBackgroundMusicPlaying() const override { return playing_; }
    void setBackgroundMusicVolume(float v) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }
    void preloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void unloadEffect(const std::string& path) override;
    void setEffectsVolume(float v) override;
    float getEffectsVolume() const override { return effectsVolume_; }

private:
    std::vector<Request> requests_;
    std::string music_;
    bool loop_ = false, playing_ = false;
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextId_ = 1;
};

}  // namespace engine
