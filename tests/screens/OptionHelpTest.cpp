// The options and help screens through the harness: the four switches (state, setting, look),
// the music rules, the click sound after the toggle, persistence, and the way back to the menu.
#include "ScreenFixture.h"

#include "Help.h"
#include "KaButton.h"
#include "Menu.h"
#include "Option.h"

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
