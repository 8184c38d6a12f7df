// Web Audio behind the engine's Audio (see engine/web/BrowserAudio.h). The C++ side keeps the
// state the game reads back (playing, volumes) and hands each file's bytes to the page once; the
// page's side (Module.tesselAudio) decodes and plays them.
#include "engine/web/BrowserAudio.h"

#include <emscripten.h>

#include <set>
#include <string>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"

// clang-format off
EM_JS(int, tessel_audio_available, (), {
    return (typeof AudioContext !== 'undefined' || typeof webkitAudioContext !== 'undefined') ? 1 : 0;
});
// clang-format on

// clang-format off
EM_JS(void, tessel_audio_setup, (), {
    const a = Module.tesselAudio = {
        ctx: null, bytes: {}, buffers: {}, waiting: {}, effects: {}, music: null,
        musicVolume: 1, effectsVolume: 1, suspended: false
    };
    a.decode = path => {
        if (a.buffers[path] || !a.ctx || !a.bytes[path]) return a.buffers[path];
        a.buffers[path] = a.ctx.decodeAudioData(a.bytes[path].slice(0)).catch(e => {
            console.warn('sound ' + path + ' could not be decoded: ' + e);
            return null;
        });
        return a.buffers[path];
    };
    a.startMusic = () => {
        const m = a.music;
        if (!m || !a.ctx || m.source || m.paused) return;
        const decoding = a.decode(m.path);
        if (!decoding) return;
        decoding.then(buffer => {
            if (!buffer || a.music !== m || m.source || m.paused) return;
            m.gain = a.ctx.createGain();
            m.gain.gain.value = a.musicVolume;
            m.gain.connect(a.ctx.destination);
            m.source = a.ctx.createBufferSource();
            m.source.buffer = buffer;
            m.source.loop = m.loop;
            m.source.connect(m.gain);
            m.offset = m.offset || 0;
            m.started = a.ctx.currentTime - m.offset;
            m.source.start(0, m.offset % buffer.duration);
        });
    };
    a.stopMusicSource = keepOffset => {
        const m = a.music;
        if (!m || !m.source) return;
        m.offset = keepOffset ? a.ctx.currentTime - m.started : 0;
        try { m.source.stop(); } catch (e) {}
        m.source.disconnect();
        m.gain.disconnect();
        m.source = null;
    };
    a.unlock = () => {
        if (a.ctx) return;
        const Context = window.AudioContext || window.webkitAudioContext;
        a.ctx = new Context();
        a.effectsGain = a.ctx.createGain();
        a.effectsGain.gain.value = a.effectsVolume;
        a.effectsGain.connect(a.ctx.destination);
        if (a.suspended) a.ctx.suspend();
        else a.ctx.resume();
        Object.keys(a.bytes).forEach(a.decode);
        a.startMusic();
    };
});
// clang-format on

// clang-format off
EM_JS(void, tessel_audio_store, (const char* pathPtr, const unsigned char* data, int size), {
    Module.tesselAudio.bytes[UTF8ToString(pathPtr)] = HEAPU8.slice(data, data + size).buffer;
    Module.tesselAudio.decode(UTF8ToString(pathPtr));
});
// clang-format on

// clang-format off
EM_JS(void, tessel_audio_effect, (const char* pathPtr, int id), {
    const a = Module.tesselAudio;
    if (!a.ctx || a.suspended) return;
    const path = UTF8ToString(pathPtr);
    const decoding = a.decode(path);
    if (!decoding) return;
    decoding.then(buffer => {
        if (!buffer) return;
        const source = a.ctx.createBufferSource();
        source.buffer = buffer;
        source.connect(a.effectsGain);
        a.effects[id] = source;
        source.onended = () => { delete a.effects[id]; };
        source.start();
    });
});
// clang-format on

