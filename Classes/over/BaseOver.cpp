#include "over/BaseOver.h"

#include "data/DekaronDataManager.h"
#include "engine/base/log.h"

namespace {

// The result screen of a game type; null outside 100..103.
const char* resultScreenName(GameType type) {
    switch (type) {
        case GameType::Classic:
            return "CommonOver";
        case GameType::HandSpeed:
            return "HandSpeedOver";
        case GameType::ZeroError:
            return "ZeroErrorOver";
        case GameType::StarChallenge:
            return "StarChallengeOver";
    }
    return nullptr;
}

}  // namespace

BaseOver* BaseOver::create() {
    GameType type = DekaronDataManager::getInstance()->getGameType();
    const char* name = resultScreenName(type);
    if (name == nullptr) {
        eng::log("BaseOver: no result screen for game type %d", static_cast<int>(type));
        return nullptr;
    }
    eng::log("BaseOver: %s", name);
    return eng::createAutoreleased<BaseOver>([](BaseOver& layer) { return layer.init(); });
}

bool BaseOver::init() {
    return eng::Layer::init();
}
