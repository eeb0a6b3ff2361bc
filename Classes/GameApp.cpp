/*
 * Connects the host's life-cycle events to the game. The constructor subscribes one handler for
 * each of launch, background and foreground, and the destructor takes them off again. On launch
 * the first scene is started, then stored sound settings, bridge, analytics and the global tick
 * follow. On the way to the background a running game is paused first, the waiting times for
 * hearts and gift are worked out from the stored player state and passed to BridgeAd, and the
 * animation stops last.
 */
#include "GameApp.h"

#include <algorithm>
#include <cassert>

#include "BridgeAd.h"
#include "GlobalSchedule.h"
#include "LogoLayer.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "engine/core/director.h"
#include "engine/platform/analytics.h"
#include "engine/platform/audio_engine.h"
#include "game/MainGame.h"

namespace {

GameApp* g_application = nullptr;

constexpr int kTextHeartsFull = 166;
constexpr int kTextGiftReady = 167;

}  // namespace

GameApp::GameApp(eng::AppLifecycle& lifecycle) : lifecycle_(lifecycle) {
    assert(g_application == nullptr && "the game has one application object");
    g_application = this;
    // The handlers capture `this`, so their ids are kept: the destructor must remove them before
    // the object is gone.
    listeners_[0] = lifecycle_.addListener(eng::AppEvent::DidFinishLaunching,
                                           [this] { applicationDidFinishLaunching(); });
    listeners_[1] = lifecycle_.addListener(eng::AppEvent::EnterBackground,
                                           [this] { applicationDidEnterBackground(); });
    listeners_[2] = lifecycle_.addListener(eng::AppEvent::EnterForeground,
                                           [this] { applicationWillEnterForeground(); });
}

GameApp::~GameApp() {
    // getInstance() makes an instance when there is none, so the assertion inside stop() holds
    // even if launch never ran.
    GlobalSchedule::getInstance()->stop();
    for (eng::AppLifecycle::ListenerId id : listeners_) {
        lifecycle_.removeListener(id);
    }
    g_application = nullptr;
}

GameApp* GameApp::getInstance() {
    return g_application;
}

bool GameApp::applicationDidFinishLaunching() {
    // The host owns the window (titled kViewTitle); the director draws into it.
    eng::Director* director = eng::Director::getInstance();
    director->setDesignResolutionSize(kDesignWidth, kDesignHeight);
    director->setAnimationInterval(1.0 / 60);
    director->runWithScene(LogoLayer::scene());

    DataManager* data = DataManager::getInstance();
    // The stored switch is only a flag; the engine's volumes have to be set from it at each
    // launch.
    if (data->getMusicSwitch()) {
        data->onMusic();
    } else {
        data->offMusic();
    }
    eng::AudioEngine::instance().preloadEffect(kStartEffect);
    BridgeAd::cacheInterstritial();
    BridgeAd::InitBackDialogMutex();

    eng::Analytics& analytics = eng::Analytics::instance();
    analytics.registerAccount(analytics.deviceId(), 0, data->getPlayerLevel());

    GlobalSchedule::getInstance()->start(1.0f / 60, 0);
    return true;
}

void GameApp::applicationDidEnterBackground() {
    SceneManager* scenes = SceneManager::getInstance();
    if (scenes->getSceneType() == SceneManager::SCENE_GAME) {
        // The play screen's key stays after a play screen that failed to build.
        if (auto* game = dynamic_cast<MainGame*>(scenes->getSceneLayer())) {
            game->pauseGame();
        }
    }
    notificationsHp();
    notificationsGift();
    notificationsActivities();
    eng::Director::getInstance()->stopAnimation();
}

void GameApp::applicationWillEnterForeground() {
    eng::Director::getInstance()->startAnimation();
    BridgeAd::clearAllMessage();
}

void GameApp::notificationsHp() {
    DataManager* data = DataManager::getInstance();
    if (!data->refillsHearts()) {
        return;  // the hearts would never be full
    }
    float secondsToNext = 0;
    // getHpNumber() first credits the hearts that came back by now. It fills secondsToNext only
    // while some are still missing, which is the only case that gets past the next test.
    int missing = data->getHpMax() - data->getHpNumber(secondsToNext);
    if (missing <= 0) {
        return;
    }
    // The next heart needs just the rest of its interval, the others a full one. With 3 missing,
    // 600 s per heart and 200 s to the next: 2 * 600 + 200 = 1400 s.
    float delay =
        static_cast<float>(missing - 1) * static_cast<float>(data->getHpRestore()) + secondsToNext;
    BridgeAd::pushMessage(static_cast<int>(delay),
                          JsonManager::getInstance()->getTextString(kTextHeartsFull));
}

void GameApp::notificationsGift() {
    DataManager* data = DataManager::getInstance();
    data->updateCurDayData();
    if (data->isStartGift()) {
        return;  // the gift timer restarts at its next read
    }
    const JsonManager* tables = JsonManager::getInstance();
    int step = data->getCurGiftID();
    const DataPackage* package = tables->getPackageWithID(step);
    // A step beyond the number of packages, or one without a row, has no waiting time to announce.
    if (static_cast<int>(tables->getPackage().size()) < step || package == nullptr) {
        return;
    }
    // A CD of 300 with an interval of 120 leaves 180 s; from 300 on the result is 0 and no message
    // is scheduled.
    int remaining = std::max(0, package->CD - data->getGiftIntervalTime());
    if (remaining > 0) {
        BridgeAd::pushMessage(remaining, tables->getTextString(kTextGiftReady));
    }
}
