/*
 * Plays whole games through playGame and returns the HandOver it fills. The run functions differ
 * in who plays, a ScriptedPlayer with scheduled touches or an AutoPlayer, and in whose clock and
 * audio drive the game: those of a PlayEnvironment made for the call, or the caller's. Both routes
 * end in play, which reports a failed run to the test. The remaining helpers build the arguments.
 */
#include "support/scripted_run.h"

#include <gtest/gtest.h>

#include <string>

#include "data/DekaronDataManager.h"
#include "host/play_driver/play_environment.h"
#include "host/play_driver/player.h"

namespace testing_support {
namespace {

constexpr uint64_t kSeed = 7;

play_driver::HandOver play(const play_driver::GameChoice& game, play_driver::Player& player,
                           eng::ManualClock& clock, eng::RecordingAudio& audio, int maxFrames) {
    play_driver::HandOver handOver;
    std::string error;
    // A failure is recorded but doesn't end the test, so the caller still gets a HandOver, perhaps
    // one left at its defaults.
    EXPECT_TRUE(play_driver::playGame(game, player, clock, audio, maxFrames, &handOver, &error))
        << error;
    return handOver;
}

play_driver::HandOver playOnOwnEnvironment(const play_driver::GameChoice& game,
                                           play_driver::Player& player, int maxFrames) {
    play_driver::PlayEnvironment::Options options;
    options.language = eng::Language::English;
    options.seed = kSeed;
    // Lives until play has returned, because the clock and the audio passed on belong to it.
    play_driver::PlayEnvironment environment(options);
    return play(game, player, environment.clock(), environment.audio(), maxFrames);
}

}  // namespace

play_driver::HandOver runScriptedGame(const play_driver::GameChoice& game,
                                      const std::vector<play_driver::TouchLine>& touches,
                                      int maxFrames) {
    play_driver::ScriptedPlayer player(play_driver::scheduleTouches(touches));
    return playOnOwnEnvironment(game, player, maxFrames);
}

play_driver::HandOver runAutoplayedGame(const play_driver::GameChoice& game, int maxFrames) {
    play_driver::AutoPlayer player;
    return playOnOwnEnvironment(game, player, maxFrames);
}

play_driver::HandOver runScriptedGame(const play_driver::GameChoice& game,
                                      const std::vector<play_driver::TouchLine>& touches,
                                      eng::ManualClock& clock, eng::RecordingAudio& audio,
                                      int maxFrames) {
    play_driver::ScriptedPlayer player(play_driver::scheduleTouches(touches));
    // kSeed and English are not applied here; the caller's environment decides both.
    return play(game, player, clock, audio, maxFrames);
}

// For example, tapAt(0, {80, 426}) presses the middle of the start tile before the first frame
// step.
play_driver::TouchLine tapAt(int frame, eng::Vec2 point, int id) {
    play_driver::TouchLine tap;
    tap.frame = frame;
    tap.point = point;
    tap.id = id;
    return tap;
}

// Sets no type, so it relies on the default of GameChoice being the classic game.
play_driver::GameChoice classicGame(int musicId) {
    play_driver::GameChoice game;
    game.songId = musicId;
    return game;
}

play_driver::GameChoice challengeGame(GameType type, int competitiveId) {
    play_driver::GameChoice game;
    // The type has to go with the id, as songId holds an id from another table than in
    // classicGame.
    game.type = type;
    game.songId = competitiveId;
    return game;
}

}  // namespace testing_support
