#pragma once

namespace eng::easing {

// Easing curves: each maps progress t in [0, 1] to eased progress, 0 to 0 and
// 1 to 1 exactly. Back and elastic curves leave [0, 1] in between; t outside
// [0, 1] is pinned to the nearest end. Every "out" curve is the mirror of its
// "in" curve (out(t) == 1 - in(1 - t)), except the rate curves, whose "out"
// is t^(1/rate); "in-out" curves pass 0.5 at t = 0.5.

// t^rate; rate > 0.
float rateIn(float t, float rate);
float rateOut(float t, float rate);
float rateInOut(float t, float rate);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

// Overshoots backwards before moving (in), past the end (out).
float backIn(float t);
float backOut(float t);
float backInOut(float t);

float circleIn(float t);
float circleOut(float t);
float circleInOut(float t);

float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);

// A decaying oscillation; `period` (> 0) is the length of one swing in units
// of t. 0.3 is the usual value.
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);

float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

}  // namespace eng::easing
