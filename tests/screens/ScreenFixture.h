#pragma once
// A fresh engine, shared state and host for every front-end screen test: the headless harness
// (manual clock, recording audio, fresh writable directory), the shell's shared state back to a
// new process (the harness' shell extension), a host whose network state the test chooses, and
// the harness' recorder of bridge commands.
#include "BridgeRecorder.h"
#include "FakeHostServices.h"
#include "GameState.h"
#include "Harness.h"

#include "AppSettings.h"
#include "GameStatus.h"

#include <engine/Settings.h>
#include <gtest/gtest.h>

#include <string>

class ScreenFixture : public ::testing::Test {
protected:
    ScreenFixture() {
        harness::resetGameState();
        AppSettings::get().setBuiltInPromotionServer("");
    }
    ~ScreenFixture() override {
        harness::resetGameState();
        AppSettings::get().setBuiltInPromotionServer("");
    }

    GameStatus* status() { return GameStatus::getInstance(); }
    engine::Settings& settings() { return engine::Settings::instance(); }

    // The tag of the screen layer in the running scene (0 while none or a transition runs).
    int screenTag() {
        engine::Scene* scene = h.director().getRunningScene();
        if (!scene || h.director().isInTransition()) return 0;
        for (engine::Node* child : scene->getChildren())
            if (child->getTag() >= kSceneIntro && child->getTag() <= kScene1010) return child->getTag();
        return 0;
    }
    // Steps until the screen with `tag` runs (transition done); false after `maxFrames`.
    bool stepUntilScreen(int tag, int maxFrames = 240) {
        return h.stepUntil([&] { return screenTag() == tag; }, maxFrames);
    }

    harness::Harness h;
    FakeHostServices host;
    BridgeRecorder& bridge = BridgeRecorder::of(h);
};
