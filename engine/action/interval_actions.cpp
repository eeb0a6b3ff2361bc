/*
 * Implements the actions that change a node's properties over time. Creation checks the duration
 * first, then fills in the settings through init. startWithTarget() reads the target's current
 * value, and update() works out the new value from that start and the progress t, so steps don't
 * accumulate rounding error; moves also absorb outside changes of position. The "By" variants of
 * scale and rotation reuse the "To" update by computing an end value at start. clone() and
 * reverse() build fresh actions from the settings, never from a run in progress.
 */
#include "engine/action/interval_actions.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/action/action_arguments.h"
#include "engine/scene/node.h"

namespace eng {

namespace {

// Not limited to the two ends: a t beyond 1 goes past `to`, which lets overshooting eases show.
// From 1 to 2 at t = 1.1 gives 2.1.
float lerp(float from, float to, float t) {
    return from + (to - from) * t;
}

// A component between `from` and `from + delta`, rounded and kept in 0..255.
uint8_t blendBy(uint8_t from, float delta, float t) {
    // Clamping has to come before the cast, since converting a float outside the range of uint8_t
    // is undefined. From 250 with delta -250 at t = 1.1 the sum is -25, which becomes 0 rather
    // than some arbitrary shade.
    float value = std::round(static_cast<float>(from) + delta * t);
    return static_cast<uint8_t>(std::min(255.0f, std::max(0.0f, value)));
}

// The difference is taken in float so that it can be negative. From 200 to 50 it is -150, and t =
// 0.5 gives 125.
uint8_t blendTo(uint8_t from, uint8_t to, float t) {
    return blendBy(from, static_cast<float>(to) - static_cast<float>(from), t);
}

// Shared front of the create() functions here. A bad duration returns null before any action is
// made; `name` tells the check which action was asked for.
template <typename T, typename Init>
T* createIfValid(const char* name, float duration, Init&& init) {
    if (!action_arguments::checkDuration(name, duration))
        return nullptr;
    return createAutoreleased<T>(std::forward<Init>(init));
}

}  // namespace

// --- MoveBy / MoveTo ----------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) {
    return createIfValid<MoveBy>("MoveBy", duration,
                                 [&](MoveBy& a) { return a.init(duration, delta); });
}

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

MoveBy* MoveBy::clone() const {
    return MoveBy::create(duration_, delta_);
}

MoveBy* MoveBy::reverse() const {
    return MoveBy::create(duration_, -delta_);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both start equal, so the first update() sees no outside movement unless something really
    // moved the target in between.
    startPosition_ = previousPosition_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_)
        return;
    // Whatever moved the target since our last step moves our path with it.
    startPosition_ += target_->getPosition() - previousPosition_;
    // Example along x: start 0, delta 100, and t = 0.5 puts the target at 50. If other code then
    // pushes it to 60, the next update shifts the start by 10, and t = 0.6 gives 10 + 60 = 70,
    // keeping the push.
    previousPosition_ = startPosition_ + delta_ * t;
    target_->setPosition(previousPosition_);
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createIfValid<MoveTo>("MoveTo", duration, [&](MoveTo& a) {
        a.endPosition_ = position;
        // The zero delta is a placeholder; the real distance is known only once there is a target,
        // in startWithTarget().
        return a.init(duration, Vec2());
    });
}

MoveTo* MoveTo::clone() const {
    return MoveTo::create(duration_, endPosition_);
}

void MoveTo::startWithTarget(Node* target) {
    MoveBy::startWithTarget(target);
    // Replaces the placeholder on each start, so the same action started again from another place
    // still heads for endPosition_. The inherited update() then does the moving.
    delta_ = endPosition_ - target->getPosition();
}

// --- ScaleTo / ScaleBy --------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) {
    return create(duration, scale, scale);
}

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createIfValid<ScaleTo>("ScaleTo", duration,
                                  [&](ScaleTo& a) { return a.init(duration, scaleX, scaleY); });
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

