#pragma once

#include <vector>

#include "engine/action/action.h"
#include "engine/base/ref.h"

namespace eng {

// Actions built from other actions. A composite retains its inner actions and
// drives them itself (start, update, stop); an inner action must not run
// anywhere else at the same time. create() returns an autoreleased action, or
// null (with a log line) when an inner action is missing or an argument is out
// of range.
//
// Inner actions that take no time (instants, zero durations) all run in the
// step that reaches them, in order, and each exactly once, however large the
// step. An inner action may stop the composite or remove the target (a
// CallFunc or RemoveSelf); the composite then stops stepping at once.

// Runs actions one after the other; its duration is their sum.
class Sequence : public ActionInterval {
  public:
    // Null when `actions` is empty or holds a null.
    static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    Sequence* clone() const override;
    // The reversed actions in reverse order; null when one has no reverse.
    Sequence* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    bool init(const std::vector<FiniteTimeAction*>& actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<float> ends_;  // seconds from the start at which each action ends
    std::size_t current_ = 0;  // the first action not finished yet
    bool currentStarted_ = false;
};

// Runs actions side by side; its duration is the longest of theirs. Shorter
// ones finish (and are stopped) when their own time is up.
class Spawn : public ActionInterval {
  public:
    // Null when `actions` is empty or holds a null.
    static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    Spawn* clone() const override;
    // The reversed actions side by side, each shorter one delayed so that it
    // ends with the spawn; null when one has no reverse.
    Spawn* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    bool init(const std::vector<FiniteTimeAction*>& actions);
    std::vector<RefPtr<FiniteTimeAction>> actions_;
    std::vector<bool> finished_;
};

// Runs an action `times` times (> 0), restarting it each time, so a "By"
// action adds up. The duration is times x the inner duration.
class Repeat : public ActionInterval {
  public:
    static Repeat* create(FiniteTimeAction* action, unsigned times);
    Repeat* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    FiniteTimeAction* getInnerAction() const { return inner_.get(); }

  private:
    bool init(FiniteTimeAction* action, unsigned times);
    RefPtr<FiniteTimeAction> inner_;
    unsigned times_ = 1;
    unsigned completed_ = 0;
    bool innerStarted_ = false;
};

// Restarts an interval action each time it ends, until stopped. Time left
// over at the end of a loop carries into the next; an inner action that
// takes (almost) no time runs once per frame.
class RepeatForever : public Action {
  public:
    static RepeatForever* create(ActionInterval* action);
    RepeatForever* clone() const override;
    bool isDone() const override { return false; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    ActionInterval* getInnerAction() const { return inner_.get(); }

  private:
    bool init(ActionInterval* action);
    RefPtr<ActionInterval> inner_;
    float loopElapsed_ = 0;
    bool firstTick_ = true;
};

// Runs an interval action with its time scaled by `speed` (>= 0; 2 is twice
// as fast, 0 holds it). Done when the inner action is.
class Speed : public Action {
  public:
    static Speed* create(ActionInterval* action, float speed);
    Speed* clone() const override;
    bool isDone() const override { return inner_->isDone(); }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    void stop() override;
    float getSpeed() const { return speed_; }
    // A negative speed is a programmer error.
    void setSpeed(float speed);
    ActionInterval* getInnerAction() const { return inner_.get(); }

  private:
    bool init(ActionInterval* action, float speed);
    RefPtr<ActionInterval> inner_;
    float speed_ = 1;
};

}  // namespace eng
