#pragma once

#include <cstddef>
#include <optional>

enum class GameType : int;
struct DataMusic;

// A song's speed steps (Music.json SpeedUp): step i is due once the rows
// added reach speedUpPercents[i] % of the song's rows, and raises the target
// scroll speed to speedUpSpeeds[i]. Steps fire in order; the caller counts
// the ones fired.

// Whether a game of `type` has speed steps: every type but HandSpeed, whose
// target speed grows on its own.
bool hasSpeedSteps(GameType type);

// Whether step `step` (0-based: the number fired so far) is due with
// `rowsAdded` of the song's `rowsInSong` rows added: the song has that step,
// with both its share and its speed, and the rows added reach the share.
bool speedStepDue(const DataMusic& song, size_t step, int rowsAdded, int rowsInSong);

// Whether the steps of a game of `type` are scaled by its challenge's speed
// percent: ZeroError and StarChallenge.
bool stepsFollowChallengeSpeed(GameType type);

// The target scroll speed of step `step` in pixels per second: the step's
// speed (units of 10 design pixels per second) times slowFactor, scaled from
// the design height 1136 to windowHeight and, when given, by
// challengeSpeedPercent %. Requires step < song.speedUpSpeeds.size().
float speedStepTarget(const DataMusic& song, size_t step, float slowFactor, float windowHeight,
                      std::optional<int> challengeSpeedPercent);
