#pragma once

#include <cstdint>
#include <optional>

#include "engine/base/clock.h"

namespace host {

// The clock a desktop run plays on, installed as the engine's clock while it
// lives. Headless: a ManualClock that only the frames move. In a window: the
// system clock, its wall reading shifted by an offset (the frames keep their
// real timing). `start` (--now) is where the wall clock starts, in seconds
// since the Unix epoch; none: the ManualClock's default headless, the real
// time in a window. setWallSeconds (a script's clock line) moves the wall
// clock from then on; the monotonic reading never jumps.
class HostClock {
  public:
    HostClock(bool headless, std::optional<int64_t> start);
    ~HostClock();
    HostClock(const HostClock&) = delete;
    HostClock& operator=(const HostClock&) = delete;

    void setWallSeconds(int64_t wall);
    // One headless frame of `seconds`; nothing in a window.
    void advance(double seconds);

  private:
    class Shifted final : public eng::Clock {
      public:
        double monotonicSeconds() const override { return system_.monotonicSeconds(); }
        int64_t wallSeconds() const override { return system_.wallSeconds() + offset_; }
        void setWallSeconds(int64_t wall) { offset_ = wall - system_.wallSeconds(); }

      private:
        eng::SystemClock system_;
        int64_t offset_ = 0;
    };

    const bool headless_;
    eng::ManualClock manual_;
    Shifted shifted_;
};

}  // namespace host
