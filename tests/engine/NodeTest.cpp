// The node tree: ordering, tags, life cycle, spaces and what visit draws.
#include "Harness.h"
#include "RecordingRenderer.h"
#include "TestNodes.h"

#include <gtest/gtest.h>

using namespace engine;
using enginetest::Probe;

namespace {

// Tags in the order the node holds its children, so one comparison checks the whole sorting.
std::vector<int> tagsOf(const Node* n) {
    std::vector<int> out;
    for (auto* c : n->getChildren()) out.push_back(c->getTag());
    return out;
}

Node* tagged(int tag) {
    Node* n = Node::create();
    n->setTag(tag);
    return n;
}

// Lower z comes first and equal z keeps the order of adding: 4 has z -1, then 2 and 5 with 0, then
// 1 and 3 with 5.
TEST(Node, ChildrenSortByZAndKeepInsertionOrderAmongEquals) {
    harness::Harness h;
    // The root has no parent to keep it alive, so the test holds the reference.
    RefPtr<Node> root(Node::create());
    root->addChild(tagged(1), 5);
    root->addChild(tagged(2), 0);
    root->addChild(tagged(3), 5);
    root->addChild(tagged(4), -1);
    root->addChild(tagged(5), 0);
    EXPECT_EQ(tagsOf(root.get()), (std::vector<int>{4, 2, 5, 1, 3}));
    // Reordering puts the child after its new equals.
    root->reorderChild(root->getChildByTag(2), 5);
    EXPECT_EQ(tagsOf(root.get()), (std::vector<int>{4, 5, 1, 3, 2}));
    // Setting z on the child itself has to re-sort the parent's list just as reorderChild() does.
    root->getChildByTag(3)->setZOrder(-2);
    EXPECT_EQ(tagsOf(root.get()), (std::vector<int>{3, 4, 5, 1, 2}));
}

// The tag given to addChild() replaces the node's own, so 7 is no longer found; without that
// argument the node keeps its tag, here 8.
TEST(Node, TagsFindAndRemoveChildren) {
    harness::Harness h;
    RefPtr<Node> root(Node::create());
    root->addChild(tagged(7), 0, 70);  // the tag argument wins
    root->addChild(tagged(8));
    EXPECT_EQ(root->getChildByTag(7), nullptr);
    ASSERT_NE(root->getChildByTag(70), nullptr);
    root->removeChildByTag(70);
    EXPECT_EQ(root->getChildByTag(70), nullptr);
    EXPECT_EQ(root->getChildrenCount(), 1u);
    root->getChildByTag(8)->removeFromParent();
    EXPECT_EQ(root->getChildrenCount(), 0u);
    root->removeChildByTag(12345);  // absent: nothing happens
}

// The second addChild() is ignored with a log line. A child in two lists would be drawn and
// cleaned up twice, so it has to leave its first parent before it can join another.
TEST(Node, AChildWithAParentIsRefused) {
    harness::Harness h;
    RefPtr<Node> a(Node::create()), b(Node::create());
    Node* child = tagged(1);
    a->addChild(child);
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a.get());
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_TRUE(h.logContains("already has a parent"));
}

// Joining a scene that is not running does not call enter; starting the scene does, for the nodes
// already in it.
TEST(Node, EnterAndExitFollowTheRunningScene) {
    harness::Harness h;
    auto* scene = Scene::create();
    auto* a = Probe::create("a");
    scene->addChild(a);
    EXPECT_EQ(a->entered, 0);
    h.runScene(scene);
    EXPECT_TRUE(a->isRunning());
    EXPECT_EQ(a->entered, 1);
    EXPECT_EQ(a->enterFinished, 1);
    auto* late = Probe::create("late");
    a->addChild(late);  // added to a running node: enters at once
    EXPECT_EQ(late->entered, 1);
    // Removal drops the parent's reference, so without this one the probe could be gone before its
    // counters are read.
    RefPtr<Probe> keep(late);
    late->removeFromParent(false);  // without clean-up
    EXPECT_EQ(late->exited, 1);
    EXPECT_EQ(late->cleanedUp, 0);
    RefPtr<Probe> keepA(a);
    // With no argument removal also cleans up, unlike the call with false above.
    a->removeFromParent();
    EXPECT_EQ(a->exited, 1);
    EXPECT_EQ(a->cleanedUp, 1);
}

