/*
 * Feeds the counter made-up mix times and checks how many it counts as late, so no test waits on a
 * real clock or an audio device.
 */
#include "engine/backend/sdl/underrun_counter.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Mix times in buffers of 5.8 ms (256 frames at 44.1 kHz) from an arbitrary
// clock origin, and the underruns they make.
TEST(UnderrunCounter, CountsTheMixesThatCameAfterTheQueuePlayedOut) {
    struct Case {
        const char* what;
        // In buffer lengths from the origin, not seconds: 1.5 means one and a half buffers later.
        // The loop below scales it.
        std::vector<double> mixedAt;
        unsigned underruns;
    };
    const Case cases[] = {
        {"on time", {0, 0.99, 1.99, 2.99, 3.99}, 0},
        {"a buffer of jitter", {0, 0.99, 1.99, 2.99, 3.99, 4.99, 5.9, 6.95}, 0},
        {"faster than real time", {0, 0.9, 1.8, 2.7, 3.6, 4.5, 5.4}, 0},
        // Running ahead buys no more than one buffer of slack.
        {"ahead, then a stall", {0, 0.5, 1, 1.5, 2, 2.5, 3, 5.1}, 1},
        {"a stall", {0, 0.99, 1.99, 3.5, 4.49}, 1},
        {"a long stall, then a burst", {0, 0.99, 1.99, 9, 9.1, 9.2, 9.99, 10.99}, 1},
        {"two stalls", {0, 0.99, 2.5, 3.49, 5, 5.99}, 2},
        {"every mix late", {0, 1.5, 3, 4.5}, 3},
        {"one buffer", {0}, 0},
    };
    const double buffer = 256.0 / 44100;
    for (const Case& c : cases) {
        eng::UnderrunCounter counter;
        const double origin = 1000.0;
        for (double at : c.mixedAt)
            counter.bufferMixed(origin + at * buffer, buffer);
        EXPECT_EQ(counter.underruns(), c.underruns) << c.what;
        EXPECT_EQ(counter.buffers(), c.mixedAt.size()) << c.what;
    }
}

TEST(UnderrunCounter, SaysWhichMixWasLate) {
    eng::UnderrunCounter counter;
    EXPECT_FALSE(counter.bufferMixed(10.0, 0.01));
    EXPECT_FALSE(counter.bufferMixed(10.009, 0.01));
    // This mix comes 31 ms after the previous one while a buffer lasts 10 ms, so it is late. The
    // next follows after 5 ms and is on time again: one stall is reported once.
    EXPECT_TRUE(counter.bufferMixed(10.04, 0.01));
    EXPECT_FALSE(counter.bufferMixed(10.045, 0.01));
}

}  // namespace
