// The rating prompt on the desktop: a panel in the game's look over the menu, its three answers
// through the rating protocol (only "rate now" is remembered, and it opens the store page), by
// tap, by key and by controller, and a menu that keeps running under it.
#include "ScreenFixture.h"

#include "ChoicePanel.h"
#include "DesktopBridge.h"
#include "KALocalizedString.h"
#include "KaButton.h"
#include "KaLabelTTF.h"
#include "Menu.h"
#include "RatingCallbacks.h"

#include <engine/Keyboard.h>

namespace {

struct AnswerCase {
    const char* name;
    std::vector<const char*> keys;  // empty: tap the button
    int button;                     // 0 later, 1 rate now, 2 cancel
    int reviewed;                   // "USER_DEF_REVIEWED" afterwards
};

class RatingPanel : public ScreenFixture, public ::testing::WithParamInterface<AnswerCase> {
protected:
    ChoicePanel* openOnThirtiethVisit() {
        settings().setInt("USER_DEF_PLAY_TIMES", 29);
        settings().setInt("USER_DEF_REVIEWED", 0);
        h.runScene(Menu::scene());
        return dynamic_cast<ChoicePanel*>(ModalPanel::shownOn(h.findByTagAs<Menu>(kSceneMenu)));
    }
};

TEST_P(RatingPanel, EachButtonGivesItsAnswer) {
    const AnswerCase& c = GetParam();
    ChoicePanel* panel = openOnThirtiethVisit();
    ASSERT_NE(panel, nullptr);
    ASSERT_EQ(bridge.rateRequests().size(), 1u);
    EXPECT_EQ(panel->message(), KALocalizedString("rate_msg", nullptr));
    ASSERT_EQ(panel->buttons().size(), 3u);

    // The game goes on drawing and stepping under the question.
    const auto before = h.director().getTotalFrames();
    h.step(30);
    EXPECT_EQ(h.director().getTotalFrames(), before + 30);
    ASSERT_EQ(ModalPanel::shownOn(h.findByTagAs<Menu>(kSceneMenu)), panel);

    if (c.keys.empty()) {
        h.tapDesign(panel->buttons()[c.button]->getPosition());
    } else {
        for (const char* key : c.keys) {
            engine::KeyDispatcher::instance().keyDown(key);
            engine::KeyDispatcher::instance().keyUp(key);
        }
    }
    h.step();
    EXPECT_EQ(ModalPanel::shownOn(h.findByTagAs<Menu>(kSceneMenu)), nullptr);
    EXPECT_FALSE(RatingCallbacks::instance().isPending(bridge.rateRequests()[0].handle));
    settings().reset();
    EXPECT_EQ(settings().getInt("USER_DEF_REVIEWED", -1), c.reviewed);
    // Rating opens the store page (a headless run only says so); the other answers open nothing.
    EXPECT_EQ(h.logContains("would open \"" + AppSettings::get().defaultStorePage + "\""), c.button == 1);
    EXPECT_EQ(std::string(DesktopBridge::ratingAnswer(c.button)),
              c.button == 1 ? "REVIEWED" : (c.button == 0 ? "LATER" : "CANCEL"));
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RatingPanel,
    ::testing::Values(AnswerCase{"TapLater", {}, 0, 0}, AnswerCase{"TapRateNow", {}, 1, 1},
                      AnswerCase{"TapCancel", {}, 2, 0}, AnswerCase{"ReturnOnLater", {"return"}, 0, 0},
                      AnswerCase{"DownToRateNow", {"down", "return"}, 1, 1},
                      AnswerCase{"PadToCancel", {"pad_dpdown", "pad_dpdown", "pad_a"}, 2, 0},
                      AnswerCase{"EscapeIsLater", {"escape"}, 0, 0}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) { return std::string(info.param.name); });

using RatingPanelScreen = RatingPanel;

TEST_F(RatingPanelScreen, ShowsTheThreeCaptionsOfTheMessageAndTakesEveryKey) {
    ChoicePanel* panel = openOnThirtiethVisit();
    ASSERT_NE(panel, nullptr);
    Menu* menu = h.findByTagAs<Menu>(kSceneMenu);
    engine::KeyDispatcher::instance().keyDown("tab");
    engine::KeyDispatcher::instance().keyDown("left");
    EXPECT_FALSE(menu->focus().isShown()) << "the menu under the question hears no key";
    // Tab stepped from "later" to "rate now"; there is nothing to the left of the stacked buttons.
    EXPECT_EQ(panel->focus().current(), panel->buttons()[1]);
    // A tap on a menu button beside the panel does nothing.
    h.tapDesign({130, 190});
    h.step(30);
    EXPECT_EQ(screenTag(), kSceneMenu);
    EXPECT_EQ(ModalPanel::shownOn(menu), panel);
}

// The question keeps clear of the panel's top border and of the focus frame around "later" (ten
// units around its button).
TEST_F(RatingPanelScreen, TheMessageKeepsClearOfTheBorderAndOfTheFocusFrame) {
    ChoicePanel* panel = openOnThirtiethVisit();
    ASSERT_NE(panel, nullptr);
    const KaLabelTTF* message = nullptr;
    const engine::Node* background = nullptr;
    for (engine::Node* child : panel->content()->getChildren()) {
        if (auto* label = dynamic_cast<KaLabelTTF*>(child); label && label->getString() == panel->message())
            message = label;
        else if (child->getContentSize().width >= 500 && !dynamic_cast<KaButton*>(child))
            background = child;
    }
    ASSERT_NE(message, nullptr);
    ASSERT_NE(background, nullptr);
    const engine::Rect text = message->boundingBox();
    EXPECT_GT(text.size.height, 60) << "the question takes several lines";
    EXPECT_LE(text.getMaxY(), background->boundingBox().getMaxY() - 24) << "under the top border";
    EXPECT_GE(text.getMinY(), panel->buttons()[0]->boundingBox().getMaxY() + 10 + 6)
        << "above the frame of the first button";
}

}  // namespace
