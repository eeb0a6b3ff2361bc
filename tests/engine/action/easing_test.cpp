/*
 * Tests the easing functions as plain maths, with no scene or actions. General rules about ends,
 * clamping and continuity run over every entry of kAllCurves, then single points are compared with
 * known results, and finally the In, Out and InOut forms of a family are checked against each
 * other. The groups complement one another: a curve could keep the general rules and still have
 * the wrong shape.
 */
#include "engine/action/easing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

namespace {

using Curve = std::function<float(float)>;

struct NamedCurve {
    const char* name;
    Curve curve;
};

namespace e = eng::easing;

// Functions with a second argument are wrapped in lambdas that fix it, so each entry takes t
// alone.
const NamedCurve kAllCurves[] = {
    {"RateIn", [](float t) { return e::rateIn(t, 2.5f); }},
    {"RateOut", [](float t) { return e::rateOut(t, 2.5f); }},
    {"RateInOut", [](float t) { return e::rateInOut(t, 2.5f); }},
    {"SineIn", e::sineIn},
    {"SineOut", e::sineOut},
    {"SineInOut", e::sineInOut},
    {"BackIn", e::backIn},
    {"BackOut", e::backOut},
    {"BackInOut", e::backInOut},
    {"CircleIn", e::circleIn},
    {"CircleOut", e::circleOut},
    {"CircleInOut", e::circleInOut},
    {"ExponentialIn", e::exponentialIn},
    {"ExponentialOut", e::exponentialOut},
    {"ExponentialInOut", e::exponentialInOut},
    {"ElasticIn", [](float t) { return e::elasticIn(t, 0.3f); }},
    {"ElasticOut", [](float t) { return e::elasticOut(t, 0.3f); }},
    {"ElasticInOut", [](float t) { return e::elasticInOut(t, 0.45f); }},
    {"BounceIn", e::bounceIn},
    {"BounceOut", e::bounceOut},
    {"BounceInOut", e::bounceInOut},
};

class EveryCurve : public ::testing::TestWithParam<NamedCurve> {};

// Exact equality matters because some formulas miss their ends. ExponentialIn is 0.03125 = 2^-5 at
// the middle, and the same power at t = 0 would give 2^-10, about 0.001, instead of 0.
TEST_P(EveryCurve, EndsAreExact) {
    const Curve& f = GetParam().curve;
    EXPECT_EQ(f(0), 0.0f);
    EXPECT_EQ(f(1), 1.0f);
}

// Inputs beyond 0 and 1 must not extrapolate, even for curves that leave the 0 to 1 range in
// between.
TEST_P(EveryCurve, OutsideTheRangeIsPinnedToTheEnds) {
    const Curve& f = GetParam().curve;
    EXPECT_EQ(f(-0.5f), 0.0f);
    EXPECT_EQ(f(1.5f), 1.0f);
}

TEST_P(EveryCurve, IsContinuous) {
    // A wrong constant in a piecewise curve shows up as a jump between samples.
    const Curve& f = GetParam().curve;
    // Neighbouring samples are 0.0001 apart. The limit of 0.05 leaves room for steep but unbroken
    // ends: RateOut with 2.5 rises by 0.0001^0.4, about 0.025, in its first step.
    constexpr int kSamples = 10000;
    for (int i = 0; i < kSamples; ++i) {
        float a = static_cast<float>(i) / kSamples;
        float b = static_cast<float>(i + 1) / kSamples;
        // ASSERT stops at the first jump instead of reporting thousands of samples.
        ASSERT_LT(std::fabs(f(b) - f(a)), 0.05f) << "between t=" << a << " and t=" << b;
    }
}

INSTANTIATE_TEST_SUITE_P(Curves, EveryCurve, ::testing::ValuesIn(kAllCurves),
                         [](const auto& info) { return std::string(info.param.name); });

// One point on one curve; any parameter is already bound inside the curve.
struct KnownValue {
    const char* name;
    Curve curve;
    float t;
    float expected;
};

class KnownValues : public ::testing::TestWithParam<KnownValue> {};

TEST_P(KnownValues, MatchTheClosedForm) {
    const KnownValue& c = GetParam();
    EXPECT_NEAR(c.curve(c.t), c.expected, 1e-5f);
}

// The expected values can be worked out by hand. RateInOut with rate 2 at 0.25 is half of (2 x
// 0.25)^2, so 0.125, and at 0.75 it is 1 - 0.125 = 0.875. For ElasticOut the two periods fall 1/64
// above and 1/64 below 1 at the same t, which shows that the period is used.
INSTANTIATE_TEST_SUITE_P(
    Midpoints, KnownValues,
    ::testing::Values(
        KnownValue{"RateInSquares", [](float t) { return e::rateIn(t, 2); }, 0.5f, 0.25f},
        KnownValue{"RateOutTakesTheRoot", [](float t) { return e::rateOut(t, 2); }, 0.25f, 0.5f},
        KnownValue{"RateInOutFirstHalf", [](float t) { return e::rateInOut(t, 2); }, 0.25f, 0.125f},
        KnownValue{"RateInOutSecondHalf", [](float t) { return e::rateInOut(t, 2); }, 0.75f,
                   0.875f},
        KnownValue{"SineOut", e::sineOut, 0.5f, 0.70710678f},
        KnownValue{"SineIn", e::sineIn, 0.5f, 0.29289322f},
        KnownValue{"BackInGoesBelowZero", e::backIn, 0.5f, -0.0876975f},
        KnownValue{"BackOutGoesAboveOne", e::backOut, 0.5f, 1.0876975f},
        KnownValue{"CircleIn", e::circleIn, 0.5f, 0.1339746f},
        KnownValue{"ExponentialIn", e::exponentialIn, 0.5f, 0.03125f},
        KnownValue{"ExponentialOut", e::exponentialOut, 0.5f, 0.96875f},
        KnownValue{"ElasticOut", [](float t) { return e::elasticOut(t, 0.3f); }, 0.5f, 1.015625f},
        KnownValue{"ElasticOutLongerPeriod", [](float t) { return e::elasticOut(t, 0.6f); }, 0.5f,
                   0.984375f},
        KnownValue{"BounceOutFirstArcEnd", e::bounceOut, 1 / 2.75f, 1.0f},
        KnownValue{"BounceOutSecondArc", e::bounceOut, 0.5f, 0.765625f},
        KnownValue{"BounceOutLastArc", e::bounceOut, 0.95f, 0.98453125f}),
    [](const auto& info) { return std::string(info.param.name); });

// The members must belong to one family and use the same parameter, or the relations tested below
// do not hold.
struct MirrorPair {
    const char* name;
    Curve in;
    Curve out;
    Curve inOut;
};

class MirroredFamilies : public ::testing::TestWithParam<MirrorPair> {};

TEST_P(MirroredFamilies, OutIsInPlayedBackwards) {
    const MirrorPair& p = GetParam();
    for (float t : {0.1f, 0.25f, 0.4f, 0.5f, 0.7f, 0.9f}) {
        // Turning In around both axes must give Out. For Sine at 0.5 that is 1 - 0.29289 =
        // 0.70711.
        EXPECT_NEAR(p.out(t), 1 - p.in(1 - t), 1e-5f) << "t=" << t;
    }
}

TEST_P(MirroredFamilies, InOutIsSymmetricAroundTheMiddle) {
    const MirrorPair& p = GetParam();
    // The halves must meet at the centre; the loop then compares points in the first half with
    // their partners in the second.
    EXPECT_NEAR(p.inOut(0.5f), 0.5f, 1e-6f);
    for (float t : {0.1f, 0.3f, 0.45f}) {
        EXPECT_NEAR(p.inOut(1 - t), 1 - p.inOut(t), 1e-5f) << "t=" << t;
    }
}

// The rate curves cannot join this list, because RateOut takes a root and is not the mirror of
// RateIn. With rate 2 at t = 0.25 it gives 0.5, while 1 - 0.75^2 is 0.4375.
INSTANTIATE_TEST_SUITE_P(
    Families, MirroredFamilies,
    ::testing::Values(MirrorPair{"Sine", e::sineIn, e::sineOut, e::sineInOut},
                      MirrorPair{"Back", e::backIn, e::backOut, e::backInOut},
                      MirrorPair{"Circle", e::circleIn, e::circleOut, e::circleInOut},
                      MirrorPair{"Exponential", e::exponentialIn, e::exponentialOut,
                                 e::exponentialInOut},
                      MirrorPair{"Elastic", [](float t) { return e::elasticIn(t, 0.3f); },
                                 [](float t) { return e::elasticOut(t, 0.3f); },
                                 [](float t) { return e::elasticInOut(t, 0.3f); }},
                      MirrorPair{"Bounce", e::bounceIn, e::bounceOut, e::bounceInOut}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
