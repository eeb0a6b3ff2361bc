/*
 * Checks which cycle of a repeating mode a given time falls in, and how far into it.
 */
#include "data/DekaronCycle.h"

#include <gtest/gtest.h>

namespace {

TEST(DekaronCycle, PositionInTheCycles) {
    struct {
        int begin;
        int circle;
        int now;
        bool exists;
        int start;
        int elapsed;
    } cases[] = {
        {1000, 100, 1000, true, 1000, 0},
        {1000, 100, 1099, true, 1000, 99},
        {1000, 100, 1100, true, 1100, 0},
        {1000, 100, 1250, true, 1200, 50},
        {1000, 100, 999, false, 0, 0},  // before cycle 0
        {1000, 0, 5000, false, 0, 0},
        {1000, -100, 5000, false, 0, 0},
        {-2147483647, 1000000, 2147483647, true, 2146516353, 967294},  // no overflow
    };
    // For 1250, (1250 - 1000) / 100 gives 2 whole cycles, so the start is 1200 and 50 have
    // elapsed. In the last row the distance is 4294967294, too large for an int.
    for (const auto& c : cases) {
        DataDekaronMode mode;
        mode.begin_time = c.begin;
        mode.circle = c.circle;
        DekaronCycle cycle = dekaronCycleAt(mode, c.now);
        EXPECT_EQ(cycle.exists, c.exists) << c.now;
        EXPECT_EQ(cycle.start, c.start) << c.now;
        EXPECT_EQ(cycle.elapsed, c.elapsed) << c.now;
    }
}

}  // namespace
