#pragma once

#include "data/MusicTableRecords.h"

// Where a moment falls in the cycles of a challenge mode: cycle 0 starts at the
// mode's begin_time and each lasts `circle` seconds (all local seconds).
struct DekaronCycle {
    bool exists = false;  // false without a positive circle or before begin_time
    int start = 0;        // local second at which the current cycle began
    int elapsed = 0;      // seconds into it, 0..circle-1
};

// The cycle of `mode` at `now`, counted with floor modulo.
DekaronCycle dekaronCycleAt(const DataDekaronMode& mode, int now);
