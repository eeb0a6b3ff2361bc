#include "select/StartScene.h"

#include "data/DekaronDataManager.h"
#include "data/MusicManager.h"
#include "engine/base/log.h"
#include "engine/ui/layout/layout_reader.h"

StartScene* StartScene::create() {
    return eng::createAutoreleased<StartScene>([](StartScene& layer) { return layer.init(); });
}

eng::Scene* StartScene::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (StartScene* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

bool StartScene::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    if (eng::Node* root = eng::ui::LayoutReader::createNode(kLayoutFile)) {
        addChild(root);
    }
    return true;
}

void StartScene::onEnter() {
    eng::Layer::onEnter();
    eng::log("StartScene: the title screen is shown");
    // The title music: the demo songs, starting a frame after the screen.
    DekaronDataManager::getInstance()->setGameType(GameType::Classic);
    MusicManager::getInstance()->updateCoverMusicData();
    scheduleOnce([this](float) { MusicManager::getInstance()->setMusicId(this, {}); }, 1.0f / 60,
                 "title_music");
}
