/*
 * Gives the driver access to the game's global objects: it finds the play screen by type among the
 * running scene's direct children, and deletes the singletons between games.
 */
#include "host/play_driver/game_singletons.h"

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/MusicOpern.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "game/MainGame.h"

namespace play_driver {

MainGame* runningPlayScreen() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    if (!running)
        return nullptr;
    for (eng::Node* child : running->getChildren())
        if (auto* game = dynamic_cast<MainGame*>(child))
            return game;
    return nullptr;
}

// Pointers and references taken from these singletons earlier dangle afterwards, so a play screen
// that still reads them must be destroyed first.
void releaseGameData() {
    SceneManager::release();
    MusicManager::release();
    MusicOpern::release();
    DekaronDataManager::release();
    DataManager::release();
    JsonManager::destroyInstance();
}

}  // namespace play_driver
