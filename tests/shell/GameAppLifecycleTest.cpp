/*
 * Checks what the app does when it goes to the background and comes back: it stores the clock
 * reading, stops and restarts animation and music, and decides from the time away whether the
 * cross banner may show again. The tests set a manual clock, call onEnterBackground() and
 * onEnterForeground(), and read the settings, the recorded audio requests and the log. The clock
 * reading is a signed 32-bit number that wraps, so many cases sit at the two wrap points.
 */
#include "GameApp.h"
#include "ShellFixture.h"

#include <algorithm>
#include <cstdint>

namespace {

class GameAppLifecycle : public ShellFixture {
protected:
    // Sets the manual clock so that GameApp::getCurrentTime() reads `millis32` (as unsigned).
    void setClock32(uint32_t millis32) {
        // Any whole number of 2^32 ms wraps leaves the 32-bit reading unchanged.
        const int64_t base = int64_t(1) << 32;  // ms
        // The clock takes microseconds, hence the factor 1000. With 123456 the total is 400 × 2^32
        // + 123456 ms, whose low 32 bits are 123456.
        clock.setMicroseconds((base * 400 + millis32) * 1000);
    }
    int count(engine::RecordingAudio::Kind kind) const {
        return static_cast<int>(std::count_if(audio->requests().begin(), audio->requests().end(),
                                              [kind](const auto& r) { return r.kind == kind; }));
    }
    GameApp app;
};

TEST_F(GameAppLifecycle, CurrentTimeIsSecondsTimesThousandPlusMillisecondsIn32Bits) {
    clock.setMicroseconds(1'234'567'891'234);  // 1,234,567 s and 891,234 µs
    // Gives 1,234,567,891; the remaining 234 µs are dropped.
    EXPECT_EQ(GameApp::getCurrentTime(), static_cast<int32_t>(uint32_t(1'234'567u * 1000u + 891u)));
    clock.setMicroseconds(1'700'000'000'123'999);
    // Too large for 32 bits: the low 32 bits are 3,487,918,203, which reads as -807,049,093 when
    // signed. The 999 µs are cut off, not rounded up.
    const uint64_t exact = 1'700'000'000'123ull;
    EXPECT_EQ(GameApp::getCurrentTime(), static_cast<int32_t>(static_cast<uint32_t>(exact)));
}

TEST_F(GameAppLifecycle, ElapsedTimeIsDefinedAcrossTheWrap) {
    // The later reading comes first. INT32_MIN is one step after INT32_MAX, so the result is 1; in
    // the next case 0x10 is 32 steps after 0xFFFFFFF0.
    EXPECT_EQ(GameApp::elapsedMilliseconds(INT32_MIN, INT32_MAX), 1);
    EXPECT_EQ(
        GameApp::elapsedMilliseconds(static_cast<int32_t>(0x00000010u), static_cast<int32_t>(0xFFFFFFF0u)),
        32);
    // A later reading that is smaller gives a negative time, not a huge one.
    EXPECT_EQ(GameApp::elapsedMilliseconds(5, 10), -5);
}

TEST_F(GameAppLifecycle, PauseTimeIsStoredOnBackgroundAndResetOnReturn) {
    setClock32(123456);
    app.onEnterBackground();
    EXPECT_EQ(engine::Settings::instance().getString("PauseTime"), "123456");
    EXPECT_FALSE(engine::Director::instance().isAnimating());
    // Flushed: a restarted store reads it back from the file.
    engine::Settings::instance().reset();
    EXPECT_EQ(engine::Settings::instance().getString("PauseTime"), "123456");

    clock.advanceMilliseconds(1000);
    app.onEnterForeground();
    EXPECT_TRUE(engine::Director::instance().isAnimating());
    // Drops the values in memory again, so the "0" has to come from the file.
    engine::Settings::instance().reset();
    EXPECT_EQ(engine::Settings::instance().getString("PauseTime"), "0");
}

TEST_F(GameAppLifecycle, NegativeClockValuesAreStoredAsSignedDecimals) {
    // As a signed number 0xFFFFFF00 is -256, and that is the text stored.
    setClock32(0xFFFFFF00u);
    app.onEnterBackground();
    EXPECT_EQ(engine::Settings::instance().getString("PauseTime"), "-256");
}

TEST_F(GameAppLifecycle, MusicFollowsTheSwitch) {
    using Kind = engine::RecordingAudio::Kind;
    // The switch is on by default.
    app.onEnterBackground();
    app.onEnterForeground();
    EXPECT_EQ(count(Kind::PauseMusic), 1);
    EXPECT_EQ(count(Kind::ResumeMusic), 1);

    // Forgets the requests of the first half, so the counts below belong only to the run with the
    // switch off.
    audio->clear();
    engine::Settings::instance().setInt("USER_DEF_BG_MUSIC", 0);
    app.onEnterBackground();
    app.onEnterForeground();
    EXPECT_EQ(count(Kind::PauseMusic), 0);
    EXPECT_EQ(count(Kind::ResumeMusic), 0);
}

struct AbsenceCase {
    uint32_t leaveAt;  // 32-bit clock reading when going away
    int32_t awayMillis;
    // True when the absence is long enough to clear crossBannerShown.
    bool bannerReset;
};

class BannerAfterAbsence : public GameAppLifecycle, public ::testing::WithParamInterface<AbsenceCase> {};

// The limit itself counts as long enough: 28,799 ms keeps the flag and 28,800 ms clears it.
TEST_P(BannerAfterAbsence, ClearsTheShownFlagOnlyAfter28800Milliseconds) {
    const AbsenceCase& c = GetParam();
    GameStatus* status = GameStatus::getInstance();
    status->crossBannerShown = true;
    setClock32(c.leaveAt);
    // Stores the leaving time that onEnterForeground() measures from, so the clock may only
    // advance after this call.
    app.onEnterBackground();
    clock.advanceMilliseconds(c.awayMillis);
    app.onEnterForeground();
    EXPECT_EQ(status->crossBannerShown, !c.bannerReset);
}

// Leaving at 0xFFFFFFFF - 10 reads as -11, and 28,800 ms later the clock reads 28,789; the
// difference is still 28,800. Comparing the raw readings would fail at such points.
INSTANTIATE_TEST_SUITE_P(Absences, BannerAfterAbsence,
                         ::testing::Values(AbsenceCase{1'000'000u, 28'799, false},
                                           AbsenceCase{1'000'000u, 28'800, true},
                                           AbsenceCase{1'000'000u, 0, false},
                                           // Across the signed and the unsigned wrap of the clock.
                                           AbsenceCase{0x7FFFFFFFu - 100u, 28'800, true},
                                           AbsenceCase{0x7FFFFFFFu - 100u, 28'799, false},
                                           AbsenceCase{0xFFFFFFFFu - 10u, 28'800, true},
                                           AbsenceCase{0xFFFFFFFFu - 10u, 28'799, false}),
                         [](const ::testing::TestParamInfo<AbsenceCase>& info) {
                             // Start and length together make each name unique, using letters and
                             // digits only.
                             return "From" + std::to_string(info.param.leaveAt) + "Away" +
                                    std::to_string(info.param.awayMillis);
                         });

TEST_F(GameAppLifecycle, UnparsablePauseTimeIsReadAsZeroAndStillReset) {
    engine::Settings::instance().setString("PauseTime", "garbage");
    GameStatus::getInstance()->crossBannerShown = true;
    // The text counts as 0, so the time away is 10,000 ms, below the limit of 28,800, and the flag
    // stays set.
    setClock32(10'000);  // 10 s after "0": not long enough
    app.onEnterForeground();
    EXPECT_TRUE(GameStatus::getInstance()->crossBannerShown);
    EXPECT_EQ(engine::Settings::instance().getString("PauseTime"), "0");
}

TEST_F(GameAppLifecycle, SettingsWriteFailureIsLoggedAsAnError) {
    const std::string blocked = root + "/blocked";
    // A plain file stands where the data path needs a directory, so the settings cannot be written
    // below it.
    writeFile(blocked, "x");
    engine::FileUtils::instance().setWritablePath(blocked + "/data/");
    engine::Settings::instance().reset();
    // Leaves only the lines logged by the call below to be searched.
    logLines.clear();
    app.onEnterBackground();
    EXPECT_TRUE(logged(engine::LogPriority::Error, "settings"));
}

}  // namespace
