// A frame that redraws only what changed since the frame on screen gives the very pixels of a
// whole frame: sequences of moving, fading, counting and scene-changing frames, drawn once with
// damage tracking and once whole, compared frame by frame, while most frames were in fact
// partial (so that the comparison is not between two runs of whole frames).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "BrickBreak.h"
#include "Classic.h"
#include "GameStatus.h"
#include "Harness.h"
#include "Hexa.h"
#include "RenderTestSupport.h"
#include "_1010.h"
#include "engine/Engine.h"
#include "engine/Keyboard.h"
#include "engine/sdl/SdlRenderer.h"

namespace {

using namespace engine;

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// A falling piece, a paddle going back and forth, items fading in and out, a counting label,
// particles, a clipped strip, then a fade through black and a slide to a second screen.
void playground(harness::Harness& h) {
    Scene* scene = Scene::create();
    Layer* layer = Layer::create();
    scene->addChild(layer);
    Texture* sky = rendertest::makeTexture(640, 960, [](int x, int y) {
        return Color4B(static_cast<std::uint8_t>(x / 3), static_cast<std::uint8_t>(y / 4), 90, 255);
    });
    Sprite* background = Sprite::createWithTexture(sky);
    background->setAnchorPoint(Vec2(0, 0));
    layer->addChild(background);
    Texture* block = rendertest::makeTexture(40, 40, [](int x, int y) {
        return Color4B(220, 60 + x * 4, 40 + y * 4, x < 3 || y < 3 ? 255 : 200);
    });
    Sprite* piece = Sprite::createWithTexture(block);
    piece->setPosition(203.5f, 900);
    piece->runAction(MoveBy::create(3.0f, Vec2(0, -800)));
    layer->addChild(piece);
    Sprite* paddle =
        Sprite::createWithTexture(rendertest::solidTexture(120, 18, Color4B(240, 240, 250, 255)));
    paddle->setPosition(100, 60);
    paddle->runAction(RepeatForever::create(
        Sequence::create({EaseExponentialInOut::create(MoveBy::create(0.7f, Vec2(430, 0))),
                          MoveBy::create(0.7f, Vec2(-430, 0))})));
    layer->addChild(paddle);
    for (int i = 0; i < 5; ++i) {
        Sprite* item = Sprite::createWithTexture(block);
        item->setPosition(80.0f + 110 * i, 500 - 30.0f * i);
        item->setScale(0.6f + 0.15f * i);
        item->setRotation(15.0f * i);
        item->runAction(RepeatForever::create(Sequence::create(
            {FadeTo::create(0.3f + 0.1f * i, 40), FadeTo::create(0.4f, 255), RotateBy::create(0.2f, 30)})));
        layer->addChild(item);
    }
    TextLabel* counter = TextLabel::create("0", kFont, 28, Size(200, 40));
    ASSERT_TRUE(counter);
    counter->setPosition(520, 900);
    layer->addChild(counter);
    auto* count = new int(0);
    h.director().getScheduler().scheduleUpdate(
        counter, [counter, count](float) { counter->setString(std::to_string(++*count / 3)); }, 0, false);
    ParticleSystem* burst = ParticleSystem::createExplosion();
    burst->setPosition(320, 300);
    layer->addChild(burst);
    h.runScene(scene);
    h.step(150);
    h.director().getScheduler().unscheduleUpdate(counter);
    delete count;
    Scene* next = Scene::create();
    next->addChild(ColorLayer::create(Color4B(0, 80, 0, 255)));
    Sprite* mark = Sprite::createWithTexture(block);
    mark->setPosition(320, 480);
    mark->runAction(RepeatForever::create(RotateBy::create(2, 360)));
    next->addChild(mark);
    Director::instance().replaceScene(TransitionFade::create(0.5f, next));
    h.step(60);
    Scene* third = Scene::create();
    third->addChild(ColorLayer::create(Color4B(90, 20, 20, 255)));
    Director::instance().replaceScene(TransitionMoveInR::create(0.4f, third));
    h.step(40);
}

// Classic in play: the falling block moved and dropped, rows cleared under it.
void classicPlay(harness::Harness& h) {
    GameStatus::getInstance()->reset();
    GameStatus::getInstance()->forecastOn = true;
    h.runScene(Classic::scene());
    h.step(294);
    auto* game = dynamic_cast<Classic*>(h.scene()->getChildByTag(Classic::kTag));
    ASSERT_TRUE(game);
    // Four nearly full rows: the next drops clear some of them.
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 10; ++c)
            if (c != 4 + r % 2) game->boardForTests().placeCell(c, r, r % 9);
    game->syncBoard();
    for (const char* key : {"left", "left", "space", "right", "space", "up", "space"}) {
        KeyDispatcher::instance().keyDown(key);
        KeyDispatcher::instance().keyUp(key);
        h.step(50);
    }
    h.step(60);
}

