#pragma once

#include "engine/action/action.h"
#include "engine/base/geometry.h"

// A uniform random number in [lo, hi) from the engine's random source.
float randomInRange(float lo, float hi);

// Jiggles its target around the position it had at the start, by a fresh
// random offset every frame of up to strength x progress per axis, so the
// jiggle grows to full strength over the duration. When it ends or is
// stopped early the target is put back exactly where it started. Run on a
// node with runAction; no copy or reverse exists (clone and reverse are null).
class Shake : public eng::ActionInterval {
  public:
    // The same strength on both axes.
    static Shake* create(float duration, float strength);
    static Shake* createWithStrength(float duration, float strengthX, float strengthY);
    bool initWithDuration(float duration, float strengthX, float strengthY);

    Shake* clone() const override { return nullptr; }
    void startWithTarget(eng::Node* target) override;
    void stop() override;
    void update(float t) override;

  protected:
    // Moves the target to the start position plus a random offset of up to
    // strength x factor per axis.
    void jiggle(float factor);

    eng::Vec2 startPosition_;
    float strengthX_ = 0;
    float strengthY_ = 0;
};
