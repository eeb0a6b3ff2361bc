/*
 * Tests arguments before an action is built: a usable value passes silently, a bad one is logged
 * under the action's name and reported as false, leaving the caller to give up.
 */
#include "engine/action/action_arguments.h"

#include <cmath>

#include "engine/base/log.h"

namespace eng::action_arguments {

bool checkDuration(const char* action, float seconds) {
    return checkNotNegative(action, seconds, "duration");
}

bool checkNotNegative(const char* action, float value, const char* what) {
    // Infinity would pass the comparison alone, so finiteness is tested too; 0 is accepted here
    // but not by checkPositive.
    if (std::isfinite(value) && value >= 0)
        return true;
    log("%s: %s must be >= 0, got %g", action, what, static_cast<double>(value));
    return false;
}

bool checkPositive(const char* action, float value, const char* what) {
    if (std::isfinite(value) && value > 0)
        return true;
    log("%s: %s must be > 0, got %g", action, what, static_cast<double>(value));
    return false;
}

bool checkPresent(const char* action, bool present, const char* what) {
    if (present)
        return true;
    log("%s: %s is missing", action, what);
    return false;
}

}  // namespace eng::action_arguments
