// Every screen outside the games played from the keyboard and the controller: the keys that
// reach each button (one table), what pressing does, Escape on each screen, and the quit question.
#include "ScreenFixture.h"

#include "Action.h"
#include "ChoicePanel.h"
#include "Help.h"
#include "KALocalizedString.h"
#include "KaButton.h"
#include "Menu.h"
#include "Option.h"

#include <engine/Keyboard.h>

#include <functional>
#include <vector>

namespace {

enum class Screen { Menu, Option, Help, ActionSelect };

KeyFocus* focusOf(harness::Harness& h, Screen screen) {
    switch (screen) {
        case Screen::Menu:
            return h.findByTagAs<Menu>(kSceneMenu) ? &h.findByTagAs<Menu>(kSceneMenu)->focus() : nullptr;
        case Screen::Option:
            return h.findByTagAs<Option>(kSceneOption) ? &h.findByTagAs<Option>(kSceneOption)->focus()
                                                       : nullptr;
        case Screen::Help:
            return h.findByTagAs<Help>(kSceneHelp) ? &h.findByTagAs<Help>(kSceneHelp)->focus() : nullptr;
        case Screen::ActionSelect:
            return h.findByTagAs<Action>(9995) ? &h.findByTagAs<Action>(9995)->focus() : nullptr;
    }
    return nullptr;
}

engine::Scene* sceneOf(Screen screen) {
    switch (screen) {
        case Screen::Menu: return Menu::scene();
        case Screen::Option: return Option::scene();
        case Screen::Help: return Help::scene();
        case Screen::ActionSelect: return Action::scene();
    }
    return nullptr;
}

struct Reach {
    Screen screen;
    std::vector<const char*> keys;
    int tag;  // the framed item's tag afterwards
};

// The first key only shows the frame; the menu starts on Classic, the options on the music
// switch, the stage select on the first stage to play.
const Reach kReaches[] = {
    {Screen::Menu, {"down"}, Menu::kClassic},
    {Screen::Menu, {"down", "up"}, Menu::kAction},
    {Screen::Menu, {"down", "up", "right"}, Menu::kHexa},
    {Screen::Menu, {"down", "left"}, Menu::kBurster},
    {Screen::Menu, {"pad_dpdown", "pad_dpright"}, Menu::k1010},
    {Screen::Menu, {"down", "down"}, Menu::kMore},
    {Screen::Menu, {"down", "down", "down"}, Menu::kRanking},
    {Screen::Menu, {"down", "down", "down", "left"}, Menu::kOption},
    {Screen::Menu, {"down", "down", "down", "right"}, Menu::kHelp},
    {Screen::Menu, {"down", "down", "down", "down"}, Menu::kAchieve},
    {Screen::Menu, {"tab", "tab"}, Menu::kBurster},
    // Right from the bricks goes to 1010 beside it, and no further: the help far below is not
    // to the right.
    {Screen::Menu, {"tab", "tab", "right"}, Menu::k1010},
    {Screen::Menu, {"tab", "tab", "right", "right"}, Menu::k1010},
    {Screen::Menu, {"down", "down", "down", "right", "right"}, Menu::kHelp},
    {Screen::Menu, {"tab", "left shift", "tab", "tab"}, Menu::kAction},
    {Screen::Option, {"down", "up"}, Option::kName},
    {Screen::Option, {"down"}, Option::kMusic},
    {Screen::Option, {"down", "down"}, Option::kEffects},
    {Screen::Option, {"down", "left"}, Option::kMusicDown},
    {Screen::Option, {"down", "right"}, Option::kMusicUp},
    {Screen::Option, {"down", "down", "left"}, Option::kEffectsDown},
    {Screen::Option, {"down", "down", "right"}, Option::kEffectsUp},
    {Screen::Option, {"down", "down", "down"}, Option::kForecast},
    {Screen::Option, {"down", "down", "down", "down"}, Option::kGesture},
    {Screen::Option,
     {"pad_dpdown", "pad_dpdown", "pad_dpdown", "pad_dpdown", "pad_dpdown"},
     Option::kControls},
    {Screen::Option, {"down", "down", "down", "down", "down", "right"}, Option::kDone},
    {Screen::Help, {"down"}, Help::kHomeTag},
    {Screen::ActionSelect, {"right"}, 1},
    {Screen::ActionSelect, {"right", "right"}, 2},
    {Screen::ActionSelect, {"right", "down"}, 5},
    {Screen::ActionSelect, {"right", "down", "down", "down", "down", "down"}, Action::kTagPrevious},
    {Screen::ActionSelect, {"right", "down", "down", "down", "down", "down", "right"}, Action::kTagHome},
    {Screen::ActionSelect,
     {"right", "down", "down", "down", "down", "down", "right", "right"},
     Action::kTagNext},
    // Past the right edge of the first page: the first box of the next page, which turns.
    {Screen::ActionSelect, {"right", "right", "right", "right", "right"}, 21},
};

class KeyboardNavigation : public ScreenFixture, public ::testing::WithParamInterface<Reach> {};

void press(const char* key) {
    engine::KeyDispatcher::instance().keyDown(key);
    engine::KeyDispatcher::instance().keyUp(key);
}

TEST_P(KeyboardNavigation, KeysReachTheButton) {
    const Reach& r = GetParam();
    h.runScene(sceneOf(r.screen));
    KeyFocus* focus = focusOf(h, r.screen);
    ASSERT_NE(focus, nullptr);
    EXPECT_FALSE(focus->isShown());
    for (const char* key : r.keys) {
        if (std::string(key) == "left shift")
            engine::KeyDispatcher::instance().keyDown(key);  // held for the next Tab
        else
            press(key);
        h.step();
    }
    engine::KeyDispatcher::instance().keyUp("left shift");
    EXPECT_TRUE(focus->isShown());
    ASSERT_NE(focus->current(), nullptr);
    EXPECT_EQ(focus->current()->getTag(), r.tag);
    // Once a turned page has slid in, the whole frame is in sight, even around a button in the
    // window's corner.
    h.step(60);
    const engine::Rect frame = focus->frameBox();
    const engine::Rect window = h.director().getVisibleArea();
    EXPECT_GT(frame.size.width, 0);
    EXPECT_GE(frame.getMinX(), window.getMinX());
    EXPECT_GE(frame.getMinY(), window.getMinY());
    EXPECT_LE(frame.getMaxX(), window.getMaxX());
    EXPECT_LE(frame.getMaxY(), window.getMaxY());
}

INSTANTIATE_TEST_SUITE_P(Screens, KeyboardNavigation, ::testing::ValuesIn(kReaches));

using KeyboardScreens = ScreenFixture;

TEST_F(KeyboardScreens, ReturnPressesTheFramedButtonAsATapWould) {
    h.runScene(Option::scene());
    const bool music = status()->bgMusicOn;
    press("return");  // the frame starts on the music switch
    h.step(2);
    EXPECT_NE(status()->bgMusicOn, music);
    press("pad_a");
    h.step(2);
    EXPECT_EQ(status()->bgMusicOn, music);
    press("down");  // effects
    const bool effects = status()->effectSoundOn;
    press("space");
    h.step(2);
    EXPECT_NE(status()->effectSoundOn, effects);
}

TEST_F(KeyboardScreens, EscapeGoesBackFromEveryScreen) {
    for (Screen screen : {Screen::Option, Screen::Help, Screen::ActionSelect}) {
        h.runScene(sceneOf(screen));
        press(screen == Screen::Help ? "pad_b" : "escape");
        EXPECT_TRUE(stepUntilScreen(kSceneMenu)) << "screen " << int(screen);
    }
}

TEST_F(KeyboardScreens, ReturnOnTheMenuStartsClassicAndOnAStageStartsIt) {
    h.runScene(Menu::scene());
    press("return");
    h.step(2);
    EXPECT_TRUE(stepUntilScreen(kSceneClassic));
    EXPECT_FALSE(status()->isActionMode);

    h.runScene(Action::scene());
    press("right");
    press("right");  // stage 2 is locked: nothing starts
    press("return");
    h.step(20);
    EXPECT_EQ(screenTag(), 9995);
    EXPECT_EQ(h.playedEffects().back(), "Sound/button_click.wav");
    press("left");
    press("return");
    EXPECT_TRUE(stepUntilScreen(kSceneClassic));
    EXPECT_TRUE(status()->isActionMode);
    EXPECT_EQ(status()->actionStage, 1);
}

TEST_F(KeyboardScreens, TheFramePassingAPageEdgeTurnsThePage) {
    h.runScene(Action::scene());
    auto* select = h.findByTagAs<Action>(9995);
    ASSERT_NE(select, nullptr);
    for (int i = 0; i < 5; ++i) press("right");
    EXPECT_EQ(select->pageIndex(), 1);
    press("left");
    EXPECT_EQ(select->focus().current()->getTag(), 4);
    EXPECT_EQ(select->pageIndex(), 0);
    // A page key keeps the frame on the same place of the new page.
    press("page down");
    EXPECT_EQ(select->focus().current()->getTag(), 24);
}

TEST_F(KeyboardScreens, EscapeOnTheMenuAsksAndQuitsOnlyOnYes) {
    h.runScene(Menu::scene());
    Menu* menu = h.findByTagAs<Menu>(kSceneMenu);
    press("escape");
    auto* panel = dynamic_cast<ChoicePanel*>(ModalPanel::shownOn(menu));
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->message(), KALocalizedString("quit_msg", nullptr));
    // The question is modal: the menu's frame does not move under it.
    press("down");
    EXPECT_FALSE(menu->focus().isShown());

