/*
 * Checks the geometry of the progress timer through the vertices it produces, in radial and in bar
 * form. Two helpers reduce an outline to its covered share and its bounding box, so most
 * expectations do not depend on how many vertices there are. Further tests cover clamping, texture
 * coordinates for partial and turned sprite rects, and actions that drive the percentage frame by
 * frame.
 */
#include "engine/scene/progress_timer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/action/composite_actions.h"
#include "engine/action/progress_actions.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/texture.h"
#include "support/director_fixture.h"
#include "support/log_capture.h"

namespace {

// A timer over a 100 x 100 sprite, so node positions read as percent of it.
class ProgressTimerTest : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        timer_ = eng::ProgressTimer::create(
            eng::Sprite::createWithTexture(eng::Texture::createBlank("ring", 100, 100)));
        // A fatal failure in SetUp makes the framework skip the test body, so the tests can use
        // timer_ without checking it.
        ASSERT_TRUE(timer_);
    }
    void TearDown() override {
        // The member itself would be destroyed only after TearDown, so its reference is dropped
        // here, before the base fixture checks for leaks.
        timer_.reset();
        DirectorFixture::TearDown();
    }

    // The area the fan covers, as a share of the sprite (shoelace over its
    // outline, which starts at the fan's centre).
    double shownShare() const {
        std::vector<eng::ProgressTimer::Vertex> fan = timer_->getVertices();
        double twiceArea = 0;
        for (std::size_t i = 0; i < fan.size(); ++i) {
            // The modulo closes the outline from the last vertex to the first, so the vertices
            // must follow the outline in order. At 25 percent around the centre the corners are
            // (50, 50), (50, 100), (100, 100) and (100, 50); the sum is -5000, which gives 0.25.
            eng::Vec2 a = fan[i].position, b = fan[(i + 1) % fan.size()].position;
            twiceArea += double(a.x) * b.y - double(b.x) * a.y;
        }
        // The sign only tells the direction of travel, so it is dropped. The divisor fits a 100 x
        // 100 sprite only, and an empty fan gives 0.
        return std::fabs(twiceArea) / 2 / (100.0 * 100.0);
    }
    eng::Rect bounds() const {
        std::vector<eng::ProgressTimer::Vertex> fan = timer_->getVertices();
        // Start values far outside any sprite here. With no vertices they would remain and give a
        // negative size, so call this only when something is shown.
        float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
        for (const auto& v : fan) {
            minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
            minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
        }
        return eng::Rect(minX, minY, maxX - minX, maxY - minY);
    }

    eng::RefPtr<eng::ProgressTimer> timer_;
};

TEST_F(ProgressTimerTest, RadialSweepCoversItsShareClockwiseFromTwelve) {
    struct Case {
        float percent;
        eng::Vec2 midpoint;
        double share;
    };
    // The percentage is a share of the full turn, not of the area, so the midpoint matters. From
    // the bottom-left corner 12.5 percent is 45 degrees and covers half the sprite, and 25 percent
    // already sweeps all of it. From (0.25, 0.5) half a turn covers everything right of x = 25,
    // which is 0.75.
    for (Case c : {Case{12.5f, {0.5f, 0.5f}, 0.125}, Case{25, {0.5f, 0.5f}, 0.25},
                   Case{50, {0.5f, 0.5f}, 0.5}, Case{75, {0.5f, 0.5f}, 0.75},
                   Case{100, {0.5f, 0.5f}, 1}, Case{50, {0.25f, 0.5f}, 0.75},
                   Case{12.5f, {0, 0}, 0.5}, Case{25, {0, 0}, 1}, Case{60, {0, 0}, 1}}) {
        timer_->setMidpoint(c.midpoint);
        timer_->setPercentage(c.percent);
        EXPECT_NEAR(shownShare(), c.share, 1e-5)
            << c.percent << "% around (" << c.midpoint.x << ", " << c.midpoint.y << ")";
    }

    timer_->setMidpoint(eng::Vec2(0.5f, 0.5f));
    timer_->setPercentage(25);
    std::vector<eng::ProgressTimer::Vertex> fan = timer_->getVertices();
    // Guards the indexed reads below, which would otherwise run past the end of a short fan.
    ASSERT_GE(fan.size(), 3u);
    EXPECT_EQ(fan[0].position, eng::Vec2(50, 50));
    EXPECT_TRUE(fan[1].position.fuzzyEquals(eng::Vec2(50, 100), 1e-4f)) << "starts at twelve";
    EXPECT_TRUE(fan.back().position.fuzzyEquals(eng::Vec2(100, 50), 1e-4f)) << "clockwise";

    timer_->setPercentage(0);
    EXPECT_TRUE(timer_->getVertices().empty());
    EXPECT_FALSE(timer_->isDrawable());
}