// Actions and timers can be set up before a node is on stage, but their time starts on entering.
// The first 10 frames therefore leave no trace, and the 6 after it are 0.1 s: the whole move of
// 60, and one tick per frame for the interval 0.
TEST(Node, ActionsAndTimersOfANodeOffStageWaitUntilItEnters) {
    harness::Harness h;
    auto* scene = Scene::create();
    h.runScene(scene);
    RefPtr<Probe> p(Probe::create());
    p->runAction(MoveBy::create(0.1f, {60, 0}));
    p->schedule(&Probe::tick, 0);
    h.step(10);
    EXPECT_EQ(p->getPositionX(), 0);
    EXPECT_TRUE(p->fires.empty());
    scene->addChild(p.get());
    h.step(6);
    EXPECT_FLOAT_EQ(p->getPositionX(), 60);
    EXPECT_EQ(p->fires.size(), 6u);
}

// Clean-up discards actions and timers for good, unlike leaving the stage without it.
TEST(Node, CleanupStopsActionsAndTimers) {
    harness::Harness h;
    auto* scene = Scene::create();
    auto* p = Probe::create();
    scene->addChild(p);
    h.runScene(scene);
    p->runAction(MoveBy::create(1, {10, 0}));
    p->schedule(&Probe::tick, 0.1f);
    p->scheduleUpdate();
    EXPECT_EQ(p->numberOfRunningActions(), 1u);
    RefPtr<Probe> keep(p);
    p->removeFromParent(true);
    EXPECT_EQ(p->numberOfRunningActions(), 0u);
    EXPECT_FALSE(p->isScheduled(&Probe::tick));
    scene->addChild(p);  // back on stage: nothing resumes
    // Half a second, in which a timer of 0.1 s that had survived would have fired several times.
    h.step(30);
    EXPECT_TRUE(p->fires.empty());
    EXPECT_TRUE(p->updates.empty());
}

// In the parent the anchor is at (10, 10). Scaled by 2 and moved by (100, 50) that is (120, 70) in
// the world.
TEST(Node, TransformsComposePositionAnchorScaleAndClockwiseRotation) {
    harness::Harness h;
    RefPtr<Node> parent(Node::create());
    parent->setPosition(100, 50);
    parent->setScale(2);
    Node* child = Node::create();
    child->setContentSize({10, 20});
    child->setAnchorPoint({0.5f, 0.5f});
    child->setPosition(10, 10);
    parent->addChild(child);
    // The anchor sits at the position; the content spans ±5 x ±10 around it.
    EXPECT_EQ(child->boundingBox(), Rect(5, 0, 10, 20));
    Vec2 world = child->convertToWorldSpace({5, 10});  // the anchor point itself
    EXPECT_NEAR(world.x, 120, 1e-4);
    EXPECT_NEAR(world.y, 70, 1e-4);
    Vec2 back = child->convertToNodeSpace(world);
    EXPECT_NEAR(back.x, 5, 1e-4);
    EXPECT_NEAR(back.y, 10, 1e-4);
    // The AR variant measures from the anchor point and not from the content's corner, so the
    // anchor itself gives 0.
    EXPECT_NEAR(child->convertToNodeSpaceAR(world).x, 0, 1e-4);
    // 90° clockwise: the local +x axis points down (−y) in the parent.
    child->setRotation(90);
    // (10, 10) lies 5 to the right of the anchor (5, 10). A quarter turn clockwise makes that 5
    // below it, so the point is at (10, 10 - 5) = (10, 5).
    Vec2 right = child->nodeToParentTransform().apply({10, 10});  // right-middle edge of the content
    EXPECT_NEAR(right.x, 10, 1e-4);
    EXPECT_NEAR(right.y, 5, 1e-4);
}

