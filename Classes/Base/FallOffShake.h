#pragma once

#include "Base/Shake.h"

// A Shake that starts at full strength and dies out: the offset limit is
// strength x (duration - elapsed) / duration. Like Shake it puts its target
// back where it started when it ends or is stopped.
class FallOffShake : public Shake {
  public:
    static FallOffShake* create(float duration, float strength);
    static FallOffShake* createWithStrength(float duration, float strengthX, float strengthY);

    FallOffShake* clone() const override { return nullptr; }
    void update(float t) override;
};
