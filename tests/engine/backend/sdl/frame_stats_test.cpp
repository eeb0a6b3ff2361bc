/*
 * Feeds known frame times in seconds to the statistics and checks the median, the 99th percentile
 * and the printed summary.
 */
#include "engine/backend/sdl/frame_stats.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(FrameStats, MedianAndNinetyNinthPercentileByNearestRank) {
    struct Case {
        std::vector<double> samples;
        double median;
        double p99;
    };
    // Nearest rank picks an actual sample, never an average: of two samples the median is the
    // first, 0.001, not 0.0015. No samples give 0.
    const Case cases[] = {
        {{}, 0, 0},
        {{0.004}, 0.004, 0.004},
        {{0.003, 0.001, 0.002}, 0.002, 0.003},
        {{0.001, 0.002}, 0.001, 0.002},
    };
    for (const Case& c : cases) {
        eng::FrameStats stats;
        for (double s : c.samples)
            stats.add(s, 2 * s);
        EXPECT_DOUBLE_EQ(stats.update().median, c.median) << c.samples.size() << " samples";
        EXPECT_DOUBLE_EQ(stats.update().p99, c.p99) << c.samples.size() << " samples";
        EXPECT_DOUBLE_EQ(stats.draw().median, 2 * c.median) << c.samples.size() << " samples";
    }
}

TEST(FrameStats, OneSlowFrameInAHundredIsTheNinetyNinthPercentile) {
    eng::FrameStats stats;
    // Two of the 200 samples are slow. Rank 198 is still a fast one; a third slow sample makes it
    // rank 199 of 201, the first slow one.
    for (int i = 1; i <= 200; ++i)
        stats.add(i % 100 == 0 ? 0.050 : 0.001, 0.001);
    EXPECT_DOUBLE_EQ(stats.update().median, 0.001);
    EXPECT_DOUBLE_EQ(stats.update().p99, 0.001);
    stats.add(0.050, 0.001);
    EXPECT_DOUBLE_EQ(stats.update().p99, 0.050);
    EXPECT_EQ(stats.describe(),
              "201 frames: update median 1000 µs, p99 50000 µs; draw median 1000 µs, p99 1000 µs");
}

}  // namespace
