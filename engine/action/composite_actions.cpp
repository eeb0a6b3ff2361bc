#include "engine/action/composite_actions.h"

#include <algorithm>
#include <cassert>
#include <cfloat>
#include <cmath>

#include "engine/action/action_arguments.h"
#include "engine/action/interval_actions.h"

namespace eng {

namespace {

bool checkActions(const char* name, const std::vector<FiniteTimeAction*>& actions) {
    if (!action_arguments::checkPresent(name, !actions.empty(), "action list"))
        return false;
    bool allPresent = std::none_of(actions.begin(), actions.end(),
                                   [](const FiniteTimeAction* a) { return a == nullptr; });
    return action_arguments::checkPresent(name, allPresent, "an action in the list");
}

// Progress of an action `elapsed` seconds into its `duration`, in [0, 1].
float progressOf(float elapsed, float duration) {
    if (duration <= 0)
        return 1;
    return std::max(0.0f, std::min(1.0f, elapsed / duration));
}

// A composite of instants takes no time: keep its duration at 0 rather than
// the engine's smallest interval, so that it ends in the frame it starts in and
// a sequence holding it moves straight on, as it would past an instant.
bool initTakingNoTimeAsZero(ActionInterval& action, float seconds) {
    if (!action.initWithDuration(seconds))
        return false;
    if (seconds <= 0)
        action.setDuration(0);
    return true;
}

// Reverses of `actions` (autoreleased), or an empty list when one has none.
std::vector<FiniteTimeAction*> reversesOf(const std::vector<RefPtr<FiniteTimeAction>>& actions) {
    std::vector<FiniteTimeAction*> reversed;
    for (const auto& a : actions) {
        FiniteTimeAction* r = a->reverse();
        if (!r)
            return {};
        reversed.push_back(r);
    }
    return reversed;
}

}  // namespace

// --- Sequence -----------------------------------------------------------------

Sequence* Sequence::create(const std::vector<FiniteTimeAction*>& actions) {
    if (!checkActions("Sequence", actions))
        return nullptr;
    return createAutoreleased<Sequence>([&](Sequence& s) { return s.init(actions); });
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    float end = 0;
    for (FiniteTimeAction* a : actions) {
        actions_.emplace_back(a);
        end += a->getDuration();
        ends_.push_back(end);
    }
    return initTakingNoTimeAsZero(*this, end);
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions_)
        copies.push_back(a->clone());
    return create(copies);
}

Sequence* Sequence::reverse() const {
    std::vector<FiniteTimeAction*> reversed = reversesOf(actions_);
    if (reversed.empty())
        return nullptr;
    std::reverse(reversed.begin(), reversed.end());
    return create(reversed);
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::update(float t) {
    const float now = t * duration_;
    // Finish every action whose end has passed (in order, even several in one
    // step), then bring the one that is running up to date.
    while (current_ < actions_.size()) {
        FiniteTimeAction* action = actions_[current_].get();
        if (!currentStarted_) {
            currentStarted_ = true;
            action->startWithTarget(target_);
        }
        if (t < 1 && now < ends_[current_]) {
            float start = current_ == 0 ? 0 : ends_[current_ - 1];
            action->update(progressOf(now - start, ends_[current_] - start));
            return;
        }
        action->update(1);
        // A callback may have stopped this sequence (and with it `action`).
        if (!target_)
            return;
        currentStarted_ = false;
        ++current_;
        action->stop();
    }
}

void Sequence::stop() {
    if (currentStarted_ && current_ < actions_.size()) {
        currentStarted_ = false;
        actions_[current_]->stop();
    }
    ActionInterval::stop();
}

// --- Spawn --------------------------------------------------------------------

Spawn* Spawn::create(const std::vector<FiniteTimeAction*>& actions) {
    if (!checkActions("Spawn", actions))
        return nullptr;
    return createAutoreleased<Spawn>([&](Spawn& s) { return s.init(actions); });
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        actions_.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    finished_.assign(actions_.size(), false);
    return initTakingNoTimeAsZero(*this, longest);
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (const auto& a : actions_)
        copies.push_back(a->clone());
    return create(copies);
}

Spawn* Spawn::reverse() const {
    std::vector<FiniteTimeAction*> reversed = reversesOf(actions_);
    if (reversed.empty())
        return nullptr;
    for (FiniteTimeAction*& r : reversed) {
        // Played backwards, a shorter action starts late instead of ending early.
        float lag = duration_ - r->getDuration();
        if (lag > 0)
            r = Sequence::create({DelayTime::create(lag), r});
    }
    return create(reversed);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(actions_.size(), false);
    for (const auto& a : actions_)
        a->startWithTarget(target);
}

void Spawn::update(float t) {
    const float now = t * duration_;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (finished_[i])
            continue;
        FiniteTimeAction* action = actions_[i].get();
        bool ends = t >= 1 || now >= action->getDuration();
        action->update(ends ? 1 : progressOf(now, action->getDuration()));
        // A callback may have stopped this spawn (and with it every action).
        if (!target_)
            return;
        if (ends) {
            finished_[i] = true;
            action->stop();
        }
    }
}

