/*
 * Checks that each ease action moves a node along its easing function, lands exactly on the end
 * and reverses into the matching ease. The table kEases pairs an action factory with the plain
 * curve it should follow and a test for its mirror. EveryEase runs the same tests over that table,
 * using a linear MoveBy of 100 units in one second so that position / 100 is the curve's value.
 * The curves themselves are taken as given here; what is tested is how the actions apply them.
 */
#include "engine/action/ease_actions.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/action/easing.h"
#include "engine/action/interval_actions.h"
#include "engine/scene/node.h"
#include "support/director_fixture.h"

namespace {

namespace e = eng::easing;

// Stores the wrapping step and the expected curve as callables, so eases with and without a
// parameter share one type and the tests need no branches.
struct EaseCase {
    const char* name;
    std::function<eng::ActionEase*(eng::ActionInterval*)> wrap;
    std::function<float(float)> curve;
    // Whether an action is the ease this one reverses into.
    std::function<bool(eng::Action*)> isMirror;
};

// False for null as well as for another type. Being a plain function, each instantiation can be
// passed as a pointer in the table.
template <typename T>
bool is(eng::Action* a) {
    return dynamic_cast<T*>(a) != nullptr;
}

// For eases whose create() takes nothing but the inner action.
template <typename T>
EaseCase fixedCase(const char* name, float (*curve)(float), bool (*isMirror)(eng::Action*)) {
    return {name, [](eng::ActionInterval* inner) { return T::create(inner); }, curve, isMirror};
}

// Binds one parameter into both the factory and the expected curve, so the action and the value it
// is compared with cannot drift apart.
template <typename T>
EaseCase parameterCase(const char* name, float (*curve)(float, float), float parameter,
                       bool (*isMirror)(eng::Action*)) {
    return {name, [parameter](eng::ActionInterval* inner) { return T::create(inner, parameter); },
            [curve, parameter](float t) { return curve(t, parameter); }, isMirror};
}

// In and Out name each other as mirrors, while an InOut names itself. A new ease needs a row here
// to be covered by the tests below.
const EaseCase kEases[] = {
    parameterCase<eng::EaseIn>("In", e::rateIn, 3, is<eng::EaseOut>),
    parameterCase<eng::EaseOut>("Out", e::rateOut, 3, is<eng::EaseIn>),
    parameterCase<eng::EaseInOut>("InOut", e::rateInOut, 3, is<eng::EaseInOut>),
    fixedCase<eng::EaseSineIn>("SineIn", e::sineIn, is<eng::EaseSineOut>),
    fixedCase<eng::EaseSineOut>("SineOut", e::sineOut, is<eng::EaseSineIn>),
    fixedCase<eng::EaseSineInOut>("SineInOut", e::sineInOut, is<eng::EaseSineInOut>),
    fixedCase<eng::EaseBackIn>("BackIn", e::backIn, is<eng::EaseBackOut>),
    fixedCase<eng::EaseBackOut>("BackOut", e::backOut, is<eng::EaseBackIn>),
    fixedCase<eng::EaseBackInOut>("BackInOut", e::backInOut, is<eng::EaseBackInOut>),
    fixedCase<eng::EaseCircleIn>("CircleIn", e::circleIn, is<eng::EaseCircleOut>),
    fixedCase<eng::EaseCircleOut>("CircleOut", e::circleOut, is<eng::EaseCircleIn>),
    fixedCase<eng::EaseCircleInOut>("CircleInOut", e::circleInOut, is<eng::EaseCircleInOut>),
    fixedCase<eng::EaseExponentialIn>("ExponentialIn", e::exponentialIn,
                                      is<eng::EaseExponentialOut>),
    fixedCase<eng::EaseExponentialOut>("ExponentialOut", e::exponentialOut,
                                       is<eng::EaseExponentialIn>),
    fixedCase<eng::EaseExponentialInOut>("ExponentialInOut", e::exponentialInOut,
                                         is<eng::EaseExponentialInOut>),
    parameterCase<eng::EaseElasticIn>("ElasticIn", e::elasticIn, 0.4f, is<eng::EaseElasticOut>),
    parameterCase<eng::EaseElasticOut>("ElasticOut", e::elasticOut, 0.4f, is<eng::EaseElasticIn>),
    parameterCase<eng::EaseElasticInOut>("ElasticInOut", e::elasticInOut, 0.4f,
                                         is<eng::EaseElasticInOut>),
    fixedCase<eng::EaseBounceIn>("BounceIn", e::bounceIn, is<eng::EaseBounceOut>),
    fixedCase<eng::EaseBounceOut>("BounceOut", e::bounceOut, is<eng::EaseBounceIn>),
    fixedCase<eng::EaseBounceInOut>("BounceInOut", e::bounceInOut, is<eng::EaseBounceInOut>),
};

class EveryEase : public testing_support::DirectorFixture,
                  public ::testing::WithParamInterface<EaseCase> {
  protected:
    eng::Node* addNode() {
        eng::Node* node = eng::Node::create();
        scene()->addChild(node);
        return node;
    }
};

TEST_P(EveryEase, MovesAlongItsCurveAndLandsExactly) {
    const EaseCase& c = GetParam();
    eng::Node* node = addNode();
    eng::Node* twin = addNode();
    eng::ActionEase* ease = c.wrap(eng::MoveBy::create(1, eng::Vec2(100, 0)));
    ASSERT_NE(ease, nullptr);
    EXPECT_FLOAT_EQ(ease->getDuration(), 1);
    node->runAction(ease);
    // Cloned before any frame is stepped, so both nodes must follow the same curve in step. A
    // clone that lost its parameter would differ at the 0.25 s check.
    twin->runAction(ease->clone());
    stepFrame();
    EXPECT_EQ(node->getPositionX(), 0);
    stepSeconds(0.25f);
    // For "In" with rate 3 the curve gives 0.25 cubed = 0.015625, so x is about 1.56 where a
    // linear move would be at 25.
    EXPECT_NEAR(node->getPositionX(), 100 * c.curve(0.25f), 1e-3f);
    EXPECT_NEAR(twin->getPositionX(), 100 * c.curve(0.25f), 1e-3f);
    stepSeconds(0.75f);
    stepFrame();
    // Compared exactly: curves that overshoot or approach their end slowly must still finish on
    // the target with no rounding left over.
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(twin->getPositionX(), 100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_P(EveryEase, ReverseUsesTheMirroredCurveOnTheReversedAction) {
    const EaseCase& c = GetParam();
    eng::Node* node = addNode();
    // Starts where the forward move would end, so the reversed move has to bring the node back to
    // exactly 0.
    node->setPositionX(100);
    eng::ActionInterval* back = c.wrap(eng::MoveBy::create(1, eng::Vec2(100, 0)))->reverse();
    ASSERT_NE(back, nullptr);
    // The end position alone would be right with any curve, so the type is checked separately.
    EXPECT_TRUE(c.isMirror(back));
    node->runAction(back);
    stepFrame();
    stepSeconds(1);
    stepFrame();
    EXPECT_EQ(node->getPositionX(), 0);
}

TEST_P(EveryEase, HasNoReverseWhenItsActionHasNone) {
    // MoveTo gives no reverse, and the ease has to pass that null on instead of wrapping it.
    EXPECT_EQ(GetParam().wrap(eng::MoveTo::create(1, eng::Vec2(1, 1)))->reverse(), nullptr);
}

// The table's names become part of the test names, so they must be unique and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Eases, EveryEase, ::testing::ValuesIn(kEases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
