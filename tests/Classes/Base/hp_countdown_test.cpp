/*
 * The heart countdown is checked as text, cut to whole seconds, and as a timer that is stepped and
 * restarted.
 */
#include "Base/HpCountdown.h"

#include <gtest/gtest.h>

namespace {

TEST(HpCountdown, ShowsWholeMinutesAndSeconds) {
    EXPECT_EQ(formatHpCountdown(0.0f), "00:00");
    EXPECT_EQ(formatHpCountdown(59.9f), "00:59");
    EXPECT_EQ(formatHpCountdown(300.0f), "05:00");
}

TEST(HpCountdown, AHeartIsDueAtZeroAndTheCountdownRestartsLessTheOvershoot) {
    struct {
        float seconds;
        float dt;
        int restore;
        bool due;
        // Overshoot counts in whole seconds, modulo the restore time: 1 - 16 is 15 over, giving
        // 300 - 15 = 285; 1 - 1000 is 999 over, 99 after the modulo, giving 201.
        float after;
    } const cases[] = {
        {10, 1, 300, false, 9},    {1, 1, 300, true, 300},
        {1, 1.4f, 300, true, 300},                             // under a whole second overshot
        {1, 16, 300, true, 285},   {1, 1000, 300, true, 201},  // one heart per step, however long
        {10, 20, 0, false, 10},  // no seconds per heart: no heart ever
        {10, 20, -5, false, 10},
    };
    for (const auto& c : cases) {
        // A copy, because the step changes its argument in place.
        float seconds = c.seconds;
        EXPECT_EQ(stepHpCountdown(seconds, c.dt, c.restore), c.due) << c.dt << " " << c.restore;
        EXPECT_FLOAT_EQ(seconds, c.after) << c.dt << " " << c.restore;
    }
}

}  // namespace
