// With unchanged frames skipped, an idle screen reaches the renderer no more, and every kind of
// change (a running action, particles, a new label text, a touch that moves something, a scene
// transition, new texture pixels) is drawn on the frame it happens, with what it changed.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Harness.h"
#include "RecordingRenderer.h"
#include "engine/Engine.h"

namespace {

using namespace engine;
using harness::RecordingRenderer;

const char* const kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

// Moves its sprite when touched; a touch elsewhere changes nothing.
class TouchLayer : public Layer {
public:
    Sprite* target = nullptr;
    bool onTouchBegan(Touch* touch) override {
        if (touch->getLocation().x < 320) target->setPosition(target->getPosition() + Vec2(10, 0));
        return true;
    }
};

class UnchangedFrames : public ::testing::Test {
public:
    void SetUp() override {
        h.director().setRenderer(&recorder);
        h.director().setSkipUnchangedFrames(true);
        scene = Scene::create();
        layer = new TouchLayer();
        layer->init();
        layer->autorelease();
        layer->setTouchEnabled(true);
        scene->addChild(layer);
        std::vector<std::uint8_t> px(16 * 16 * 4, 200);
        texture = Texture::createWithPixels(16, 16, px);
        sprite = Sprite::createWithTexture(texture);
        sprite->setPosition(100, 100);
        layer->addChild(sprite);
        layer->target = sprite;
        label = TextLabel::create("Score 0", kFont, 20, Size(200, 30));
        ASSERT_TRUE(label);
        label->setPosition(320, 800);
        layer->addChild(label);
        h.runScene(scene);
        h.step(5);
    }

    // Frames among the next `frames` that reached the renderer.
    int drawnOver(int frames) {
        int drawn = 0;
        for (int i = 0; i < frames; ++i) {
            recorder.clear();
            h.step();
            const bool began = !recorder.calls().empty();
            EXPECT_EQ(began, h.director().lastFrameDrawn());
            drawn += began;
        }
        return drawn;
    }

    // Where the sprite's centre was drawn in the last drawn frame.
    Vec2 drawnSpriteCentre() {
        for (const auto& c : recorder.lastFrameDraws())
            if (c.texture == texture) return c.centre();
        return Vec2(-1, -1);
    }

