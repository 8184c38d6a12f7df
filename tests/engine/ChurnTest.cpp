// A seeded storm of tree changes from inside timers, actions and touches: the engine must keep
// its invariants (parents, running flags, counts) and never touch freed memory (run under asan).
#include "Harness.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class Churner : public Layer {
public:
    static Churner* create() {
        auto* c = new Churner();
        c->init();
        c->setTouchEnabled(true);
        // Lets one tap go on to further churners, so several of them change the tree during a
        // single delivery.
        c->setSwallowsTouches(false);
        return autoreleased(c);
    }
    // A number from 0 to n - 1; n must not be 0. Drawing from the engine's seeded generator makes
    // a failing storm repeatable.
    std::uint32_t pick(std::uint32_t n) { return engine::random() % n; }

    // One random change somewhere in the subtree of the scene.
    void mutate() {
        ++mutations;
        Scene* scene = Director::instance().getRunningScene();
        if (!scene) return;
        std::vector<Node*> all;
        // The pointers hold only until the first change, so each call collects afresh and makes a
        // single change. The scene itself is in the list, so it is never empty.
        collect(scene, all);
        Node* n = all[pick(std::uint32_t(all.size()))];
        switch (pick(9)) {
            case 0:
            case 1: {
                // Two of the nine numbers add a node, more than any other change gets, so the tree
                // does not die out. Z orders run from -2 to 2 and tags from 0 to 9.
                auto* c = Churner::create();
                n->addChild(c, int(pick(5)) - 2, int(pick(10)));
                ++adds;
                break;
            }
            case 2:
                // Cleanup is chosen at random, so nodes also leave with their timers and actions
                // not cleaned up. The scene and the keeper stay, because the test needs them to
                // the end.
                if (n != scene && n != keeper) n->removeFromParent(pick(2) == 0);
                break;
            case 3:
                // After 0 to 9 ticks the node changes the tree from within its own sequence and
                // may then remove itself, while that sequence is still being stepped.
                if (auto* c = dynamic_cast<Churner*>(n))
                    c->runAction(Sequence::create(DelayTime::create(float(pick(10)) / 60),
                                                  CallFunc::create(c, &Churner::mutate),
                                                  CallFuncN::create(c, &Churner::maybeRemove)));
                break;
            case 4:
                if (auto* c = dynamic_cast<Churner*>(n)) c->schedule(&Churner::onTimer, float(pick(6)) / 60);
                break;
            case 5:
                if (auto* c = dynamic_cast<Churner*>(n)) c->unschedule(&Churner::onTimer);
                break;
            case 6: n->stopAllActions(); break;
            case 7: n->removeChildByTag(int(pick(10)), true); break;
            case 8:
                // The scene has no parent and so no siblings to be ordered among.
                if (n->getParent()) n->setZOrder(int(pick(5)) - 2);
                break;
        }
    }
    void onTimer(float) { mutate(); }
    void maybeRemove(Node* sender) {
        if (pick(3) == 0 && sender != keeper) sender->removeFromParent(true);
    }
    bool onTouchBegan(Touch*) override {
        mutate();
        // The change just made may have removed this very node; pick() reads none of its members.
        return pick(2) == 0;
    }
    void onTouchEnded(Touch*) override { mutate(); }

    static void collect(Node* n, std::vector<Node*>& out) {
        out.push_back(n);
        for (Node* c : n->getChildren()) collect(c, out);
    }
    // Shared by all churners, so the test sets them anew for each seed.
    static inline Node* keeper = nullptr;
    static inline int mutations = 0, adds = 0;
};

void checkInvariants(Node* n, bool running) {
    EXPECT_EQ(n->isRunning(), running);
    // Starts at the lowest int so that the first child passes whatever its z order. Equal values
    // are allowed among siblings.
    int lastZ = std::numeric_limits<int>::min();
    for (Node* c : n->getChildren()) {
        EXPECT_EQ(c->getParent(), n);
        EXPECT_GE(c->getZOrder(), lastZ);
        lastZ = c->getZOrder();
        checkInvariants(c, running);
    }
}

TEST(Churn, RandomTreeChangesFromCallBacksKeepTheTreeSound) {
    for (std::uint64_t seed : {1u, 2u, 3u, 4u}) {
        harness::Harness h;
        seedRandom(seed);
        Churner::mutations = Churner::adds = 0;
        auto* scene = Scene::create();
        auto* root = Churner::create();
        Churner::keeper = root;
        scene->addChild(root);
        h.runScene(scene);
        for (int i = 0; i < 8; ++i) root->mutate();
        // Due on every tick, though a random change may unschedule it; the taps on every seventh
        // frame keep changes coming in from outside.
        root->schedule(&Churner::onTimer, 1.f / 60);
        for (int frame = 0; frame < 400; ++frame) {
            h.step();
            if (frame % 7 == 0) h.tap({float(frame % 640), 100});
            if (frame % 50 == 0) {
                h.director().replaceScene(TransitionFade::create(0.1f, scene));  // to itself: ignored
            }
            // Checked after every frame, so a broken tree shows up near the change that caused it
            // and not at the end.
            ASSERT_NO_FATAL_FAILURE(checkInvariants(h.director().getRunningScene(), true));
        }
        EXPECT_EQ(root->getParent(), scene);
        // The storm really happened: many changes from call-backs, nodes came and went.
        std::vector<Node*> left;
        Churner::collect(scene, left);
        EXPECT_GT(Churner::mutations, 400) << seed;
        EXPECT_GT(Churner::adds, 50) << seed;
        // The scene and the root are in left but not in adds, so fewer nodes than adds means at
        // least three were removed.
        EXPECT_LT(left.size(), std::size_t(Churner::adds)) << seed;
        // The harness of this round is about to go; the pointer must not outlast the tree.
        Churner::keeper = nullptr;
    }
}

}  // namespace