TEST_F(ProgressTimerTest, BarGrowsFromItsMidpointAlongItsChangeRate) {
    struct Case {
        eng::Vec2 midpoint;
        eng::Vec2 rate;
        float percent;
        eng::Rect shown;
    };
    timer_->setType(eng::ProgressTimer::Type::kBar);
    // On an axis with rate 1 the bar shows the percentage of the side and begins at midpoint *
    // (100 - shown): for midpoint 1 at 25 percent that is 75. On an axis with rate 0 the full side
    // shows and the midpoint has no effect.
    for (const Case& c : {Case{{0, 1}, {1, 0}, 30, {0, 0, 30, 100}},
                          Case{{0.5f, 0.5f}, {1, 1}, 50, {25, 25, 50, 50}},
                          Case{{0.5f, 0}, {0, 1}, 40, {0, 0, 100, 40}},
                          Case{{1, 0.5f}, {1, 0}, 25, {75, 0, 25, 100}},
                          Case{{1, 0.5f}, {1, 0}, 100, {0, 0, 100, 100}}}) {
        timer_->setMidpoint(c.midpoint);
        timer_->setBarChangeRate(c.rate);
        timer_->setPercentage(c.percent);
        eng::Rect shown = bounds();
        EXPECT_TRUE(shown.origin.fuzzyEquals(c.shown.origin, 1e-3f) &&
                    std::fabs(shown.size.width - c.shown.size.width) < 1e-3f &&
                    std::fabs(shown.size.height - c.shown.size.height) < 1e-3f)
            << c.percent << "% from (" << c.midpoint.x << ", " << c.midpoint.y << "): ("
            << shown.origin.x << ", " << shown.origin.y << ", " << shown.size.width << ", "
            << shown.size.height << ")";
        // The box alone would accept an outline with a missing corner; the area does not.
        EXPECT_NEAR(shownShare(), c.shown.size.width * c.shown.size.height / 1e4, 1e-5);
    }
}

TEST_F(ProgressTimerTest, ValuesAreClampedAndANullSpriteGivesNull) {
    struct Case {
        float set;
        float kept;
    };
    // NaN compares false with everything, so an ordinary range check can let it through; it has to
    // end up as 0.
    for (Case c : {Case{150, 100}, Case{-5, 0}, Case{std::numeric_limits<float>::quiet_NaN(), 0},
                   Case{42.5f, 42.5f}}) {
        timer_->setPercentage(c.set);
        EXPECT_EQ(timer_->getPercentage(), c.kept) << c.set;
    }
    timer_->setMidpoint(eng::Vec2(-1, 2));
    EXPECT_EQ(timer_->getMidpoint(), eng::Vec2(0, 1));
    timer_->setBarChangeRate(eng::Vec2(3, -3));
    EXPECT_EQ(timer_->getBarChangeRate(), eng::Vec2(1, 0));

    // Starts after the clamping checks, so the single expected line can only come from the null
    // sprite.
    testing_support::LogCapture capture;
    EXPECT_EQ(eng::ProgressTimer::create(nullptr), nullptr);
    const std::vector<std::string> logs = capture.take();
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0].find("ProgressTimer"), std::string::npos);
}