    harness::Harness h;
    RecordingRenderer recorder;
    Scene* scene = nullptr;
    TouchLayer* layer = nullptr;
    Texture* texture = nullptr;
    Sprite* sprite = nullptr;
    TextLabel* label = nullptr;
};

TEST_F(UnchangedFrames, AnIdleScreenIsDrawnOnceAndThenNoMore) {
    EXPECT_EQ(drawnOver(60), 0);
    // Work that changes nothing visible: a timer, an update setting what is already set.
    h.director().getScheduler().scheduleUpdate(
        sprite, [this](float) { sprite->setPosition(100, 100); }, 0, false);
    EXPECT_EQ(drawnOver(10), 0);
    label->setString("Score 0");  // the same text
    sprite->setPosition(100, 100);
    EXPECT_EQ(drawnOver(10), 0);
}

struct ChangeCase {
    const char* name;
    std::function<void(UnchangedFrames&)> change;
    int window;    // frames watched after the change
    int expected;  // of them drawn
};

class Changes : public UnchangedFrames, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(Changes, AreDrawnWhileTheyLastAndTheScreenGoesIdleAfter) {
    ASSERT_EQ(drawnOver(3), 0);
    GetParam().change(*this);
    EXPECT_EQ(drawnOver(GetParam().window), GetParam().expected);
    EXPECT_EQ(drawnOver(30), 0) << "idle again afterwards";
}

INSTANTIATE_TEST_SUITE_P(
    Table, Changes,
    ::testing::Values(
        // A 0.5 s move changes the sprite on each of its 30 ticks.
        ChangeCase{"MoveAction",
                   [](UnchangedFrames& t) { t.sprite->runAction(MoveBy::create(0.5f, Vec2(60, 0))); }, 40,
                   30},
        ChangeCase{"FadeAction", [](UnchangedFrames& t) { t.sprite->runAction(FadeTo::create(0.25f, 0)); },
                   20, 15},
        ChangeCase{"LabelText", [](UnchangedFrames& t) { t.label->setString("Score 10"); }, 10, 1},
        ChangeCase{"Visibility", [](UnchangedFrames& t) { t.sprite->setVisible(false); }, 10, 1},
        ChangeCase{"ZOrder", [](UnchangedFrames& t) { t.layer->reorderChild(t.sprite, 5); }, 10, 1},
        ChangeCase{
            "TexturePixels",
            [](UnchangedFrames& t) { t.texture->setPixels(16, 16, std::vector<std::uint8_t>(1024, 90)); }, 10,
            1},
        ChangeCase{"TouchThatMovesASprite", [](UnchangedFrames& t) { t.h.tap(Vec2(100, 480)); }, 10, 1},
        ChangeCase{"TouchThatChangesNothing", [](UnchangedFrames& t) { t.h.tap(Vec2(500, 480)); }, 10, 0},
        ChangeCase{"Transition",
                   [](UnchangedFrames&) {
                       Scene* next = Scene::create();
                       next->addChild(ColorLayer::create(Color4B(0, 80, 0, 255)));
                       Director::instance().replaceScene(TransitionFade::create(0.5f, next));
                   },
                   40, 30}),
    [](const auto& info) { return std::string(info.param.name); });

// Particles change every frame they live.
TEST_F(UnchangedFrames, ParticlesAreDrawnEveryFrameTheyLiveAndNotAfter) {
    ParticleSystem* p = ParticleSystem::createExplosion();
    p->retain();  // outlives its removal at the end of the explosion
    p->setPosition(320, 480);
    layer->addChild(p);
    int frames = 0;
    while (p->getParent() && frames < 600) {
        h.step();
        ++frames;
        if (p->getParent()) EXPECT_TRUE(h.director().lastFrameDrawn()) << "frame " << frames;
    }
    EXPECT_GT(frames, 10);
    EXPECT_LT(frames, 600) << "the explosion never ended";
    p->release();
    EXPECT_EQ(drawnOver(30), 0);
}

TEST_F(UnchangedFrames, TheDrawnFrameShowsTheChange) {
    h.tap(Vec2(100, 480));
    ASSERT_EQ(drawnOver(1), 1);
    EXPECT_FLOAT_EQ(drawnSpriteCentre().x, 110);
    EXPECT_FLOAT_EQ(drawnSpriteCentre().y, 100);
}

TEST_F(UnchangedFrames, ARedrawRequestAndAnotherRendererDrawTheUnchangedFrame) {
    h.director().redrawNextFrame();
    EXPECT_EQ(drawnOver(5), 1);
    RecordingRenderer other;
    h.director().setRenderer(&other);
    h.step();
    EXPECT_TRUE(h.director().lastFrameDrawn());
    EXPECT_FALSE(other.calls().empty());
    h.director().setRenderer(&recorder);
    EXPECT_EQ(drawnOver(1), 1) << "the screen now holds the other renderer's frame";
    EXPECT_EQ(drawnOver(5), 0);
}

TEST_F(UnchangedFrames, APausedDirectorWithRunningActionsDrawsNothing) {
    sprite->runAction(RepeatForever::create(RotateBy::create(1, 360)));
    EXPECT_EQ(drawnOver(5), 5);
    h.director().pause();
    EXPECT_EQ(drawnOver(30), 0);
    h.director().resume();
    EXPECT_EQ(drawnOver(5), 5);
}

// Counts its visits: nodes may do per-frame work there.
class VisitCounter : public Node {
public:
    int visits = 0;
    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override {
        ++visits;
        Node::visit(renderer, parentToWorld);
    }
};

TEST_F(UnchangedFrames, EveryFrameVisitsTheSceneOnceWhetherDrawnOrSkipped) {
    auto* counter = new VisitCounter();
    counter->autorelease();
    layer->addChild(counter);
    h.step();  // drawn: a node was added
    sprite->runAction(MoveBy::create(10.0f / 60, Vec2(10, 0)));
    counter->visits = 0;
    EXPECT_EQ(drawnOver(20), 10);
    EXPECT_EQ(counter->visits, 20);
}

TEST_F(UnchangedFrames, WithSkippingOffEveryFrameIsDrawn) {
    h.director().setSkipUnchangedFrames(false);
    EXPECT_EQ(drawnOver(10), 10);
}

}  // namespace
