/*
 * Runs interval actions on nodes in a stepped scene and compares the nodes' values with
 * hand-computed ones. A table of cases feeds one parameterised test, which reads each node at the
 * first frame, half way and at the end, along with a clone of the action on a second node. The
 * later tests cover what a single row can't show: reversing, actions that overlap, changes made
 * from outside, ease overshoot and early stopping. Where the middle of an action is checked, one
 * frame is stepped first, because time counts from the frame in which the action starts.
 */
#include "engine/action/interval_actions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "engine/action/composite_actions.h"
#include "engine/action/ease_actions.h"
#include "engine/scene/node.h"
#include "support/director_fixture.h"

namespace {

using Values = std::vector<float>;

// One row of the table. The expected values are absolute node values, not changes, and must have
// as many entries as `read` returns.
struct StateCase {
    const char* name;
    std::function<void(eng::Node&)> prepare;
    // A factory, not a finished action: the table is built at test registration, before a fixture
    // has set anything up.
    std::function<eng::ActionInterval*()> make;  // one second long
    std::function<Values(const eng::Node&)> read;
    Values atHalf;
    Values atEnd;
};

Values position(const eng::Node& n) {
    return {n.getPositionX(), n.getPositionY()};
}
Values scale(const eng::Node& n) {
    return {n.getScaleX(), n.getScaleY()};
}
Values rotation(const eng::Node& n) {
    return {n.getRotation()};
}

// The size check keeps the loop inside `expected`. A failed ASSERT leaves only this helper, so the
// calling test goes on to its next check.
void expectNear(const Values& actual, const Values& expected, const char* when) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < actual.size(); ++i) {
        EXPECT_NEAR(actual[i], expected[i], 1e-3f) << when << ", value " << i;
    }
}

class IntervalActionState : public testing_support::DirectorFixture,
                            public ::testing::WithParamInterface<StateCase> {
  protected:
    // Each call applies the same `prepare` to a new node, so two calls give independent nodes with
    // equal starting values.
    eng::Node* addPreparedNode() {
        eng::Node* node = eng::Node::create();
        GetParam().prepare(*node);
        scene()->addChild(node);
        return node;
    }
};

TEST_P(IntervalActionState, PassesTheMiddleAndEndsOnTheValue) {
    const StateCase& c = GetParam();
    eng::Node* node = addPreparedNode();
    eng::Node* twin = addPreparedNode();
    // Read back from the node instead of listed in the table, so it also covers cases that keep
    // the node's defaults.
    const Values start = c.read(*node);
    eng::ActionInterval* action = c.make();
    ASSERT_NE(action, nullptr);
    node->runAction(action);
    // The clone runs in the same frames as its original but on another target; state shared
    // between the two would show in the twin's final values.
    twin->runAction(action->clone());

    stepFrame();  // the frame an action starts in shows its start
    expectNear(c.read(*node), start, "first frame");
    stepSeconds(0.5f);
    expectNear(c.read(*node), c.atHalf, "half way");
    stepSeconds(0.5f);
    stepFrame();  // 60 frames of 1/60 s add up to a hair under one second in float
    expectNear(c.read(*node), c.atEnd, "at the end");
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    expectNear(c.read(*twin), c.atEnd, "the clone at the end");
}

// Half-way values are linear. MoveTo from (10, 20) to (110, -80) passes (60, -30). ScaleBy
// multiplies the starting scale, so 2 by 3 ends on 6 and passes 4, while ScaleTo ignores the start
// at its end. RotateTo from 350 to 10 passes 180 because it goes through the plain numbers; the
// short way round would pass 360. The last lambda turns the row's name into the test's name, so
// names must be unique and free of spaces and punctuation.
INSTANTIATE_TEST_SUITE_P(
    Cases, IntervalActionState,
    ::testing::Values(StateCase{"MoveBy",
                                [](eng::Node& n) { n.setPosition(10, 20); },
                                [] { return eng::MoveBy::create(1, eng::Vec2(30, -40)); },
                                position,
                                {25, 0},
                                {40, -20}},
                      StateCase{"MoveTo",
                                [](eng::Node& n) { n.setPosition(10, 20); },
                                [] { return eng::MoveTo::create(1, eng::Vec2(110, -80)); },
                                position,
                                {60, -30},
                                {110, -80}},
                      StateCase{"ScaleToUniform",
                                [](eng::Node&) {},
                                [] { return eng::ScaleTo::create(1, 3); },
                                scale,
                                {2, 2},
                                {3, 3}},
                      StateCase{"ScaleToPerAxis",
                                [](eng::Node& n) { n.setScale(1, 2); },
                                [] { return eng::ScaleTo::create(1, 2, 0.5f); },
                                scale,
                                {1.5f, 1.25f},
                                {2, 0.5f}},
                      StateCase{"ScaleByUniform",
                                [](eng::Node& n) { n.setScale(2); },
                                [] { return eng::ScaleBy::create(1, 3); },
                                scale,
                                {4, 4},
                                {6, 6}},
                      StateCase{"ScaleByPerAxis",
                                [](eng::Node& n) { n.setScale(1, 2); },
                                [] { return eng::ScaleBy::create(1, 2, 3); },
                                scale,
                                {1.5f, 4},
                                {2, 6}},
                      StateCase{"RotateToTurnsWithoutWrapping",
                                [](eng::Node& n) { n.setRotation(350); },
                                [] { return eng::RotateTo::create(1, 10); },
                                rotation,
                                {180},
                                {10}},
                      StateCase{"RotateBy",
                                [](eng::Node& n) { n.setRotation(30); },
                                [] { return eng::RotateBy::create(1, -90); },
                                rotation,
                                {-15},
                                {-60}},
                      StateCase{"DelayTimeChangesNothing",
                                [](eng::Node& n) { n.setPosition(5, 5); },
                                [] { return eng::DelayTime::create(1); },
                                position,
                                {5, 5},
                                {5, 5}}),
    [](const auto& info) { return std::string(info.param.name); });

