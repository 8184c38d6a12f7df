// The game's own frames drawn by the GLES2 renderer and by the software renderer: the same seeded
// state (one harness frame drawn by both) must give the same picture within a few levels.
// With TESSEL_SHOT_DIR set, both pictures of every frame are written there for review.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "BrickBreak.h"
#include "GameList.h"
#include "GameRecords.h"
#include "GameStatus.h"
#include "GlesTestSupport.h"
#include "Harness.h"
#include "_1010.h"
#include "engine/Keyboard.h"
#include "engine/Random.h"
#include "engine/Transition.h"

namespace {

using namespace engine;
using glestest::Picture;

// From a game screen's entry to its first piece: the level banner and ready-go.
constexpr int kPlayFrames = 330;

void key(const std::string& name) {
    KeyDispatcher::instance().keyDown(name);
    KeyDispatcher::instance().keyUp(name);
}

Scene* startScene(const std::string& start) {
    const GameList::Start s = GameList::parseStart(start);
    return s.built() ? s.row->makeScene(s.stage) : nullptr;
}

template <class T>
T* layer(harness::Harness& h, int tag) {
    Scene* scene = h.scene();
    return scene ? dynamic_cast<T*>(scene->getChildByTag(tag)) : nullptr;
}

struct FrameCase {
    const char* name;
    const char* start;
    Size window;
    // Brings the started screen to the frame to compare; false when it could not.
    std::function<bool(harness::Harness&)> reach;
};

const Size kDesign(640, 960), kDouble(1280, 1920);

bool play(harness::Harness& h) {
    h.step(kPlayFrames);
    key("left");
    h.step(3);
    key("up");
    h.step(20);
    return true;
}

bool brickWithItems(harness::Harness& h) {
    h.step(250);
    key("space");
    h.step(40);
    auto* game = layer<BrickBreak>(h, BrickBreak::kTag);
    if (!game) return false;
    for (int i = 0; i < 4; ++i)
        game->fieldForTests().addItemForTests(i, Vec2(120.0f + 120 * i, 560.0f - 40 * i));
    h.step(30);
    return !game->fieldForTests().items().empty();
}

bool pieceInHand(harness::Harness& h) {
    h.step(30);
    auto* game = layer<_1010>(h, _1010::kTag);
    if (!game) return false;
    h.touchDownDesign(game->board().trayPosition(1));
    h.step();
    h.touchMoveDesign(game->board().slotCentre(5, 5));
    h.step(2);
    return true;
}

bool paused(harness::Harness& h) {
    play(h);
    key("escape");
    h.step(30);
    return GameStatus::getInstance()->isPaused;
}

bool fading(harness::Harness& h) {
    h.step(30);
    h.director().replaceScene(TransitionFade::create(0.6f, startScene("hexa")));
    h.step(14);  // close to black, the menu still under it
    return true;
}

const FrameCase kFrames[] = {
    {"Menu", "menu", kDesign, [](harness::Harness& h) { return h.step(30), true; }},
    {"MenuDoubleSize", "menu", kDouble, [](harness::Harness& h) { return h.step(30), true; }},
    {"ClassicInPlay", "classic", kDesign, play},
    {"ClassicInPlayDoubleSize", "classic", kDouble, play},
    {"Action", "action:7", kDesign, play},
    {"Hexa", "hexa", kDesign, play},
    {"BrickWithItems", "brick:1", kDesign, brickWithItems},
    {"BrickWithItemsDoubleSize", "brick:1", kDouble, brickWithItems},
    {"TenTenPieceInHand", "1010", kDesign, pieceInHand},
    {"ClassicPausePanel", "classic", kDesign, paused},
    {"HexaPausePanel", "hexa", kDesign, paused},
    {"FadeFromTheMenu", "menu", kDesign, fading},
};

class GameFrames : public ::testing::TestWithParam<FrameCase> {};

TEST_P(GameFrames, TheGlFrameIsTheSoftwareFrame) {
    const FrameCase& c = GetParam();
    harness::Harness h(c.window);
    const int w = static_cast<int>(c.window.width), hgt = static_cast<int>(c.window.height);
    glestest::EglContext context;
    std::string error;
    if (!context.open(w, hgt, &error)) GTEST_SKIP() << "EGL cannot make a GLES2 context here: " << error;
    auto gl = GlesRenderer::create(w, hgt, &error);
    ASSERT_TRUE(gl) << error;
    auto software = SdlRenderer::createOffscreen(w, hgt, &error);
    ASSERT_TRUE(software) << error;

    GameStatus::getInstance()->reset();
    GameRecords::initUserData();
    seedRandom(11);
    Scene* scene = startScene(c.start);
    ASSERT_NE(scene, nullptr) << c.start;
    h.runScene(scene);
    ASSERT_TRUE(c.reach(h)) << "the frame was not reached";

    // One frame drawn by the software renderer, then the same state again by GL.
    h.director().setRenderer(software.get());
    h.step();
    h.director().setRenderer(nullptr);
    Picture reference, picture;
    ASSERT_TRUE(software->readWindowPixels(reference.rgba, reference.width, reference.height));
    h.director().drawScene(gl.get());
    ASSERT_TRUE(gl->readWindowPixels(picture.rgba, picture.width, picture.height));
    glestest::keepForReview(reference, std::string("gles-") + c.name + "-software");
    glestest::keepForReview(picture, std::string("gles-") + c.name + "-gl");

    const glestest::Difference d = glestest::compare(reference, picture, 4);
    std::cout << c.name << ": " << d << ", " << gl->lastFrameStats().drawCalls << " draw calls\n";
    EXPECT_LT(d.meanChannel, 0.5) << d;
    EXPECT_LT(d.shareOver, 0.001) << d;
    gl.reset();
    software.reset();
    GameStatus::getInstance()->reset();
}

INSTANTIATE_TEST_SUITE_P(Seeded, GameFrames, ::testing::ValuesIn(kFrames),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
