// The main menu's Classic and Action buttons open these screens in their modes.
#include "Action.h"
#include "Classic.h"
#include "GameStatus.h"
#include "Harness.h"
#include "Menu.h"

#include <gtest/gtest.h>

namespace {

TEST(MenuToGames, ClassicButtonStartsClassicMode) {
    harness::Harness h;
    GameStatus::getInstance()->isActionMode = true;
    h.runScene(Menu::scene());
    h.tapDesign({320, 510});  // the Classic disc in the middle
    ASSERT_TRUE(h.stepUntil([&] { return h.scene()->getChildByTag(Classic::kTag) != nullptr; }, 60));
    EXPECT_FALSE(GameStatus::getInstance()->isActionMode);
}

TEST(MenuToGames, ActionButtonOpensTheStageSelect) {
    harness::Harness h;
    h.runScene(Menu::scene());
    h.tapDesign({150, 640});  // the Action button, away from the Classic disc
    ASSERT_TRUE(h.stepUntil([&] { return h.scene()->getChildByTag(Action::kTag) != nullptr; }, 60));
    EXPECT_TRUE(GameStatus::getInstance()->isActionMode);
}

}  // namespace