// The brick breaker: the paddle following the keys, the ball launched.
void brickPlay(harness::Harness& h) {
    GameStatus::getInstance()->reset();
    h.runScene(BrickBreak::scene(1));
    h.step(250);
    for (const char* key : {"space", "left", "left", "right", "right", "right"}) {
        KeyDispatcher::instance().keyDown(key);
        h.step(25);
        KeyDispatcher::instance().keyUp(key);
        h.step(15);
    }
}

// 1010: its screen as it starts and settles.
void tenTenStart(harness::Harness& h) {
    GameStatus::getInstance()->reset();
    h.runScene(_1010::scene());
    h.step(200);
}

// Hexa: a chain of three removal steps under a falling piece (explosions, particles, the score).
void hexaChain(harness::Harness& h) {
    GameStatus::getInstance()->reset();
    h.runScene(Hexa::scene());
    auto* game = dynamic_cast<Hexa*>(h.scene()->getChildByTag(Hexa::kTag));
    ASSERT_TRUE(game);
    HexaBoard& board = game->boardForTests();
    // Rows 0 to 8 without a run; above them "AA.BB.." and "CC.....": dropped into column 2, the
    // piece A B C removes the A run, then the B run the fall makes, then the C run.
    for (int r = 0; r < 9; ++r)
        for (int c = 0; c < HexaMatrix::kColumns; ++c) board.placeCell(c, r, (c + 2 * r) % 4 + 1);
    const HexaBoard::Types trigger{5, 6, 7};
    board.setNextBlockTypes({trigger, trigger});
    game->syncBoard();
    h.step(294);
    for (int c : {0, 1}) {
        board.placeCell(c, 9, 5);
        board.placeCell(c, 10, 7);
    }
    for (int c : {3, 4}) board.placeCell(c, 9, 6);
    board.blockMoveLeft();
    board.blockFall();
    game->syncBoard();
    h.step(120);
}

struct Sequence {
    const char* name;
    std::function<void(harness::Harness&)> play;
    float outputScale;  // the frame drawn at this many pixels per point
};

// Every drawn frame's pixels as a hash (a sequence at twice the pixels holds gigabytes of whole
// frames), and the pixels of one frame when asked for; with damage tracking on or off. `damaged`
// counts the partial frames.
struct Recording {
    std::size_t keep = SIZE_MAX;  // the drawn frame whose pixels are kept
    std::vector<std::uint64_t> frames;
    std::vector<std::uint8_t> kept;
    std::vector<std::vector<Rect>> damage;  // each frame's, window space
    int damaged = 0;
    double damagedShare = 0;  // of the pixels, summed over the partial frames
};

// FNV-1a over 64-bit words (frames are whole pixels: a multiple of 4 bytes, the tail taken bytewise).
std::uint64_t hashOf(const std::vector<std::uint8_t>& bytes) {
    std::uint64_t h = 14695981039346656037ull;
    std::size_t i = 0;
    for (; i + 8 <= bytes.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes.data() + i, 8);
        h = (h ^ word) * 1099511628211ull;
    }
    for (; i < bytes.size(); ++i) h = (h ^ bytes[i]) * 1099511628211ull;
    return h;
}

