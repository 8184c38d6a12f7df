#pragma once
// Shared set-up of the Hexa flow tests: a harness with the manual clock, a fresh GameStatus, and
// helpers that enter the game, find its parts and steer its board.
#include "BridgeRecorder.h"
#include "GameState.h"
#include "GameStatus.h"
#include "Harness.h"
#include "Hexa.h"
#include "HexaTestSupport.h"

#include <engine/Engine.h>
#include <engine/Keyboard.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace hexaflow {

using hexatest::Picture;

// Frames from the layer's entry to the first spawn: 2 s of level picture, then 2.9 s of ready-go.
constexpr int kStartFrames = 294;
constexpr int kFallFrames = 57;       // 0.95 s
constexpr int kChainStepFrames = 18;  // 0.3 s
constexpr int kGameOverFrames = 20 * 6;

class HexaFlow : public ::testing::Test {
protected:
    HexaFlow() : h(engine::Size{640, 960}) {}
    explicit HexaFlow(engine::Size window) : h(window) {}

    void SetUp() override { harness::resetGameState(); }
    void TearDown() override { harness::resetGameState(); }

    GameStatus& status() { return *GameStatus::getInstance(); }
    engine::KeyDispatcher& keys() { return engine::KeyDispatcher::instance(); }
    BridgeRecorder& bridge() { return BridgeRecorder::of(h); }

    void enterHexa() { h.runScene(Hexa::scene()); }

    void startHexa() {
        enterHexa();
        h.step(kStartFrames);
        ASSERT_TRUE(status().isBlockActive);
    }

    // Starts play with a first piece of the given types (bottom first).
    void startHexaWith(HexaBoard::Types first, HexaBoard::Types after = {1, 2, 3}) {
        enterHexa();
        deal(first, after);
        h.step(kStartFrames);
        ASSERT_TRUE(status().isBlockActive);
    }

    Hexa* game() const {
        engine::Scene* scene = h.scene();
        return scene ? dynamic_cast<Hexa*>(scene->getChildByTag(Hexa::kTag)) : nullptr;
    }

    HexaBoard& board() { return game()->boardForTests(); }

    // Puts the picture's cells on the board (the lowest rows, top first) and redraws.
    void place(const Picture& rows) {
        hexatest::eachPictureCell(rows,
                                  [&](int col, int row, int type) { board().placeCell(col, row, type); });
        game()->syncBoard();
    }

    // The next two pieces, bottom first.
    void deal(HexaBoard::Types next, HexaBoard::Types after = {1, 2, 3}) {
        board().setNextBlockTypes({next, after});
        game()->syncBoard();
    }

    // Column 3 filled up to row 10: the next spawn ends the game.
    void blockTheSpawn() {
        for (int r = 0; r <= HexaBoard::kSpawnRow; ++r)
            board().placeCell(HexaBoard::kSpawnColumn, r, 1 + r % 2);
        game()->syncBoard();
    }

    int pieceColumn() const {
        const auto& cells = game()->board().blockCells();
        return cells.empty() ? -1 : cells[0].posX;
    }

    int pieceBottom() const {
        int r = 99;
        for (const HexaCell& c : game()->board().blockCells()) r = std::min(r, c.posY);
        return r;
    }

    // The piece's types from the bottom up.
    std::vector<int> pieceTypes() const {
        std::vector<int> types(3);
        for (const HexaCell& c : game()->board().blockCells())
            types[static_cast<std::size_t>(c.posY - pieceBottom())] = c.type;
        return types;
    }

    engine::Node* control(int tag) { return game()->controls()->getChildByTag(tag); }
    engine::Node* overlayChild(int tag) {
        return game()->overlay() ? game()->overlay()->getChildByTag(tag) : nullptr;
    }
    bool pauseMenuShown() { return overlayChild(Hexa::kTagResume) != nullptr; }
    bool resultShown() { return status().isPaused && overlayChild(Hexa::kTagRetry) != nullptr; }

    int countEffect(const std::string& name) const {
        const std::vector<std::string> played = h.playedEffects();
        return static_cast<int>(std::count(played.begin(), played.end(), name));
    }

    // Drops the falling piece through the board at once (the board's own hard drop) and redraws.
    void dropNow() {
        board().blockFall();
        game()->syncBoard();
    }

    mutable harness::Harness h;
};

}  // namespace hexaflow
