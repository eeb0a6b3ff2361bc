#pragma once

#include <cstdint>

#include "engine/action/action.h"
#include "engine/base/color.h"
#include "engine/base/geometry.h"

namespace eng {

// Interval actions on a node's position, scale, rotation, opacity and colour,
// plus a pause and a blink. Each create() returns an autoreleased action, or
// null (with a log line) when the duration is negative or not a number. "To"
// actions start from whatever value the target has when they start; "By"
// actions are relative to it and can be reversed. Opacity and colour are
// clamped to 0..255 when an ease overshoots.

// Moves the target by `delta` points. Moves stack: each step adds only its own
// share, so a move running beside another move (or beside code that sets the
// position) combines with it instead of overriding it.
class MoveBy : public ActionInterval {
  public:
    static MoveBy* create(float duration, const Vec2& delta);
    MoveBy* clone() const override;
    // Moves by -delta.
    MoveBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    bool init(float duration, const Vec2& delta);
    Vec2 delta_;

  private:
    Vec2 startPosition_;
    Vec2 previousPosition_;
};

// Moves the target to `position`. Beside another move it stacks like MoveBy
// (the distance is fixed when it starts), so it only lands exactly when alone.
class MoveTo : public MoveBy {
  public:
    static MoveTo* create(float duration, const Vec2& position);
    MoveTo* clone() const override;
    MoveTo* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;

  private:
    Vec2 endPosition_;
};

// Scales the target to `scale` (both axes) or to (scaleX, scaleY).
class ScaleTo : public ActionInterval {
  public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    ScaleTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    bool init(float duration, float scaleX, float scaleY);
    float startX_ = 1, startY_ = 1;
    float endX_ = 1, endY_ = 1;
};

// Multiplies the target's scale by `factor` (both axes) or by the two factors.
class ScaleBy : public ScaleTo {
  public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    ScaleBy* clone() const override;
    // Scales by 1/factor; null when a factor is 0.
    ScaleBy* reverse() const override;
    void startWithTarget(Node* target) override;

  private:
    float factorX_ = 1, factorY_ = 1;
};

// Turns the target to `degrees` (clockwise), linearly from its current angle:
// no wrapping, so 350 to 10 turns back 340 degrees.
class RotateTo : public ActionInterval {
  public:
    static RotateTo* create(float duration, float degrees);
    RotateTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    bool init(float duration, float degrees);
    float start_ = 0;
    float end_ = 0;
};

// Turns the target by `degrees` (clockwise).
class RotateBy : public RotateTo {
  public:
    static RotateBy* create(float duration, float degrees);
    RotateBy* clone() const override;
    // Turns by -degrees.
    RotateBy* reverse() const override;
    void startWithTarget(Node* target) override;

  private:
    float delta_ = 0;
};

// Does nothing for `duration` seconds (the gaps in a sequence).
class DelayTime : public ActionInterval {
  public:
    static DelayTime* create(float duration);
    DelayTime* clone() const override;
    // Another delay of the same length.
    DelayTime* reverse() const override;
};

// Hides and shows the target `times` times (> 0, else create() is null),
// evenly over the duration. The visibility it had at the start comes back
// when the action ends or is stopped.
class Blink : public ActionInterval {
  public:
    static Blink* create(float duration, int times);
    Blink* clone() const override;
    // Another blink of the same kind.
    Blink* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;

  private:
    bool init(float duration, int times);
    int times_ = 1;
    bool originalVisible_ = true;
};

// Fades the target's opacity to `opacity`. Never touches visibility.
class FadeTo : public ActionInterval {
  public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  protected:
    bool init(float duration, uint8_t opacity);

  private:
    uint8_t start_ = 255;
    uint8_t end_ = 255;
};

// Fades to full opacity. It does not make a hidden node visible.
class FadeIn : public FadeTo {
  public:
    static FadeIn* create(float duration);
    FadeIn* clone() const override;
    // A FadeOut of the same duration.
    FadeTo* reverse() const override;
};

// Fades to opacity 0. The node stays visible (and touchable) at opacity 0.
class FadeOut : public FadeTo {
  public:
    static FadeOut* create(float duration);
    FadeOut* clone() const override;
    // A FadeIn of the same duration.
    FadeTo* reverse() const override;
};

// Tints the target's colour to `color`.
class TintTo : public ActionInterval {
  public:
    static TintTo* create(float duration, const Color3B& color);
    TintTo* clone() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    bool init(float duration, const Color3B& color);
    Color3B start_;
    Color3B end_;
};

// Changes each colour component by its delta (results clamped to 0..255).
class TintBy : public ActionInterval {
  public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    TintBy* clone() const override;
    // Tints by the negated deltas.
    TintBy* reverse() const override;
    void startWithTarget(Node* target) override;
    void update(float t) override;

  private:
    bool init(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    int16_t deltaR_ = 0, deltaG_ = 0, deltaB_ = 0;
    Color3B start_;
};

}  // namespace eng
