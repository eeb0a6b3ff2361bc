/*
 * Plays one game from set-up to result by stepping the director at a fixed rate on a manual clock,
 * so a run does not depend on real time. Each pass of the loop lets the player act, runs a frame
 * and copies the score and combo out of the play screen, because that screen may be gone after the
 * next frame. When the loop ends, the result records and the recorded effect sounds are gathered
 * into the HandOver.
 */
#include "host/play_driver/game_run.h"

#include "SceneManager.h"
#include "data/DataManager.h"
#include "engine/backend/headless/headless_input.h"
#include "engine/backend/headless/recording_audio.h"
#include "engine/base/clock.h"
#include "engine/core/director.h"
#include "game/MainGame.h"
#include "host/play_driver/running_play_screen.h"
#include "host/play_driver/player.h"

namespace play_driver {
namespace {

constexpr double kFrameSeconds = 1.0 / 60;

// The clock moves before the loop runs, so that the frame sees 1/60 s as its elapsed time.
void stepFrame(eng::ManualClock& clock) {
    clock.advance(kFrameSeconds);
    eng::Director::getInstance()->mainLoop();
}

// The scene type alone is not enough: the layer must also hang on the scene the director is
// running, so a result screen that is still waiting to be swapped in does not count.
bool resultScreenRunning() {
    const SceneManager* scenes = SceneManager::getInstance();
    const eng::Layer* layer = scenes->getCurSceneLayer();
    return scenes->getCurSceneType() == SceneManager::SCENE_OVER && layer &&
           layer->getParent() == eng::Director::getInstance()->getRunningScene();
}

// Left for a screen that is neither the play screen nor the result screen.
bool playScreenLeft() {
    const int current = SceneManager::getInstance()->getCurSceneType();
    return current != SceneManager::SCENE_GAME && current != SceneManager::SCENE_OVER;
}

// A classic result depends on the game having ended, a challenge result on the result screen being
// shown. A run stopped at the frame limit between the two therefore has a classic record but no
// challenge record. Records are copied, so they outlive the singletons.
void collectResults(bool ended, HandOver* handOver) {
    if (handOver->type == GameType::Classic) {
        if (ended)
            handOver->classic = *DataManager::getInstance()->getGameOverData();
        return;
    }
    if (!handOver->resultShown)
        return;
    const DekaronDataManager* challenges = DekaronDataManager::getInstance();
    switch (handOver->type) {
        case GameType::HandSpeed:
            handOver->handSpeed = challenges->getHandOverData();
            break;
        case GameType::ZeroError:
            handOver->zeroError = challenges->getZeroOverData();
            break;
        case GameType::StarChallenge:
            handOver->starChallenge = challenges->getStarOverData();
            break;
        case GameType::Classic:
            break;
    }
}

}  // namespace

bool playGame(const GameChoice& choice, Player& player, eng::ManualClock& clock,
              eng::RecordingAudio& audio, int maxFrames, HandOver* handOver, std::string* error) {
    // Cleared before set-up, so sounds from an earlier game are left out and those played during
    // set-up are kept.
    audio.clearCalls();
    if (!setUpGame(choice, error))
        return false;
    eng::Scene* scene = buildPlayScene();
    if (!scene) {
        *error = "the play screen of song " + std::to_string(choice.songId) + " was not built";
        return false;
    }
    eng::Director::getInstance()->replaceScene(scene);
    // This step lets the director swap the new scene in, so the player finds the play screen on
    // its first turn.
    stepFrame(clock);

    *handOver = HandOver{};
    handOver->type = choice.type;
    handOver->songId = choice.songId;
    eng::HeadlessInput input;
    bool ended = false;
    while (handOver->frames < maxFrames) {
        player.beforeFrame(handOver->frames, runningPlayScreen(), input);
        stepFrame(clock);
        ++handOver->frames;
        // Without a running play screen the last values stay, including `ended`, which
        // collectResults needs after the result screen has taken over.
        if (const MainGame* game = runningPlayScreen()) {
            handOver->score = game->getScore();
            handOver->combo = game->getCombo();
            ended = game->isEnded();
        }
        handOver->resultShown = resultScreenRunning();
        if (handOver->resultShown || playScreenLeft())
            break;
    }
    collectResults(ended, handOver);
    for (const eng::RecordingAudio::Call& call :
         audio.callsOf(eng::RecordingAudio::Kind::PlayEffect))
        handOver->sounds.push_back(call.path);
    return true;
}

}  // namespace play_driver
