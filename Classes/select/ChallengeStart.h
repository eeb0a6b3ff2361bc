#pragma once

#include <functional>
#include <string>

struct DataDekaronMode;

// What the three challenge entry windows share when a start is tapped: the
// open-period test and the way into the play screen. GL thread only.
namespace ChallengeStart {

// Text.json: the period-over message.
constexpr int kPeriodOverText = 145;

// The mode's DekaronMode.json row, or null (logged with `who`).
const DataDekaronMode* modeRow(int mode, const char* who);

// Whether a start at DataManager's now is refused: now - cycleStart reaches
// the mode's interval. A window reads the cycle start once, when it is built,
// so a window left open past the period refuses every start.
bool isPeriodOver(const DataDekaronMode& mode, int cycleStart);

// "%02d:%02d:%02d" of the whole seconds (fractions dropped, negatives as 0).
std::string formatCountdown(float seconds);

// Builds the play screen of the set game type from the rows MusicOpern holds;
// when it was built, runs `beforeShow` and replaces the running scene by it,
// moving in from the top (0.3 s). False, logged, when no play screen could be
// built: then `beforeShow` never ran and the running scene stays.
bool enterPlayScreen(const std::function<void()>& beforeShow = {});

// The start of a ZeroError game of the cycle's song `index` (CompetitiveMode
// `competitiveId`): the chosen song, the game type, its score parsed again
// and the play screen entered. The caller checked the period and the attempts.
bool startZeroError(int index, int competitiveId);
// The start of StarChallenge stage `stage` (0..9, CompetitiveMode
// `competitiveId`): the game type, the stage, its score parsed and the play
// screen entered. The caller checked the period.
bool startStarChallenge(int stage, int competitiveId);

}  // namespace ChallengeStart
