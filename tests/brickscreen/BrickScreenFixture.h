#pragma once
// Shared set-up of the brick breaker's screen tests: a harness with the manual clock, a fresh
// GameStatus and records, and helpers that enter a stage, start play, lose balls, break the
// wall and read the screen's parts.
#include "BrickBreak.h"
#include "BrickSelect.h"
#include "BridgeRecorder.h"
#include "GameRecords.h"
#include "GameStatus.h"
#include "Harness.h"

#include <engine/Engine.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace brickscreen {

// From the layer's entry: ready-go 3.0 s, then 0.5 s to the life's start; touches 0.6 s later.
constexpr int kStartFrames = 210;
constexpr int kTouchFrames = 36;
constexpr int kResultAnimFrames = 90;  // 1.5 s from the clear or failure to the panel
constexpr int kNextLifeFrames = 60;    // 1.0 s from a lost life to the next start

class BrickScreen : public ::testing::Test {
protected:
    BrickScreen() : h(engine::Size{640, 960}) {}

    void SetUp() override {
        GameStatus::getInstance()->reset();
        GameRecords::initUserData();
    }
    void TearDown() override { GameStatus::getInstance()->reset(); }

    GameStatus& status() { return *GameStatus::getInstance(); }
    BridgeRecorder& bridge() { return BridgeRecorder::of(h); }

    void enter(int stage) { h.runScene(BrickBreak::scene(stage)); }

    // Entered, the life started and touches enabled; the ball still rests on the paddle.
    void ready(int stage) {
        enter(stage);
        h.step(kStartFrames + kTouchFrames);
        ASSERT_TRUE(game()->field().isTouchEnabled());
    }

    // Ready, and the ball launched by space.
    void playing(int stage) {
        ready(stage);
        key("space");
        h.step();
        ASSERT_TRUE(game()->field().isStarted());
    }

    BrickBreak* game() const {
        engine::Scene* scene = h.scene();
        return scene ? dynamic_cast<BrickBreak*>(scene->getChildByTag(BrickBreak::kTag)) : nullptr;
    }
    BrickSelect* select() const {
        engine::Scene* scene = h.scene();
        return scene ? dynamic_cast<BrickSelect*>(scene->getChildByTag(BrickSelect::kTag)) : nullptr;
    }
    BrickField& field() { return game()->fieldForTests(); }

    static void key(const std::string& name) {
        engine::KeyDispatcher::instance().keyDown(name);
        engine::KeyDispatcher::instance().keyUp(name);
    }

    // After a retry or next: waits for the new round's touches and launches its ball.
    void playAgain() {
        ASSERT_TRUE(h.stepUntil([&] { return field().isTouchEnabled(); },
                                kNextLifeFrames + kStartFrames + kTouchFrames + 2));
        key("space");
        h.step();
        ASSERT_TRUE(field().isStarted());
    }

    // Sends the first ball below the death line: lost in the next frame.
    void loseBall() {
        Ball& ball = field().ballsForTests().front();
        if (!ball.isLaunch()) ball.setLaunchBall([] { return 0u; });
        ball.setPosition({320, 30});
        ball.setVY(-3);
        h.step();
    }

    // Loses `n` lives, each time waiting for the next life and launching its ball.
    void loseLives(int n) {
        for (int i = 0; i < n; ++i) {
            loseBall();
            if (field().lives() == 0) return;
            h.step(kNextLifeFrames + kTouchFrames);
            key("space");
            h.step();
        }
    }

    // Breaks every brick: the next frame with a ball in flight clears the stage.
    void breakWall() {
        for (Brick& brick : field().bricksForTests()) brick.remove(30);
        h.step();
    }

    void clearStage() {
        breakWall();
        ASSERT_TRUE(game()->isEnding());
        h.step(kResultAnimFrames);
        ASSERT_EQ(game()->panel(), GameScreen::Panel::Result);
    }

    engine::Node* overlayChild(int tag) { return game()->overlay()->getChildByTag(tag); }
    engine::Node* designChild(int tag) { return game()->designRoot->getChildByTag(tag); }

    int lifeIcons() {
        int n = 0;
        for (int i = 0; i < 8; ++i)
            if (designChild(BrickBreak::kTagFirstLife + i)) ++n;
        return n;
    }

    int countEffect(const std::string& name) const {
        const std::vector<std::string> played = h.playedEffects();
        return static_cast<int>(std::count(played.begin(), played.end(), name));
    }

    std::string scoreText() {
        auto* label = dynamic_cast<engine::TextLabel*>(designChild(BrickBreak::kTagScore));
        return label ? label->getString() : "";
    }

    mutable harness::Harness h;
};

}  // namespace brickscreen
