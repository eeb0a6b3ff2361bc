/*
 * Decides when a song's next speed step fires and which scroll speed it aims for. The caller keeps
 * the step index, asks speedStepDue first and then passes the same index to speedStepTarget.
 */
#include "game/SpeedSteps.h"

#include <cassert>

#include "data/DekaronDataManager.h"
#include "data/MusicTableRecords.h"

namespace {

constexpr float kDesignHeight = 1136;

}  // namespace

bool hasSpeedSteps(GameType type) {
    return type != GameType::HandSpeed;
}

bool speedStepDue(const DataMusic& song, size_t step, int rowsAdded, int rowsInSong) {
    // The two lists can differ in length, so a step missing from either one is never due and
    // neither is indexed past its end.
    if (step >= song.speedUpPercents.size() || step >= song.speedUpSpeeds.size())
        return false;
    const float share = static_cast<float>(song.speedUpPercents[step]) / 100;
    // A share of 30 in a song of 200 rows makes the step due from the 60th added row on.
    return static_cast<float>(rowsAdded) >= static_cast<float>(rowsInSong) * share;
}

bool stepsFollowChallengeSpeed(GameType type) {
    return type == GameType::ZeroError || type == GameType::StarChallenge;
}

float speedStepTarget(const DataMusic& song, size_t step, float slowFactor, float windowHeight,
                      std::optional<int> challengeSpeedPercent) {
    assert(step < song.speedUpSpeeds.size() && "a speed step the song does not have");
    const float stepSpeed = static_cast<float>(song.speedUpSpeeds[step]);
    // A step speed of 60 with slowFactor 1 gives 600 at window height 1136 and 300 at height 568;
    // a challenge percent of 150 then turns 600 into 900.
    float target = stepSpeed * 1000 / 100 * slowFactor * (windowHeight / kDesignHeight);
    if (challengeSpeedPercent)
        target *= static_cast<float>(*challengeSpeedPercent) / 100;
    return target;
}
