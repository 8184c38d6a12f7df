// Reference counting: factories autorelease, the director's frame drains, containers retain.
#include "Harness.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// Makes destruction visible: the counter goes up when an object is built and down when it is
// destroyed, so a test can count live objects without touching one that may be gone. The counter
// is borrowed and must outlive each object that points at it. The tests pair it with step(), whose
// frame end gives back the autoreleased references.
struct Tracked : Ref {
    explicit Tracked(int* alive) : alive_(alive) { ++*alive_; }
    ~Tracked() override { --*alive_; }
    int* alive_;
};

TEST(Ref, AutoreleasedObjectLivesUntilTheFrameEndsUnlessRetained) {
    harness::Harness h;
    int alive = 0;
    auto* loose = autoreleased(new Tracked(&alive));
    auto* kept = autoreleased(new Tracked(&alive));
    kept->retain();
    EXPECT_EQ(alive, 2);
    // Autoreleasing adds no reference: the one from new is simply given back later.
    EXPECT_EQ(loose->referenceCount(), 1u);
    h.step();
    EXPECT_EQ(alive, 1);
    EXPECT_EQ(kept->referenceCount(), 1u);
    kept->release();
    EXPECT_EQ(alive, 0);
}

TEST(Ref, ContainersRetainWhatTheyHoldAndReleaseOnRemoval) {
    harness::Harness h;
    int alive = 0;
    RefPtr<Array> array(Array::create());
    RefPtr<Dictionary> dict(Dictionary::create());
    array->addObject(autoreleased(new Tracked(&alive)));
    dict->setObject(autoreleased(new Tracked(&alive)), "a");
    h.step();  // drains the pool: only the containers hold them now
    EXPECT_EQ(alive, 2);
    dict->setObject(autoreleased(new Tracked(&alive)), "a");  // replacing releases the old value
    h.step();
    // Three were made and one was replaced, so two remain.
    EXPECT_EQ(alive, 2);
    array->removeObjectAtIndex(0);
    dict->removeObjectForKey("a");
    EXPECT_EQ(alive, 0);
}

TEST(Ref, NodeChildrenAreReleasedWithTheirParent) {
    harness::Harness h;
    int alive = 0;
    struct TrackedNode : Node {
        explicit TrackedNode(int* a) : alive(a) { ++*alive; }
        ~TrackedNode() override { --*alive; }
        int* alive;
    };
    {
        RefPtr<Node> parent(Node::create());
        parent->addChild(autoreleased(new TrackedNode(&alive)));
        parent->getChildren()[0]->addChild(autoreleased(new TrackedNode(&alive)));
        // The drain leaves the RefPtr as the parent's last owner, so leaving the block releases
        // parent, child and grandchild in turn.
        h.step();
        EXPECT_EQ(alive, 2);
    }
    h.step();
    EXPECT_EQ(alive, 0);
}

TEST(Ref, RefPtrCopiesAndMovesKeepCountsRight) {
    harness::Harness h;
    int alive = 0;
    auto* raw = new Tracked(&alive);
    {
        RefPtr<Tracked> a(raw);
        // new gave one reference and a added a second, so this takes the count from 2 to 1.
        raw->release();  // a holds the only reference
        RefPtr<Tracked> b = a;
        EXPECT_EQ(raw->referenceCount(), 2u);
        RefPtr<Tracked> c = std::move(b);
        // A move hands over b's reference, so the count stays 2 and b is left empty.
        EXPECT_EQ(raw->referenceCount(), 2u);
        EXPECT_FALSE(b);
        a.reset();
        EXPECT_EQ(alive, 1);
    }
    EXPECT_EQ(alive, 0);
}

}  // namespace
