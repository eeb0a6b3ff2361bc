/*
 * Plays three-frame animations on a sprite and checks, after a counted number of fixed frames,
 * which picture the sprite shows. The fixture builds the strip, the frames and a separate still
 * picture, and the tests pass the frames through animation() and Animate into runAction(). Nothing
 * advances until stepFrames() runs, so each expectation is tied to an exact frame count. The
 * frames are recognised by pointer, so a test must reuse the fixture's objects and not build equal
 * ones.
 */
#include "engine/action/animate.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/action/composite_actions.h"
#include "engine/scene/animation.h"
#include "engine/scene/sprite.h"
#include "engine/scene/sprite_frame.h"
#include "engine/scene/texture.h"
#include "support/director_fixture.h"
#include "support/log_capture.h"

namespace {

// Three 30 x 30 frames side by side in one strip, shown on a sprite in the
// running scene. Frame i is known by its rect's x (30 x i).
class AnimateTest : public testing_support::DirectorFixture {
  protected:
    // The base set-up has to come first, because scene() is used at the end of this method.
    void SetUp() override {
        DirectorFixture::SetUp();
        eng::Texture* strip = eng::Texture::createBlank("strip", 90, 30);
        for (int i = 0; i < 3; ++i)
            frames_.push_back(
                eng::SpriteFrame::createWithTexture(strip, eng::Rect(30.0f * i, 0, 30, 30)));
        // Copying the raw pointers into RefPtrs takes a reference on each frame before any frame
        // is stepped.
        kept_.assign(frames_.begin(), frames_.end());
        still_ = eng::SpriteFrame::createWithTexture(strip, eng::Rect(0, 0, 90, 30));
        sprite_ = eng::Sprite::createWithSpriteFrame(still_.get());
        scene()->addChild(sprite_);
    }
    // The fixture's own references are dropped before the base class tears down.
    void TearDown() override {
        kept_.clear();
        still_.reset();
        DirectorFixture::TearDown();
    }
    // Builds a new Animation per call, so setting its delay or restore flag does not affect
    // another one.
    eng::Animation* animation(float delay, unsigned loops = 1) {
        return eng::Animation::createWithSpriteFrames(frames_, delay, loops);
    }
    // The frame the sprite shows: 0..2 for the strip's frames, -1 for the still.
    int shownFrame() const {
        // Compares pointers, not rects. Any frame outside the strip list gives -1, so tests that
        // need the still itself compare with still_ directly.
        eng::SpriteFrame* frame = sprite_->getSpriteFrame();
        for (std::size_t i = 0; i < frames_.size(); ++i)
            if (frame == frames_[i])
                return int(i);
        return -1;
    }

    std::vector<eng::SpriteFrame*> frames_;
    eng::RefPtr<eng::SpriteFrame> still_;
    eng::Sprite* sprite_ = nullptr;  // held by the scene
    testing_support::LogCapture logs_;