ScaleTo* ScaleTo::clone() const {
    return ScaleTo::create(duration_, endX_, endY_);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_)
        return;
    // Scale is written outright from the recorded start, so unlike moves, two scale actions on one
    // node don't combine: the later write wins.
    target_->setScale(lerp(startX_, endX_, t), lerp(startY_, endY_, t));
}

ScaleBy* ScaleBy::create(float duration, float factor) {
    return create(duration, factor, factor);
}

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createIfValid<ScaleBy>("ScaleBy", duration, [&](ScaleBy& a) {
        a.factorX_ = factorX;
        a.factorY_ = factorY;
        // The end scale of 1 is provisional, as startWithTarget() overwrites it.
        return a.init(duration, 1, 1);
    });
}

ScaleBy* ScaleBy::clone() const {
    return ScaleBy::create(duration_, factorX_, factorY_);
}

ScaleBy* ScaleBy::reverse() const {
    // A factor of 0 has no inverse; dividing by it would give an infinite scale.
    if (factorX_ == 0 || factorY_ == 0)
        return nullptr;
    // Factors of 2 and 4 reverse to 0.5 and 0.25.
    return ScaleBy::create(duration_, 1 / factorX_, 1 / factorY_);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // Needs startX_ and startY_, so the base call must come first. The end is worked out at each
    // start, so repeating the action compounds: factor 2 takes scale 1 to 2, then 2 to 4.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// --- RotateTo / RotateBy ------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return createIfValid<RotateTo>("RotateTo", duration,
                                   [&](RotateTo& a) { return a.init(duration, degrees); });
}

bool RotateTo::init(float duration, float degrees) {
    end_ = degrees;
    return initWithDuration(duration);
}