void Spawn::stop() {
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        if (!finished_[i]) {
            finished_[i] = true;
            actions_[i]->stop();
        }
    }
    ActionInterval::stop();
}

// --- Repeat -------------------------------------------------------------------

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    if (!action_arguments::checkPresent("Repeat", action != nullptr, "action") ||
        !action_arguments::checkPositive("Repeat", static_cast<float>(times), "times")) {
        return nullptr;
    }
    return createAutoreleased<Repeat>([&](Repeat& r) { return r.init(action, times); });
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    inner_.reset(action);
    times_ = times;
    return initTakingNoTimeAsZero(*this, action->getDuration() * static_cast<float>(times));
}

Repeat* Repeat::clone() const {
    return create(inner_->clone(), times_);
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerStarted_ = false;
}

void Repeat::update(float t) {
    // An ease may pass progress beyond [0, 1]; loops are counted within it.
    const float loops = static_cast<float>(times_) * std::max(0.0f, std::min(1.0f, t));
    // Loops of an inner action that takes no time all end at once.
    unsigned ended = times_;
    if (t < 1 && inner_->getDuration() > 0) {
        ended = std::min(times_, static_cast<unsigned>(std::floor(loops)));
    }
    while (completed_ < times_) {
        if (!innerStarted_) {
            innerStarted_ = true;
            inner_->startWithTarget(target_);
        }
        if (completed_ == ended) {
            inner_->update(std::max(0.0f, std::min(1.0f, loops - static_cast<float>(ended))));
            return;
        }
        inner_->update(1);
        // A callback may have stopped this repeat.
        if (!target_)
            return;
        innerStarted_ = false;
        ++completed_;
        inner_->stop();
    }
}

void Repeat::stop() {
    if (innerStarted_) {
        innerStarted_ = false;
        inner_->stop();
    }
    ActionInterval::stop();
}

// --- RepeatForever ------------------------------------------------------------

RepeatForever* RepeatForever::create(ActionInterval* action) {
    if (!action_arguments::checkPresent("RepeatForever", action != nullptr, "action")) {
        return nullptr;
    }
    return createAutoreleased<RepeatForever>([&](RepeatForever& r) { return r.init(action); });
}

bool RepeatForever::init(ActionInterval* action) {
    inner_.reset(action);
    return true;
}

RepeatForever* RepeatForever::clone() const {
    return create(inner_->clone());
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    loopElapsed_ = 0;
    firstTick_ = true;
    inner_->startWithTarget(target);
}

void RepeatForever::step(float dt) {
    // Like any interval action, the first frame shows the start.
    if (firstTick_) {
        firstTick_ = false;
    } else {
        loopElapsed_ += dt;
    }
    const float duration = std::max(inner_->getDuration(), FLT_EPSILON);
    // Loops of next to no time would spin for millions of rounds a frame.
    if (duration <= FLT_EPSILON)
        loopElapsed_ = std::min(loopElapsed_, duration);
    while (loopElapsed_ >= duration) {
        inner_->update(1);
        // A callback may have stopped this action.
        if (!target_)
            return;
        inner_->stop();
        loopElapsed_ -= duration;
        inner_->startWithTarget(target_);
    }
    inner_->update(loopElapsed_ / duration);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

// --- Speed --------------------------------------------------------------------

Speed* Speed::create(ActionInterval* action, float speed) {
    if (!action_arguments::checkPresent("Speed", action != nullptr, "action") ||
        !action_arguments::checkNotNegative("Speed", speed, "speed")) {
        return nullptr;
    }
    return createAutoreleased<Speed>([&](Speed& s) { return s.init(action, speed); });
}

bool Speed::init(ActionInterval* action, float speed) {
    inner_.reset(action);
    speed_ = speed;
    return true;
}

Speed* Speed::clone() const {
    return create(inner_->clone(), speed_);
}

void Speed::setSpeed(float speed) {
    assert(speed >= 0 && "negative action speed");
    speed_ = speed;
}

void Speed::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void Speed::step(float dt) {
    inner_->step(dt * speed_);
}

void Speed::stop() {
    inner_->stop();
    Action::stop();
}

}  // namespace eng
