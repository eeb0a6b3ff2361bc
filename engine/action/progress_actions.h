#pragma once

#include "engine/action/action.h"

namespace eng {

class ProgressTarget;

// Animates the percentage of a node that implements ProgressTarget. On any
// other node the action logs once when it starts and then does nothing.
// create() is null (with a log line) when the duration is negative or not a
// number.
class ProgressFromTo : public ActionInterval {
  public:
    static ProgressFromTo* create(float duration, float fromPercent, float toPercent);
    ProgressFromTo* clone() const override;
    // From `toPercent` back to `fromPercent`.
    ProgressFromTo* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  protected:
    bool init(float duration, float fromPercent, float toPercent);
    float from_ = 0;
    float to_ = 100;
    // The target seen as a progress target; null when it is not one.
    ProgressTarget* progressTarget_ = nullptr;
};

// Animates from the target's current percentage to `percent`.
class ProgressTo : public ProgressFromTo {
  public:
    static ProgressTo* create(float duration, float percent);
    ProgressTo* clone() const override;
    ProgressTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
};

}  // namespace eng
