#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "engine/core/touch_input.h"

namespace eng {

// Injects touches, keys and typed text for tests and scripted runs, one
// finger at a time, by id and position in design points (origin bottom
// left). Each call is dispatched at once, outside the frame loop, as a host
// would between frames.
class HeadlessInput {
  public:
    void down(int id, Vec2 point);
    void move(int id, Vec2 point);
    // Lifts the finger where it is.
    void up(int id);
    void cancel(int id);
    // Down and up at the same point.
    void tap(Vec2 point, int id = 0);
    void tap(float x, float y, int id = 0) { tap(Vec2(x, y), id); }
    void back() { input_.keyBack(); }

    // Types UTF-8 text into the input method (ImeDispatcher), one character
    // at a time as a keyboard would; dropped when nothing is attached.
    void type(const std::string& text);
    // The keyboard's delete key.
    void deleteBackward();

    const TouchInput& touchInput() const { return input_; }

  private:
    Vec2 currentLocation(int id) const;

    TouchInput input_;
};

}  // namespace eng