class RecordingExtension : public harness::HarnessExtension {
public:
    RecordingExtension(SdlRenderer& r, Recording& out) : renderer_(r), out_(out) {}
    void onFrame(harness::Harness& h) override {
        if (!h.director().lastFrameDrawn()) return;
        std::vector<std::uint8_t> rgba;
        int w = 0, hgt = 0;
        ASSERT_TRUE(renderer_.readWindowPixels(rgba, w, hgt));
        if (out_.frames.size() == out_.keep) out_.kept = rgba;
        out_.frames.push_back(hashOf(rgba));
        const auto& damage = h.director().lastFrameDamage();
        out_.damage.push_back(damage);
        if (damage.empty()) return;
        ++out_.damaged;
        double area = 0;
        for (const Rect& r : damage) area += r.size.width * r.size.height;
        out_.damagedShare += area / (h.window().width * h.window().height);
    }

private:
    SdlRenderer& renderer_;
    Recording& out_;
};

Recording record(const Sequence& s, bool tracking, std::size_t keep = SIZE_MAX) {
    Recording out;
    out.keep = keep;
    harness::Harness h;
    std::string error;
    auto renderer = SdlRenderer::createOffscreen(static_cast<int>(640 * s.outputScale),
                                                 static_cast<int>(960 * s.outputScale), &error);
    EXPECT_TRUE(renderer) << error;
    if (!renderer) return out;
    renderer->setLogicalSize(640, 960);
    h.director().setSkipUnchangedFrames(true);
    h.director().setDamageTracking(tracking);
    h.director().setRenderer(renderer.get());
    h.addExtension(std::make_unique<RecordingExtension>(*renderer, out));
    s.play(h);
    h.director().setRenderer(nullptr);
    return out;
}

class DamageTracking : public ::testing::TestWithParam<Sequence> {};

TEST_P(DamageTracking, GivesTheFramesOfWholeRedraws) {
    const Recording whole = record(GetParam(), false);
    const Recording tracked = record(GetParam(), true);
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_EQ(whole.damaged, 0);
    ASSERT_EQ(tracked.frames.size(), whole.frames.size()) << "the same frames reach the renderer";
    ASSERT_GT(whole.frames.size(), 10u);
    for (std::size_t f = 0; f < whole.frames.size(); ++f) {
        if (whole.frames[f] == tracked.frames[f]) continue;
        // Played again (the sequences are seeded) for this frame's pixels: where they differ
        // (pixels from the top-left) and what was redrawn (window space, y-up).
        const std::vector<std::uint8_t> a = record(GetParam(), false, f).kept;
        const std::vector<std::uint8_t> b = record(GetParam(), true, f).kept;
        ASSERT_EQ(a.size(), b.size());
        const int width = static_cast<int>(640 * GetParam().outputScale);
        int x0 = width, y0 = 1 << 30, x1 = -1, y1 = -1;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (a[i] != b[i]) {
                const int x = static_cast<int>(i / 4) % width, y = static_cast<int>(i / 4) / width;
                x0 = std::min(x0, x), y0 = std::min(y0, y), x1 = std::max(x1, x), y1 = std::max(y1, y);
            }
        std::string redrawn;
        for (const Rect& r : tracked.damage[f])
            redrawn += " (" + std::to_string(r.origin.x) + ", " + std::to_string(r.origin.y) + ", " +
                       std::to_string(r.size.width) + " x " + std::to_string(r.size.height) + ")";
        FAIL() << "drawn frame " << f << " differs in pixels (" << x0 << ", " << y0 << ")-(" << x1 << ", "
               << y1 << "); redrawn:" << (redrawn.empty() ? " the whole frame" : redrawn);
    }
    // Most frames changed little: they were partial, and small.
    EXPECT_GT(tracked.damaged, static_cast<int>(whole.frames.size()) / 3);
    EXPECT_LT(tracked.damagedShare / std::max(1, tracked.damaged), 0.5);
}

INSTANTIATE_TEST_SUITE_P(Sequences, DamageTracking,
                         ::testing::Values(Sequence{"Playground", playground, 1},
                                           Sequence{"PlaygroundAtTwicePixels", playground, 2},
                                           Sequence{"ClassicDropsAndClears", classicPlay, 1},
                                           Sequence{"ClassicAtTwicePixels", classicPlay, 2},
                                           Sequence{"ClassicAtThreeQuarters", classicPlay, 0.75f},
                                           Sequence{"BrickPaddleAndBall", brickPlay, 1},
                                           Sequence{"HexaChain", hexaChain, 1},
                                           Sequence{"TenTenStart", tenTenStart, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
