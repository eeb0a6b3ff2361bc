#pragma once

#include <cstdint>

namespace eng {

// Where the engine and the game read time. The director's frame timing uses
// the monotonic reading; game rules (heart refill, daily reset) use wall time.
// Tests install a ManualClock and move it by hand.
class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds from an arbitrary origin; never goes backwards.
    virtual double monotonicSeconds() const = 0;
    // Seconds since the Unix epoch (UTC), like time(nullptr).
    virtual int64_t wallSeconds() const = 0;
};

class SystemClock final : public Clock {
  public:
    double monotonicSeconds() const override;
    int64_t wallSeconds() const override;
};

// A clock that only moves when told; both readings advance together.
class ManualClock final : public Clock {
  public:
    explicit ManualClock(int64_t wallStart = 1767225600 /* 2026-01-01 UTC */)
        : wallOrigin_(wallStart) {}

    double monotonicSeconds() const override { return elapsed_; }
    int64_t wallSeconds() const override { return wallOrigin_ + static_cast<int64_t>(elapsed_); }

    void advance(double seconds) { elapsed_ += seconds; }
    // Moves wall time to `wall` without touching the monotonic reading.
    void setWallSeconds(int64_t wall) { wallOrigin_ = wall - static_cast<int64_t>(elapsed_); }

  private:
    int64_t wallOrigin_;
    double elapsed_ = 0;
};

// The clock in use; a SystemClock unless one was installed.
Clock& clock();
// Installs `clock` (not owned; must outlive its use) or, with null, the system clock.
void setClock(Clock* clock);

}  // namespace eng