    press("escape");  // no: back to the menu
    EXPECT_EQ(ModalPanel::shownOn(menu), nullptr);
    EXPECT_EQ(host.quitRequests, 0);

    press("pad_b");
    ASSERT_NE(ModalPanel::shownOn(menu), nullptr);
    press("return");  // the frame starts on "keep playing"
    EXPECT_EQ(host.quitRequests, 0);
    EXPECT_EQ(ModalPanel::shownOn(menu), nullptr);

    press("escape");
    press("right");
    press("return");  // quit
    EXPECT_EQ(host.quitRequests, 1);
    EXPECT_TRUE(h.logContains("the player chose to quit"));
}

TEST_F(KeyboardScreens, TheQuitQuestionAnswersATapAndSwallowsTouchesAroundIt) {
    h.runScene(Menu::scene());
    Menu* menu = h.findByTagAs<Menu>(kSceneMenu);
    press("escape");
    ChoicePanel* panel = dynamic_cast<ChoicePanel*>(ModalPanel::shownOn(menu));
    ASSERT_NE(panel, nullptr);
    // A tap on the options button under the dimmed menu does nothing.
    h.tapDesign({130, 190});
    h.step(30);
    EXPECT_EQ(screenTag(), kSceneMenu);
    ASSERT_EQ(panel->buttons().size(), 2u);
    h.tapDesign(panel->buttons()[1]->getPosition());
    EXPECT_EQ(host.quitRequests, 1);
}

}  // namespace