// A layer takes the window's size and, unlike the centred node above, has no anchor offset: its
// box starts at its position. ColorLayer splits its colour into an RGB part and an opacity, here
// 40.
TEST(Node, LayersPutTheirCornerAtTheirPosition) {
    harness::Harness h({320, 480});
    RefPtr<Layer> layer(Layer::create());
    EXPECT_EQ(layer->getContentSize(), Size(320, 480));
    layer->setPosition(10, 20);
    EXPECT_EQ(layer->boundingBox(), Rect(10, 20, 320, 480));
    Node* child = Node::create();
    layer->addChild(child);
    EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(10, 20));
    RefPtr<ColorLayer> cl(ColorLayer::create({1, 2, 3, 40}, 50, 60));
    EXPECT_EQ(cl->getContentSize(), Size(50, 60));
    EXPECT_EQ(cl->getColor(), Color3B(1, 2, 3));
    EXPECT_EQ(cl->getOpacity(), 40);
}

// Cascading is off until enabled, separately for opacity and colour, and multiplies: 128 * 128 /
// 255 is 64 as a whole number. The displayed value is worked out and the child's own stays as set.
TEST(Node, CascadingOpacityAndColourReachChildren) {
    harness::Harness h;
    RefPtr<Node> parent(Node::create());
    Node* child = Node::create();
    parent->addChild(child);
    child->setOpacity(128);
    parent->setOpacity(128);
    EXPECT_EQ(child->getDisplayedOpacity(), 128);  // no cascade by default
    parent->setCascadeOpacityEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    parent->setColor({255, 0, 128});
    parent->setCascadeColorEnabled(true);
    child->setColor({255, 255, 255});
    EXPECT_EQ(child->getDisplayedColor(), Color3B(255, 0, 128));
}

// Order within a node: children with negative z, the node itself, then the others. An invisible
// node is left out with its whole subtree, so three of the five layers are drawn. No step() is
// needed, as runScene() already draws a frame.
TEST(Node, VisitDrawsNegativeZChildrenFirstAndSkipsInvisibleSubtrees) {
    harness::Harness h({100, 100});
    harness::RecordingRenderer rec;
    h.director().setRenderer(&rec);
    auto* scene = Scene::create();
    auto* back = ColorLayer::create({255, 0, 0, 255}, 10, 10);
    auto* middle = ColorLayer::create({0, 255, 0, 255}, 10, 10);
    auto* front = ColorLayer::create({0, 0, 255, 255}, 10, 10);
    auto* hidden = ColorLayer::create({9, 9, 9, 255}, 10, 10);
    middle->addChild(back, -1);
    middle->addChild(front, 1);
    middle->addChild(hidden, 2);
    hidden->addChild(ColorLayer::create({8, 8, 8, 255}, 5, 5));
    hidden->setVisible(false);
    middle->setPosition(30, 40);
    scene->addChild(middle);
    h.runScene(scene);
    auto draws = rec.lastFrameDraws();
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_EQ(draws[0].color, Color4B(255, 0, 0, 255));
    EXPECT_EQ(draws[1].color, Color4B(0, 255, 0, 255));
    EXPECT_EQ(draws[2].color, Color4B(0, 0, 255, 255));
    EXPECT_EQ(draws[1].transform.apply({0, 0}), Vec2(30, 40));
    // The recorder is a local destroyed before the harness, so the director must let go of its
    // pointer first.
    h.director().setRenderer(nullptr);
}

TEST(Node, WithoutARendererVisitStillWalksTheTree) {
    harness::Harness h;
    struct Counting : Node {
        void visit(Renderer* r, const AffineTransform& t) override {
            ++visits;
            // Without a renderer the tree is still visited with a null one, so a visit override
            // that draws has to check for it.
            EXPECT_EQ(r, nullptr);
            Node::visit(r, t);
        }
        int visits = 0;
    };
    auto* scene = Scene::create();
    auto* c = autoreleased(new Counting());
    scene->addChild(c);
    h.runScene(scene);
    h.step(2);
    // One visit from runScene() and two from step(2).
    EXPECT_EQ(c->visits, 3);
}

}  // namespace
