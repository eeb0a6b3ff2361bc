#include "engine/action/action.h"

#include <algorithm>
#include <cfloat>

namespace eng {

void Action::startWithTarget(Node* target) {
    originalTarget_ = target;
    target_ = target;
}

void Action::stop() {
    target_ = nullptr;
}

bool ActionInterval::initWithDuration(float seconds) {
    // A zero duration would divide by zero; it means "at once".
    duration_ = std::max(seconds, FLT_EPSILON);
    elapsed_ = 0;
    firstTick_ = true;
    return true;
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
    float t = std::max(0.0f, std::min(1.0f, elapsed_ / std::max(duration_, FLT_EPSILON)));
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
