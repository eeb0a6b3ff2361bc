#pragma once

#include <optional>
#include <string>
#include <vector>

#include "data/DekaronDataManager.h"
#include "data/PlayerTypes.h"

namespace play_driver {

// What one played game handed over, collected when the result screen has
// replaced the play screen (or the run stopped at its frame limit).
struct HandOver {
    GameType type = GameType::Classic;
    int songId = 0;
    bool resultShown = false;  // the result screen replaced the play screen
    int frames = 0;            // frame steps of the play screen
    int score = 0;             // the play screen's last score (full-combo bonus included)
    int combo = 0;             // and its last combo
    // Classic: DataManager's accounting of the game (stars, gold, experience,
    // new record); none when the game did not end.
    std::optional<GameOverResult> classic;
    // A challenge's result record; the one of the game's type is set once the
    // result was handed over.
    std::optional<HandOverData> handSpeed;
    std::optional<ZeroOverData> zeroError;
    std::optional<StarOverData> starChallenge;
    std::vector<std::string> sounds;  // effects played from set-up on, in order
};

// One JSON object: type, song, resultShown, frames, score, combo, then for a
// classic game stars, gold, experience, newRecord, bestScore; for HandSpeed
// speed (the handed-over speed / 100); for a challenge its record under
// "result"; and sounds. Keys of a part that is missing are left out.
std::string handOverAsJson(const HandOver& handOver);

}  // namespace play_driver
