/*
 * Shows the logo and, from a one-shot timer, loads the note sounds and moves on to the title. The
 * loading sits in the timer's callback, not in init(), so the logo can be on screen before it
 * starts.
 */
#include "LogoLayer.h"

#include "data/MusicOpern.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "select/StartScene.h"

eng::Scene* LogoLayer::scene() {
    eng::Scene* scene = eng::Scene::create();
    if (LogoLayer* layer = create()) {
        scene->addChild(layer);
    }
    return scene;
}

LogoLayer* LogoLayer::create() {
    return eng::createAutoreleased<LogoLayer>([](LogoLayer& layer) { return layer.init(); });
}

bool LogoLayer::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    winSize_ = eng::Director::getInstance()->getWinSize();
    if (eng::Sprite* logo = eng::Sprite::create("android_logo.png")) {
        logo->setPosition(winSize_.width / 2, winSize_.height / 2);
        addChild(logo, 2);
    }
    scheduleOnce([this](float dt) { goToStartLayer(dt); }, kShowSeconds, "goToStartLayer");
    eng::log("LogoLayer: the logo is shown");
    return true;
}

void LogoLayer::goToStartLayer(float) {
    // Loaded before the title scene is built, so the sounds are in place when that scene takes
    // over.
    MusicOpern::GetInstance()->infoMusicMap();
    eng::log("LogoLayer: note sounds loaded; on to the title");
    eng::Director::getInstance()->replaceScene(StartScene::scene());
}
