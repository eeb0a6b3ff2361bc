/*
 * Formats and advances a countdown kept by the caller as float seconds.
 */
#include "Base/HpCountdown.h"

#include <cstdio>

// For example 125.9 s gives "02:05".
std::string formatHpCountdown(float seconds) {
    const int whole = static_cast<int>(seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%02d:%02d", whole / 60, whole % 60);
    return text;
}

bool stepHpCountdown(float& seconds, float dt, int restoreSeconds) {
    if (restoreSeconds <= 0) {
        return false;  // the store brings no heart back either
    }
    seconds -= dt;
    if (seconds > 0) {
        return false;
    }
    // The remainder takes the sign of the overshoot, so the new value lies between 1 and
    // restoreSeconds. With 300, a countdown at -2.5 restarts at 298 and one at -650 at 250.
    const int overshot = static_cast<int>(seconds);  // 0 or negative
    seconds = static_cast<float>(restoreSeconds + overshot % restoreSeconds);
    return true;
}
