/*
 * Checks actions that take no time: they must act in the first stepped frame, not when runAction()
 * is called, and then leave the node. Simple state changes go through a table of cases, each run
 * once as the original and once as a clone. Callbacks and self-removal need their own tests,
 * because they depend on call counts and on how long the node lives.
 */
#include "engine/action/instant_actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/action/interval_actions.h"
#include "engine/scene/node.h"
#include "support/director_fixture.h"

namespace {

// The prepare step has to leave the node in a state where applied is false, otherwise the test
// could not tell whether the action did anything.
struct InstantCase {
    const char* name;
    std::function<void(eng::Node&)> prepare;
    std::function<eng::ActionInstant*()> make;
    std::function<bool(const eng::Node&)> applied;
};

class InstantAction : public testing_support::DirectorFixture,
                      public ::testing::WithParamInterface<InstantCase> {};

TEST_P(InstantAction, TakesEffectInItsFirstFrameAndEnds) {
    const InstantCase& c = GetParam();
    eng::Node* node = eng::Node::create();
    eng::Node* twin = eng::Node::create();
    c.prepare(*node);
    // The twin gets the same starting state, so that the clone has a visible effect of its own.
    c.prepare(*twin);
    scene()->addChild(node);
    scene()->addChild(twin);
    eng::ActionInstant* action = c.make();
    node->runAction(action);
    twin->runAction(action->clone());
    // Also guards the table: a case whose prepare step already satisfies applied fails here.
    EXPECT_FALSE(c.applied(*node)) << "nothing happens before the frame";
    stepFrame();
    EXPECT_TRUE(c.applied(*node));
    EXPECT_TRUE(c.applied(*twin)) << "the clone";
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Cases with an empty prepare step rely on a new node being visible and not standing at (5, 6).
// The reversed cases run the result of reverse(), so they check what it does and not just that it
// exists.
INSTANTIATE_TEST_SUITE_P(
    Cases, InstantAction,
    ::testing::Values(
        InstantCase{"Show", [](eng::Node& n) { n.setVisible(false); },
                    [] { return eng::Show::create(); },
                    [](const eng::Node& n) { return n.isVisible(); }},
        InstantCase{"Hide", [](eng::Node&) {}, [] { return eng::Hide::create(); },
                    [](const eng::Node& n) { return !n.isVisible(); }},
        InstantCase{"ToggleHides", [](eng::Node&) {},
                    [] { return eng::ToggleVisibility::create(); },
                    [](const eng::Node& n) { return !n.isVisible(); }},
        InstantCase{"ToggleShows", [](eng::Node& n) { n.setVisible(false); },
                    [] { return eng::ToggleVisibility::create(); },
                    [](const eng::Node& n) { return n.isVisible(); }},
        InstantCase{"ShowReversedHides", [](eng::Node&) {},
                    [] { return eng::Show::create()->reverse(); },
                    [](const eng::Node& n) { return !n.isVisible(); }},
        InstantCase{"HideReversedShows", [](eng::Node& n) { n.setVisible(false); },
                    [] { return eng::Hide::create()->reverse(); },
                    [](const eng::Node& n) { return n.isVisible(); }},
        InstantCase{"Place", [](eng::Node&) {}, [] { return eng::Place::create(eng::Vec2(5, 6)); },
                    [](const eng::Node& n) { return n.getPosition() == eng::Vec2(5, 6); }}),
    [](const auto& info) { return std::string(info.param.name); });

using InstantActionTest = testing_support::DirectorFixture;

TEST_F(InstantActionTest, CallFuncCallsOnceAndItsCloneCallsTheSameFunction) {
    eng::Node* node = eng::Node::create();
    scene()->addChild(node);
    int calls = 0;
    // The counter is captured by reference, so both actions add to the same variable, which lives
    // until the test ends.
    eng::CallFunc* call = eng::CallFunc::create([&] { ++calls; });
    node->runAction(call);
    node->runAction(call->clone());
    // Two frames more than needed, so a callback that ran again would push the count past 2.
    stepFrames(3);
    EXPECT_EQ(calls, 2);
}

TEST_F(InstantActionTest, RemoveSelfDetachesAndStopsTheOtherActions) {
    eng::Node* node = eng::Node::create();
    scene()->addChild(node);
    node->runAction(eng::MoveBy::create(1, eng::Vec2(10, 0)));
    node->runAction(eng::RemoveSelf::create());
    // Removal from the scene could free the node, so this reference keeps the reads below valid.
    // It is paired with release() at the end.
    node->retain();  // keep it to look at
    stepFrames(2);
    EXPECT_EQ(node->getParent(), nullptr);
    // The one-second move is far from finished after two frames, so a count of 0 means that the
    // removal stopped it.
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    node->release();
}

TEST_F(InstantActionTest, RemoveSelfWithoutCleanupKeepsTheOtherActions) {
    eng::Node* node = eng::Node::create();
    scene()->addChild(node);
    node->runAction(eng::MoveBy::create(1, eng::Vec2(10, 0)));
    // With false the node is detached but its actions stay. The count of 1 below is the unfinished
    // move, as the removal action itself has ended.
    node->runAction(eng::RemoveSelf::create(false));
    node->retain();
    stepFrames(2);
    EXPECT_EQ(node->getParent(), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    // The move still runs on the detached node, so it is stopped before the test gives up its
    // reference.
    node->stopAllActions();
    node->release();
}

TEST_F(InstantActionTest, OnlyVisibilityInstantsHaveAReverse) {
    // Show and Hide are left to the reversed cases in the table; here the toggle is checked
    // together with the instants that return null.
    EXPECT_NE(eng::ToggleVisibility::create()->reverse(), nullptr);
    EXPECT_EQ(eng::Place::create(eng::Vec2())->reverse(), nullptr);
    EXPECT_EQ(eng::CallFunc::create([] {})->reverse(), nullptr);
    EXPECT_EQ(eng::RemoveSelf::create()->reverse(), nullptr);
}

}  // namespace
