/*
 * Runs shakes on one node and compares its position with the known start after stepping frames by
 * hand. Between them the tests cover the limit that grows with progress, separate strengths per
 * axis, early stopping and overlapping shakes, and they demand that the node ends exactly where it
 * belongs. A last test samples the random range helper.
 */
#include "Base/Shake.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/random.h"
#include "support/director_fixture.h"

namespace {

// Offsets are whole 1/256 points, so a limit may be passed by half a step.
constexpr float kGrid = 1.0f / 256;

class ShakeTest : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        // A fixed seed makes the random offsets repeat from run to run.
        eng::random().seed(3);
        target_ = eng::Node::create();
        // Both coordinates are multiples of 1/256, so adding and removing grid offsets in float
        // loses nothing and the exact comparisons can hold. start_ has to carry the same values.
        target_->setPosition(100.5f, 200.25f);
        scene()->addChild(target_);
    }
    eng::Vec2 offset() const { return target_->getPosition() - start_; }

    const eng::Vec2 start_{100.5f, 200.25f};
    eng::Node* target_ = nullptr;
};

TEST_F(ShakeTest, GrowsToFullStrengthAndRestoresExactly) {
    target_->runAction(Shake::create(0.4f, 6));
    float largestEarly = 0, largestLate = 0;
    // The first frame starts the shake at progress 0; 24 more reach 0.4 s.
    stepFrame();
    for (int frame = 1; frame <= 24; ++frame) {
        stepFrame();
        if (frame == 24)
            break;  // the last frame stops the shake
        // At frame 12 of 24 t is 0.5, so the limit for strength 6 is 3 plus the grid step.
        const float t = frame * kFrame / 0.4f;
        EXPECT_LE(std::fabs(offset().x), 6 * t + kGrid) << frame;
        EXPECT_LE(std::fabs(offset().y), 6 * t + kGrid) << frame;
        const float size = std::fmax(std::fabs(offset().x), std::fabs(offset().y));
        float& largest = frame <= 8 ? largestEarly : largestLate;
        largest = std::fmax(largest, size);
    }
    EXPECT_GT(largestLate, largestEarly);
    EXPECT_EQ(target_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(target_->getPosition(), start_);
}

TEST_F(ShakeTest, StrengthsPerAxis) {
    target_->runAction(Shake::createWithStrength(0.5f, 0, 4));
    for (int frame = 0; frame < 20; ++frame) {
        stepFrame();
        EXPECT_EQ(target_->getPositionX(), start_.x);
        EXPECT_LE(std::fabs(offset().y), 4);
    }
}

TEST_F(ShakeTest, StoppedEarlyPutsTheTargetBack) {
    eng::Action* shake = target_->runAction(Shake::create(2, 30));
    stepFrames(30);
    EXPECT_NE(target_->getPosition(), start_);
    target_->stopAction(shake);
    EXPECT_EQ(target_->getPosition(), start_);
}

// A star's shake starting inside NEW BEST's, and a move made meanwhile: each
// shake takes back only what it added.
TEST_F(ShakeTest, OverlappingShakesAndAMoveLeaveTheTargetWhereTheMovePutIt) {
    target_->runAction(Shake::create(0.4f, 6));
    stepFrames(5);
    target_->runAction(Shake::create(0.2f, 10));
    stepFrames(3);
    // Moving relative to the shaken position keeps the offsets then in force. A shake that
    // restored a saved position would lose this move.
    target_->setPosition(target_->getPosition() + eng::Vec2(-12.5f, 3));
    stepFrames(3);
    EXPECT_NE(target_->getPosition(), start_ + eng::Vec2(-12.5f, 3));
    stepSeconds(0.5f);
    EXPECT_EQ(target_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(target_->getPosition(), start_ + eng::Vec2(-12.5f, 3));
}

TEST(RandomInRange, StaysInItsRange) {
    eng::random().seed(11);
    for (int i = 0; i < 200; ++i) {
        const float value = randomInRange(-2, 5);
        EXPECT_GE(value, -2);
        EXPECT_LT(value, 5);
    }
}

}  // namespace
