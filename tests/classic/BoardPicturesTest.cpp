// Where the board's pictures sit: the combo picture over the end strips and the level banner,
// the level number on the line of the level text.
#include "FlowFixture.h"

#include "BlockGameScreen.h"
#include "Common.h"

#include <engine/CharMapLabel.h>
#include <engine/Sprite.h>
#include <engine/TextureCache.h>

namespace flow {
namespace {

engine::Texture* texture(const char* name) {
    return engine::TextureCache::instance().addImage(Common::addImageSuffix(name));
}

const engine::Sprite* childWithTexture(engine::Node* parent, const engine::Texture* t) {
    for (engine::Node* child : parent->getChildren())
        if (auto* sprite = dynamic_cast<const engine::Sprite*>(child); sprite && sprite->getTexture() == t)
            return sprite;
    return nullptr;
}

using BoardPictures = ClassicFlow;

// Five clears in a row end level 1 with a combo: its picture is drawn over every other part
// of the board, the level banner and the end strips included.
TEST_F(BoardPictures, ComboPictureDrawsOverTheStripsAndTheLevelBanner) {
    dealLinesOfThree();
    startClassic();
    clearLinesByDrops(5);
    ASSERT_TRUE(status().isGameEnded);
    engine::Node* box = game()->boardBox();
    engine::Texture* comboSheet = texture("combo_all.png");
    const engine::Sprite* combo = childWithTexture(box, comboSheet);
    const engine::Sprite* banner = childWithTexture(box, texture("game_levelup.png"));
    const engine::Sprite* strip = childWithTexture(box, texture("end_ok_3.png"));
    ASSERT_NE(combo, nullptr);
    ASSERT_NE(banner, nullptr);
    ASSERT_NE(strip, nullptr);
    for (engine::Node* child : box->getChildren()) {
        auto* sprite = dynamic_cast<const engine::Sprite*>(child);
        if (!sprite || sprite->getTexture() != comboSheet) EXPECT_GT(combo->getZOrder(), child->getZOrder());
    }
}

// The number of the level banner stands 8 above the bottom line of the word before it and
// starts after it (the picture Classic and Hexa both show).
TEST_F(BoardPictures, LevelNumberSitsJustAboveTheLevelTextsLine) {
    for (int level : {1, 12, 50}) {
        engine::RefPtr<engine::Node> picture(BlockGameScreen::levelPicture(level));
        const engine::Sprite* text = childWithTexture(picture.get(), texture("level_txt.png"));
        const engine::CharMapLabel* number = nullptr;
        for (engine::Node* child : picture->getChildren())
            if (auto* label = dynamic_cast<const engine::CharMapLabel*>(child)) number = label;
        ASSERT_NE(text, nullptr);
        ASSERT_NE(number, nullptr);
        const engine::Rect textBox = text->boundingBox();
        const engine::Rect numberBox = number->boundingBox();
        EXPECT_FLOAT_EQ(numberBox.getMinY(), textBox.getMinY() + 8) << level;
        EXPECT_FLOAT_EQ(numberBox.getMinX(), 180) << level;
        EXPECT_GE(numberBox.getMinX(), textBox.getMaxX()) << level;
    }
}

}  // namespace
}  // namespace flow
