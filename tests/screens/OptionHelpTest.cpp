// The options and help screens through the harness: the four switches (state, setting, look),
// the music rules, the click sound after the toggle, persistence, and the way back to the menu.
#include "ScreenFixture.h"

#include "Help.h"
#include "KaButton.h"
#include "Menu.h"
#include "Option.h"
#include "SoundVolumes.h"

#include <algorithm>

namespace {

using Kind = engine::RecordingAudio::Kind;

class OptionTest : public ScreenFixture {
protected:
    Option* openOptions() {
        h.runScene(Option::scene());
        h.step();  // the switch looks are set at the next action step
        return h.findByTagAs<Option>(kSceneOption);
    }
    KaButton* button(int tag) {
        Option* o = h.findByTagAs<Option>(kSceneOption);
        return o ? dynamic_cast<KaButton*>(o->designRoot->getChildByTag(tag)) : nullptr;
    }
    void toggle(int tag) {
        h.tapDesign(button(tag)->getPosition());
        h.step(3);
    }
    int count(Kind kind, const std::string& path = "") {
        return int(
            std::count_if(h.audio().requests().begin(), h.audio().requests().end(),
                          [&](const auto& r) { return r.kind == kind && (path.empty() || r.path == path); }));
    }
    int clicks() {
        const auto played = h.playedEffects();
        return int(std::count(played.begin(), played.end(), "Sound/button_click_01.wav"));
    }
    // The button shows its pressed ("on") image.
    bool looksOn(int tag) {
        KaButton* b = button(tag);
        return b && b->getTexture() && b->getTexture()->getPath().find("_on") != std::string::npos;
    }
};

TEST_F(OptionTest, SwitchButtonsShowTheStateTheyOpenWith) {
    status()->bgMusicOn = true;
    status()->effectSoundOn = false;
    status()->forecastOn = true;
    status()->gestureOn = false;
    openOptions();
    EXPECT_TRUE(looksOn(Option::kMusic));
    EXPECT_FALSE(looksOn(Option::kEffects));
    EXPECT_TRUE(looksOn(Option::kForecast));
    EXPECT_FALSE(looksOn(Option::kGesture));
    EXPECT_EQ(status()->currentScene, kSceneOption);
    // Rows at y = 2 × (440 − 80·d).
    EXPECT_FLOAT_EQ(button(Option::kMusic)->getPositionY(), 720);
    EXPECT_FLOAT_EQ(button(Option::kGesture)->getPositionY(), 240);
}

TEST_F(OptionTest, EachSwitchFlipsItsFlagSettingAndLook) {
    struct Case {
        int tag;
        const char* key;
        bool GameStatus::*flag;
    };
    const Case cases[] = {
        {Option::kEffects, "USER_DEF_EFFECT_SOUND", &GameStatus::effectSoundOn},
        {Option::kForecast, "USER_DEF_FORECAST", &GameStatus::forecastOn},
        {Option::kGesture, "USER_DEF_GESTURE", &GameStatus::gestureOn},
        {Option::kMusic, "USER_DEF_BG_MUSIC", &GameStatus::bgMusicOn},
    };
    openOptions();
    for (const Case& c : cases) {
        ASSERT_TRUE(status()->*c.flag) << c.key;
        toggle(c.tag);
        EXPECT_FALSE(status()->*c.flag) << c.key;
        EXPECT_FALSE(looksOn(c.tag)) << c.key;
        settings().reset();  // flushed: a restarted store sees it
        EXPECT_EQ(settings().getInt(c.key, -1), 0) << c.key;
        toggle(c.tag);
        EXPECT_TRUE(status()->*c.flag) << c.key;
        EXPECT_TRUE(looksOn(c.tag)) << c.key;
        settings().reset();
        EXPECT_EQ(settings().getInt(c.key, -1), 1) << c.key;
    }
}

TEST_F(OptionTest, MusicOffThenOnWithinOneVisitResumes) {
    status()->bgMusicOn = true;
    openOptions();
    toggle(Option::kMusic);
    EXPECT_EQ(count(Kind::PauseMusic), 1);
    toggle(Option::kMusic);
    EXPECT_EQ(count(Kind::ResumeMusic), 1);
    EXPECT_EQ(count(Kind::PlayMusic), 0);
}

TEST_F(OptionTest, OpenedWithMusicOffTurningItOnStartsTheMenuMusic) {
    status()->bgMusicOn = false;
    openOptions();
    toggle(Option::kMusic);
    EXPECT_EQ(count(Kind::PlayMusic, "Sound/mainbgm.mp3"), 1);
    EXPECT_TRUE(h.audio().musicLoops());
    EXPECT_EQ(count(Kind::ResumeMusic), 0);
    // Off and on again in the same visit: now it resumes.
    toggle(Option::kMusic);
    toggle(Option::kMusic);
    EXPECT_EQ(count(Kind::PlayMusic), 1);
    EXPECT_EQ(count(Kind::ResumeMusic), 1);
}

TEST_F(OptionTest, TheClickIsHeardOnlyWhenEffectsAreOnAfterTheTap) {
    status()->effectSoundOn = false;
    openOptions();
    toggle(Option::kEffects);  // on: this very tap clicks
    EXPECT_EQ(clicks(), 1);
    toggle(Option::kEffects);  // off: silent
    EXPECT_EQ(clicks(), 1);
    toggle(Option::kForecast);  // effects off: silent
    EXPECT_EQ(clicks(), 1);
}

// The volume rows under the music and effects switches: each way of setting a volume stores it
// under its own key (the switches' keys untouched) and hands it to the audio engine at once.
TEST_F(OptionTest, VolumeRowsSetStoreAndApplyTheirVolume) {
    struct Row {
        int row, down, up, track;
        const char* key;
        float (engine::Audio::*applied)() const;
    };
    const Row rows[] = {
        {0, Option::kMusicDown, Option::kMusicUp, Option::kMusicTrack, SoundVolumes::kMusicKey,
         &engine::Audio::getBackgroundMusicVolume},
        {1, Option::kEffectsDown, Option::kEffectsUp, Option::kEffectsTrack, SoundVolumes::kEffectsKey,
         &engine::Audio::getEffectsVolume},
    };
    Option* o = openOptions();
    ASSERT_NE(o, nullptr);
    for (const Row& r : rows) {
        const engine::Node* track = o->designRoot->getChildByTag(r.track);
        ASSERT_NE(track, nullptr) << r.key;
        EXPECT_FLOAT_EQ(track->getPositionY(), r.row == 0 ? 642 : 482) << "under its switch";
        EXPECT_EQ(o->volume(r.row), 100) << "full until changed";
        auto expectVolume = [&](int percent, const char* how) {
            EXPECT_EQ(o->volume(r.row), percent) << r.key << " after " << how;
            settings().reset();  // flushed: a restarted store sees it
            EXPECT_EQ(settings().getInt(r.key, -1), percent) << r.key << " after " << how;
            EXPECT_NEAR((h.audio().*r.applied)(), percent / 100.0f, 1e-4) << r.key << " after " << how;
        };
        toggle(r.down);
        toggle(r.down);
        expectVolume(80, "two presses of -");
        toggle(r.up);
        expectVolume(90, "a press of +");
        toggle(r.up);
        toggle(r.up);
        expectVolume(100, "+ past the top");
        const engine::Vec2 at = track->getPosition();
        h.tapDesign({at.x - Option::kTrackWidth / 2, at.y});
        h.step();
        expectVolume(0, "a tap on the track's left end");
        h.touchDownDesign({at.x - 40, at.y + 10});
        h.step();
        h.touchMoveDesign({at.x + 500, at.y + 200});  // a drag keeps its track wherever it goes
        h.step();
        h.touchUpDesign({at.x + 500, at.y + 200});
        h.step();
        expectVolume(100, "a drag past the track's right end");
        h.tapDesign({at.x, at.y});
        h.step();
        expectVolume(50, "a tap on the track's middle");
    }
    EXPECT_NE(settings().getInt("USER_DEF_BG_MUSIC", 1), 0) << "the music switch is untouched";
    EXPECT_NE(settings().getInt("USER_DEF_EFFECT_SOUND", 1), 0) << "the effects switch is untouched";
    EXPECT_TRUE(status()->bgMusicOn);
    EXPECT_TRUE(status()->effectSoundOn);
}

TEST_F(OptionTest, EveryScreenPlaysAtTheStoredVolumes) {
    settings().setInt(SoundVolumes::kMusicKey, 30);
    settings().setInt(SoundVolumes::kEffectsKey, 140);  // out of range: the most there is
    settings().flush();
    h.runScene(Menu::scene());
    h.step();
    EXPECT_NEAR(h.audio().getBackgroundMusicVolume(), 0.3f, 1e-4);
    EXPECT_NEAR(h.audio().getEffectsVolume(), 1.0f, 1e-4);
}

TEST_F(OptionTest, AToggleSurvivesARestart) {
    settings().setInt("USER_DEF_PLAY_TIMES", 3);  // not the first run, which writes the defaults
    settings().flush();
    openOptions();
    toggle(Option::kForecast);
    settings().reset();  // a new process reads the store from the file
    status()->reset();
    h.runScene(Menu::scene());
    EXPECT_FALSE(status()->forecastOn);
    EXPECT_TRUE(status()->gestureOn);
}

TEST_F(OptionTest, DoneSlidesBackToTheMenu) {
    openOptions();
    h.tapDesign(button(Option::kDone)->getPosition());
    EXPECT_TRUE(stepUntilScreen(kSceneMenu));
    EXPECT_EQ(status()->currentScene, kSceneMenu);
    EXPECT_GE(clicks(), 1);
}

TEST_F(ScreenFixture, HelpShowsItsPictureAndGoesHome) {
    h.runScene(Help::scene());
    EXPECT_EQ(status()->currentScene, kSceneHelp);
    auto* help = h.findByTagAs<Help>(kSceneHelp);
    ASSERT_TRUE(help);
    auto* home = dynamic_cast<KaButton*>(help->designRoot->getChildByTag(Help::kHomeTag));
    ASSERT_TRUE(home);
    // Its top-right corner is the design frame's.
    const engine::Rect box = home->boundingBox();
    EXPECT_FLOAT_EQ(box.getMaxX(), 640);
    EXPECT_FLOAT_EQ(box.getMaxY(), 960);
    h.tapDesign({box.getMidX(), box.getMidY()});
    EXPECT_TRUE(stepUntilScreen(kSceneMenu));
    EXPECT_FALSE(h.playedEffects().empty());
    EXPECT_EQ(h.playedEffects().front(), "Sound/button_click_01.wav");
}

}  // namespace
