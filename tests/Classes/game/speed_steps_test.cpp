/*
 * Checks when a song's next speed step falls due and what scroll speed it then aims at. Songs are
 * built in memory with just the two step lists, the share of rows and the speed, matched by index.
 * The last test tells which game types use steps at all and which of those also follow the
 * challenge speed.
 */
#include "game/SpeedSteps.h"

#include <gtest/gtest.h>

#include <optional>
#include <utility>
#include <vector>

#include "data/DekaronDataManager.h"
#include "data/MusicTableRecords.h"

namespace {

DataMusic songWithSteps(std::vector<int> percents, std::vector<int> speeds) {
    DataMusic song;
    song.speedUpPercents = std::move(percents);
    song.speedUpSpeeds = std::move(speeds);
    return song;
}

// A share is a percentage of the song's rows: 50 % of 40 is due from 20 rows on, 95 % from 38. A
// fraction is not rounded down: 50 % of 5 is 2.5, so 2 rows are too few and 3 are enough.
TEST(SpeedSteps, AStepIsDueOnceTheRowsAddedReachItsShare) {
    const DataMusic song = songWithSteps({0, 50, 95}, {110, 130, 150});
    // The second share has no speed to go with it, so step 1 is not due even after 40 of 40 rows.
    const DataMusic fewerSpeeds = songWithSteps({0, 50}, {110});
    const struct {
        const DataMusic* song;
        size_t step;
        int rowsAdded;
        int rowsInSong;
        bool due;
    } cases[] = {
        {&song, 0, 0, 40, true},          {&song, 1, 19, 40, false},
        {&song, 1, 20, 40, true},         {&song, 1, 21, 40, true},
        {&song, 2, 37, 40, false},        {&song, 2, 38, 40, true},
        {&song, 1, 3, 5, true},           {&song, 1, 2, 5, false},
        {&song, 3, 1000, 40, false},      {&fewerSpeeds, 0, 0, 40, true},
        {&fewerSpeeds, 1, 40, 40, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "step " << c.step << " after " << c.rowsAdded << " of " << c.rowsInSong);
        EXPECT_EQ(speedStepDue(*c.song, c.step, c.rowsAdded, c.rowsInSong), c.due);
    }
}

TEST(SpeedSteps, TargetScalesWithSlowDownWindowAndChallengeSpeed) {
    const DataMusic song = songWithSteps({0, 50}, {110, 130});
    const struct {
        size_t step;
        float slowFactor;
        float windowHeight;
        std::optional<int> challengePercent;
        float target;
    } cases[] = {
        {0, 1.0f, 1136, {}, 1100}, {1, 1.0f, 1136, {}, 1300},  {1, 0.9f, 1136, {}, 1170},
        {1, 1.0f, 568, {}, 650},   {1, 1.0f, 1136, 120, 1560}, {1, 0.9f, 568, 50, 292.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "step " << c.step << " slow " << c.slowFactor
                                        << " height " << c.windowHeight);
        EXPECT_FLOAT_EQ(
            speedStepTarget(song, c.step, c.slowFactor, c.windowHeight, c.challengePercent),
            c.target);
    }
}

// HandSpeed takes no steps, so it has no challenge speed to follow either. Classic steps at the
// song's own speeds.
TEST(SpeedSteps, WhichGameTypesStepAndFollowTheChallengeSpeed) {
    const struct {
        GameType type;
        bool steps;
        bool followsChallenge;
    } cases[] = {
        {GameType::Classic, true, false},
        {GameType::HandSpeed, false, false},
        {GameType::ZeroError, true, true},
        {GameType::StarChallenge, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        EXPECT_EQ(hasSpeedSteps(c.type), c.steps);
        EXPECT_EQ(stepsFollowChallengeSpeed(c.type), c.followsChallenge);
    }
}

}  // namespace
