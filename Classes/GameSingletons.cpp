/*
 * Takes the game's singletons down in an order that matters: objects that use others go first, the
 * tables they read go last.
 */
#include "GameSingletons.h"

#include "BridgeAd.h"
#include "GameApp.h"
#include "GlobalSchedule.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/MusicOpern.h"
#include "game/MainGame.h"
#include "net/DekaronHttp.h"
#include "net/Http.h"

void releaseGameSingletons() {
    // Has to come before destroyInstance(): this destructor calls GlobalSchedule::getInstance(),
    // which would create the tick anew.
    delete GameApp::getInstance();
    GlobalSchedule::destroyInstance();
    Http::release();
    DekaronHttp::release();
    SceneManager::release();
    MusicManager::release();
    MusicOpern::release();
    DekaronDataManager::release();
    DataManager::release();
    JsonManager::destroyInstance();
    activeTouches().clear();
    BridgeAd::InitBackDialogMutex();
}
