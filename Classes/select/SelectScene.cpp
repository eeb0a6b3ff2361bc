#include "select/SelectScene.h"

#include "SceneManager.h"

SelectScene* SelectScene::create() {
    return eng::createAutoreleased<SelectScene>([](SelectScene& layer) { return layer.init(); });
}

bool SelectScene::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    selectLayer(SceneManager::getInstance()->getSelectSceneType());
    return true;
}

void SelectScene::selectLayer(eLayer tab) {
    if (tab == 0) {
        tab = LAYER_COMMON;
    }
    if (tab == shownLayer_) {
        return;
    }
    shownLayer_ = tab;
    SceneManager::getInstance()->setSelectSceneType(tab);
}
