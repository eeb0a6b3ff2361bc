/*
 * Collects paired frame timings and reduces them to percentiles on demand.
 */
#include "engine/backend/sdl/frame_stats.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace eng {
namespace {

double nearestRank(const std::vector<double>& sorted, double share) {
    // Ranks count from 1: for 120 samples the 0.99 share gives 118.8, so rank 119 and index 118.
    // The samples must be sorted and not empty.
    std::size_t rank = static_cast<std::size_t>(std::ceil(share * double(sorted.size())));
    return sorted[std::max<std::size_t>(rank, 1) - 1];
}

}  // namespace

void FrameStats::add(double updateSeconds, double drawSeconds) {
    update_.push_back(updateSeconds);
    draw_.push_back(drawSeconds);
}

FrameStats::Summary FrameStats::summarise(std::vector<double> samples) {
    if (samples.empty())
        return {};
    // Sorts the by-value copy, so the recorded samples keep their frame order.
    std::sort(samples.begin(), samples.end());
    return {nearestRank(samples, 0.5), nearestRank(samples, 0.99)};
}

std::string FrameStats::describe() const {
    Summary u = update();
    Summary d = draw();
    char line[160];
    std::snprintf(
        line, sizeof line,
        "%zu frames: update median %.0f µs, p99 %.0f µs; draw median %.0f µs, p99 %.0f µs",
        frames(), u.median * 1e6, u.p99 * 1e6, d.median * 1e6, d.p99 * 1e6);
    return line;
}

}  // namespace eng
