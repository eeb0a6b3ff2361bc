#pragma once

#include <string>

#include "host/play_driver/game_choice.h"
#include "host/play_driver/hand_over.h"

namespace eng {
class ManualClock;
class RecordingAudio;
}  // namespace eng

namespace play_driver {

class Player;

// Frames of 1/60 s a run lasts at most: 30 minutes of play, far beyond any
// song; an endless HandSpeed game played perfectly stops here.
constexpr int kDefaultMaxFrames = 30 * 60 * 60;

// Plays one game on the running headless director: sets it up (setUpGame),
// puts the play screen in place without a transition (one frame, not
// counted), then runs frames of 1/60 s on `clock`, asking `player` for its
// touches before each, until the result screen has replaced the play screen,
// the play screen was left for another screen (the pause window's back
// button), or `maxFrames` frames ran. A restart from the pause window goes on
// with the new play screen. Requires `clock` installed as the engine clock,
// `audio` as the audio engine, and the player's store in place.
// False, with one line in `error`, when the game cannot be set up or its
// play screen is not built.
bool playGame(const GameChoice& choice, Player& player, eng::ManualClock& clock,
              eng::RecordingAudio& audio, int maxFrames, HandOver* handOver, std::string* error);

}  // namespace play_driver
