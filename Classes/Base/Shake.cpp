#include "Base/Shake.h"

#include "engine/base/random.h"
#include "engine/base/ref.h"
#include "engine/scene/node.h"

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
    startPosition_ = target->getPosition();
}

void Shake::update(float t) {
    jiggle(t);
}

void Shake::jiggle(float factor) {
    const float dx = randomInRange(-strengthX_, strengthX_) * factor;
    const float dy = randomInRange(-strengthY_, strengthY_) * factor;
    if (target_)
        target_->setPosition(startPosition_ + eng::Vec2(dx, dy));
}

void Shake::stop() {
    if (target_)
        target_->setPosition(startPosition_);
    ActionInterval::stop();
}
