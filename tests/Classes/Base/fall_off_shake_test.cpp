/*
 * Shakes run on a bare node while the tests measure how far it strays from its starting point. The
 * random source is seeded in set-up so the offsets repeat, and every test ends by requiring the
 * node to be exactly back at its start.
 */
#include "Base/FallOffShake.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/random.h"
#include "support/director_fixture.h"

namespace {

class FallOffShakeTest : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        eng::random().seed(5);
        target_ = eng::Node::create();
        target_->setPosition(start_);
        scene()->addChild(target_);
    }
    float offsetSize() const {
        const eng::Vec2 offset = target_->getPosition() - start_;
        return std::fmax(std::fabs(offset.x), std::fabs(offset.y));
    }

    // Both coordinates are exact binary fractions, which suits the exact comparisons with the
    // start.
    const eng::Vec2 start_{320.75f, 40.5f};
    eng::Node* target_ = nullptr;
};

TEST_F(FallOffShakeTest, StartsAtFullStrengthAndDiesOut) {
    target_->runAction(FallOffShake::create(0.2f, 10));
    float firstHalf = 0;
    for (int frame = 0; frame < 12; ++frame) {
        stepFrame();
        // The first frame starts the shake with nothing elapsed.
        const float limit = 10 * (0.2f - frame * kFrame) / 0.2f;
        EXPECT_LE(offsetSize(), limit + 1.0f / 256) << frame;
        if (frame < 6)
            firstHalf = std::fmax(firstHalf, offsetSize());
    }
    // The upper bounds alone would also pass for a node that never moved; this demands a real
    // shake.
    EXPECT_GT(firstHalf, 5);
    stepFrame();
    EXPECT_EQ(target_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(target_->getPosition(), start_);
}

TEST_F(FallOffShakeTest, AShakeOfItsOwnKindUnderneathKeepsItsShare) {
    eng::Action* longer = target_->runAction(Shake::create(1, 6));
    stepFrames(10);
    target_->runAction(FallOffShake::create(0.2f, 10));
    // The short shake has ended by now. It may take back only its own offset, because resetting
    // the node to its start would wipe out the longer shake's share.
    stepSeconds(0.3f);
    EXPECT_NE(target_->getPosition(), start_) << "the longer shake still runs";
    target_->stopAction(longer);
    EXPECT_EQ(target_->getPosition(), start_);
}

TEST_F(FallOffShakeTest, StoppedEarlyPutsTheTargetBack) {
    eng::Action* shake = target_->runAction(FallOffShake::createWithStrength(1, 8, 2));
    stepFrames(3);
    target_->stopAction(shake);
    EXPECT_EQ(target_->getPosition(), start_);
}

}  // namespace
