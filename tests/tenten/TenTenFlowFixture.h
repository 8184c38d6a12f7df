#pragma once
// Shared set-up of the 1010 flow tests: a harness with the manual clock and the bridge recorder,
// draws that deal chosen kinds, and helpers that drag pieces as a finger does, press keys and
// tap the panels' buttons.
#include "BridgeRecorder.h"
#include "GameStatus.h"
#include "Harness.h"
#include "TenTenTestSupport.h"
#include "_1010.h"

#include <engine/Engine.h>
#include <engine/Keyboard.h>
#include <engine/Settings.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace tentest {

// Frames of the 0.3 s clear, with one to spare for the call-back.
constexpr int kClearFrames = 19;
// From the end of a game to its result: 1.5 s.
constexpr int kResultFrames = 91;

class TenTenFlow : public ::testing::Test {
protected:
    TenTenFlow() : h(engine::Size{640, 960}), bridge(BridgeRecorder::of(h)) {}
    explicit TenTenFlow(engine::Size window) : h(window), bridge(BridgeRecorder::of(h)) {}

    void SetUp() override { GameStatus::getInstance()->reset(); }
    void TearDown() override {
        engine::resetRandomSource();
        GameStatus::getInstance()->reset();
    }

    // Enters 1010 with trays dealing `kinds` in order (then a seeded tail).
    void enter(const std::vector<int>& kinds = {}) {
        if (!kinds.empty()) engine::setRandomSource(dealing(kinds));
        h.runScene(_1010::scene());
        ASSERT_NE(game(), nullptr);
        h.step(20);  // the tray has faded in
    }

    _1010* game() const {
        engine::Scene* scene = h.scene();
        return scene ? dynamic_cast<_1010*>(scene->getChildByTag(_1010::kTag)) : nullptr;
    }
    const TenTenBoard& board() const { return game()->board(); }

    // Puts cells on the grid from text (top row first) and redraws.
    void fillGrid(const std::array<const char*, 10>& rows) {
        fill(game()->boardForTests(), rows);
        game()->syncBoard();
    }

    // A finger takes the piece of `slot` and lets go where its anchor lies on (col, row).
    void drag(int slot, int col, int row, int id = 1) {
        const auto& piece = board().trayPiece(slot);
        ASSERT_TRUE(piece.has_value()) << "slot " << slot;
        const engine::Vec2 target = board().centreForAnchor(piece->kind, col, row) - engine::Vec2{0, 100};
        h.touchDownDesign(board().trayPosition(slot), id);
        h.step();
        h.touchMoveDesign((board().trayPosition(slot) + target) / 2, id);
        h.step();
        h.touchMoveDesign(target, id);
        h.step();
        h.touchUpDesign(target, id);
        h.step();
    }

    void key(const std::string& name) {
        engine::KeyDispatcher::instance().keyDown(name);
        engine::KeyDispatcher::instance().keyUp(name);
        h.step();
    }

    engine::Node* overlayButton(int tag) const {
        return game() && game()->overlay() ? game()->overlay()->getChildByTag(tag) : nullptr;
    }
    // Taps a button and lets its deferred call-back run.
    void tap(const engine::Node* node) {
        ASSERT_NE(node, nullptr);
        h.tapNode(node);
        h.step(2);
    }
    void tapPanel(int tag) { tap(overlayButton(tag)); }
    void openPause() {
        tap(game()->pauseButton());
        ASSERT_EQ(game()->panel(), GameScreen::Panel::Pause);
    }

    int countEffect(const std::string& name) const {
        const std::vector<std::string> played = h.playedEffects();
        return static_cast<int>(std::count(played.begin(), played.end(), name));
    }

    std::string scoreText() const { return game()->scoreLabel()->getString(); }

    harness::Harness h;
    BridgeRecorder& bridge;
};

}  // namespace tentest
