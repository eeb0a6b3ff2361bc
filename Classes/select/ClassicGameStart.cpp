/*
 * Checks the player's hearts before a classic game and then switches to the play screen. When they
 * fall short, startClassicGame opens the heart shop and stops. Otherwise it stores the song and
 * the game type in the shared managers, parses the score and leaves the scene change to
 * enterPlayScreen, which must come last because the play screen takes its rows from MusicOpern.
 */
#include "select/ClassicGameStart.h"

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/MusicOpern.h"
#include "data/PlayerTypes.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/scene.h"
#include "engine/scene/transition.h"
#include "meta/ShopHp.h"

namespace ClassicGameStart {
namespace {
constexpr int kHeartsPerGameId = 126;  // Initialize.json
}

bool hasHeartsForGame() {
    const int heartsPerGame = JsonManager::getInstance()->getInitValueWithID(kHeartsPerGameId);
    return DataManager::getInstance()->getHpNumber() >= heartsPerGame;
}

ShopHp* openHeartShop(eng::Node* parent) {
    if (parent == nullptr || parent->getChildByTag(TAG_SHOP_HP) != nullptr)
        return nullptr;
    ShopHp* shop = ShopHp::create();
    if (shop == nullptr)
        return nullptr;
    parent->addChild(shop, 0, TAG_SHOP_HP);
    return shop;
}

bool enterPlayScreen() {
    eng::Scene* play = SceneManager::getInstance()->getScene(SceneManager::SCENE_GAME, true);
    if (play == nullptr) {
        eng::log("ClassicGameStart: the play screen could not be built");
        return false;
    }
    eng::Director::getInstance()->replaceScene(eng::TransitionScene::create(
        eng::TransitionScene::Kind::MoveInFromTop, eng::TransitionScene::kDefaultDuration, play));
    return true;
}

bool startClassicGame(int configureId) {
    if (!hasHeartsForGame()) {
        // The layer may be null here: openHeartShop then does nothing, and the start is refused
        // all the same. A shop that is already open is not doubled.
        openHeartShop(SceneManager::getInstance()->getCurSceneLayer());
        return false;
    }
    MusicManager::getInstance()->playGameStart();
    GameStartData start;
    start.configureId = configureId;
    DataManager::getInstance()->setGameStartData(start);
    DekaronDataManager::getInstance()->setGameType(GameType::Classic);
    MusicOpern::GetInstance()->analyticalData();
    return enterPlayScreen();
}

}  // namespace ClassicGameStart
