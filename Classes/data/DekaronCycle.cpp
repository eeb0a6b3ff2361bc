/*
 * Finds the challenge cycle a moment falls in, or none when the mode has no positive circle or has
 * not begun.
 */
#include "data/DekaronCycle.h"

#include <cstdint>

DekaronCycle dekaronCycleAt(const DataDekaronMode& mode, int now) {
    DekaronCycle cycle;
    if (mode.circle <= 0 || now < mode.begin_time) {
        return cycle;
    }
    // 64 bits: begin_time may lie far before now.
    int64_t sinceBegin = static_cast<int64_t>(now) - mode.begin_time;
    // With begin_time 100, circle 60 and now 250, 150 % 60 gives 30 elapsed and a start of 220.
    int64_t elapsed = sinceBegin % mode.circle;
    cycle.exists = true;
    cycle.elapsed = static_cast<int>(elapsed);
    cycle.start = static_cast<int>(now - elapsed);
    return cycle;
}
