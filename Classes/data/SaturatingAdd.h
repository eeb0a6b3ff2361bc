#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

// Purses and counters of the player's state stop at the int limits instead of
// wrapping: a reward on a full purse keeps it full.

// `value` clamped into the int range.
inline int clampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(),
                                                std::numeric_limits<int>::max()));
}

// a + b, stopping at the int limits.
inline int saturatingAdd(int a, int b) {
    return clampToInt(int64_t{a} + b);
}
