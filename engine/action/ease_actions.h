#pragma once

#include "engine/action/action.h"
#include "engine/base/ref.h"

namespace eng {

// Eased actions: wrap an interval action and pass its progress through an
// easing curve (engine/action/easing.h), so it speeds up, slows down,
// overshoots or bounces. The duration is the inner action's. create() returns
// an autoreleased action, or null (with a log line) when the inner action is
// missing or a rate or period is not above 0.
//
// reverse() eases the reversed inner action with the mirrored curve (in and
// out swap; in-out stays), and is null when the inner action has no reverse.

// Base of every ease: forwards start, stop and eased progress to the inner
// action, which it retains.
class ActionEase : public ActionInterval {
  public:
    ActionInterval* getInnerAction() const { return inner_.get(); }
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  protected:
    bool initWithAction(ActionInterval* inner);
    // The curve: progress in [0, 1] -> eased progress.
    virtual float ease(float t) const = 0;

  private:
    RefPtr<ActionInterval> inner_;
};

enum class EaseDirection { kIn, kOut, kInOut };
enum class EaseFamily { kSine, kBack, kCircle, kExponential, kBounce };

// Eases whose curve has no parameter.
template <EaseFamily kFamily, EaseDirection kDirection>
class CurveEase final : public ActionEase {
  public:
    static CurveEase* create(ActionInterval* inner);
    CurveEase* clone() const override;
    ActionEase* reverse() const override;

  private:
    float ease(float t) const override;
};

// t^rate and its out / in-out forms; rate > 0 (2 or 3 is usual).
template <EaseDirection kDirection>
class RateEase final : public ActionEase {
  public:
    static RateEase* create(ActionInterval* inner, float rate);
    RateEase* clone() const override;
    ActionEase* reverse() const override;
    float getRate() const { return rate_; }

  private:
    float ease(float t) const override;
    float rate_ = 1;
};

// A decaying oscillation; `period` > 0 is the length of one swing as a
// fraction of the duration.
template <EaseDirection kDirection>
class ElasticEase final : public ActionEase {
  public:
    static ElasticEase* create(ActionInterval* inner, float period = 0.3f);
    ElasticEase* clone() const override;
    ActionEase* reverse() const override;
    float getPeriod() const { return period_; }

  private:
    float ease(float t) const override;
    float period_ = 0.3f;
};

using EaseIn = RateEase<EaseDirection::kIn>;
using EaseOut = RateEase<EaseDirection::kOut>;
using EaseInOut = RateEase<EaseDirection::kInOut>;
using EaseSineIn = CurveEase<EaseFamily::kSine, EaseDirection::kIn>;
using EaseSineOut = CurveEase<EaseFamily::kSine, EaseDirection::kOut>;
using EaseSineInOut = CurveEase<EaseFamily::kSine, EaseDirection::kInOut>;
using EaseBackIn = CurveEase<EaseFamily::kBack, EaseDirection::kIn>;
using EaseBackOut = CurveEase<EaseFamily::kBack, EaseDirection::kOut>;
using EaseBackInOut = CurveEase<EaseFamily::kBack, EaseDirection::kInOut>;
using EaseCircleIn = CurveEase<EaseFamily::kCircle, EaseDirection::kIn>;
using EaseCircleOut = CurveEase<EaseFamily::kCircle, EaseDirection::kOut>;
using EaseCircleInOut = CurveEase<EaseFamily::kCircle, EaseDirection::kInOut>;
using EaseExponentialIn = CurveEase<EaseFamily::kExponential, EaseDirection::kIn>;
using EaseExponentialOut = CurveEase<EaseFamily::kExponential, EaseDirection::kOut>;
using EaseExponentialInOut = CurveEase<EaseFamily::kExponential, EaseDirection::kInOut>;
using EaseElasticIn = ElasticEase<EaseDirection::kIn>;
using EaseElasticOut = ElasticEase<EaseDirection::kOut>;
using EaseElasticInOut = ElasticEase<EaseDirection::kInOut>;
using EaseBounceIn = CurveEase<EaseFamily::kBounce, EaseDirection::kIn>;
using EaseBounceOut = CurveEase<EaseFamily::kBounce, EaseDirection::kOut>;
using EaseBounceInOut = CurveEase<EaseFamily::kBounce, EaseDirection::kInOut>;

}  // namespace eng
