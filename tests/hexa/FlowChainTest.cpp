// The chain on the screen: removal steps 0.3 s apart, an explosion per removed cell in its type's
// colour, the combo picture, the score label, the next spawn once the board is stable, and the
// level banner that holds the next spawn.
#include "HexaFlowFixture.h"

#include "BlockGameScreen.h"
#include "HexaEffects.h"

#include <engine/ParticleSystem.h>
#include <engine/TextLabel.h>

namespace hexaflow {
namespace {

class ChainTest : public HexaFlow {
protected:
    std::vector<engine::ParticleSystem*> explosions() {
        std::vector<engine::ParticleSystem*> out;
        for (engine::Node* child : game()->boardBox()->getChildren())
            if (auto* p = dynamic_cast<engine::ParticleSystem*>(child)) out.push_back(p);
        return out;
    }
    std::string scoreText() {
        // The score label is the one of 180 units' width in the design frame.
        for (engine::Node* child : game()->designRoot->getChildren())
            if (auto* label = dynamic_cast<engine::TextLabel*>(child))
                if (label->getPosition() == engine::Vec2{84, 730}) return label->getString();
        return "?";
    }
    std::string levelText() {
        for (engine::Node* child : game()->designRoot->getChildren())
            if (auto* label = dynamic_cast<engine::TextLabel*>(child))
                if (label->getPosition() == engine::Vec2{84, 816}) return label->getString();
        return "?";
    }
    int comboPictures() {
        int n = 0;
        for (engine::Node* child : game()->boardBox()->getChildren())
            n += child->getPosition() == engine::Vec2{214, 500} &&
                 child->getZOrder() == BlockGameScreen::kComboZ;
        return n;
    }
};

TEST_F(ChainTest, StepsComeThreeTenthsOfASecondApart) {
    // Two steps: row 0 of type 1 through the piece's bottom cell, then row 0 of type 2.
    startHexaWith({1, 2, 3});
    place({"11.22.."});
    const int before = board().score();
    const int filled = board().matrix().filledCount();

    keys().keyDown("left");
    keys().keyUp("left");
    keys().keyDown("space");
    EXPECT_EQ(board().matrix().filledCount(), filled + 3);
    h.step(kChainStepFrames - 1);
    EXPECT_TRUE(explosions().empty());
    h.step(1);
    EXPECT_EQ(explosions().size(), 3u);
    EXPECT_EQ(countEffect("Sound/lineclear.wav"), 1);
    EXPECT_EQ(scoreText(), std::to_string(before + 33));
    EXPECT_EQ(comboPictures(), 0);
    // The second step is checked and marked 0.3 s later (with the combo picture) and cleared
    // 0.3 s after that.
    h.step(kChainStepFrames);
    EXPECT_EQ(comboPictures(), 1);
    EXPECT_EQ(countEffect("Sound/lineclear.wav"), 1);
    h.step(kChainStepFrames);
    EXPECT_EQ(countEffect("Sound/lineclear.wav"), 2);
    EXPECT_EQ(scoreText(), std::to_string(before + 33 + 36));
    EXPECT_FALSE(board().pieceActive());
    // The stable board spawns the next piece at the following check.
    h.step(kChainStepFrames);
    EXPECT_TRUE(board().pieceActive());
    EXPECT_EQ(scoreText(), std::to_string(before + 33 + 36 + 2));
}

TEST_F(ChainTest, EachRemovedCellExplodesInItsTypesColour) {
    startHexaWith({1, 1, 1});
    place({"55.66..", "77.11.."});
    // Into column 2 on rows 0 to 2: row 0 "77111" and the piece's column remove 5 cells.
    keys().keyDown("left");
    keys().keyUp("left");
    keys().keyDown("space");
    h.step(kChainStepFrames);
    std::vector<engine::ParticleSystem*> bursts = explosions();
    ASSERT_EQ(bursts.size(), 5u);
    const engine::Color4F type1 = HexaEffects::explosionColor(1);
    for (engine::ParticleSystem* p : bursts) {
        EXPECT_EQ(p->getStartColor(), type1);
        EXPECT_EQ(p->getTotalParticles(), HexaEffects::kExplosionParticles);
        EXPECT_EQ(p->getZOrder(), 999);
    }
    // At the removed cells' slots.
    std::vector<engine::Vec2> at;
    for (engine::ParticleSystem* p : bursts) at.push_back(p->getPosition());
    for (int row : {0, 1, 2})
        EXPECT_NE(std::find(at.begin(), at.end(), Hexa::cellPosition(2, row)), at.end()) << row;
    // They finish by themselves.
    h.step(90);
    EXPECT_TRUE(explosions().empty());
}

TEST_F(ChainTest, ALevelRiseShowsTheBannerAndHoldsTheNextPiece) {
    startHexaWith({3, 3, 3});
    // Seven rows of one type each and the piece: 52 cells at the first landing.
    for (int r = 0; r < 7; ++r)
        for (int c = 0; c < 7; ++c) board().placeCell(c, r, 1 + r % 2);
    game()->syncBoard();
    dropNow();
    h.step(kChainStepFrames);  // cleared
    h.step(kChainStepFrames);  // stable: the level rose
    EXPECT_EQ(board().level(), 2);
    EXPECT_EQ(status().level, 2);
    EXPECT_EQ(levelText(), "2");
    EXPECT_FALSE(board().pieceActive());
    // 0.2 s wait, 0.5 s drop, 0.2 s bounce, 2 s on show: the next piece 2.9 s later.
    h.step(173);
    EXPECT_FALSE(board().pieceActive());
    h.step(1);
    EXPECT_TRUE(board().pieceActive());
}

}  // namespace
}  // namespace hexaflow
