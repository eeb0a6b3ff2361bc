/*
 * Maps linear progress to eased progress with stateless functions. Each public curve hands its
 * formula to pinned(), which settles both ends and calls the formula only strictly between 0 and
 * 1. The in-out forms double the time and join two half-height curves at the midpoint. Back and
 * elastic curves can leave [0, 1] on the way.
 */
#include "engine/action/easing.h"

#include <cmath>

namespace eng::easing {

namespace {

constexpr float kPi = 3.14159265358979f;
// With this value the back-in formula dips to about -0.1, near x = 0.42.
constexpr float kBackOvershoot = 1.70158f;
// The in-out back curve overshoots by about the same distance on each side.
constexpr float kBackInOutOvershoot = kBackOvershoot * 1.525f;

// The closed forms are only approximately 0 and 1 at the ends (cosines of
// pi/2, 2^-10 ...); pin the ends so an eased action stops exactly on its value.
template <typename Curve>
float pinned(float t, Curve curve) {
    // Progress outside the range is held at the ends too, which keeps negative numbers out of the
    // square roots and powers below.
    if (t <= 0)
        return 0;
    if (t >= 1)
        return 1;
    return curve(t);
}

float bounceOutRaw(float t) {
    // Four parabolic arcs, each lower than the last.
    constexpr float kK = 7.5625f;
    // Neighbouring arcs meet at height 1: here 7.5625 * (1 / 2.75)^2 = 1.
    if (t < 1 / 2.75f)
        return kK * t * t;
    if (t < 2 / 2.75f) {
        // Centres the arc on its lowest point, so t = 1.5 / 2.75 gives exactly 0.75. The later
        // arcs do the same with their own centres and heights.
        t -= 1.5f / 2.75f;
        return kK * t * t + 0.75f;
    }
    if (t < 2.5f / 2.75f) {
        t -= 2.25f / 2.75f;
        return kK * t * t + 0.9375f;
    }
    t -= 2.625f / 2.75f;
    return kK * t * t + 0.984375f;
}

}  // namespace

float rateIn(float t, float rate) {
    return pinned(t, [rate](float x) { return std::pow(x, rate); });
}

// This is the inverse of rateIn, not its mirror image: at rate 2, 0.25 becomes 0.5, and rateIn
// takes 0.5 back to 0.25.
float rateOut(float t, float rate) {
    return pinned(t, [rate](float x) { return std::pow(x, 1 / rate); });
}

float rateInOut(float t, float rate) {
    return pinned(t, [rate](float x) {
        x *= 2;
        if (x < 1)
            return 0.5f * std::pow(x, rate);
        // Mirrors the first half: at rate 2, t = 0.25 gives 0.125 and t = 0.75 gives 0.875.
        return 1 - 0.5f * std::pow(2 - x, rate);
    });
}

float sineIn(float t) {
    return pinned(t, [](float x) { return 1 - std::cos(x * kPi / 2); });
}

float sineOut(float t) {
    return pinned(t, [](float x) { return std::sin(x * kPi / 2); });
}

float sineInOut(float t) {
    return pinned(t, [](float x) { return 0.5f * (1 - std::cos(x * kPi)); });
}

float backIn(float t) {
    return pinned(t, [](float x) {
        constexpr float s = kBackOvershoot;
        return x * x * ((s + 1) * x - s);
    });
}

// backIn turned around, so it overshoots the goal before settling: t = 0.5 gives about 1.088.
float backOut(float t) {
    return pinned(t, [](float x) {
        constexpr float s = kBackOvershoot;
        x -= 1;
        return x * x * ((s + 1) * x + s) + 1;
    });
}

float backInOut(float t) {
    return pinned(t, [](float x) {
        constexpr float s = kBackInOutOvershoot;
        x *= 2;
        if (x < 1)
            return 0.5f * x * x * ((s + 1) * x - s);
        // x now runs from -1 to 0, so the second half lands on 1.
        x -= 2;
        return 0.5f * (x * x * ((s + 1) * x + s) + 2);
    });
}

float circleIn(float t) {
    return pinned(t, [](float x) { return 1 - std::sqrt(1 - x * x); });
}

float circleOut(float t) {
    return pinned(t, [](float x) {
        x -= 1;
        return std::sqrt(1 - x * x);
    });
}

float circleInOut(float t) {
    return pinned(t, [](float x) {
        x *= 2;
        if (x < 1)
            return 0.5f * (1 - std::sqrt(1 - x * x));
        x -= 2;
        return 0.5f * (1 + std::sqrt(1 - x * x));
    });
}

float exponentialIn(float t) {
    return pinned(t, [](float x) { return std::exp2(10 * (x - 1)); });
}

float exponentialOut(float t) {
    return pinned(t, [](float x) { return 1 - std::exp2(-10 * x); });
}

float exponentialInOut(float t) {
    return pinned(t, [](float x) {
        x *= 2;
        if (x < 1)
            return 0.5f * std::exp2(10 * (x - 1));
        return 0.5f * (2 - std::exp2(-10 * (x - 1)));
    });
}

float elasticIn(float t, float period) {
    return pinned(t, [period](float x) {
        x -= 1;
        // The quarter-period shift makes the sine -1 at x = 0, so the swing, growing with 2^(10x),
        // arrives at 1.
        return -std::exp2(10 * x) * std::sin((x - period / 4) * 2 * kPi / period);
    });
}

float elasticOut(float t, float period) {
    return pinned(t, [period](float x) {
        return std::exp2(-10 * x) * std::sin((x - period / 4) * 2 * kPi / period) + 1;
    });
}

float elasticInOut(float t, float period) {
    return pinned(t, [period](float x) {
        x = 2 * x - 1;
        float wave = std::sin((x - period / 4) * 2 * kPi / period);
        // Both branches give 0.5 at x = 0, where the wave is -1, so the halves join without a
        // jump.
        if (x < 0)
            return -0.5f * std::exp2(10 * x) * wave;
        return 0.5f * std::exp2(-10 * x) * wave + 1;
    });
}

// bounceOut played backwards and upside down, so the small bounces come first.
float bounceIn(float t) {
    return pinned(t, [](float x) { return 1 - bounceOutRaw(1 - x); });
}

float bounceOut(float t) {
    return pinned(t, bounceOutRaw);
}

float bounceInOut(float t) {
    return pinned(t, [](float x) {
        // Each half is a full bounce at half height; they meet at 0.5 because bounceOutRaw(0) is
        // 0.
        if (x < 0.5f)
            return 0.5f * (1 - bounceOutRaw(1 - 2 * x));
        return 0.5f * bounceOutRaw(2 * x - 1) + 0.5f;
    });
}

}  // namespace eng::easing
