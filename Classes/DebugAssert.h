#pragma once

#include "engine/base/log.h"

// The game's debug assertion: a failed check logs "Assert failed: <message>"
// and the call goes on, as the phone build's assertions did.
inline void debugAssert(bool condition, const char* message) {
    if (!condition) {
        eng::log("Assert failed: %s", message);
    }
}
