// Entering Hexa: the layout, the level picture and ready-go, the first spawn 4.9 s after entry,
// the fall timer, and the menu's button and the game list's row that open it.
#include "HexaFlowFixture.h"

#include "GameList.h"
#include "Menu.h"

#include <engine/Audio.h>
#include <engine/TextLabel.h>

namespace hexaflow {
namespace {

class StartTest : public HexaFlow {};

TEST_F(StartTest, EntryBuildsTheScreenAndWaitsForTheReadyGo) {
    enterHexa();
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(status().currentScene, kSceneHexa);
    EXPECT_FALSE(status().isGameEnded);
    EXPECT_FALSE(status().isBlockActive);
    EXPECT_EQ(h.currentMusic(), "Sound/gamebgm.wav");
    // The board frame hangs from the top, 25 units in from the right edge.
    const engine::Vec2 box = game()->boardBox()->getPosition();
    const engine::Size size = game()->boardBox()->getContentSize();
    EXPECT_FLOAT_EQ(box.x, 640 - size.width - 25);
    EXPECT_FLOAT_EQ(box.y, 960 - size.height);
    for (int tag :
         {PlayControls::kTagLeft, PlayControls::kTagRight, PlayControls::kTagRotate, PlayControls::kTagFall})
        EXPECT_NE(control(tag), nullptr) << tag;
    EXPECT_NE(game()->designRoot->getChildByTag(PlayControls::kTagPause), nullptr);
    EXPECT_TRUE(game()->board().blockCells().empty());
}

struct Moment {
    int frame;  // after the entry frame
    bool playing;
};

void PrintTo(const Moment& m, std::ostream* os) { *os << "frame " << m.frame; }

class PlayStart : public HexaFlow, public ::testing::WithParamInterface<Moment> {};

TEST_P(PlayStart, FourPointNineSecondsAfterEntry) {
    enterHexa();
    h.step(GetParam().frame);
    EXPECT_EQ(status().isBlockActive, GetParam().playing);
    EXPECT_EQ(game()->board().pieceActive(), GetParam().playing);
    EXPECT_EQ(game()->board().score(), GetParam().playing ? 2 : 0);
}

INSTANTIATE_TEST_SUITE_P(Frames, PlayStart,
                         ::testing::Values(Moment{1, false}, Moment{119, false}, Moment{121, false},
                                           Moment{kStartFrames - 1, false}, Moment{kStartFrames, true}),
                         [](const auto& info) { return "Frame" + std::to_string(info.param.frame); });

TEST_F(StartTest, TheReadyGoPlaysOnceAndThePieceSpawnsAtTheTop) {
    startHexa();
    EXPECT_EQ(countEffect("Sound/readygo.wav"), 1);
    const std::vector<hexatest::CellPos> spawn = {{3, 10}, {3, 11}, {3, 12}};
    EXPECT_EQ(hexatest::positions(game()->board().blockCells()), spawn);
    // Each piece cell is drawn at its slot in the board frame.
    for (const HexaCell& c : game()->board().blockCells()) {
        engine::Sprite* sprite = game()->cellSprite(c.id);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(sprite->getParent(), game()->boardBox());
        EXPECT_EQ(sprite->getPosition(), Hexa::cellPosition(c.posX, c.posY));
    }
}

TEST_F(StartTest, TheFallTimerStepsEveryZeroPointNineFiveSecondsAllGame) {
    startHexa();
    h.step(kFallFrames - 1);
    EXPECT_EQ(pieceBottom(), 10);
    EXPECT_EQ(countEffect("Sound/move_01.wav"), 0);
    h.step(1);
    EXPECT_EQ(pieceBottom(), 9);
    EXPECT_EQ(countEffect("Sound/move_01.wav"), 1);
    h.step(kFallFrames);
    EXPECT_EQ(pieceBottom(), 8);
    EXPECT_FLOAT_EQ(game()->board().fallInterval(), 0.95f);
}

TEST_F(StartTest, TheMenuButtonAndTheStartNameOpenHexa) {
    const GameList::Start start = GameList::parseStart("hexa");
    ASSERT_TRUE(start.built());
    EXPECT_EQ(start.row->sceneTag, kSceneHexa);
    EXPECT_EQ(start.row->menuButton, Menu::kHexa);
    EXPECT_TRUE(start.row->pausesOnBackground);
    // A game from the list starts at level 1 with no score, whatever came before.
    status().level = 7;
    status().score = 1234;
    h.runScene(start.row->makeScene(0));
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->board().level(), 1);
    EXPECT_EQ(game()->board().score(), 0);

    h.runScene(Menu::scene());
    h.step(2);
    auto* menu = dynamic_cast<Menu*>(h.scene()->getChildByTag(kSceneMenu));
    ASSERT_NE(menu, nullptr);
    h.tapNode(menu->designRoot->getChildByTag(Menu::kHexa));
    ASSERT_TRUE(h.stepUntil([&] { return game() != nullptr; }, 60));
}

}  // namespace
}  // namespace hexaflow
