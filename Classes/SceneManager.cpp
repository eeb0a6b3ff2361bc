/*
 * Turns a scene key into a screen and keeps the record of the current and previous one. getScene()
 * changes the record first, builds the layer, and then either wraps it in a scene or puts the
 * saved values back.
 */
#include "SceneManager.h"

#include "data/DataManager.h"
#include "engine/scene/scene.h"
#include "game/MainGame.h"
#include "meta/AchievementLayer.h"
#include "over/BaseOver.h"
#include "select/SelectScene.h"
#include "select/StartScene.h"

namespace {
SceneManager* g_instance = nullptr;
}

SceneManager* SceneManager::getInstance() {
    if (g_instance == nullptr) {
        g_instance = new SceneManager();
    }
    return g_instance;
}

void SceneManager::release() {
    delete g_instance;
    g_instance = nullptr;
}

eng::Layer* SceneManager::buildLayer(int key) {
    switch (key) {
        case SCENE_START:
            return StartScene::create();
        case SCENE_SELECT:
            return SelectScene::create();
        case SCENE_OVER:
            return BaseOver::create();
        case SCENE_GAME:
            return MainGame::create();
        case SCENE_ACHIEVEMENT:
            return AchievementLayer::create();
        default:
            return nullptr;
    }
}

eng::Scene* SceneManager::getScene(SceneKey key, bool overAni) {
    // Set before the build, so a screen can already read the flag while it is created.
    DataManager::getInstance()->setOverAni(overAni);
    // The screen being built sees itself as current; a failed build leaves
    // the screen that stays reachable as it was.
    eng::Layer* const oldLayer = curSceneLayer_;
    const int oldPre = preSceneType_;
    const int oldCur = curSceneType_;
    curSceneLayer_ = nullptr;
    // Going from select (2) to game (4) makes the previous key 2 and the current one 4; if the
    // build fails, both return to their old values.
    preSceneType_ = curSceneType_;
    curSceneType_ = key;
    curSceneLayer_ = buildLayer(key);
    if (curSceneLayer_ == nullptr) {
        curSceneLayer_ = oldLayer;
        preSceneType_ = oldPre;
        curSceneType_ = oldCur;
        return nullptr;
    }
    // The scene is made only once there is a layer to put in it.
    eng::Scene* scene = eng::Scene::create();
    scene->addChild(curSceneLayer_);
    return scene;
}
