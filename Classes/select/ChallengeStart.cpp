/*
 * Turns a tapped start into a running challenge game. The row lookup and the period test serve the
 * entry windows beforehand; the two start functions do not repeat the period test. They put the
 * chosen song or stage, its competitive id and the game type into DekaronDataManager, have
 * MusicOpern parse the score, and only then let enterPlayScreen build the play screen and replace
 * the running scene.
 */
#include "select/ChallengeStart.h"

#include <cstdio>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicOpern.h"
#include "data/MusicTableRecords.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition.h"

namespace ChallengeStart {

const DataDekaronMode* modeRow(int mode, const char* who) {
    const DataDekaronMode* row = JsonManager::getInstance()->getDekaronModeWithID(mode);
    if (row == nullptr)
        eng::log("%s: no DekaronMode.json row for mode %d", who, mode);
    return row;
}

bool isPeriodOver(const DataDekaronMode& mode, int cycleStart) {
    // Widened before the subtraction, so a clock and a cycle start far apart cannot overflow int.
    // With an interval of 3600, a start 3599 seconds into the cycle passes and one at 3600 is
    // refused.
    const long long elapsed =
        static_cast<long long>(DataManager::getInstance()->getCurSystemTime()) - cycleStart;
    return elapsed >= mode.interval;
}

std::string formatCountdown(float seconds) {
    // 3725.9 seconds become 01:02:05. The hours are not wrapped into days, so 100 hours print as
    // 100:00:00.
    const long long whole = seconds > 0 ? static_cast<long long>(seconds) : 0;
    char text[32];
    std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld", whole / 3600, whole % 3600 / 60,
                  whole % 60);
    return text;
}

bool enterPlayScreen(const std::function<void()>& beforeShow) {
    eng::Scene* play = SceneManager::getInstance()->getScene(SceneManager::SCENE_GAME, true);
    if (play == nullptr) {
        eng::log("ChallengeStart: the play screen could not be built");
        return false;
    }
    if (beforeShow)
        beforeShow();
    eng::Director::getInstance()->replaceScene(eng::TransitionScene::create(
        eng::TransitionScene::Kind::MoveInFromTop, eng::TransitionScene::kDefaultDuration, play));
    return true;
}

bool startZeroError(int index, int competitiveId) {
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    dekaron->setIdx(index);
    dekaron->setCurCompetitiveID(competitiveId);
    dekaron->setGameType(GameType::ZeroError);
    MusicOpern::GetInstance()->analyticalData();
    return enterPlayScreen();
}

bool startStarChallenge(int stage, int competitiveId) {
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    dekaron->setGameType(GameType::StarChallenge);
    dekaron->setIdx(stage);
    dekaron->setCurCompetitiveID(competitiveId);
    MusicOpern::GetInstance()->analyticalData();
    return enterPlayScreen();
}

}  // namespace ChallengeStart
