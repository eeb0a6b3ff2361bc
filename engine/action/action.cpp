/*
 * Turns frame times into progress for running actions: starting resets the state, stepping passes
 * progress to update, and stopping clears the target.
 */
#include "engine/action/action.h"

#include <algorithm>

namespace eng {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

namespace {
// Frame times are rounded; an action that is this close to its end is done.
constexpr double kRoundingSlack = 1e-5;
}  // namespace

bool ActionInterval::initWithDuration(float seconds) {
    duration_ = std::max(seconds, 0.0f);
    elapsed_ = 0;
    firstTick_ = true;
    return true;
}

// The slack ends a 1 s action at 0.99999 s instead of one frame late.
bool ActionInterval::isDone() const {
    return elapsed_ + kRoundingSlack >= duration_;
}

void ActionInterval::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    elapsed_ = 0;
    firstTick_ = true;
}

void ActionInterval::step(float dt) {
    if (firstTick_) {
        firstTick_ = false;
        elapsed_ = 0;
    } else {
        elapsed_ += dt;
    }
    // Asking isDone first gives a zero duration 1 without dividing by it; 0.5 s into 2 s gives
    // 0.25.
    float t = isDone() ? 1.0f : float(std::max(0.0, std::min(1.0, elapsed_ / duration_)));
    update(t);
}

void ActionInstant::startWithTarget(Node* target) {
    FiniteTimeAction::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float) {
    done_ = true;
    update(1);
}

}  // namespace eng
