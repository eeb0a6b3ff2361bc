#include "game/MainGame.h"

#include "engine/base/log.h"

MainGame* MainGame::create() {
    return eng::createAutoreleased<MainGame>([](MainGame& layer) { return layer.init(); });
}

bool MainGame::init() {
    return eng::Layer::init();
}

void MainGame::pauseGame() {
    eng::log("MainGame::pauseGame");
}
