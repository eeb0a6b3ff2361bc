#pragma once

#include <string>

// The heart refill countdown shared by the top bar and the spare layer base.

// JsonManager text shown instead of the countdown when the hearts are full.
constexpr int kHpFullTextId = 132;

// "mm:ss" of the seconds truncated to whole seconds.
std::string formatHpCountdown(float seconds);

// Takes `dt` off the countdown. When it reaches 0 or less a heart is due: the
// countdown restarts at the full `restoreSeconds` less the whole seconds it
// overshot, and the answer is true. At most one heart per step. Without a
// positive `restoreSeconds` no heart is ever due and the countdown stays.
bool stepHpCountdown(float& seconds, float dt, int restoreSeconds);
