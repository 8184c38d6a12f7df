/*
 * Gives access to one replaceable audio backend and supplies a recorder that plays nothing. The
 * recorder logs the requests in order and tracks the music state and volumes. After a real backend
 * is created, replayInto() can repeat the log on it, so requests made earlier are not lost.
 */
#include "engine/Audio.h"

#include <map>

namespace engine {

namespace {
std::unique_ptr<Audio>& backend() {
    // Built on first use, so it does not depend on the initialisation order of other globals.
    static std::unique_ptr<Audio> b;
    return b;
}
}  // namespace

Audio& Audio::instance() {
    auto& b = backend();
    // Until a backend is installed, calls go to a recorder.
    if (!b) b = std::make_unique<RecordingAudio>();
    return *b;
}

Audio& Audio::install(std::unique_ptr<Audio> next) {
    // Null installs a fresh recorder. The previous backend is destroyed here, so references
    // obtained from instance() must not be kept across this call.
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
    // With no music played so far there is nothing to resume, though the request is still logged.
    if (!music_.empty()) playing_ = true;
}
void RecordingAudio::setBackgroundMusicVolume(float v) {
    // Logs the value as given but stores it clamped: 1.5 is logged as 1.5 and kept as 1.
    requests_.push_back({Kind::MusicVolume, {}, false, v});
    musicVolume_ = v < 0 ? 0 : v > 1 ? 1 : v;
}
void RecordingAudio::preloadEffect(const std::string& p) { requests_.push_back({Kind::PreloadEffect, p}); }
unsigned RecordingAudio::playEffect(const std::string& p) {
    // Hands out a new id per call, so a later stopEffect() can be matched to its sound.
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

// Leaves the log as it is, so replaying twice repeats the requests twice.
void RecordingAudio::replayInto(Audio& other) const {
    std::map<unsigned, unsigned> ids;  // ours -> other's
    for (const Request& r : requests_) {
        switch (r.kind) {
            case Kind::PreloadMusic: other.preloadBackgroundMusic(r.path); break;
            case Kind::PlayMusic: other.playBackgroundMusic(r.path, r.loop); break;
            case Kind::StopMusic: other.stopBackgroundMusic(); break;
            case Kind::PauseMusic: other.pauseBackgroundMusic(); break;
            case Kind::ResumeMusic: other.resumeBackgroundMusic(); break;
            case Kind::MusicVolume: other.setBackgroundMusicVolume(r.volume); break;
            case Kind::PreloadEffect: other.preloadEffect(r.path); break;
            // The other backend picks its own ids: if our 1 becomes its 7, a logged stop of 1 is
            // sent as a stop of 7.
            case Kind::PlayEffect: ids[r.id] = other.playEffect(r.path); break;
            case Kind::StopEffect:
                // A stop for an id with no earlier play in the log is skipped.
                if (auto it = ids.find(r.id); it != ids.end()) other.stopEffect(it->second);
                break;
            case Kind::StopAllEffects: other.stopAllEffects(); break;
            case Kind::PauseEffects: other.pauseAllEffects(); break;
            case Kind::ResumeEffects: other.resumeAllEffects(); break;
            case Kind::UnloadEffect: other.unloadEffect(r.path); break;
            case Kind::EffectsVolume: other.setEffectsVolume(r.volume); break;
        }
    }
}

}  // namespace engine
