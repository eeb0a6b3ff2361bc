#pragma once

#include "engine/action/action.h"
#include "engine/base/geometry.h"

// A uniform random number in [lo, hi) from the engine's random source.
float randomInRange(float lo, float hi);

// Jiggles its target by a fresh random offset every frame, of up to
// strength x progress per axis, so the jiggle grows to full strength over the
// duration. It moves the target by offsets only: each frame it takes back the
// offset it added before and adds the next, and when it ends or is stopped
// early it takes back the last one. So shakes that overlap on one target, and
// moves made meanwhile, add up, and the target ends where it would be without
// the shakes. Offsets are whole 1/256 points, so taking them back is exact on
// any position of that grid (the screens' origin among them). Run on a node
// with runAction; no copy or reverse exists (clone and reverse are null).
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
    // Replaces the offset added last by a random one of up to strength x
    // factor per axis.
    void jiggle(float factor);

  private:
    void moveBy(const eng::Vec2& delta);

    eng::Vec2 offset_;  // what this shake has added to the target's position
    float strengthX_ = 0;
    float strengthY_ = 0;
};