using IntervalActionTest = testing_support::DirectorFixture;

// Every property is checked after every case, so an action that disturbs a property it doesn't own
// fails too.
TEST_F(IntervalActionTest, ReversedByActionsAndFadesComeBackToTheStart) {
    struct Case {
        const char* name;
        std::function<eng::ActionInterval*()> make;
    };
    // The tint stays within a byte: 100, 100, 100 goes to 60, 160, 100 and back, so no clamping
    // can spoil the return. FadeOut belongs here because the node starts at full opacity, which is
    // where its reverse ends.
    const Case cases[] = {
        {"MoveBy", [] { return eng::MoveBy::create(0.25f, eng::Vec2(30, -40)); }},
        {"ScaleBy", [] { return eng::ScaleBy::create(0.25f, 4, 0.5f); }},
        {"RotateBy", [] { return eng::RotateBy::create(0.25f, 270); }},
        {"TintBy", [] { return eng::TintBy::create(0.25f, -40, 60, 0); }},
        {"FadeOut", [] { return eng::FadeOut::create(0.25f); }},
    };
    for (const Case& c : cases) {
        eng::ActionInterval* action = c.make();
        eng::Node* node = eng::Node::create();
        node->setPosition(7, 8);
        node->setScale(2, 3);
        node->setRotation(45);
        node->setColor(eng::Color3B(100, 100, 100));
        scene()->addChild(node);
        // Taken before the action has run, so the reverse can't depend on values recorded from a
        // target.
        eng::ActionInterval* back = action->reverse();
        ASSERT_NE(back, nullptr) << c.name;
        EXPECT_FLOAT_EQ(back->getDuration(), 0.25f) << c.name;
        node->runAction(eng::Sequence::create({action, back}));
        // The two parts last 0.5 seconds together; the rest leaves room for the starting frame and
        // float rounding.
        stepSeconds(0.6f);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << c.name;
        EXPECT_TRUE(node->getPosition().fuzzyEquals(eng::Vec2(7, 8), 1e-4f)) << c.name;
        // ScaleBy takes (2, 3) to (8, 1.5), and its reverse must multiply by 0.25 and 2 to get
        // back.
        EXPECT_NEAR(node->getScaleX(), 2, 1e-5f) << c.name;
        EXPECT_NEAR(node->getScaleY(), 3, 1e-5f) << c.name;
        EXPECT_NEAR(node->getRotation(), 45, 1e-4f) << c.name;
        EXPECT_EQ(node->getColor(), eng::Color3B(100, 100, 100)) << c.name;
        EXPECT_EQ(node->getOpacity(), 255) << c.name;
    }
}

// An action towards a fixed value doesn't know where it will start, so it has nothing to return
// to. A ScaleBy with a zero factor on even one axis would need a division by zero to undo. Callers
// of `reverse` therefore have to expect null.
TEST_F(IntervalActionTest, ToActionsAndZeroScalesHaveNoReverse) {
    EXPECT_EQ(eng::MoveTo::create(1, eng::Vec2(1, 1))->reverse(), nullptr);
    EXPECT_EQ(eng::ScaleTo::create(1, 2)->reverse(), nullptr);
    EXPECT_EQ(eng::RotateTo::create(1, 90)->reverse(), nullptr);
    EXPECT_EQ(eng::ScaleBy::create(1, 0, 1)->reverse(), nullptr);
}

