#pragma once

#include "engine/base/ref.h"

namespace eng {

class Node;

// Base of every action. The action manager owns running actions (retained)
// and steps them once per frame until `isDone()`; then it calls `stop()` and
// drops them, in the same pass.
//
// Life of an action: startWithTarget(node) -> step(dt)... -> stop(). One action
// object runs on one target at a time; `clone()` makes a fresh copy to run
// elsewhere. Subclasses override `update(t)` (interval actions: t in [0, 1]).
class Action : public Ref {
  public:
    static constexpr int kInvalidTag = -1;

    // A fresh, unstarted copy (autoreleased).
    virtual Action* clone() const = 0;
    // The opposite action (autoreleased), or null where none is defined.
    virtual Action* reverse() const { return nullptr; }

    virtual void startWithTarget(Node* target);
    // Called once when the action ends or is stopped; the target is cleared.
    virtual void stop();
    virtual bool isDone() const { return true; }
    // Advances by `dt` seconds.
    virtual void step(float dt) = 0;
    // Sets the action's state at progress `t`.
    virtual void update(float t) { (void)t; }

    Node* getTarget() const { return target_; }
    // The node the action was run on (stays set after stop, unlike the target).
    Node* getOriginalTarget() const { return originalTarget_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }

  protected:
    Action() = default;

    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a duration in seconds.
class FiniteTimeAction : public Action {
  public:
    float getDuration() const { return duration_; }
    void setDuration(float seconds) { duration_ = seconds; }
    FiniteTimeAction* clone() const override = 0;
    FiniteTimeAction* reverse() const override { return nullptr; }

  protected:
    float duration_ = 0;
};

// Base for actions that run over time: `step` turns elapsed time into
// progress t in [0, 1] and calls `update(t)`; the last step always passes 1.
// The first step (the frame the action starts in) passes 0, except for a zero
// duration, which finishes there. User-written actions derive from it and
// override startWithTarget/update/stop.
class ActionInterval : public FiniteTimeAction {
  public:
    // A negative duration counts as 0.
    bool initWithDuration(float seconds);
    void startWithTarget(Node* target) override;
    bool isDone() const override;
    void step(float dt) override;
    float getElapsed() const { return float(elapsed_); }
    ActionInterval* clone() const override = 0;
    ActionInterval* reverse() const override { return nullptr; }

  protected:
    // Summed in double: 60 float steps of 1/60 s fall short of 1 s.
    double elapsed_ = 0;
    bool firstTick_ = true;
};

// Base for actions that happen at once: done after their first step.
class ActionInstant : public FiniteTimeAction {
  public:
    bool isDone() const override { return done_; }
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    ActionInstant* clone() const override = 0;
    ActionInstant* reverse() const override { return nullptr; }

  private:
    bool done_ = false;
};

}  // namespace eng
