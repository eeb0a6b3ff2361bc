/*
 * Runs nested actions on nodes in a live scene and checks positions, callback order and object
 * lifetime after stepping time by hand. Callbacks made by record() append names to calls_, which
 * gives the tests a trace of what ran and when. Tests usually step one frame first, because an
 * action's first frame only shows its start, and the seconds stepped afterwards then count as the
 * action's own time. Very long single frames are used to check that skipped parts still run. The
 * lifetime tests compare the count of live engine objects before and after.
 */
#include "engine/action/composite_actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/ref.h"
#include "engine/scene/node.h"
#include "support/director_fixture.h"

namespace {

class CompositeActionTest : public testing_support::DirectorFixture {
  protected:
    // The returned pointer is not retained: once the node leaves the scene it may be freed, so a
    // test must not use it after that.
    eng::Node* addNode() {
        eng::Node* node = eng::Node::create();
        scene()->addChild(node);
        return node;
    }
    // A callback action that appends `name` to `calls_`.
    eng::CallFunc* record(const std::string& name) {
        // The name is captured by copy because the argument may be a temporary. The fixture is
        // captured by pointer, so the callback must run while the test is alive.
        return eng::CallFunc::create([this, name] { calls_.push_back(name); });
    }
    using Calls = std::vector<std::string>;
    Calls calls_;
};

// Holds a factory and not a finished action, so the action is built inside the running fixture
// instead of when the tests are registered.
struct DurationCase {
    const char* name;
    std::function<eng::FiniteTimeAction*()> make;
    float expected;
};

class CompositeDuration : public testing_support::DirectorFixture,
                          public ::testing::WithParamInterface<DurationCase> {};

// Durations are fixed at creation, so no node is needed and no time is stepped.
TEST_P(CompositeDuration, AddsUpItsParts) {
    EXPECT_FLOAT_EQ(GetParam().make()->getDuration(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CompositeDuration,
    ::testing::Values(
        DurationCase{"SequenceSums",
                     [] {
                         // 0.25 + 0 + 0.5 = 0.75: the instant in the middle adds nothing.
                         return eng::Sequence::create({eng::DelayTime::create(0.25f),
                                                       eng::Show::create(),
                                                       eng::DelayTime::create(0.5f)});
                     },
                     0.75f},
        DurationCase{"SpawnTakesTheLongest",
                     [] {
                         return eng::Spawn::create(
                             {eng::DelayTime::create(0.25f), eng::DelayTime::create(0.5f)});
                     },
                     0.5f},
        DurationCase{"RepeatMultiplies",
                     [] { return eng::Repeat::create(eng::DelayTime::create(0.25f), 6); }, 1.5f},
        DurationCase{"NestedComposites",
                     [] {
                         // The spawn lasts max(0.2, 0.4) = 0.4 s, the sequence 0.1 + 0.4 = 0.5 s,
                         // and two rounds make 1.0 s.
                         return eng::Repeat::create(
                             eng::Sequence::create(
                                 {eng::DelayTime::create(0.1f),
                                  eng::Spawn::create({eng::DelayTime::create(0.2f),
                                                      eng::DelayTime::create(0.4f)})}),
                             2);
                     },
                     1.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(CompositeActionTest, SequenceRunsItsPartsInTurn) {
    eng::Node* node = addNode();
    node->runAction(
        eng::Sequence::create({eng::MoveBy::create(0.5f, eng::Vec2(10, 0)), record("across"),
                               eng::MoveBy::create(0.5f, eng::Vec2(0, 10)), record("up")}));
    // Uses up the start frame, so that 0.25 s below is exactly half of the first move.
    stepFrame();
    stepSeconds(0.25f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(eng::Vec2(5, 0), 1e-3f));
    EXPECT_TRUE(calls_.empty());
    // 0.75 s in total: the first move is complete, its callback has run, and the second move is
    // half done.
    stepSeconds(0.5f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(eng::Vec2(10, 5), 1e-3f));
    EXPECT_EQ(calls_, Calls{"across"});
    stepSeconds(0.25f);
    // A spare frame past the full second, so that rounding in the summed frame times cannot leave
    // the last callback pending.
    stepFrame();
    EXPECT_TRUE(node->getPosition().fuzzyEquals(eng::Vec2(10, 10), 1e-4f));
    EXPECT_EQ(calls_, (Calls{"across", "up"}));
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, OneLongFrameRunsEverySkippedCallbackOnceInOrder) {
    eng::Node* node = addNode();
    node->runAction(eng::Sequence::create(
        {record("a"), eng::DelayTime::create(0.1f), record("b"), eng::DelayTime::create(0.1f),
         record("c"), eng::MoveBy::create(0.1f, eng::Vec2(7, 0)), record("d")}));
    stepFrame();
    EXPECT_EQ(calls_, Calls{"a"});
    // One frame of 5 s covers the remaining 0.3 s many times over. The parts in between must still
    // run in order, and the move must land on its end value although no frame fell inside it.
    stepFrame(5.0f);
    EXPECT_EQ(calls_, (Calls{"a", "b", "c", "d"}));
    EXPECT_FLOAT_EQ(node->getPositionX(), 7);
    // Later frames must not run the finished callbacks again.
    stepFrames(3);
    EXPECT_EQ(calls_.size(), 4u);
}

TEST_F(CompositeActionTest, ASequenceOfInstantsRunsThemAllInItsFirstFrame) {
    eng::Node* node = addNode();
    node->runAction(eng::Sequence::create({record("a"), eng::Hide::create(), record("b")}));
    // The sequence has zero duration, so the start frame is also its last: it must run its parts
    // and leave the node in one step.
    stepFrame();
    EXPECT_EQ(calls_, (Calls{"a", "b"}));
    EXPECT_FALSE(node->isVisible());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "it takes no time";
    stepFrames(2);
    EXPECT_EQ(calls_.size(), 2u);
}

TEST_F(CompositeActionTest, RepeatOfAnInstantRunsItEveryTime) {
    eng::Node* node = addNode();
    // The repeated action takes no time, so progress cannot be measured by duration. All three
    // rounds and the callback that follows belong to the first frame.
    node->runAction(eng::Sequence::create({eng::Repeat::create(record("r"), 3), record("after")}));
    stepFrame();
    EXPECT_EQ(calls_, (Calls{"r", "r", "r", "after"}));
    stepFrames(2);
    EXPECT_EQ(calls_.size(), 4u);
}

TEST_F(CompositeActionTest, RepeatRestartsItsActionSoMovesAddUp) {
    eng::Node* node = addNode();
    node->runAction(eng::Repeat::create(eng::MoveBy::create(0.25f, eng::Vec2(10, 0)), 4));
    stepFrame();
    // 0.6 / 0.25 is 2.4 rounds. MoveBy is relative, so each restart has to begin from where the
    // node now stands: 2.4 x 10 = 24. Restarting from the first origin would give 4.
    stepSeconds(0.6f);
    EXPECT_NEAR(node->getPositionX(), 24, 1e-3f);
    stepSeconds(0.4f);
    stepFrame();
    EXPECT_NEAR(node->getPositionX(), 40, 1e-4f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, RepeatCountsEveryLoopInOneLongFrame) {
    eng::Node* node = addNode();
    node->runAction(eng::Repeat::create(
        eng::Sequence::create({eng::DelayTime::create(0.25f), record("tick")}), 5));
    stepFrame();
    // Five rounds need 1.25 s. The 10 s frame must run every one of them, yet stop at five and not
    // go on for the 40 rounds that would fit.
    stepFrame(10.0f);
    EXPECT_EQ(calls_.size(), 5u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, SpawnRunsItsPartsTogether) {
    eng::Node* node = addNode();
    node->runAction(eng::Spawn::create(
        {record("now"), eng::MoveBy::create(1, eng::Vec2(60, 0)), eng::FadeOut::create(0.5f)}));
    stepFrame();
    EXPECT_EQ(calls_, Calls{"now"});
    // At 0.6 s the move is at 0.6 x 60 = 36, while the 0.5 s fade is over and has to hold its end
    // value until the spawn itself ends.
    stepSeconds(0.6f);
    EXPECT_NEAR(node->getPositionX(), 36, 1e-3f);
    EXPECT_EQ(node->getOpacity(), 0);
    stepSeconds(0.5f);
    EXPECT_FLOAT_EQ(node->getPositionX(), 60);
    // The instant part finished in the first frame and must not run again while the longer parts
    // go on.
    EXPECT_EQ(calls_.size(), 1u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, ReversedSequencePlaysTheReversesBackwards) {
    eng::Node* node = addNode();
    node->setPosition(10, 10);
    eng::Sequence* forward = eng::Sequence::create(
        {eng::MoveBy::create(0.5f, eng::Vec2(10, 0)), eng::MoveBy::create(0.5f, eng::Vec2(0, 10))});
    // The forward sequence is never run; the node is placed by hand where it would have ended,
    // relative to the origin. The reverse plays (0, -10) and then (-10, 0).
    node->runAction(forward->reverse());
    stepFrame();
    stepSeconds(0.5f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(eng::Vec2(10, 0), 1e-3f))
        << "the last move is undone first";
    stepSeconds(0.5f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(eng::Vec2(0, 0), 1e-4f));
}

TEST_F(CompositeActionTest, ReversedSpawnDelaysItsShorterParts) {
    eng::Node* node = addNode();
    // Opacity 0 here and x = 100 below set up the state the forward spawn would leave behind.
    node->setOpacity(0);
    eng::Spawn* forward =
        eng::Spawn::create({eng::MoveBy::create(1, eng::Vec2(100, 0)), eng::FadeOut::create(0.5f)});
    eng::Spawn* backward = forward->reverse();
    ASSERT_NE(backward, nullptr);
    EXPECT_FLOAT_EQ(backward->getDuration(), 1);
    node->setPosition(100, 0);
    node->runAction(backward);
    stepFrame();
    stepSeconds(0.25f);
    EXPECT_EQ(node->getOpacity(), 0) << "the fade-in waits for the second half";
    // 0.75 s is halfway through a fade-in that runs from 0.5 s to 1 s, so the opacity is about 255
    // / 2. The tolerance of 1 allows either rounding.
    stepSeconds(0.5f);
    EXPECT_NEAR(node->getOpacity(), 128, 1);
    stepSeconds(0.25f);
    stepFrame();
    EXPECT_EQ(node->getOpacity(), 255);
    EXPECT_NEAR(node->getPositionX(), 0, 1e-4f);
}

TEST_F(CompositeActionTest, CompositesWithAnIrreversiblePartHaveNoReverse) {
    // MoveTo has no reverse. It is placed last in the sequence and first in the spawn, so a null
    // is met at both ends of a part list.
    auto irreversible = [] { return eng::MoveTo::create(1, eng::Vec2(1, 1)); };
    EXPECT_EQ(eng::Sequence::create({eng::DelayTime::create(1), irreversible()})->reverse(),
              nullptr);
    EXPECT_EQ(eng::Spawn::create({irreversible(), eng::DelayTime::create(1)})->reverse(), nullptr);
}

TEST_F(CompositeActionTest, NodeRemovedByItsOwnCallbackIsFreedAndTheRestDoesNotRun) {
    // Counted before the node exists, so the node, its actions and their parts must all be gone
    // for the numbers to match again.
    const long liveBefore = eng::Ref::liveObjectCount();
    eng::Node* node = addNode();
    // The callback removes the node while the sequence that called it is still being stepped. The
    // sequence must survive until that step returns, and must then skip its remaining parts.
    node->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.1f), eng::CallFunc::create([node] { node->removeFromParent(); }),
         record("after removal"), eng::MoveBy::create(1, eng::Vec2(5, 5))}));
    // A second, endless action on the same node shows that removal also releases actions other
    // than the one that caused it.
    node->runAction(eng::RepeatForever::create(eng::RotateBy::create(1, 90)));
    stepSeconds(0.5f);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(eng::Ref::liveObjectCount(), liveBefore)
        << "the node and every action object must be gone";
}

TEST_F(CompositeActionTest, RemoveSelfInsideASequenceStopsTheRest) {
    const long liveBefore = eng::Ref::liveObjectCount();
    eng::Node* node = addNode();
    // The removal comes at 0.15 s, between the ticks due at 0.1 s and 0.2 s, so exactly one tick
    // is expected. The stop has to reach the sibling branch of the spawn as well as the rest of
    // its own sequence.
    node->runAction(eng::Spawn::create(
        {eng::Sequence::create({eng::MoveBy::create(0.15f, eng::Vec2(5, 0)),
                                eng::RemoveSelf::create(), record("after removal")}),
         eng::Repeat::create(eng::Sequence::create({eng::DelayTime::create(0.1f), record("tick")}),
                             10)}));
    stepSeconds(1.0f);
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    EXPECT_EQ(calls_, Calls{"tick"});
    EXPECT_EQ(eng::Ref::liveObjectCount(), liveBefore);
}

TEST_F(CompositeActionTest, CallbackStoppingItsOwnSequenceByTag) {
    eng::Node* node = addNode();
    // Both callbacks are instants due in the same frame, so the stop has to take effect between
    // two parts of one step, not at the next frame.
    eng::Action* sequence = eng::Sequence::create(
        {eng::CallFunc::create([node] { node->stopActionByTag(7); }), record("after stop")});
    sequence->setTag(7);
    node->runAction(sequence);
    stepFrames(3);
    EXPECT_TRUE(calls_.empty());
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, StopByTagLeavesTheOtherActionsRunning) {
    eng::Node* node = addNode();
    eng::Action* spin = eng::RepeatForever::create(eng::RotateBy::create(1, 360));
    spin->setTag(1);
    eng::Action* drift = eng::RepeatForever::create(eng::MoveBy::create(1, eng::Vec2(60, 0)));
    drift->setTag(2);
    node->runAction(spin);
    node->runAction(drift);
    stepFrames(11);
    EXPECT_EQ(node->getActionByTag(1), spin);
    node->stopActionByTag(1);
    EXPECT_EQ(node->getActionByTag(1), nullptr);
    EXPECT_EQ(node->getActionByTag(2), drift);
    // Read after the stop, so any later change in rotation would come from an action that is still
    // running.
    const float rotation = node->getRotation();
    const float x = node->getPositionX();
    // 10 frames are 1/6 s, and at 60 units per second the remaining action moves the node by 10.
    stepFrames(10);
    EXPECT_EQ(node->getRotation(), rotation);
    EXPECT_NEAR(node->getPositionX(), x + 10, 1e-3f);
}

TEST_F(CompositeActionTest, RepeatForeverCarriesTimeAcrossLoops) {
    eng::Node* node = addNode();
    node->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::DelayTime::create(0.25f), record("tick")})));
    stepFrame();
    // 0.9 / 0.25 is 3.6 rounds, so three ticks, with 0.15 s already spent in the fourth round.
    stepSeconds(0.9f);
    EXPECT_EQ(calls_.size(), 3u);
    // 1.9 s in total is 7.6 rounds. Dropping the part round left over from before would give 3 + 4
    // = 7 as well, so the earlier count of 3 is what checks carrying between short frames.
    stepFrame(1.0f);
    EXPECT_EQ(calls_.size(), 7u) << "a long frame runs every loop it covers";
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

TEST_F(CompositeActionTest, RepeatForeverOfNoTimeRunsOncePerFrame) {
    eng::Node* node = addNode();
    // A round that takes no time never uses up the frame's time, so looping until it is spent
    // would not end. One round per frame is the rule, the start frame included.
    node->runAction(eng::RepeatForever::create(eng::Sequence::create({record("tick")})));
    stepFrames(5);
    EXPECT_EQ(calls_.size(), 5u);
}

TEST_F(CompositeActionTest, SpeedScalesTheTimeOfItsAction) {
    eng::Node* node = addNode();
    eng::Speed* fast = eng::Speed::create(eng::MoveBy::create(1, eng::Vec2(60, 0)), 2);
    node->runAction(fast);
    stepFrame();
    // At speed 2, 0.25 s counts as 0.5 s of the one-second move, hence 30.
    stepSeconds(0.25f);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3f);
    // Speed 0 freezes the inner action without ending it. At speed 4 the missing 0.5 s then takes
    // 0.125 s.
    fast->setSpeed(0);
    stepSeconds(0.5f);
    EXPECT_NEAR(node->getPositionX(), 30, 1e-3f);
    fast->setSpeed(4);
    stepSeconds(0.125f);
    EXPECT_NEAR(node->getPositionX(), 60, 1e-4f);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(CompositeActionTest, ClonesRunIndependently) {
    // Each composite kind, cloned while the original runs, gives the same result.
    struct Case {
        std::function<eng::Action*()> make;
        std::size_t callsPerRun;
    };
    const Case cases[] = {
        {[this] {
             return eng::Sequence::create(
                 {eng::MoveBy::create(0.2f, eng::Vec2(10, 0)), record("s")});
         },
         1},
        {[this] {
             return eng::Spawn::create({eng::MoveBy::create(0.2f, eng::Vec2(10, 0)), record("s")});
         },
         1},
        {[this] {
             return eng::Repeat::create(
                 eng::Sequence::create({eng::MoveBy::create(0.1f, eng::Vec2(5, 0)), record("s")}),
                 2);
         },
         2},
        {[this] {
             return eng::Speed::create(
                 eng::Sequence::create({eng::MoveBy::create(0.4f, eng::Vec2(10, 0)), record("s")}),
                 2);
         },
         1},
    };
    for (const Case& c : cases) {
        // Both runs of a case write to the same trace, so it must be emptied before the next case
        // is counted.
        calls_.clear();
        eng::Node* original = addNode();
        eng::Node* copy = addNode();
        eng::Action* action = c.make();
        original->runAction(action);
        // The original is part-way when it is cloned. The copy must start from the beginning: if
        // it took over the progress made so far, it would move less than 10.
        stepFrames(3);
        copy->runAction(action->clone());
        stepSeconds(0.5f);
        EXPECT_FLOAT_EQ(original->getPositionX(), 10);
        EXPECT_FLOAT_EQ(copy->getPositionX(), 10);
        // One run by the original and one by the copy.
        EXPECT_EQ(calls_.size(), 2 * c.callsPerRun);
    }
}

}  // namespace