TEST_F(IntervalActionTest, MovesRunningSideBySideAddUp) {
    // A hop: across in one move while up-then-down runs in another.
    eng::Node* node = eng::Node::create();
    scene()->addChild(node);
    // Both branches write the position of the same node, so each must add its own change instead
    // of setting a position worked out from its start.
    node->runAction(eng::Spawn::create(
        {eng::MoveBy::create(1, eng::Vec2(100, 0)),
         eng::Sequence::create({eng::MoveBy::create(0.5f, eng::Vec2(0, 50)),
                                eng::MoveBy::create(0.5f, eng::Vec2(0, -50))})}));
    stepFrame();
    // This lands where the sequence switches from up to down: x is half of 100 and y has its full
    // 50.
    stepSeconds(0.5f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(eng::Vec2(50, 50), 1e-3f));
    stepSeconds(0.5f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(eng::Vec2(100, 0), 1e-3f));
}

TEST_F(IntervalActionTest, MoveKeepsAShiftMadeByOtherCode) {
    eng::Node* node = eng::Node::create();
    scene()->addChild(node);
    node->runAction(eng::MoveBy::create(1, eng::Vec2(100, 0)));
    stepFrame();
    stepSeconds(0.5f);
    // The move is at (50, 0) here. It still has 50 to add in x and nothing in y, so the 30 must
    // survive; a position recomputed from the start would pull y back to 0.
    node->setPositionY(30);
    stepSeconds(0.5f);
    EXPECT_TRUE(node->getPosition().fuzzyEquals(eng::Vec2(100, 30), 1e-3f));
}

// Opacity and visibility are separate: the hidden node reaches full opacity yet stays hidden, and
// the faded one reaches 0 yet stays visible.
TEST_F(IntervalActionTest, FadesNeverChangeVisibility) {
    eng::Node* hidden = eng::Node::create();
    hidden->setVisible(false);
    hidden->setOpacity(0);
    eng::Node* shown = eng::Node::create();
    scene()->addChild(hidden);
    scene()->addChild(shown);
    hidden->runAction(eng::FadeIn::create(0.25f));
    shown->runAction(eng::FadeOut::create(0.25f));
    stepSeconds(0.5f);
    EXPECT_EQ(hidden->getOpacity(), 255);
    EXPECT_FALSE(hidden->isVisible());
    EXPECT_EQ(shown->getOpacity(), 0);
    EXPECT_TRUE(shown->isVisible());
}

TEST_F(IntervalActionTest, OpacityStaysInRangeWhenAnEaseOvershoots) {
    eng::Node* node = eng::Node::create();
    node->setOpacity(200);
    scene()->addChild(node);
    // The ease runs past its end value before settling. At progress 1.1 the fade from 200 to 255
    // asks for about 260, which a byte would wrap to 4.
    node->runAction(eng::EaseBackOut::create(eng::FadeIn::create(1)));
    int lowest = 255;
    // One frame shows the start and sixty cover the second. Opacity is sampled in every frame
    // because the overshoot is gone by the end.
    for (int frame = 0; frame < 61; ++frame) {
        stepFrame();
        lowest = std::min<int>(lowest, node->getOpacity());
    }
    // The fade starts from the node's current opacity, so 200 is the lowest value a correct run
    // shows.
    EXPECT_EQ(lowest, 200) << "an overshoot past 255 must clamp, not wrap around";
    EXPECT_EQ(node->getOpacity(), 255);
}

TEST_F(IntervalActionTest, BlinkHidesTheGivenNumberOfTimesThenRestores) {
    // The number of hides must not depend on the initial visibility, but the state left at the end
    // must match it.
    for (bool startsVisible : {true, false}) {
        eng::Node* node = eng::Node::create();
        node->setVisible(startsVisible);
        scene()->addChild(node);
        node->runAction(eng::Blink::create(1, 3));
        int hides = 0;
        // Set to true even for the node that starts invisible, so that the blink's hidden first
        // frame counts as a hide.
        bool wasVisible = true;
        for (int frame = 0; frame < 60; ++frame) {
            stepFrame();
            // Counts changes from visible to hidden, not hidden frames, so a hide lasting several
            // frames adds one.
            if (wasVisible && !node->isVisible())
                ++hides;
            wasVisible = node->isVisible();
        }
        EXPECT_EQ(hides, 3) << "starts visible: " << startsVisible;
        // Stepped outside the counting loop: the initially hidden node goes back to hidden when
        // the blink ends, which must not count as a fourth hide.
        stepFrames(2);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
        EXPECT_EQ(node->isVisible(), startsVisible);
    }
}

TEST_F(IntervalActionTest, StoppedBlinkRestoresVisibility) {
    eng::Node* node = eng::Node::create();
    scene()->addChild(node);
    eng::Action* blink = node->runAction(eng::Blink::create(1, 2));
    stepFrame();
    // Without this the last check would prove nothing, as the node was visible before the blink.
    ASSERT_FALSE(node->isVisible()) << "a blink starts hidden";
    node->stopAction(blink);
    EXPECT_TRUE(node->isVisible());
}

}  // namespace
