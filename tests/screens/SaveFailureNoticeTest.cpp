// A save that fails (full disk, read-only data directory) or a saved file that cannot be read is
// told once on screen, naming the cause, and the game goes on. With TESSEL_SHOT_DIR set, the screen with the notice is written there as a PNG.
#include "ScreenFixture.h"

#include "GameRecords.h"
#include "Menu.h"
#include "Option.h"
#include "SaveFailureNotice.h"
#include "Screenshot.h"

#include <engine/FileUtils.h>
#include <engine/Texture.h>
#include <engine/sdl/SdlRenderer.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

class SaveFailureNoticeTest : public ScreenFixture {
protected:
    SaveFailureNoticeTest() { SaveFailureNotice::install(); }
    // From here on nothing can be written: a plain file stands where the data directory was.
    void breakTheDataDirectory() {
        const std::string blocked = h.writableDir() + "/blocked";
        std::ofstream(blocked) << "a file, not a directory";
        engine::FileUtils::instance().setWritablePath(blocked + "/data/");
    }
    Menu* menu() { return h.findByTagAs<Menu>(kSceneMenu); }
    engine::Sprite* notice(Common* screen) {
        return screen
                   ? dynamic_cast<engine::Sprite*>(screen->designRoot->getChildByTag(SaveFailureNotice::kTag))
                   : nullptr;
    }
};

TEST_F(SaveFailureNoticeTest, AFailedSaveIsToldOnceAndTheGameGoesOn) {
    h.runScene(Menu::scene());
    ASSERT_TRUE(stepUntilScreen(kSceneMenu));
    ASSERT_EQ(notice(menu()), nullptr);
    breakTheDataDirectory();

    EXPECT_FALSE(GameRecords::saveBestScore(900));
    engine::Sprite* panel = notice(menu());
    ASSERT_NE(panel, nullptr);
    ASSERT_NE(panel->getTexture(), nullptr);
    // No folder to write in: the panel says the folder cannot be written, not "check the free space".
    EXPECT_NE(panel->getTexture()->getPath().find("save_failed_locked_en-hd.png"), std::string::npos)
        << panel->getTexture()->getPath();
    EXPECT_EQ(panel->getPosition(), engine::Vec2(SaveFailureNotice::kCentreX, SaveFailureNotice::kCentreY));

    // A second failure (the settings this time) adds nothing.
    settings().setInt("USER_DEF_GESTURE", 0);
    EXPECT_FALSE(settings().flush());
    int panels = 0;
    for (engine::Node* child : menu()->designRoot->getChildren())
        if (child->getTag() == SaveFailureNotice::kTag) ++panels;
    EXPECT_EQ(panels, 1);

    h.advance(SaveFailureNotice::kFadeSeconds);
    EXPECT_EQ(panel->getOpacity(), 255);
    if (const char* dir = std::getenv("TESSEL_SHOT_DIR")) {
        auto renderer = engine::SdlRenderer::createOffscreen(640, 960);
        ASSERT_NE(renderer, nullptr);
        h.director().setRenderer(renderer.get());
        h.step();
        h.director().setRenderer(nullptr);
        std::vector<std::uint8_t> rgba;
        int w = 0, ht = 0;
        ASSERT_TRUE(renderer->readWindowPixels(rgba, w, ht));
        desktop::writePng(std::string(dir) + "/save_failed_menu.png", rgba, w, ht, nullptr);
    }
    h.advance(SaveFailureNotice::kShowSeconds + SaveFailureNotice::kFadeSeconds + 0.1);
    EXPECT_EQ(notice(menu()), nullptr);

    // Later failures in the same run stay in the log only, and the menu still works.
    EXPECT_FALSE(GameRecords::saveBestScoreHexa(50));
    EXPECT_EQ(notice(menu()), nullptr);
    EXPECT_TRUE(menu()->menuActive);
    EXPECT_EQ(screenTag(), kSceneMenu);
}

// The panel names what happened first in the run: each failure injected at the file layer's seam.
TEST_F(SaveFailureNoticeTest, ThePanelNamesTheCauseThatOccurred) {
    using Failure = engine::FileUtils::Failure;
    struct Case {
        Failure failing;
        int error;
        const char* image;
    };
    const Case cases[] = {
        {Failure::Write, ENOSPC, "save_failed_en-hd.png"},
        {Failure::Write, EDQUOT, "save_failed_en-hd.png"},
        {Failure::Write, EROFS, "save_failed_locked_en-hd.png"},
        {Failure::Write, EACCES, "save_failed_locked_en-hd.png"},
        {Failure::Write, EIO, "save_failed_error_en-hd.png"},
        {Failure::Read, EIO, "read_failed_en-hd.png"},
        {Failure::Read, EMFILE, "read_failed_en-hd.png"},
    };
    h.runScene(Menu::scene());
    ASSERT_TRUE(stepUntilScreen(kSceneMenu));
    ASSERT_TRUE(GameRecords::saveBestScore(10));  // a file to read
    for (const Case& c : cases) {
        SCOPED_TRACE(c.image + std::string(" errno ") + std::to_string(c.error));
        SaveFailureNotice::reset();
        if (engine::Node* old = menu()->designRoot->getChildByTag(SaveFailureNotice::kTag))
            old->removeFromParent();
        engine::FileUtils::instance().setFault([&](const std::string& path, Failure what) {
            return what == c.failing && path == GameRecords::path() ? c.error : 0;
        });
        if (c.failing == Failure::Write)
            EXPECT_FALSE(GameRecords::saveBestScoreHexa(GameRecords::bestScoreHexa() + 1));
        else
            EXPECT_EQ(GameRecords::bestScore(), 10);  // from memory: the file is not read
        engine::FileUtils::instance().setFault({});
        EXPECT_EQ(GameRecords::bestScore(), 10);  // the file was kept as it was
        engine::Sprite* panel = notice(menu());
        ASSERT_NE(panel, nullptr);
        EXPECT_NE(panel->getTexture()->getPath().find(c.image), std::string::npos)
            << panel->getTexture()->getPath();
        // A later failure of another kind does not change or add a panel.
        settings().setInt("USER_DEF_GESTURE", 0);
        breakTheDataDirectory();
        EXPECT_FALSE(settings().flush());
        EXPECT_EQ(notice(menu()), panel);
        engine::FileUtils::instance().setWritablePath(h.writableDir());
    }
}

TEST_F(SaveFailureNoticeTest, AFailureDuringASceneChangeIsToldOnTheNextScreen) {
    h.runScene(Menu::scene());
    ASSERT_TRUE(stepUntilScreen(kSceneMenu));
    breakTheDataDirectory();
    h.director().replaceScene(Option::scene());
    SaveFailureNotice::report(
        SaveFailureNotice::Cause::NoSpace);  // no screen can hold it while the change is pending
    ASSERT_TRUE(stepUntilScreen(kSceneOption));
    h.step();
    EXPECT_NE(notice(h.findByTagAs<Option>(kSceneOption)), nullptr);
}

TEST_F(SaveFailureNoticeTest, SavesThatSucceedTellNothing) {
    h.runScene(Menu::scene());
    ASSERT_TRUE(stepUntilScreen(kSceneMenu));
    EXPECT_TRUE(GameRecords::saveBestScore(900));
    settings().setInt("USER_DEF_GESTURE", 0);
    EXPECT_TRUE(settings().flush());
    h.step(10);
    EXPECT_EQ(notice(menu()), nullptr);
    EXPECT_FALSE(SaveFailureNotice::reported());
}

}  // namespace
