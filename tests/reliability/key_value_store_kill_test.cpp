// The key-value store against writers killed at random moments: during the
// store's creation, in the middle of a set, between sets. TILES_KILL_LOOPS
// sets the number of kills (200 by default; 1000 for a long run).
#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

#include "support/killed_store_writer.h"
#include "support/temp_dir.h"

namespace {

using testing_support::KillMoment;

constexpr int kDefaultKills = 200;
// Up to this many returned sets, then up to this long, before the kill.
constexpr int kMostSetsBeforeKill = 8;
constexpr int kMostExtraMicroseconds = 2000;

int killCount() {
    const char* loops = std::getenv("TILES_KILL_LOOPS");
    const int count = loops ? std::atoi(loops) : 0;
    return count > 0 ? count : kDefaultKills;
}

TEST(KeyValueStoreKill, EveryReturnedSetSurvivesKillsAtRandomMoments) {
    testing_support::TempDir dir;
    ASSERT_FALSE(dir.path().empty());
    // Fixed seed: the same plan every run; where in a set the kill lands still varies.
    std::mt19937 plan(20240611);
    std::uniform_int_distribution<int> sets(0, kMostSetsBeforeKill);
    std::uniform_int_distribution<int> extra(0, kMostExtraMicroseconds);
    testing_support::killWriterAndCheck(dir.path() + "UserDefault.sqlite", killCount(), [&](int) {
        return KillMoment{sets(plan), extra(plan)};
    });
}

}  // namespace
