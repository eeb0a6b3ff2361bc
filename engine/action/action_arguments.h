#pragma once

namespace eng::action_arguments {

// Checks shared by the actions' create() functions. Each returns whether the
// argument is usable and otherwise logs "<action>: <what is wrong>", so the
// caller can return null.

// A duration in seconds: finite and not negative.
bool checkDuration(const char* action, float seconds);
// A finite value >= 0 (speeds).
bool checkNotNegative(const char* action, float value, const char* what);
// A finite value > 0 (rates, periods, counts).
bool checkPositive(const char* action, float value, const char* what);
// An inner action (or callback) that must be present.
bool checkPresent(const char* action, bool present, const char* what);

}  // namespace eng::action_arguments
