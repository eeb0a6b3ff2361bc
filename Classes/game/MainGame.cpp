#include "game/MainGame.h"

#include "data/DekaronDataManager.h"
#include "game/TileBase.h"

std::map<int, eng::Touch>& activeTouches() {
    static std::map<int, eng::Touch> touches;
    return touches;
}

MainGame* MainGame::create() {
    return eng::createAutoreleased<MainGame>([](MainGame& layer) { return layer.init(); });
}

eng::Scene* MainGame::scene(const GameType&) {
    eng::Scene* scene = eng::Scene::create();
    if (MainGame* layer = MainGame::create())
        scene->addChild(layer);
    return scene;
}

MainGame::~MainGame() = default;

bool MainGame::init() {
    return eng::Layer::init();
}

void MainGame::update(float) {}
void MainGame::infoGameData() {}
void MainGame::infoScene() {}
void MainGame::drawLine(int, float, float, float, float, float) {}
void MainGame::clearData() {}

GameProp* GameProp::GetInstance() {
    static GameProp instance;
    return &instance;
}

void GameProp::loadData() {
    buffer_ = structBuffer{false, true, false, 20};
}