  private:
    std::vector<eng::RefPtr<eng::SpriteFrame>> kept_;  // frames_ outlive the frame's pool drain
};

TEST_F(AnimateTest, ShowsEachFrameForItsDelay) {
    eng::Animate* animate = eng::Animate::create(animation(0.1f));
    ASSERT_NE(animate, nullptr);
    EXPECT_FLOAT_EQ(animate->getDuration(), 0.3f);
    sprite_->runAction(animate);

    // The first frame of an action shows its start; 0.1 s is 6 frames later.
    struct Sample {
        int framesStepped;
        int shown;
    };
    int stepped = 0;
    for (Sample s :
         {Sample{1, 0}, Sample{6, 0}, Sample{7, 1}, Sample{12, 1}, Sample{13, 2}, Sample{18, 2}}) {
        // The sample counts are totals, so the steps taken are 1, 5, 1, 5, 1, 5. After 7 frames
        // 6/60 = 0.1 s has passed and frame 1 is due; after 6 frames 5/60 s has passed and frame 0
        // stays.
        stepFrames(s.framesStepped - stepped);
        stepped = s.framesStepped;
        EXPECT_EQ(shownFrame(), s.shown) << "after " << stepped << " frames";
    }
    // The 19th frame reaches 18/60 = 0.3 s, the full duration, so the action ends here.
    stepFrames(1);
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(shownFrame(), 2) << "without restore the last frame stays";
    EXPECT_EQ(sprite_->getContentSize(), eng::Size(30, 30));
}

TEST_F(AnimateTest, LoopsThenRestoresTheOriginalFrame) {
    eng::Animation* twice = animation(0.1f, 2);
    twice->setRestoreOriginalFrame(true);
    sprite_->runAction(eng::Animate::create(twice));
    stepFrames(1 + 18);  // the start, then the first loop
    EXPECT_EQ(shownFrame(), 0) << "the second loop starts again at the first frame";
    // 30 frames after the start is 0.5 s, which is 0.2 s into the second loop, so the third
    // picture is due.
    stepFrames(12);
    EXPECT_EQ(shownFrame(), 2);
    stepFrames(6);
    EXPECT_EQ(sprite_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(sprite_->getSpriteFrame(), still_.get());
    EXPECT_EQ(sprite_->getContentSize(), eng::Size(90, 30));
}

TEST_F(AnimateTest, StoppingEarlyRestoresAndRepeatForeverKeepsCycling) {
    eng::Animation* restoring = animation(0.1f);
    restoring->setRestoreOriginalFrame(true);
    eng::Action* once = sprite_->runAction(eng::Animate::create(restoring));
    // 7/60 s is about 0.117 s, inside the second picture's span and well before the natural end.
    stepFrames(8);
    EXPECT_EQ(shownFrame(), 1);
    // No frame is stepped between the stop and the check, so the restore has to happen inside
    // stopAction().
    sprite_->stopAction(once);
    EXPECT_EQ(sprite_->getSpriteFrame(), still_.get());

    sprite_->runAction(eng::RepeatForever::create(eng::Animate::create(animation(0.1f))));
    // 61 frames after the start is about 1.017 s: three loops of 0.3 s and 0.117 s of the fourth,
    // hence frame 1.
    stepFrames(1 + 18 * 3 + 7);
    EXPECT_EQ(shownFrame(), 1);
}

TEST_F(AnimateTest, CloneKeepsTheDurationItWasMadeWith) {
    eng::Animation* shared = animation(0.1f);
    eng::Animate* animate = eng::Animate::create(shared);
    // Changes the shared animation after the action was made. The action and its clone stay at 3 x
    // 0.1 s, while a new action reads 3 x 0.2 s.
    shared->setDelayPerUnit(0.2f);
    eng::Animate* copy = animate->clone();
    EXPECT_FLOAT_EQ(copy->getDuration(), 0.3f);
    EXPECT_EQ(copy->getAnimation(), shared);
    EXPECT_FLOAT_EQ(eng::Animate::create(shared)->getDuration(), 0.6f);
}

TEST_F(AnimateTest, BadInputLogsInsteadOfPlaying) {
    EXPECT_EQ(eng::Animate::create(nullptr), nullptr);
    EXPECT_EQ(eng::Animation::createWithSpriteFrames(frames_, -0.1f), nullptr);
    EXPECT_EQ(eng::Animation::createWithSpriteFrames(frames_, 0.1f, 0), nullptr);
    // Must be an ASSERT, since the indexing below needs three lines. They come in the order of the
    // calls above.
    ASSERT_EQ(logs_.lines().size(), 3u);
    EXPECT_NE(logs_.lines()[0].find("no animation"), std::string::npos);
    EXPECT_NE(logs_.lines()[1].find("delay"), std::string::npos);
    EXPECT_NE(logs_.lines()[2].find("0 loops"), std::string::npos);

    logs_.clear();
    eng::Node* plain = eng::Node::create();
    plain->setTag(42);
    scene()->addChild(plain);
    plain->runAction(eng::Animate::create(animation(0.1f)));
    // 30 frames outlast the 0.3 s animation, so the single log line also shows that the message is
    // not repeated per frame.
    stepFrames(30);
    ASSERT_EQ(logs_.lines().size(), 1u);
    EXPECT_NE(logs_.lines()[0].find("tag 42 is not a sprite"), std::string::npos);
    EXPECT_EQ(plain->getNumberOfRunningActions(), 0u);
}

}  // namespace