RotateTo* RotateTo::clone() const {
    return RotateTo::create(duration_, end_);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateTo::update(float t) {
    if (target_)
        target_->setRotation(lerp(start_, end_, t));
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createIfValid<RotateBy>("RotateBy", duration, [&](RotateBy& a) {
        a.delta_ = degrees;
        // The end angle of 0 is provisional; delta_ holds the setting, and clone() and reverse()
        // read that instead of end_.
        return a.init(duration, 0);
    });
}

RotateBy* RotateBy::clone() const {
    return RotateBy::create(duration_, delta_);
}

RotateBy* RotateBy::reverse() const {
    return RotateBy::create(duration_, -delta_);
}

void RotateBy::startWithTarget(Node* target) {
    RotateTo::startWithTarget(target);
    // Relative to the angle just read by the base class: starting at 350 with a delta of 20 ends
    // at 370, with no wrapping.
    end_ = start_ + delta_;
}

// --- DelayTime ----------------------------------------------------------------

DelayTime* DelayTime::create(float duration) {
    return createIfValid<DelayTime>("DelayTime", duration,
                                    [&](DelayTime& a) { return a.initWithDuration(duration); });
}

DelayTime* DelayTime::clone() const {
    return DelayTime::create(duration_);
}

DelayTime* DelayTime::reverse() const {
    return clone();
}

// --- Blink --------------------------------------------------------------------

Blink* Blink::create(float duration, int times) {
    // Checked separately from the duration because update() divides by times_.
    if (!action_arguments::checkPositive("Blink", static_cast<float>(times), "times")) {
        return nullptr;
    }
    return createIfValid<Blink>("Blink", duration,
                                [&](Blink& a) { return a.init(duration, times); });
}

bool Blink::init(float duration, int times) {
    times_ = times;
    return initWithDuration(duration);
}

Blink* Blink::clone() const {
    return Blink::create(duration_, times_);
}

Blink* Blink::reverse() const {
    return clone();
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Kept for the end of the blink; while it runs, a target that began hidden is shown and hidden
    // like one that began visible.
    originalVisible_ = target->isVisible();
}

void Blink::update(float t) {
    if (!target_)
        return;
    // The end needs its own case: with one blink, fmod(1, 1) is 0, which would count as the hidden
    // half and leave the target invisible.
    if (t >= 1) {
        target_->setVisible(originalVisible_);
        return;
    }
    // Each blink is hidden for its first half and shown for its second.
    float slice = 1.0f / static_cast<float>(times_);
    // With 2 blinks a slice is 0.5 long. t = 0.6 is 0.1 into its slice, below 0.25, so hidden; t =
    // 0.8 is 0.3 in, so shown. A t below 0 counts as the start of the first blink.
    float intoSlice = std::fmod(std::max(t, 0.0f), slice);
    target_->setVisible(intoSlice >= slice / 2);
}

// Puts the visibility back before the base class ends the run, so a blink cut short in a hidden
// half doesn't leave the node hidden.
void Blink::stop() {
    if (target_)
        target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

// --- Fades --------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) {
    return createIfValid<FadeTo>("FadeTo", duration,
                                 [&](FadeTo& a) { return a.init(duration, opacity); });
}

bool FadeTo::init(float duration, uint8_t opacity) {
    end_ = opacity;
    return initWithDuration(duration);
}

FadeTo* FadeTo::clone() const {
    return FadeTo::create(duration_, end_);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (target_)
        target_->setOpacity(blendTo(start_, end_, t));
}

FadeIn* FadeIn::create(float duration) {
    // Only the end is fixed at 255. The fade begins at the target's current opacity, so a node
    // already at 255 shows no change.
    return createIfValid<FadeIn>("FadeIn", duration,
                                 [&](FadeIn& a) { return a.init(duration, 255); });
}

FadeIn* FadeIn::clone() const {
    return FadeIn::create(duration_);
}

// Reverses towards 0, not towards the opacity the fade began at: a fade in from 100 reverses to a
// fade down to 0.
FadeTo* FadeIn::reverse() const {
    return FadeOut::create(duration_);
}

FadeOut* FadeOut::create(float duration) {
    return createIfValid<FadeOut>("FadeOut", duration,
                                  [&](FadeOut& a) { return a.init(duration, 0); });
}

FadeOut* FadeOut::clone() const {
    return FadeOut::create(duration_);
}

FadeTo* FadeOut::reverse() const {
    return FadeIn::create(duration_);
}

// --- Tints --------------------------------------------------------------------

TintTo* TintTo::create(float duration, const Color3B& color) {
    return createIfValid<TintTo>("TintTo", duration,
                                 [&](TintTo& a) { return a.init(duration, color); });
}

bool TintTo::init(float duration, const Color3B& color) {
    end_ = color;
    return initWithDuration(duration);
}

TintTo* TintTo::clone() const {
    return TintTo::create(duration_, end_);
}

void TintTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintTo::update(float t) {
    if (!target_)
        return;
    // The channels are blended independently, each rounded and clamped on its own.
    target_->setColor(Color3B(blendTo(start_.r, end_.r, t), blendTo(start_.g, end_.g, t),
                              blendTo(start_.b, end_.b, t)));
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    return createIfValid<TintBy>("TintBy", duration, [&](TintBy& a) {
        return a.init(duration, deltaRed, deltaGreen, deltaBlue);
    });
}

bool TintBy::init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue) {
    deltaR_ = deltaRed;
    deltaG_ = deltaGreen;
    deltaB_ = deltaBlue;
    return initWithDuration(duration);
}

TintBy* TintBy::clone() const {
    return TintBy::create(duration_, deltaR_, deltaG_, deltaB_);
}

// Negating an int16_t yields an int, hence the casts back. Clamping means the reverse may not
// restore the colour: 200 plus 100 stops at 255, and taking 100 off gives 155.
TintBy* TintBy::reverse() const {
    return TintBy::create(duration_, static_cast<int16_t>(-deltaR_), static_cast<int16_t>(-deltaG_),
                          static_cast<int16_t>(-deltaB_));
}

void TintBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getColor();
}

void TintBy::update(float t) {
    if (!target_)
        return;
    // Blends from the colour recorded at the start, not the current one, so tints running together
    // overwrite each other instead of adding up.
    target_->setColor(Color3B(blendBy(start_.r, deltaR_, t), blendBy(start_.g, deltaG_, t),
                              blendBy(start_.b, deltaB_, t)));
}

}  // namespace eng
