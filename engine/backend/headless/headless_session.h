#pragma once

#include "engine/backend/headless/null_renderer.h"
#include "engine/base/clock.h"

namespace eng {

class Director;

// The director booted without a window, for scripted runs, tests and
// benchmarks: a manual clock installed as the engine clock, the null renderer,
// and a director reset to its start state. The destructor resets the director
// again and puts back the clock it found. One at a time (asserted): the
// director is one.
class HeadlessSession {
  public:
    HeadlessSession();
    ~HeadlessSession();
    HeadlessSession(const HeadlessSession&) = delete;
    HeadlessSession& operator=(const HeadlessSession&) = delete;

    Director& director();
    ManualClock& clock() { return clock_; }
    NullRenderer& renderer() { return renderer_; }

    // Advances the clock by `seconds` and runs one frame.
    void stepFrame(double seconds = 1.0 / 60);

  private:
    ManualClock clock_;
    NullRenderer renderer_;
    Clock* previousClock_ = nullptr;
};

}  // namespace eng
