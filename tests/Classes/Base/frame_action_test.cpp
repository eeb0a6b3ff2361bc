/*
 * A few named frames are put into the shared frame cache, and the tests check how a sprite builds
 * animations from them, plays them and returns to a default pose. An animation has to be added
 * under its name before it can be played. Playback runs as one tagged action, so the tests use
 * that tag to see whether it is still going.
 */
#include "Base/FrameAction.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/action/animate.h"
#include "engine/base/ref.h"
#include "engine/scene/animation.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/sprite_frame_cache.h"
#include "engine/scene/texture.h"
#include "support/director_fixture.h"

namespace {

class FrameActionTest : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        texture_.reset(eng::Texture::createBlank("frames", 64, 16));
        // There is no run3, so an animation asked for four frames meets a gap.
        for (int i : {1, 2, 4})
            addFrame("run" + std::to_string(i) + ".png", i);
        addFrame("idle7.png", 0);
        sprite_ = new FrameAction();
        ASSERT_TRUE(sprite_->init());
        scene()->addChild(sprite_);
        // Gives up the reference that came with new; the scene keeps the sprite alive from here
        // on.
        sprite_->release();
    }
    void TearDown() override {
        // The cache outlives the test, so its frames are cleared here or the next test would find
        // them.
        eng::SpriteFrameCache::instance().removeAllSpriteFrames();
        texture_.reset();
        DirectorFixture::TearDown();
    }
    void addFrame(const std::string& name, int column) {
        eng::SpriteFrameCache::instance().addSpriteFrame(
            eng::SpriteFrame::createWithTexture(texture_.get(), eng::Rect(column * 16, 0, 16, 16)),
            name);
    }
    eng::SpriteFrame* cached(const std::string& name) const {
        return eng::SpriteFrameCache::instance().getSpriteFrameByName(name);
    }

    eng::RefPtr<eng::Texture> texture_;
    FrameAction* sprite_ = nullptr;
};

TEST_F(FrameActionTest, AnimationSkipsMissingFrames) {
    sprite_->addFrameActor("run", 4);
    eng::Animation* animation = sprite_->getAnimationForKey("run");
    ASSERT_NE(animation, nullptr);
    ASSERT_EQ(animation->getFrames().size(), 3u);
    // The third entry is run4: the gap is closed up and leaves no empty slot.
    EXPECT_EQ(animation->getFrames()[2].get(), cached("run4.png"));
    EXPECT_FLOAT_EQ(animation->getDelayPerUnit(), 0.05f);
    EXPECT_FALSE(animation->getRestoreOriginalFrame());
    EXPECT_NE(sprite_->getAnimateForKey("run"), nullptr);
}

TEST_F(FrameActionTest, OnceOnlyPlayShowsEachFrameThenCallsBackOnce) {
    sprite_->addFrameActor("run", 4);
    int ends = 0;
    sprite_->play("run", 0.1f, false, [&] { ++ends; });
    EXPECT_NE(sprite_->getActionByTag(FrameAction::kPlayTag), nullptr);
    // Three frames at 0.1 seconds each; the missing frame takes no time.
    EXPECT_FLOAT_EQ(sprite_->getAnimateForKey("run")->getDuration(), 0.3f);
    // The first step only starts the action with nothing elapsed, so each later 0.1 seconds lands
    // on the next frame.
    stepFrame();
    EXPECT_EQ(sprite_->getSpriteFrame(), cached("run1.png"));
    stepSeconds(0.1f);
    EXPECT_EQ(sprite_->getSpriteFrame(), cached("run2.png"));
    stepSeconds(0.1f);
    EXPECT_EQ(sprite_->getSpriteFrame(), cached("run4.png"));
    // The last frame gets its full 0.1 seconds on screen before the callback comes.
    EXPECT_EQ(ends, 0);
    stepSeconds(0.1f);
    EXPECT_EQ(ends, 1);
    stepSeconds(1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(sprite_->getActionByTag(FrameAction::kPlayTag), nullptr);
}

TEST_F(FrameActionTest, LoopingPlayReplacesTheRunningOneAndNeverCallsBack) {
    sprite_->addFrameActor("run", 4);
    int onceEnds = 0, loopEnds = 0;
    sprite_->play("run", 0.1f, false, [&] { ++onceEnds; });
    stepSeconds(0.1f);
    // The first play is cut off a third of the way through, and its callback must be dropped with
    // it.
    sprite_->playAnimate("run", true, [&] { ++loopEnds; });
    EXPECT_EQ(sprite_->getCurrentAnimate(), sprite_->getAnimateForKey("run"));
    stepSeconds(2);
    EXPECT_EQ(onceEnds, 0);
    EXPECT_EQ(loopEnds, 0);
    EXPECT_NE(sprite_->getActionByTag(FrameAction::kPlayTag), nullptr);
}

TEST_F(FrameActionTest, PlayOfAnUnknownNameDoesNothing) {
    sprite_->play("jump", 0.1f, true, [] {});
    EXPECT_EQ(sprite_->getAnimationForKey("jump"), nullptr);
    EXPECT_EQ(sprite_->getAnimateForKey("jump"), nullptr);
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
}

TEST_F(FrameActionTest, DefaultPoseReplacesAPlayingAnimation) {
    // With no default pose set yet, this must start nothing.
    sprite_->playDefaultAnimate();
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
    sprite_->addFrameActor("run", 4);
    sprite_->setDefaultAnimate("idle", 7);
    sprite_->playAnimate("run", true, nullptr);
    stepFrames(2);
    sprite_->playDefaultAnimate();
    stepFrames(2);
    EXPECT_EQ(sprite_->getSpriteFrame(), cached("idle7.png"));
    // A loop still running underneath would have changed the frame again within this second.
    stepSeconds(1);
    EXPECT_EQ(sprite_->getSpriteFrame(), cached("idle7.png"));
}

}  // namespace