TEST_F(ProgressTimerTest, TextureCoordinatesFollowTheSpriteRect) {
    eng::Texture* sheet = eng::Texture::createBlank("sheet", 200, 100);
    eng::Sprite* right = eng::Sprite::createWithTexture(sheet);
    right->setTextureRect(eng::Rect(100, 0, 100, 100));
    // The right half of a 200 wide sheet spans u from 100 / 200 = 0.5 to 1.
    timer_->setSprite(right);
    timer_->setType(eng::ProgressTimer::Type::kBar);
    timer_->setMidpoint(eng::Vec2(0, 0));
    timer_->setPercentage(100);
    // Finds a vertex by position, so the tests do not rely on vertex order. It reads the timer on
    // each call and therefore also sees a sprite that is set later. If nothing matches, it records
    // a failure and returns a value outside the texture range.
    auto texCoordAt = [&](eng::Vec2 position) {
        for (const auto& v : timer_->getVertices())
            if (v.position.fuzzyEquals(position, 1e-3f))
                return v.texCoord;
        ADD_FAILURE() << "no vertex at (" << position.x << ", " << position.y << ")";
        return eng::Vec2(-1, -1);
    };
    // Texture rows grow downwards: the bottom-left of the picture is v = 1.
    EXPECT_EQ(texCoordAt(eng::Vec2(0, 0)), eng::Vec2(0.5f, 1));
    EXPECT_EQ(texCoordAt(eng::Vec2(100, 100)), eng::Vec2(1, 0));

    // A frame stored turned clockwise: its top-left sits at the stored top-right.
    eng::Texture* atlas = eng::Texture::createBlank("atlas", 64, 64);
    // The 40 x 20 picture takes up 20 x 40 in the atlas. Its top-left is stored at (20, 0) and its
    // bottom-right at (0, 40), each divided by 64 below.
    timer_->setSprite(eng::Sprite::createWithSpriteFrame(eng::SpriteFrame::createWithTexture(
        atlas, eng::Rect(0, 0, 40, 20), true, eng::Vec2(), eng::Size(40, 20))));
    // The timer takes the upright size of its new sprite, so the positions below run to (40, 20)
    // and no longer to 100.
    EXPECT_EQ(timer_->getContentSize(), eng::Size(40, 20));
    EXPECT_EQ(texCoordAt(eng::Vec2(0, 20)), eng::Vec2(20.0f / 64, 0));
    EXPECT_EQ(texCoordAt(eng::Vec2(40, 0)), eng::Vec2(0, 40.0f / 64));
}

TEST_F(ProgressTimerTest, ProgressActionsStepThePercentage) {
    scene()->addChild(timer_.get());
    timer_->setPercentage(20);
    timer_->runAction(eng::ProgressTo::create(1.0f, 80));
    // The first frame only starts the action. The next 30 cover half of the second: 20 + (80 - 20)
    // / 2 = 50.
    stepFrames(1 + 30);
    EXPECT_NEAR(timer_->getPercentage(), 50, 1e-3);
    stepFrames(30);
    EXPECT_FLOAT_EQ(timer_->getPercentage(), 80);

    // Overshoot, then settle back.
    timer_->runAction(eng::Sequence::create(
        {eng::ProgressFromTo::create(0.5f, 0, 65), eng::ProgressTo::create(0.1f, 60)}));
    // Again one frame to start, then 30 frames for 0.5 s. The second action needs 6 frames for its
    // 0.1 s and begins from the 65 that the first one left.
    stepFrames(1 + 30);
    EXPECT_FLOAT_EQ(timer_->getPercentage(), 65);
    stepFrames(6);
    EXPECT_FLOAT_EQ(timer_->getPercentage(), 60);
    EXPECT_EQ(timer_->getNumberOfRunningActions(), 0u);
}

}  // namespace
