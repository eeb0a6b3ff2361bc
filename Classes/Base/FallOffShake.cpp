/*
 * Weakens a Shake as it runs by passing jiggle the share of time left: 0.5 s into a 2 s shake the
 * factor is 0.75.
 */
#include "Base/FallOffShake.h"

#include "engine/base/ref.h"

FallOffShake* FallOffShake::create(float duration, float strength) {
    return createWithStrength(duration, strength, strength);
}

FallOffShake* FallOffShake::createWithStrength(float duration, float strengthX, float strengthY) {
    return eng::createAutoreleased<FallOffShake>([&](FallOffShake& shake) {
        return shake.initWithDuration(duration, strengthX, strengthY);
    });
}

void FallOffShake::update(float /*t*/) {
    float factor = 0;
    // A zero duration leaves the factor at 0 instead of dividing by it, and an overrun is cut to 0
    // below.
    if (duration_ > 0)
        factor = (duration_ - getElapsed()) / duration_;
    jiggle(factor < 0 ? 0 : factor);
}
