// What was asked of the recording backend before the sound card opened, handed over in order.
#include <gtest/gtest.h>

#include "engine/Audio.h"

namespace {

using engine::RecordingAudio;
using Kind = RecordingAudio::Kind;

// Two recorders are used, one as the early backend and one in the place of the real device, so
// both request lists can be compared entry by entry.
TEST(AudioReplay, EveryRequestReachesTheNewBackendInOrderWithItsOwnEffectIds) {
    RecordingAudio early;
    early.preloadBackgroundMusic("Sound/mainbgm.mp3");
    early.preloadEffect("Sound/move.wav");
    early.setBackgroundMusicVolume(0.5f);
    early.setEffectsVolume(0.25f);
    early.playBackgroundMusic("Sound/mainbgm.mp3", true);
    const unsigned first = early.playEffect("Sound/move.wav");
    early.playEffect("Sound/fall.wav");
    early.stopEffect(first);
    early.stopEffect(999);  // never played: nothing to stop
    early.pauseBackgroundMusic();
    early.pauseAllEffects();
    early.resumeAllEffects();
    early.resumeBackgroundMusic();
    early.stopAllEffects();
    early.unloadEffect("Sound/fall.wav");
    early.stopBackgroundMusic();
    early.playBackgroundMusic("Sound/gamebgm.mp3", false);

    RecordingAudio device;
    for (int i = 0; i < 5; ++i) device.playEffect("Sound/readygo.wav");  // its ids have moved on
    // Clearing empties the request list but not the id counter, so the device's ids differ from
    // the early ones. A replay that copied ids unchanged would be caught.
    device.clear();
    early.replayInto(device);

    const auto& want = early.requests();
    const auto& got = device.requests();
    ASSERT_EQ(got.size(), want.size() - 1);  // the stop of an effect that never played is dropped
    unsigned deviceFirst = 0;
    for (size_t i = 0, j = 0; i < want.size(); ++i) {
        // Only i moves on here. The dropped stop is want[8], so from then on want[9] is compared
        // with got[8].
        if (want[i].kind == Kind::StopEffect && want[i].id == 999) continue;
        SCOPED_TRACE(i);
        const auto& g = got[j++];
        EXPECT_EQ(g.kind, want[i].kind);
        EXPECT_EQ(g.path, want[i].path);
        EXPECT_EQ(g.loop, want[i].loop);
        EXPECT_EQ(g.volume, want[i].volume);
        // Remembers the id the device gave to the first effect; the stop that comes later has to
        // name this one, not the early id.
        if (g.kind == Kind::PlayEffect && want[i].id == first) deviceFirst = g.id;
        if (g.kind == Kind::StopEffect) EXPECT_EQ(g.id, deviceFirst);
    }
    EXPECT_GT(deviceFirst, 5u);
    EXPECT_EQ(device.currentMusic(), "Sound/gamebgm.mp3");
    EXPECT_FALSE(device.musicLoops());
    // The music was stopped and then started again with another track, so the end state shows that
    // the order was kept.
    EXPECT_TRUE(device.isBackgroundMusicPlaying());
    EXPECT_FLOAT_EQ(device.getBackgroundMusicVolume(), 0.5f);
    EXPECT_FLOAT_EQ(device.getEffectsVolume(), 0.25f);
}

}  // namespace
