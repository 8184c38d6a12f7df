// SDL_mixer audio under the dummy driver, the fallback to recording when no device opens, and the
// trimming that makes decoded MP3 loops seamless.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include <sys/stat.h>

#include <SDL.h>
#include "FifoGuard.h"
#include "engine/Audio.h"
#include "engine/Engine.h"
#include "engine/sdl/AudioDevice.h"
#include "engine/sdl/MixerAudio.h"

namespace {

using namespace engine;
namespace fs = std::filesystem;

// A 16-bit stereo 44.1 kHz WAV of `seconds` of a sine tone.
void writeTone(const fs::path& path, double seconds) {
    // A frame is one 16-bit sample for each of two channels, 4 bytes. 0.1 seconds gives 4410
    // frames, so 17640 bytes of sound.
    const int rate = 44100, frames = static_cast<int>(rate * seconds);
    std::ofstream f(path, std::ios::binary);
    // Both helpers write the host's byte order. WAV numbers are little-endian, so this needs a
    // little-endian machine.
    auto u32 = [&](std::uint32_t v) { f.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&](std::uint16_t v) { f.write(reinterpret_cast<const char*>(&v), 2); };
    f.write("RIFF", 4);
    // The RIFF size leaves out its own 8-byte header: 4 for "WAVE", 24 for the format chunk and 8
    // for the data chunk's header make 36, plus the samples.
    u32(36 + frames * 4);
    f.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(2);
    u32(rate);
    u32(rate * 4);
    u16(4);
    u16(16);
    f.write("data", 4);
    u32(frames * 4);
    for (int i = 0; i < frames; ++i) {
        // The peak of 8000 is well within 16 bits. The same sample is written twice, once for each
        // channel.
        auto s = static_cast<std::int16_t>(8000 * std::sin(i * 440.0 * 2 * M_PI / rate));
        f.write(reinterpret_cast<const char*>(&s), 2);
        f.write(reinterpret_cast<const char*>(&s), 2);
    }
}

// Creates two real WAV files in a directory named after the process and makes it the asset root,
// so that "Sound/click.wav" resolves there. Tests choose the audio driver themselves, before they
// open a device, because SDL reads it from the environment.
class MixerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::temp_directory_path() / ("tessel-audio-" + std::to_string(::getpid()));
        fs::create_directories(dir / "Sound");
        writeTone(dir / "Sound" / "click.wav", 0.1);
        writeTone(dir / "Sound" / "bgm.wav", 0.5);
        FileUtils::instance().setAssetRoot(dir.string());
    }
    void TearDown() override {
        resetEngine();
        fs::remove_all(dir);
    }
    fs::path dir;
};

TEST_F(MixerFixture, TheDeviceBackendPlaysPausesAndResumesOnTheDummyDriver) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::string error;
    auto audio = sdl::MixerAudio::open(&error);
    ASSERT_TRUE(audio) << error;
    audio->preloadEffect("Sound/click.wav");
    unsigned id = audio->playEffect("Sound/click.wav");
    EXPECT_NE(id, 0u);
    // The same sound played twice gets a new id, so stopEffect can end one of them alone. 0 is
    // kept for "nothing was played", as the missing file shows.
    EXPECT_NE(audio->playEffect("Sound/click.wav"), id);
    EXPECT_EQ(audio->playEffect("Sound/missing.wav"), 0u);
    audio->stopEffect(id);
    // Volumes above the range are cut to 1.0, not refused.
    audio->setEffectsVolume(1.5f);
    EXPECT_FLOAT_EQ(audio->getEffectsVolume(), 1.0f);

    audio->playBackgroundMusic("Sound/bgm.wav", true);
    // A WAV is streamed even when it loops; the whole-file decoding in the next test is for
    // looping MP3s.
    EXPECT_EQ(audio->musicMode(), sdl::MixerAudio::MusicMode::Stream);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->playBackgroundMusic("Sound/none.mp3", true);  // missing: nothing plays, nothing breaks
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->unloadEffect("Sound/click.wav");
}

TEST_F(MixerFixture, LoopingMp3IsDecodedWholeAndLoopedOnItsChannel) {
    std::string cmd =
        "lame --quiet " + (dir / "Sound" / "bgm.wav").string() + " " + (dir / "Sound" / "bgm.mp3").string();
    // The MP3 is made from the fixture's WAV by an outside program, so the test is skipped and not
    // failed where that is missing.
    if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "lame is not installed; cannot make an MP3";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto audio = sdl::MixerAudio::open(nullptr);
    ASSERT_TRUE(audio);
    audio->playBackgroundMusic("Sound/bgm.mp3", true);
    EXPECT_EQ(audio->musicMode(), sdl::MixerAudio::MusicMode::DecodedLoop);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    // Played while the decoded loop is still running, so this also covers the change from one mode
    // to the other.
    audio->playBackgroundMusic("Sound/bgm.mp3", false);  // once: streamed
    EXPECT_EQ(audio->musicMode(), sdl::MixerAudio::MusicMode::Stream);
}

