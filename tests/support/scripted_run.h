#pragma once

// Whole games for tests, played headless through the play driver: the song is
// set up as a song list would, the play screen built through scene switching,
// frames of 1/60 s stepped and the touches dispatched through the real touch
// input, up to the result screen. Frame 0 is the play screen in place before
// its first frame step; the start tile's middle is at (80, 426).

#include <vector>

#include "host/play_driver/game_choice.h"
#include "host/play_driver/game_run.h"
#include "host/play_driver/hand_over.h"
#include "host/play_driver/touch_script.h"

namespace eng {
class ManualClock;
class RecordingAudio;
}  // namespace eng

namespace testing_support {

// A game on its own headless environment (the director on a manual clock, the
// recording audio, an in-memory store, English, random seed 7, the shipped
// tables), torn down afterwards. Not inside a fixture that already runs the
// director (use the overload below there). Fails the test when the game
// cannot be set up.
play_driver::HandOver runScriptedGame(const play_driver::GameChoice& game,
                                      const std::vector<play_driver::TouchLine>& touches,
                                      int maxFrames = play_driver::kDefaultMaxFrames);
// The same game played by the perfect player.
play_driver::HandOver runAutoplayedGame(const play_driver::GameChoice& game,
                                        int maxFrames = play_driver::kDefaultMaxFrames);

// A game on the director a fixture already runs headless (PlayFixture: its
// clock() and audio(), with its store, tables and songs).
play_driver::HandOver runScriptedGame(const play_driver::GameChoice& game,
                                      const std::vector<play_driver::TouchLine>& touches,
                                      eng::ManualClock& clock, eng::RecordingAudio& audio,
                                      int maxFrames = play_driver::kDefaultMaxFrames);

// A tap (down at `frame`, up at the next) of finger `id`.
play_driver::TouchLine tapAt(int frame, eng::Vec2 point, int id = 0);

// A classic game of a Music.json id; a challenge game of a CompetitiveMode.json id.
play_driver::GameChoice classicGame(int musicId);
play_driver::GameChoice challengeGame(GameType type, int competitiveId);

}  // namespace testing_support
