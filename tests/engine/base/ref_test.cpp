/*
 * Follows objects through creation, retain, release and pool drain by reading the live object
 * count and their reference counts.
 */
#include "engine/base/ref.h"

#include <gtest/gtest.h>

#include "engine/base/autorelease_pool.h"

namespace {

class Probe : public eng::Ref {
  public:
    static Probe* create(bool succeed) {
        return eng::createAutoreleased<Probe>([&](Probe& p) { return p.init(succeed); });
    }
    bool init(bool succeed) { return succeed; }
};

TEST(Ref, AutoreleasedObjectDiesAtDrainUnlessRetained) {
    long before = eng::Ref::liveObjectCount();
    Probe* kept = Probe::create(true);
    Probe* dropped = Probe::create(true);
    kept->retain();
    EXPECT_EQ(eng::Ref::liveObjectCount(), before + 2);
    // The pool gives up its one reference to each object: kept goes from 2 to 1 and lives on,
    // dropped goes from 1 to 0 and must not be touched afterwards.
    eng::AutoreleasePool::instance().drain();
    EXPECT_EQ(eng::Ref::liveObjectCount(), before + 1);
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    (void)dropped;
    kept->release();
    EXPECT_EQ(eng::Ref::liveObjectCount(), before);
}

TEST(Ref, FailedInitYieldsNullAndLeavesNothingAlive) {
    long before = eng::Ref::liveObjectCount();
    EXPECT_EQ(Probe::create(false), nullptr);
    EXPECT_EQ(eng::Ref::liveObjectCount(), before);
    EXPECT_FALSE(eng::AutoreleasePool::instance().size() > 0 &&
                 eng::AutoreleasePool::instance().contains(nullptr));
}

TEST(Ref, RefPtrHoldsOneReference) {
    Probe* p = Probe::create(true);
    {
        eng::RefPtr<Probe> holder(p);
        EXPECT_EQ(p->getReferenceCount(), 2u);
        eng::RefPtr<Probe> copy = holder;
        EXPECT_EQ(p->getReferenceCount(), 3u);
    }
    // Both holders left their scope and released, 3 back to 1. The one left is the pool's, which
    // the drain gives up.
    EXPECT_EQ(p->getReferenceCount(), 1u);
    eng::AutoreleasePool::instance().drain();
}

}  // namespace