TEST(MixerTrim, ExactSilenceIsCutFromBothEndsWithinTheLimit) {
    // Stereo frames: 3 silent, 4 sounding (one of them quiet but not silent), 2 silent.
    std::vector<std::int16_t> s = {0, 0, 1, -1, 0, 0, 500, 500, 2, 0, 0, 3, 700, 700, 0, 0, 0, 0};
    // Frame 1 holds 1 and -1 and is cut along with the zeros, so a deviation of one step still
    // counts as silence. last is one past the end: frames 3 to 6 are kept, which gives 3 and 7.
    auto r = sdl::trimmedSilence(s.data(), 9, 2, 100);
    EXPECT_EQ(r.first, 3u);
    EXPECT_EQ(r.last, 7u);
    // The limit applies to each end by itself: one frame off the front gives 1, one off the back
    // gives 9 - 1 = 8, although more silence follows.
    auto limited = sdl::trimmedSilence(s.data(), 9, 2, 1);
    EXPECT_EQ(limited.first, 1u);
    EXPECT_EQ(limited.last, 8u);
    std::vector<std::int16_t> quiet(20, 0);
    // All 10 frames are silent and within the limit, so the range comes out empty. Only the
    // equality is checked, not where the empty range lies.
    auto all = sdl::trimmedSilence(quiet.data(), 10, 2, 100);
    EXPECT_EQ(all.first, all.last);
}

TEST_F(MixerFixture, WithNoUsableDeviceTheGameGetsTheRecordingBackend) {
    // SDL knows no driver by this name, so opening a device fails whatever hardware the machine
    // has.
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    EXPECT_FALSE(installDeviceAudio());
    auto* recording = dynamic_cast<RecordingAudio*>(&Audio::instance());
    // Must be an ASSERT, as the pointer is used below.
    ASSERT_NE(recording, nullptr);
    Audio::instance().playEffect("Sound/click.wav");
    Audio::instance().playBackgroundMusic("Sound/bgm.wav", true);
    EXPECT_EQ(recording->playedEffects(), std::vector<std::string>{"Sound/click.wav"});
    EXPECT_EQ(recording->currentMusic(), "Sound/bgm.wav");
    EXPECT_TRUE(recording->musicLoops());
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    // Once a device can be opened, installing again replaces the recording backend. The recording
    // pointer is not used after this point.
    EXPECT_TRUE(installDeviceAudio());
    EXPECT_EQ(dynamic_cast<RecordingAudio*>(&Audio::instance()), nullptr);
}

// A FIFO (or a device, or a folder) where a sound should be must not stop the game in open():
// the sound is missing and the rest plays on.
TEST_F(MixerFixture, AFifoInPlaceOfASoundIsRefusedWithoutBlocking) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto audio = sdl::MixerAudio::open(nullptr);
    ASSERT_TRUE(audio);
    // Three file types, so that an effect, a looping MP3 and music played once are each tried on a
    // FIFO.
    for (const char* name : {"Sound/fifo.wav", "Sound/fifo.mp3", "Sound/fifo.ogg"})
        ASSERT_EQ(::mkfifo((dir / name).c_str(), 0644), 0) << name;
    // Opening a FIFO for reading normally blocks until someone opens it for writing, and here no
    // one does, so a plain open would hold the call up.
    const std::string fifo = (dir / "Sound" / "fifo.wav").string();
    // Starts as true, so the first check below passes only if the call really reported that no
    // music plays.
    bool playing = true;
    // Each call runs on a thread of its own; SDL keeps that thread's error text until told.
    ASSERT_TRUE(harness::returnsWithoutAWriter(fifo, [&] {
        audio->preloadEffect("Sound/fifo.wav");
        SDL_TLSCleanup();
    }));
    ASSERT_TRUE(harness::returnsWithoutAWriter(fifo, [&] {
        audio->playEffect("Sound/fifo.wav");
        SDL_TLSCleanup();
    }));
    ASSERT_TRUE(harness::returnsWithoutAWriter((dir / "Sound" / "fifo.mp3").string(), [&] {
        audio->playBackgroundMusic("Sound/fifo.mp3", true);
        playing = audio->isBackgroundMusicPlaying();
        SDL_TLSCleanup();
    }));
    EXPECT_FALSE(playing);
    ASSERT_TRUE(harness::returnsWithoutAWriter((dir / "Sound" / "fifo.ogg").string(), [&] {
        audio->playBackgroundMusic("Sound/fifo.ogg", false);
        playing = audio->isBackgroundMusicPlaying();
        SDL_TLSCleanup();
    }));
    EXPECT_FALSE(playing);
    audio->playBackgroundMusic("Sound/bgm.wav", true);  // the real one still plays
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
}

}  // namespace
