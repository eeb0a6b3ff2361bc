#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace eng {

// The update and draw time of every frame of a run, summarised as median and
// 99th percentile (nearest rank: the smallest sample with at least that share
// of the samples at or below it). Times are seconds. Used by the desktop
// host's --stats and by the draw benchmark.
class FrameStats {
  public:
    struct Summary {
        double median = 0;
        double p99 = 0;
    };

    void add(double updateSeconds, double drawSeconds);
    std::size_t frames() const { return update_.size(); }
    // Zeros when no frame was added.
    Summary update() const { return summarise(update_); }
    Summary draw() const { return summarise(draw_); }
    // One line in whole microseconds (a headless update takes less than a
    // tenth of a millisecond), e.g.
    // "120 frames: update median 95 µs, p99 310 µs; draw median 1200 µs, p99 1900 µs".
    std::string describe() const;

  private:
    static Summary summarise(std::vector<double> samples);

    std::vector<double> update_;
    std::vector<double> draw_;
};

}  // namespace eng
