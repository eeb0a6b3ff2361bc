/*
 * Moves a node by random offsets that grow with the action's progress. update passes the progress
 * to jiggle, which moves the target by the difference between the new offset and the last, and
 * stop takes back what is left.
 */
#include "Base/Shake.h"

#include <cmath>

#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/scene/node.h"

namespace {

// Offsets snap to this grid so that adding and taking them back never rounds.
constexpr float kOffsetSteps = 256;

float onGrid(float value) {
    // Multiples of 1/256 are exact in binary floating point: 0.3 becomes 77/256 = 0.30078125.
    return std::round(value * kOffsetSteps) / kOffsetSteps;
}

}  // namespace

float randomInRange(float lo, float hi) {
    return lo + (hi - lo) * static_cast<float>(eng::random().real01());
}

Shake* Shake::create(float duration, float strength) {
    return createWithStrength(duration, strength, strength);
}

Shake* Shake::createWithStrength(float duration, float strengthX, float strengthY) {
    return eng::createAutoreleased<Shake>(
        [&](Shake& shake) { return shake.initWithDuration(duration, strengthX, strengthY); });
}

bool Shake::initWithDuration(float duration, float strengthX, float strengthY) {
    if (!ActionInterval::initWithDuration(duration))
        return false;
    strengthX_ = strengthX;
    strengthY_ = strengthY;
    return true;
}

void Shake::startWithTarget(eng::Node* target) {
    ActionInterval::startWithTarget(target);
    offset_ = eng::Vec2();
}

void Shake::update(float t) {
    jiggle(t);
}

void Shake::jiggle(float factor) {
    const eng::Vec2 next(onGrid(randomInRange(-strengthX_, strengthX_) * factor),
                         onGrid(randomInRange(-strengthY_, strengthY_) * factor));
    moveBy(next - offset_);
    offset_ = next;
}

void Shake::moveBy(const eng::Vec2& delta) {
    if (target_)
        target_->setPosition(target_->getPosition() + delta);
}

void Shake::stop() {
    // moveBy needs target_, so the offset goes back before the base class stops the action;
    // zeroing it keeps a second stop from moving the node again.
    moveBy(-offset_);
    offset_ = eng::Vec2();
    ActionInterval::stop();
}
