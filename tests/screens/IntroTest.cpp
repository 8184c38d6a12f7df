// The intro without a network: the logo animation, the sound preload, the shared state it sets,
// and the language codes of the promotion request.
#include "ScreenFixture.h"

#include "Intro.h"

#include <engine/SpriteFrame.h>

#include <algorithm>

namespace {

using Kind = engine::RecordingAudio::Kind;

class IntroTest : public ScreenFixture {
protected:
    IntroTest() { host.online = false; }
    engine::Sprite* logo() {
        // The animated sprite is the batch node's child with tag 1.
        auto* intro = h.findByTagAs<Intro>(kSceneIntro);
        if (!intro) return nullptr;
        for (engine::Node* child : intro->designRoot->getChildren())
            if (dynamic_cast<engine::SpriteBatchNode*>(child))
                return dynamic_cast<engine::Sprite*>(child->getChildByTag(Intro::kLogoTag));
        return nullptr;
    }
};

TEST_F(IntroTest, LogoPlaysThreeTimesAndKeepsTheLastFrame) {
    status()->crossBannerShown = true;
    h.runScene(Intro::scene());
    EXPECT_EQ(status()->currentScene, kSceneIntro);
    EXPECT_FALSE(status()->crossBannerShown);
    engine::RefPtr<engine::Sprite> sprite = logo();  // kept: the menu replaces the intro soon after
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->getTextureRect(), engine::Rect(0, 0, 274, 276));
    // Centred horizontally, its centre 20 points plus half its height above the design centre.
    EXPECT_FLOAT_EQ(sprite->getPositionX(), 320);
    EXPECT_FLOAT_EQ(sprite->getPositionY(), 480 + 276 / 2.0f + 20);

    // Frame i of a round shows from i × 0.06 s: frame 7 (second row, third column) in round two.
    h.advance(0.6 + 7 * 0.06 + 0.03);
    EXPECT_EQ(sprite->getTextureRect(), engine::Rect(274 * 2, 276, 274, 276));
    h.advance(0.8);  // past the third round (1.8 s), while the fade to the menu runs
    EXPECT_EQ(sprite->getTextureRect(), engine::Rect(274 * 4, 276, 274, 276)) << "the last frame stays";
}

TEST_F(IntroTest, SoundsArePreloadedWhileTheLogoRuns) {
    h.runScene(Intro::scene());
    h.step(2);
    std::vector<std::string> music, effects;
    for (const auto& r : h.audio().requests()) {
        if (r.kind == Kind::PreloadMusic) music.push_back(r.path);
        if (r.kind == Kind::PreloadEffect) effects.push_back(r.path);
    }
    EXPECT_EQ(music, (std::vector<std::string>{"Sound/gamebgm.mp3", "Sound/mainbgm.mp3"}));
    EXPECT_EQ(effects,
              (std::vector<std::string>{"Sound/comboclear.wav", "Sound/failed.wav", "Sound/fall.wav",
                                        "Sound/levelup.wav", "Sound/move.wav", "Sound/move_01.wav",
                                        "Sound/readygo.wav", "Sound/rotate_01.wav", "Sound/upblock.wav"}));
}

TEST_F(IntroTest, TitleSitsBelowTheDesignCentre) {
    h.runScene(Intro::scene());
    auto* intro = h.findByTagAs<Intro>(kSceneIntro);
    ASSERT_TRUE(intro);
    engine::Node* title = nullptr;
    for (engine::Node* child : intro->designRoot->getChildren())
        if (child->getTag() == Intro::kTitleTag && !dynamic_cast<engine::SpriteBatchNode*>(child))
            title = child;
    ASSERT_TRUE(title);
    EXPECT_FLOAT_EQ(title->getPositionX(), 320);
    EXPECT_FLOAT_EQ(title->getPositionY(), 480 - title->getContentSize().height / 2 - 20);
}

TEST(IntroLanguage, CodesOfThePromotionRequest) {
    struct Case {
        engine::Language language;
        const char* code;
    };
    const Case cases[] = {
        {engine::Language::Chinese, "zh"},  {engine::Language::Korean, "ko"},
        {engine::Language::Japanese, "ja"}, {engine::Language::Arabic, "ar"},
        {engine::Language::English, "en"},  {engine::Language::French, "en"},
        {engine::Language::Other, "en"},
    };
    for (const Case& c : cases) EXPECT_STREQ(Intro::languageCode(c.language), c.code);
}

}  // namespace
