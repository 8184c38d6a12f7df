#pragma once
// Shared set-up of the Classic flow tests: a harness with the manual clock, a fresh GameStatus,
// and helpers that enter the game, find its parts and steer its board.
#include "Classic.h"
#include "GameState.h"
#include "GameStatus.h"
#include "Harness.h"

#include <engine/Engine.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <string>
#include <vector>

namespace flow {

// Frames from the layer's entry to the first spawn: 2 s of level introduction, then 2.9 s of
// ready-go in Classic mode; the ready-go alone in Action mode.
constexpr int kClassicStartFrames = 294;
constexpr int kActionStartFrames = 174;

class ClassicFlow : public ::testing::Test {
protected:
    ClassicFlow() : h(engine::Size{640, 960}) {}
    explicit ClassicFlow(engine::Size window) : h(window) {}

    void SetUp() override { harness::resetGameState(); }
    void TearDown() override { harness::resetGameState(); }

    GameStatus& status() { return *GameStatus::getInstance(); }

    // Every block is a horizontal line of three at columns 3 to 5 (type 2); the other draws
    // (rising-row columns and counts) still walk through every value they reduce to.
    static void dealLinesOfThree() {
        engine::setRandomSource([n = 0u]() mutable { return 2u + 9u * (n++ % 10u); });
    }

    void enterClassic(int level = 1) {
        status().isActionMode = false;
        status().level = level;
        h.runScene(Classic::scene());
    }

    void enterAction(int stage) {
        status().isActionMode = true;
        status().actionStage = stage;
        h.runScene(Classic::scene());
    }

    void startClassic(int level = 1) {
        enterClassic(level);
        h.step(kClassicStartFrames);
        ASSERT_TRUE(status().isBlockActive);
    }

    void startAction(int stage) {
        enterAction(stage);
        h.step(kActionStartFrames);
        ASSERT_TRUE(status().isBlockActive);
    }

    Classic* game() const {
        engine::Scene* scene = h.scene();
        return scene ? dynamic_cast<Classic*>(scene->getChildByTag(Classic::kTag)) : nullptr;
    }

    ClassicBoard& board() { return game()->boardForTests(); }

    int leftmostColumn() {
        int c = 99;
        for (const BoardCell& cell : game()->board().blockCells()) c = std::min(c, cell.posX);
        return c;
    }

    int lowestRow() {
        int r = 99;
        for (const BoardCell& cell : game()->board().blockCells()) r = std::min(r, cell.posY);
        return r;
    }

    engine::Node* control(int tag) { return game()->controls()->getChildByTag(tag); }
    engine::Node* overlayChild(int tag) {
        return game()->overlay() ? game()->overlay()->getChildByTag(tag) : nullptr;
    }

    // A node's rectangle in the overlay's (the design frame's) units.
    engine::Rect overlayRect(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        const engine::Rect world =
            node->nodeToWorldTransform().applyToRect(engine::Rect(0, 0, s.width, s.height));
        return game()->overlay()->worldToNodeTransform().applyToRect(world);
    }

    // The new-best mark, at the largest of its pulse, covers no label, button or star of the
    // result, nor a caption printed in the panel's picture (`printed`, design units).
    void expectNewBestInTheClear(std::initializer_list<engine::Rect> printed) {
        engine::Node* holder = overlayChild(GameScreen::kNewBestTag);
        ASSERT_NE(holder, nullptr);
        ASSERT_FALSE(holder->getChildren().empty());
        h.step(60);  // the bounce is over
        engine::Rect mark = overlayRect(holder->getChildren().front());
        const float grow = 1.08f / holder->getScale();
        mark = engine::Rect(mark.getMidX() - mark.size.width * grow / 2,
                            mark.getMidY() - mark.size.height * grow / 2, mark.size.width * grow,
                            mark.size.height * grow);
        for (engine::Node* child : game()->overlay()->getChildren()) {
            if (child == holder || !child->isVisible() ||
                child->getZOrder() == GameScreen::kPanelBackgroundZ ||
                dynamic_cast<engine::ParticleSystem*>(child))
                continue;
            const engine::Rect r = overlayRect(child);
            EXPECT_FALSE(mark.intersects(r)) << "covers the child of tag " << child->getTag() << " at ("
                                             << r.getMidX() << ", " << r.getMidY() << ")";
        }
        for (const engine::Rect& caption : printed)
            EXPECT_FALSE(mark.intersects(caption))
                << "covers the caption at (" << caption.getMidX() << ", " << caption.getMidY() << ")";
    }

    // The window point at the centre of a node.
    engine::Vec2 windowPointOf(const engine::Node* node) {
        const engine::Size s = node->getContentSize();
        const engine::Vec2 world = node->convertToWorldSpace({s.width / 2, s.height / 2});
        return {world.x, h.window().height - world.y};
    }

    // Fills a visible row except the given columns, then redraws.
    void fillRowExcept(int row, std::initializer_list<int> gaps) {
        for (int c = 0; c < 10; ++c)
            if (std::find(gaps.begin(), gaps.end(), c) == gaps.end()) board().placeCell(c, row, 1);
        game()->syncBoard();
    }

    // The row the falling block would land in (its ghost).
    int landingRow() {
        int r = 99;
        for (const BoardCell& cell : game()->board().forecastCells()) r = std::min(r, cell.posY);
        return r;
    }

    // With lines of three dealt: each hard drop into a row left open at columns 3 to 5 clears
    // one line.
    void clearLinesByDrops(int lines) {
        for (int i = 0; i < lines && status().isBlockActive; ++i) {
            fillRowExcept(landingRow(), {3, 4, 5});
            board().blockFall();
            game()->syncBoard();
        }
    }

    int countEffect(const std::string& name) const {
        const std::vector<std::string> played = h.playedEffects();
        return static_cast<int>(std::count(played.begin(), played.end(), name));
    }

    mutable harness::Harness h;
};

}  // namespace flow
