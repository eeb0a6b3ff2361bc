#include "game/GameBase.h"

GameBase* GameBase::create() {
    return eng::createAutoreleased<GameBase>([](GameBase& layer) { return layer.init(); });
}

bool GameBase::init() {
    return eng::Layer::init();
}

void GameBase::infoColorBg(const eng::Color3B&) {}
void GameBase::changeBgColor(const eng::Color3B&) {}
void GameBase::bgType(int) {}