// clang-format off
EM_JS(void, tessel_audio_effect_stop, (int id), {
    const a = Module.tesselAudio;
    const ids = id ? [id] : Object.keys(a.effects);
    ids.forEach(k => {
        if (a.effects[k]) { try { a.effects[k].stop(); } catch (e) {} delete a.effects[k]; }
    });
});
// clang-format on

// clang-format off
EM_JS(void, tessel_audio_music, (const char* pathPtr, int loop), {
    const a = Module.tesselAudio;
    a.stopMusicSource(false);
    a.music = {path: UTF8ToString(pathPtr), loop: !!loop, paused: false, source: null, offset: 0};
    a.startMusic();
});
// clang-format on

// clang-format off
EM_JS(void, tessel_audio_music_stop, (), {
    const a = Module.tesselAudio;
    a.stopMusicSource(false);
    a.music = null;
});
// clang-format on

// clang-format off
EM_JS(void, tessel_audio_music_pause, (int paused), {
    const a = Module.tesselAudio;
    if (!a.music) return;
    if (paused) { a.stopMusicSource(true); a.music.paused = true; }
    else { a.music.paused = false; a.startMusic(); }
});
// clang-format on

// clang-format off
EM_JS(void, tessel_audio_volumes, (float music, float effects), {
    const a = Module.tesselAudio;
    a.musicVolume = music;
    a.effectsVolume = effects;
    if (a.effectsGain) a.effectsGain.gain.value = effects;
    if (a.music && a.music.gain) a.music.gain.gain.value = music;
});
// clang-format on

// clang-format off
EM_JS(void, tessel_audio_unlock, (), { if (Module.tesselAudio) Module.tesselAudio.unlock(); });
// clang-format on

// clang-format off
EM_JS(void, tessel_audio_suspend, (int suspended), {
    const a = Module.tesselAudio;
    if (!a) return;
    a.suspended = !!suspended;
    if (a.ctx) { if (suspended) a.ctx.suspend(); else a.ctx.resume(); }
});
// clang-format on

namespace engine::web {
namespace {

// Turns the engine's audio calls into calls on the page. Anything that plays goes through store()
// first, so the page holds the bytes before it is asked for the sound. Sound needs an audio
// context, which exists only after unlockAudio(): music requested earlier is remembered and starts
// then, while effects requested earlier are dropped.
class BrowserAudio : public Audio {
public:
    // Creates the page-side object that the other calls read, so it has to run before them.
    BrowserAudio() { tessel_audio_setup(); }

