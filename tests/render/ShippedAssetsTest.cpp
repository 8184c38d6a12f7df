// The engine against the generated asset tree: the shipped particle files load with their
// textures, and the digital font renders stroked text. Skipped when the tree was not built.
#include <gtest/gtest.h>

#include <filesystem>

#include "RenderTestSupport.h"
#include "engine/ParticleSystem.h"
#include "engine/TextLabel.h"

namespace {

using namespace engine;

// Loads real asset files through the engine and checks that they yield usable particles and text.
// SetUp points FileUtils at the tree before any test asks for a relative path.
class ShippedAssets : public rendertest::RenderFixture {
protected:
    // The base creates the renderer first. A skip raised in SetUp keeps the test body from
    // running, so no test sees an unset asset root.
    void SetUp() override {
        RenderFixture::SetUp();
        if (!std::filesystem::is_directory(TESSEL_TEST_ASSETS))
            GTEST_SKIP() << "no asset tree at " << TESSEL_TEST_ASSETS;
        FileUtils::instance().setAssetRoot(TESSEL_TEST_ASSETS);
    }
};

TEST_F(ShippedAssets, ParticleFilesLoadWithTheirTexturesAndEmit) {
    for (const char* file : {"Images/lineclear.plist", "Images/bgparticle.plist"}) {
        ParticleSystem* ps = ParticleSystem::create(file);
        ASSERT_TRUE(ps) << file;
        EXPECT_TRUE(ps->getTexture()) << file << ": its texture did not resolve";
        EXPECT_GT(ps->getTotalParticles(), 0) << file;
        // The peak over 120 steps, two seconds, is kept because a short burst may have died out by
        // the last step.
        int most = 0;
        for (int i = 0; i < 120; ++i) {
            ps->update(1.0f / 60);
            most = std::max(most, ps->getParticleCount());
        }
        EXPECT_GT(most, 0) << file;
    }
}

TEST_F(ShippedAssets, TheDigitalFontRendersDigitsWithAStroke) {
    TextLabel* plain = TextLabel::create("0123", "Font/digital-7 (italic).ttf", 32);
    TextLabel* stroked = TextLabel::create("0123", "Font/digital-7 (italic).ttf", 32);
    ASSERT_TRUE(plain && plain->getTexture());
    stroked->enableStroke(Color3B(0, 0, 0), 2);
    EXPECT_GT(plain->getContentSize().width, 40);
    // A stroke of 2 adds 2 pixels on each side, hence 4 to both width and height.
    EXPECT_EQ(stroked->getContentSize().width, plain->getContentSize().width + 4);
    EXPECT_EQ(stroked->getContentSize().height, plain->getContentSize().height + 4);
}

}  // namespace
