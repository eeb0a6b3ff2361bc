/*
 * Checks the CircleTips badge: its look with and without a number, how a number update changes or
 * removes it, and its endless bounce. Each badge is added to a plain node standing in for a
 * button. The bounce tests read the length of the repeating action to work out the pause that was
 * drawn for a badge, then step frames and compare its position with its home.
 */
#include "Base/CircleTips.h"

#include <gtest/gtest.h>

#include "engine/action/composite_actions.h"
#include "engine/scene/label.h"
#include "engine/scene/texture_cache.h"
#include "kit_fixture.h"

namespace {

class CircleTipsTest : public KitFixture {
  protected:
    void SetUp() override {
        KitFixture::SetUp();
        writeImage("test/circle_tips.png", 40, 40);
        button_ = eng::Node::create();
        scene()->addChild(button_);
    }
    CircleTips* addBadge(int number) {
        CircleTips* badge = CircleTips::create(number);
        if (badge) {
            // The position is set before any frame runs, so the hops start from and return to this
            // point.
            badge->setPosition(kHome);
            button_->addChild(badge);
        }
        return badge;
    }
    // One bounce cycle is the hops followed by the pause, so the pause is the cycle's length less
    // 0.84 s. The cast is unchecked, so the badge must carry its bounce action.
    float bouncePause(CircleTips* badge) const {
        auto* forever =
            static_cast<eng::RepeatForever*>(badge->getActionByTag(CircleTips::kBounceTag));
        return forever->getInnerAction()->getDuration() - kHopsSeconds;
    }

    static constexpr float kHopsSeconds = 0.84f;
    const eng::Vec2 kHome{30, 70};
    eng::Node* button_ = nullptr;
};

TEST_F(CircleTipsTest, PlainBadgeIsRedWithoutNumberAndIgnoresUpdates) {
    CircleTips* badge = addBadge(0);
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(badge->getColor(), eng::Color3B(255, 0, 0));
    EXPECT_EQ(badge->getNumberLabel(), nullptr);
    EXPECT_TRUE(badge->getChildren().empty());
    // A badge made without a number has no label to update, and the call neither creates one nor
    // removes the badge.
    badge->updateTipsNumber(5);
    EXPECT_EQ(badge->getNumberLabel(), nullptr);
    EXPECT_EQ(badge->getParent(), button_);
}

TEST_F(CircleTipsTest, NumberedBadgeShowsAndUpdatesItsNumber) {
    CircleTips* badge = addBadge(3);
    ASSERT_NE(badge->getNumberLabel(), nullptr);
    EXPECT_EQ(badge->getNumberLabel()->getString(), "3");
    EXPECT_EQ(badge->getNumberLabel()->getFontSize(), 32);
    // The centre of the 40 x 40 picture.
    EXPECT_EQ(badge->getNumberLabel()->getPosition(), eng::Vec2(20, 20));
    badge->updateTipsNumber(12);
    EXPECT_EQ(badge->getNumberLabel()->getString(), "12");
    EXPECT_EQ(badge->getNumber(), 12);
    // Zero takes the badge off its button. Nothing else holds it, so the pointer is not used after
    // this.
    badge->updateTipsNumber(0);
    EXPECT_TRUE(button_->getChildren().empty());
}

TEST_F(CircleTipsTest, BounceHopsThenRestsAtHome) {
    CircleTips* badge = addBadge(0);
    const float pause = bouncePause(badge);
    EXPECT_GE(pause, 1);
    EXPECT_LE(pause, 3);
    stepFrame();  // the bounce starts
    float highest = 0;
    for (int frame = 0; frame < 51; ++frame) {  // 0.84 s of hops
        stepFrame();
        highest = std::max(highest, badge->getPositionY() - kHome.y);
    }
    EXPECT_NEAR(highest, 26, 1);  // sampled once a frame
    EXPECT_NEAR(badge->getPositionY(), kHome.y, 1e-3f);
    // Stops about 0.1 s before the pause ends, since the next hop would lift the badge again.
    stepSeconds(pause - 0.1f);
    EXPECT_NEAR(badge->getPositionY(), kHome.y, 1e-3f);
    EXPECT_EQ(badge->getPositionX(), kHome.x);
}

TEST_F(CircleTipsTest, EachBadgeDrawsItsOwnPause) {
    CircleTips* first = addBadge(0);
    CircleTips* second = addBadge(0);
    EXPECT_NE(bouncePause(first), bouncePause(second));
}

TEST_F(CircleTipsTest, MissingPictureMakesNoBadge) {
    writeFile("test/circle_tips.png", "not a picture");
    // Empties the cache so that create has to read the broken file and cannot reuse a loaded
    // picture.
    eng::TextureCache::instance().removeAllTextures();
    EXPECT_EQ(CircleTips::create(0), nullptr);
    EXPECT_TRUE(logged("circle_tips.png"));
}

}  // namespace
