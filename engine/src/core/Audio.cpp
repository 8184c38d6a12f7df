#include "engine/Audio.h"

namespace engine {

namespace {
std::unique_ptr<Audio>& backend() {
    static std::unique_ptr<Audio> b;
    return b;
}
}  // namespace

Audio& Audio::instance() {
    auto& b = backend();
    if (!b) b = std::make_unique<RecordingAudio>();
    return *b;
}

Audio& Audio::install(std::unique_ptr<Audio> next) {
    backend() = next ? std::move(next) : std::make_unique<RecordingAudio>();
    return *backend();
}

std::vector<std::string> RecordingAudio::playedEffects() const {
    std::vector<std::string> out;
    for (auto& r : requests_)
        if (r.kind == Kind::PlayEffect) out.push_back(r.path);
    return out;
}

void RecordingAudio::preloadBackgroundMusic(const std::string& p) {
    requests_.push_back({Kind::PreloadMusic, p});
}
void RecordingAudio::playBackgroundMusic(const std::string& p, bool loop) {
    requests_.push_back({Kind::PlayMusic, p, loop});
    music_ = p;
    loop_ = loop;
    playing_ = true;
}
void RecordingAudio::stopBackgroundMusic() {
    requests_.push_back({Kind::StopMusic, {}});
    playing_ = false;
}
void RecordingAudio::pauseBackgroundMusic() {
    requests_.push_back({Kind::PauseMusic, {}});
    playing_ = false;
}
void RecordingAudio::resumeBackgroundMusic() {
    requests_.push_back({Kind::ResumeMusic, {}});
    if (!music_.empty()) playing_ = true;
}
void RecordingAudio::setBackgroundMusicVolume(float v) {
    requests_.push_back({Kind::MusicVolume, {}, false, v});
    musicVolume_ = v < 0 ? 0 : v > 1 ? 1 : v;
}
void RecordingAudio::preloadEffect(const std::string& p) { requests_.push_back({Kind::PreloadEffect, p}); }
unsigned RecordingAudio::playEffect(const std::string& p) {
    unsigned id = nextId_++;
    requests_.push_back({Kind::PlayEffect, p, false, 0, id});
    return id;
}
void RecordingAudio::stopEffect(unsigned id) { requests_.push_back({Kind::StopEffect, {}, false, 0, id}); }
void RecordingAudio::stopAllEffects() { requests_.push_back({Kind::StopAllEffects, {}}); }
void RecordingAudio::pauseAllEffects() { requests_.push_back({Kind::PauseEffects, {}}); }
void RecordingAudio::resumeAllEffects() { requests_.push_back({Kind::ResumeEffects, {}}); }
void RecordingAudio::unloadEffect(const std::string& p) { requests_.push_back({Kind::UnloadEffect, p}); }
void RecordingAudio::setEffectsVolume(float v) {
    requests_.push_back({Kind::EffectsVolume, {}, false, v});
    effectsVolume_ = v < 0 ? 0 : v > 1 ? 1 : v;
}

}  // namespace engine
