/*
 * Runs an interval action on remapped progress, leaving the inner action itself unaware of the
 * curve. A create() checks its arguments, stores the rate or period if there is one and hands the
 * inner action to initWithAction(), which retains it and takes over its duration. On each update()
 * the virtual ease() picks a function from the tables below by enum value, and its result goes to
 * the inner action. clone() and reverse() go back through create(), so their arguments are checked
 * again. The template bodies live here, so the instantiations at the end are what other files link
 * to.
 */
#include "engine/action/ease_actions.h"

#include "engine/action/action_arguments.h"
#include "engine/action/easing.h"

namespace eng {

namespace {

// Has to be constexpr because reverse() uses the result as a template argument.
constexpr EaseDirection mirrored(EaseDirection d) {
    return d == EaseDirection::kIn    ? EaseDirection::kOut
           : d == EaseDirection::kOut ? EaseDirection::kIn
                                      : EaseDirection::kInOut;
}

using Curve = float (*)(float);
using ParameterCurve = float (*)(float, float);

// Indexed by [EaseFamily][EaseDirection].
constexpr Curve kCurves[][3] = {
    {easing::sineIn, easing::sineOut, easing::sineInOut},
    {easing::backIn, easing::backOut, easing::backInOut},
    {easing::circleIn, easing::circleOut, easing::circleInOut},
    {easing::exponentialIn, easing::exponentialOut, easing::exponentialInOut},
    {easing::bounceIn, easing::bounceOut, easing::bounceInOut},
};
// Entries follow the order of EaseDirection (in 0, out 1, in-out 2); reordering either side alone
// would silently select another curve.
constexpr ParameterCurve kRateCurves[] = {easing::rateIn, easing::rateOut, easing::rateInOut};
constexpr ParameterCurve kElasticCurves[] = {easing::elasticIn, easing::elasticOut,
                                             easing::elasticInOut};

// A scoped enum does not convert to an array index by itself.
constexpr int index(EaseDirection d) {
    return static_cast<int>(d);
}

const char* const kName = "ease";

}  // namespace

// --- ActionEase ---------------------------------------------------------------

bool ActionEase::initWithAction(ActionInterval* inner) {
    // `inner` is dereferenced on the next line, so callers must have ruled out null.
    inner_.reset(inner);
    if (!initWithDuration(inner->getDuration()))
        return false;
    // The inner action's own duration, even when it takes no time at all.
    setDuration(inner->getDuration());
    return true;
}

// The inner action is started here but its step() is not called: from now on it moves only through
// update() below.
void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

// The eased value may leave [0, 1], and the inner action receives it unclamped. With a back-in
// curve, t = 0.5 passes on about -0.088, so a movement first backs away from its goal.
void ActionEase::update(float t) {
    inner_->update(ease(t));
}

// The inner action stops first, the reverse of the order in startWithTarget().
void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

// --- CurveEase ----------------------------------------------------------------

template <EaseFamily kFamily, EaseDirection kDirection>
CurveEase<kFamily, kDirection>* CurveEase<kFamily, kDirection>::create(ActionInterval* inner) {
    if (!action_arguments::checkPresent(kName, inner != nullptr, "inner action"))
        return nullptr;
    return createAutoreleased<CurveEase>([&](CurveEase& e) { return e.initWithAction(inner); });
}

// The inner action is cloned too, since it holds running state and can't be driven by two eases at
// once.
template <EaseFamily kFamily, EaseDirection kDirection>
CurveEase<kFamily, kDirection>* CurveEase<kFamily, kDirection>::clone() const {
    return create(getInnerAction()->clone());
}

// The result is typed as the base class because the mirrored ease is a different class: reversing
// an EaseSineIn gives an EaseSineOut.
template <EaseFamily kFamily, EaseDirection kDirection>
ActionEase* CurveEase<kFamily, kDirection>::reverse() const {
    ActionInterval* inner = getInnerAction()->reverse();
    // Testing for null here keeps an inner action without a reverse from being logged by create()
    // as a missing argument.
    return inner ? CurveEase<kFamily, mirrored(kDirection)>::create(inner) : nullptr;
}

template <EaseFamily kFamily, EaseDirection kDirection>
float CurveEase<kFamily, kDirection>::ease(float t) const {
    // The row is the family and the column the direction: kBounce (4) with kOut (1) reads
    // kCurves[4][1], bounceOut.
    return kCurves[static_cast<int>(kFamily)][index(kDirection)](t);
}

// --- RateEase -----------------------------------------------------------------

template <EaseDirection kDirection>
RateEase<kDirection>* RateEase<kDirection>::create(ActionInterval* inner, float rate) {
    // A rate of 0 must not get through, as the out curve divides by it.
    if (!action_arguments::checkPresent(kName, inner != nullptr, "inner action") ||
        !action_arguments::checkPositive(kName, rate, "rate")) {
        return nullptr;
    }
    return createAutoreleased<RateEase>([&](RateEase& e) {
        e.rate_ = rate;
        return e.initWithAction(inner);
    });
}

template <EaseDirection kDirection>
RateEase<kDirection>* RateEase<kDirection>::clone() const {
    return create(getInnerAction()->clone(), rate_);
}

template <EaseDirection kDirection>
ActionEase* RateEase<kDirection>::reverse() const {
    ActionInterval* inner = getInnerAction()->reverse();
    // The rate is carried over unchanged, so an EaseIn of rate 2 reverses to an EaseOut of rate 2.
    return inner ? RateEase<mirrored(kDirection)>::create(inner, rate_) : nullptr;
}

template <EaseDirection kDirection>
float RateEase<kDirection>::ease(float t) const {
    // For rate 2 at t = 0.5, the in curve gives 0.25 and the out curve about 0.71.
    return kRateCurves[index(kDirection)](t, rate_);
}

// --- ElasticEase --------------------------------------------------------------

template <EaseDirection kDirection>
ElasticEase<kDirection>* ElasticEase<kDirection>::create(ActionInterval* inner, float period) {
    // The elastic curves divide by the period, so it has to be above 0.
    if (!action_arguments::checkPresent(kName, inner != nullptr, "inner action") ||
        !action_arguments::checkPositive(kName, period, "period")) {
        return nullptr;
    }
    return createAutoreleased<ElasticEase>([&](ElasticEase& e) {
        e.period_ = period;
        return e.initWithAction(inner);
    });
}

template <EaseDirection kDirection>
ElasticEase<kDirection>* ElasticEase<kDirection>::clone() const {
    return create(getInnerAction()->clone(), period_);
}

template <EaseDirection kDirection>
ActionEase* ElasticEase<kDirection>::reverse() const {
    ActionInterval* inner = getInnerAction()->reverse();
    return inner ? ElasticEase<mirrored(kDirection)>::create(inner, period_) : nullptr;
}

template <EaseDirection kDirection>
float ElasticEase<kDirection>::ease(float t) const {
    return kElasticCurves[index(kDirection)](t, period_);
}

// --- The eases the header names -------------------------------------------------

template class RateEase<EaseDirection::kIn>;
template class RateEase<EaseDirection::kOut>;
template class RateEase<EaseDirection::kInOut>;
template class ElasticEase<EaseDirection::kIn>;
template class ElasticEase<EaseDirection::kOut>;
template class ElasticEase<EaseDirection::kInOut>;
// A new EaseFamily needs its three directions listed here as well as a row in kCurves; without
// these lines, code using it elsewhere would not link.
template class CurveEase<EaseFamily::kSine, EaseDirection::kIn>;
template class CurveEase<EaseFamily::kSine, EaseDirection::kOut>;
template class CurveEase<EaseFamily::kSine, EaseDirection::kInOut>;
template class CurveEase<EaseFamily::kBack, EaseDirection::kIn>;
template class CurveEase<EaseFamily::kBack, EaseDirection::kOut>;
template class CurveEase<EaseFamily::kBack, EaseDirection::kInOut>;
template class CurveEase<EaseFamily::kCircle, EaseDirection::kIn>;
template class CurveEase<EaseFamily::kCircle, EaseDirection::kOut>;
template class CurveEase<EaseFamily::kCircle, EaseDirection::kInOut>;
template class CurveEase<EaseFamily::kExponential, EaseDirection::kIn>;
template class CurveEase<EaseFamily::kExponential, EaseDirection::kOut>;
template class CurveEase<EaseFamily::kExponential, EaseDirection::kInOut>;
template class CurveEase<EaseFamily::kBounce, EaseDirection::kIn>;
template class CurveEase<EaseFamily::kBounce, EaseDirection::kOut>;
template class CurveEase<EaseFamily::kBounce, EaseDirection::kInOut>;

}  // namespace eng
