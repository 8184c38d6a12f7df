// Relative moves add up: two moves running on one node at once, or a move while the node is
// placed directly, all keep their share.
#include "Harness.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// The scene owns the node. It has to be running, because actions of a node off stage wait.
Node* onStage(harness::Harness& h) {
    auto* scene = Scene::create();
    auto* node = Node::create();
    scene->addChild(node);
    h.runScene(scene);
    return node;
}

// At 60 frames a second each move takes 18 frames, and the second starts 5 frames into the first.
// A move that wrote its own start plus its progress would end near -818 and lose part of the first
// one's way.
TEST(MoveByStack, OverlappingMovesAddUp) {
    harness::Harness h;
    Node* node = onStage(h);
    node->runAction(MoveBy::create(0.3f, {-640, 0}));
    h.step(5);
    node->runAction(MoveBy::create(0.3f, {-640, 0}));
    h.step(40);
    EXPECT_FLOAT_EQ(node->getPositionX(), -1280.0f);
}

// Each bounce adds up to zero, but the second starts while the first has the node displaced.
// Taking that height as its rest would leave the node off 226 for good. The easing also runs the
// sequence's time back and forth, so steps backwards have to add up as well.
TEST(MoveByStack, ABounceThatOverlapsAnotherComesBackToRest) {
    harness::Harness h;
    Node* node = onStage(h);
    node->setPosition(182, 226);
    auto bounce = [] {
        return EaseBounceOut::create(
            Sequence::create(MoveBy::create(0.2f, {0, -10}), MoveBy::create(0.2f, {0, 10})));
    };
    node->runAction(bounce());
    h.step(7);
    node->runAction(bounce());
    h.step(60);
    EXPECT_FLOAT_EQ(node->getPositionY(), 226.0f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 182.0f);
}

// y is set about halfway through a move that has no y share. Writing whole positions from the
// start point would pull y back to 0.
TEST(MoveByStack, DirectPlacementDuringAMoveIsKept) {
    harness::Harness h;
    Node* node = onStage(h);
    node->runAction(MoveBy::create(1.0f, {60, 0}));
    h.step(31);
    node->setPositionY(100);
    h.step(40);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60.0f);
    EXPECT_FLOAT_EQ(node->getPositionY(), 100.0f);
}

}  // namespace
