#pragma once

#include <functional>

#include "engine/action/action.h"
#include "engine/base/geometry.h"

namespace eng {

// Actions that happen at once, in the frame they run (or, inside a sequence,
// when the sequence reaches them). create() returns an autoreleased action.

// Makes the target visible.
class Show : public ActionInstant {
  public:
    static Show* create();
    Show* clone() const override;
    // A Hide.
    ActionInstant* reverse() const override;
    void update(float t) override;
};

// Makes the target invisible.
class Hide : public ActionInstant {
  public:
    static Hide* create();
    Hide* clone() const override;
    // A Show.
    ActionInstant* reverse() const override;
    void update(float t) override;
};

// Flips the target's visibility.
class ToggleVisibility : public ActionInstant {
  public:
    static ToggleVisibility* create();
    ToggleVisibility* clone() const override;
    // Another toggle.
    ToggleVisibility* reverse() const override;
    void update(float t) override;
};

// Puts the target at `position`.
class Place : public ActionInstant {
  public:
    static Place* create(const Vec2& position);
    Place* clone() const override;
    void update(float t) override;

  private:
    Vec2 position_;
};

// Calls a function. The function may remove the target or stop this action
// (or the sequence holding it). create() is null (with a log line) for an
// empty function.
class CallFunc : public ActionInstant {
  public:
    static CallFunc* create(std::function<void()> function);
    CallFunc* clone() const override;
    void update(float t) override;

  private:
    std::function<void()> function_;
};

// Removes the target from its parent; with `cleanup` (the default) this also
// stops the target's actions, this one and its sequence included.
class RemoveSelf : public ActionInstant {
  public:
    static RemoveSelf* create(bool cleanup = true);
    RemoveSelf* clone() const override;
    void update(float t) override;

  private:
    bool cleanup_ = true;
};

}  // namespace eng
