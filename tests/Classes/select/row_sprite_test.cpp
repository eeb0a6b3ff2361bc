/*
 * Steps a bar of coloured segments through its cycle frame by frame and checks how high it stands
 * and when it moves. A push raises the target, the shown height climbs to it one segment at a
 * time, then target and height fall together to a floor, where a bounce starts the next climb. The
 * waits are checked in whole frames, so a bar has to hang under the running scene and time has to
 * advance through the stepping helpers.
 */
#include "select/RowSprite.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/scene/sprite.h"
#include "title_fixture.h"

namespace {

// Without demo songs the bars keep the first song's pace: 80 ms up, 400 ms
// down. At 60 frames a second a delay action started in a frame passes t = 0
// on the next one, so 80 ms end on the sixth frame after the step and 400 ms
// on the 25th.
constexpr int kRiseFrames = 6;
constexpr int kFallFrames = 25;

class RowSpriteTest : public TitleFixture {
  protected:
    // The song folder is chosen before a bar is made, since the delays are read straight after
    // creation and depend on the songs found. The empty scene gives added bars their frames.
    void SetUp() override {
        TitleFixture::SetUp();
        searchFixtureFolder("title_no_demo", 0);
        runScene(eng::Scene::create());
    }
};

TEST_F(RowSpriteTest, SegmentsRunFromTheBottomColourTowardsTheTop) {
    struct Case {
        int kind;
        int count;
        eng::Color3B bottom, second, top;
        uint8_t opacity;
    };
    const Case cases[] = {
        {1, 16, {111, 0, 255}, {120, 12, 255}, {246, 180, 255}, 255},
        {2, 12, {0, 177, 255}, {0, 182, 255}, {0, 232, 255}, 153},
        {7, 12, {0, 177, 255}, {0, 182, 255}, {0, 232, 255}, 153},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        RowSprite* bar = RowSprite::create(c.kind);
        ASSERT_NE(bar, nullptr);
        ASSERT_EQ(bar->getCount(), c.count);
        EXPECT_EQ(bar->getSegment(0)->getColor(), c.bottom);
        EXPECT_EQ(bar->getSegment(1)->getColor(), c.second);
        EXPECT_EQ(bar->getSegment(c.count - 1)->getColor(), c.top);
        EXPECT_EQ(bar->getSegment(c.count), nullptr);
        const float height = bar->getSegment(0)->getContentSize().height;
        for (int i = 0; i < c.count; ++i) {
            EXPECT_EQ(bar->getSegment(i)->getOpacity(), c.opacity);
            EXPECT_EQ(bar->getSegment(i)->getPosition(), eng::Vec2(0, float(i) * height));
        }
        EXPECT_FLOAT_EQ(bar->getRiseDelay(), 0.08f);
        EXPECT_FLOAT_EQ(bar->getFallDelay(), 0.4f);
    }
}

TEST_F(RowSpriteTest, ANewBarShowsItsFirstSegmentsAndStaysStill) {
    for (int round = 0; round < 20; ++round) {
        RowSprite* bar = RowSprite::create(1);
        scene()->addChild(bar);
        ASSERT_GE(bar->getTarget(), 5);
        ASSERT_LE(bar->getTarget(), 16);
        EXPECT_EQ(bar->getShown(), 0);
        for (int i = 0; i < bar->getCount(); ++i) {
            // The bound includes the target itself: a new bar with target 5 shows segments 0 to 5,
            // six in all, although its shown count is still 0. With target 16 all 16 show.
            EXPECT_EQ(bar->getSegment(i)->isVisible(), i <= bar->getTarget()) << i;
        }
        const int target = bar->getTarget();
        stepSeconds(1);
        EXPECT_EQ(bar->getTarget(), target);
        EXPECT_EQ(bar->getNumberOfRunningActions(), 0u);
        bar->removeFromParent();
    }
}

TEST_F(RowSpriteTest, APushedBarRisesFallsToAFloorAndBouncesForever) {
    RowSprite* bar = RowSprite::create(1);
    scene()->addChild(bar);
    const int firstTarget = bar->getTarget();
    bar->addVisibleNumber(6);
    EXPECT_EQ(bar->getTarget(), std::min(firstTarget + 6, 16));
    EXPECT_EQ(bar->getShown(), 1) << "the first rise step comes at once";

    struct Frame {
        int frame, shown, target;
    };
    std::vector<Frame> trace{{0, bar->getShown(), bar->getTarget()}};
    // These 720 frames hold two bounces even from a full bar: 15 rises end on frame 90, the falls
    // to a floor of 3 on frame 96 + 12 * 25 = 396, and the bounces come by frames 421 and 576.
    for (int frame = 1; frame <= 60 * 12; ++frame) {
        stepFrame();
        ASSERT_LE(bar->getShown(), bar->getTarget());
        ASSERT_LE(bar->getTarget(), bar->getCount());
        if (bar->getShown() != trace.back().shown || bar->getTarget() != trace.back().target) {
            trace.push_back({frame, bar->getShown(), bar->getTarget()});
        }
    }
    int rises = 0, falls = 0, bounces = 0;
    for (size_t i = 1; i < trace.size(); ++i) {
        const Frame& before = trace[i - 1];
        const Frame& now = trace[i];
        const int gap = now.frame - before.frame;
        if (now.target < before.target) {
            ++falls;
            EXPECT_EQ(now.target, before.target - 1);
            EXPECT_EQ(now.shown, before.shown - 1);
            // The first fall of a run follows the last rise by one rise step.
            const bool fellBefore = i >= 2 && before.target < trace[i - 2].target;
            // For targets 9, 8, 7 the step to 8 comes 6 frames after the last rise and the step to
            // 7 another 25 frames later.
            EXPECT_EQ(gap, fellBefore ? kFallFrames : kRiseFrames) << "at frame " << now.frame;
        } else if (now.target > before.target) {
            ++bounces;
            EXPECT_GE(before.target, 3) << "the floor is 3 to 5";
            EXPECT_LE(before.target, 5);
            EXPECT_GE(now.target - before.target, 3) << "a bounce is 3 to 5";
            EXPECT_LE(now.target - before.target, 5);
            EXPECT_EQ(now.shown, before.shown + 1) << "and rises at once";
            EXPECT_EQ(gap, kFallFrames);
        } else {
            ++rises;
            EXPECT_EQ(now.shown, before.shown + 1);
            EXPECT_EQ(gap, kRiseFrames) << "at frame " << now.frame;
        }
    }
    EXPECT_GE(bounces, 2);
    EXPECT_GE(falls, 2 * 3);
    EXPECT_GE(rises, 2 * 3);
    EXPECT_EQ(bar->visibleSegments(), bar->getTarget());
}

TEST_F(RowSpriteTest, APushNeverTakesTheTargetPastTheCount) {
    for (int kind : {1, 2}) {
        RowSprite* bar = RowSprite::create(kind);
        scene()->addChild(bar);
        bar->addVisibleNumber(100);
        EXPECT_EQ(bar->getTarget(), bar->getCount());
        // The push shows one segment at once, so 16 segments need 15 more rises, ending on frame
        // 90, and the first fall comes on frame 96. Two frames of slack make 98, well before the
        // second fall on frame 121.
        stepFrames(kRiseFrames * bar->getCount() + 2);
        EXPECT_EQ(bar->visibleSegments(), bar->getCount() - 1) << "risen to the top, one fallen";
    }
}

}  // namespace
