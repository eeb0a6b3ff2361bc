#include "select/StartScene.h"

#include "engine/base/log.h"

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
    return eng::Layer::init();
}

void StartScene::onEnter() {
    eng::Layer::onEnter();
    eng::log("StartScene: the title screen is shown");
}