    // Handing over the bytes also starts decoding if the context exists; otherwise unlocking
    // decodes what has been stored by then.
    void preloadBackgroundMusic(const std::string& path) override { store(path); }
    void playBackgroundMusic(const std::string& path, bool loop) override {
        // An unreadable file changes nothing: the current track keeps playing and the flag keeps
        // its value.
        if (!store(path)) return;
        // Replaces the current track and starts from the beginning, even if the same path is
        // already playing.
        tessel_audio_music(path.c_str(), loop ? 1 : 0);
        playing_ = true;
    }
    void stopBackgroundMusic() override {
        // The page forgets the track and its position, unlike a pause, which keeps both.
        tessel_audio_music_stop();
        playing_ = false;
    }
    void pauseBackgroundMusic() override {
        // The page notes how long the track has played and discards its source node, because a Web
        // Audio source can be started only once.
        tessel_audio_music_pause(1);
        playing_ = false;
    }
    void resumeBackgroundMusic() override {
        // Starts a new source at the noted time, wrapped to the length of the track: a 10 second
        // loop paused after 23 seconds continues at second 3.
        tessel_audio_music_pause(0);
        playing_ = true;
    }
    // Answers from what the game last asked for, without querying the page, so it can be true
    // while the music still waits for the unlock or for decoding.
    bool isBackgroundMusicPlaying() const override { return playing_; }
    void setBackgroundMusicVolume(float volume) override {
        musicVolume_ = clamp(volume);
        // The page function takes both volumes, so the unchanged one is sent along.
        tessel_audio_volumes(musicVolume_, effectsVolume_);
    }
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    void preloadEffect(const std::string& path) override { store(path); }
    // Returns a number for stopEffect, or 0 when the file cannot be read.
    unsigned playEffect(const std::string& path) override {
        if (!store(path)) return 0;
        // Numbering starts at 1 because 0 means failure here and "every effect" in the page's stop
        // function.
        const unsigned id = nextId_++;
        // While effects are paused the sound is skipped rather than queued, yet the caller still
        // gets a number; stopping it later does nothing, as the page ignores numbers it does not
        // know.
        if (!effectsPaused_) tessel_audio_effect(path.c_str(), static_cast<int>(id));
        return id;
    }
    void stopEffect(unsigned id) override {
        // A 0 from a failed playEffect must not get through, or the page would stop all effects.
        if (id != 0) tessel_audio_effect_stop(static_cast<int>(id));
    }
    void stopAllEffects() override { tessel_audio_effect_stop(0); }
    void pauseAllEffects() override {
        effectsPaused_ = true;
        tessel_audio_effect_stop(0);  // short sounds: stopping is what a listener hears as pausing
    }
    // Only lets new effects play again; those cut off by the pause do not come back.
    void resumeAllEffects() override { effectsPaused_ = false; }
    // Keeps the bytes on the page, so the effect can be played again without another read.
    void unloadEffect(const std::string& path) override { (void)path; }
    void setEffectsVolume(float volume) override {
        effectsVolume_ = clamp(volume);
        tessel_audio_volumes(musicVolume_, effectsVolume_);
    }
    float getEffectsVolume() const override { return effectsVolume_; }

private:
    // Limits a volume to 0..1, so 1.5 becomes 1 and -0.2 becomes 0.
    static float clamp(float v) { return v < 0 ? 0 : v > 1 ? 1 : v; }

    // Hands the file to the page once; false (logged once) when it cannot be read.
    bool store(const std::string& path) {
        // Later plays of the same file cost only this lookup.
        if (stored_.count(path)) return true;
        // A failure is remembered for the life of this object, so the file is not tried again even
        // if it appears later.
        if (missing_.count(path)) return false;
        std::vector<std::uint8_t> bytes = FileUtils::instance().getFileData(path);
        // An empty file counts as unreadable, as there would be nothing to decode.
        if (bytes.empty()) {
            logWarn("sound %s cannot be read", path.c_str());
            missing_.insert(path);
            return false;
        }
        // The page copies the bytes out of the heap during this call, so the vector may be freed
        // on return.
        tessel_audio_store(path.c_str(), bytes.data(), static_cast<int>(bytes.size()));
        stored_.insert(path);
        return true;
    }

    // A path is in at most one of the two sets, since store() returns early for a path found in
    // either.
    std::set<std::string> stored_, missing_;
    bool playing_ = false, effectsPaused_ = false;
    // Both match the page's starting volumes, so nothing needs sending until one changes.
    float musicVolume_ = 1, effectsVolume_ = 1;
    unsigned nextId_ = 1;
};

}  // namespace

// Checks for Web Audio before building the object. Without it a null backend is installed and
// false is returned, so the caller can tell that the game will be silent.
bool installBrowserAudio() {
    if (!tessel_audio_available()) {
        logWarn("this browser has no Web Audio: the game runs silently");
        Audio::install(nullptr);
        return false;
    }
    Audio::install(std::make_unique<BrowserAudio>());
    return true;
}

// Browsers hold back sound until the user interacts with the page, so this belongs in an input
// handler. It creates the context, decodes the stored files and starts waiting music; once the
// context exists, further calls return at once.
void unlockAudio() { tessel_audio_unlock(); }

// Freezes or resumes the whole context, leaving the game's own playing and paused flags alone. A
// suspend before the unlock is remembered and applied when the context is created; effects
// requested while suspended are dropped.
void suspendAudio(bool suspended) { tessel_audio_suspend(suspended ? 1 : 0); }

}  // namespace engine::web
