#include "SceneManager.h"

#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "engine/scene/scene.h"
#include "meta/AchievementLayer.h"
#include "over/BaseOver.h"
#include "select/SelectScene.h"
#include "select/StartScene.h"
#include "shell_fixture.h"

namespace {

using SceneManagerTest = ShellFixture;

SceneManager& scenes() {
    return *SceneManager::getInstance();
}

TEST_F(SceneManagerTest, StartsWithEveryFieldZero) {
    EXPECT_EQ(scenes().getCurSceneType(), 0);
    EXPECT_EQ(scenes().getPreSceneType(), 0);
    EXPECT_EQ(scenes().getSelectSceneType(), 0);
    EXPECT_EQ(scenes().getCurSceneLayer(), nullptr);
}

TEST_F(SceneManagerTest, BuildsTheScreenOfEachKey) {
    struct Case {
        int key;
        bool (*isScreen)(eng::Layer*);
    };
    const Case cases[] = {
        {1, [](eng::Layer* l) { return dynamic_cast<StartScene*>(l) != nullptr; }},
        {2, [](eng::Layer* l) { return dynamic_cast<SelectScene*>(l) != nullptr; }},
        {3, [](eng::Layer* l) { return dynamic_cast<BaseOver*>(l) != nullptr; }},
        {5, [](eng::Layer* l) { return dynamic_cast<AchievementLayer*>(l) != nullptr; }},
    };
    int previous = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        eng::Scene* scene = scenes().getScene(static_cast<SceneManager::SceneKey>(c.key), false);
        ASSERT_NE(scene, nullptr);
        eng::Layer* layer = scenes().getCurSceneLayer();
        ASSERT_TRUE(c.isScreen(layer));
        EXPECT_EQ(layer->getParent(), scene);
        EXPECT_EQ(scenes().getSceneLayer(), layer);
        EXPECT_EQ(scenes().getCurSceneType(), c.key);
        EXPECT_EQ(scenes().getSceneType(), c.key);
        EXPECT_EQ(scenes().getPreSceneType(), previous);
        previous = c.key;
    }
}

// The play screen is built with a parsed song in the game suites; without
// one there is no screen and the key still moves.
TEST_F(SceneManagerTest, PlayScreenWithoutASongIsNoScene) {
    DataManager::getInstance()->setGameStartData(GameStartData{1001});
    EXPECT_EQ(scenes().getScene(SceneManager::SCENE_GAME, true), nullptr);
    EXPECT_EQ(scenes().getCurSceneLayer(), nullptr);
    EXPECT_EQ(scenes().getCurSceneType(), SceneManager::SCENE_GAME);
    EXPECT_TRUE(logged("MainGame: the score of song 1 has no rows"));
}

TEST_F(SceneManagerTest, KeysOutsideOneToFiveBuildNothingButStillMove) {
    for (int key : {0, 6}) {
        SCOPED_TRACE(key);
        ASSERT_NE(scenes().getScene(SceneManager::SCENE_SELECT, false), nullptr);
        EXPECT_EQ(scenes().getScene(static_cast<SceneManager::SceneKey>(key), true), nullptr);
        EXPECT_EQ(scenes().getCurSceneLayer(), nullptr);
        EXPECT_EQ(scenes().getPreSceneType(), SceneManager::SCENE_SELECT);
        EXPECT_EQ(scenes().getCurSceneType(), key);
        EXPECT_TRUE(DataManager::getInstance()->isOverAni());
    }
}

TEST_F(SceneManagerTest, ResultScreenOfAnUnknownGameTypeIsNoScene) {
    DekaronDataManager::getInstance()->setGameType(static_cast<GameType>(99));
    EXPECT_EQ(scenes().getScene(SceneManager::SCENE_OVER, true), nullptr);
    EXPECT_EQ(scenes().getCurSceneLayer(), nullptr);
    EXPECT_EQ(scenes().getCurSceneType(), SceneManager::SCENE_OVER);
    EXPECT_TRUE(logged("BaseOver: no result screen for game type 99"));

    DekaronDataManager::getInstance()->setGameType(GameType::ZeroError);
    EXPECT_NE(scenes().getScene(SceneManager::SCENE_OVER, true), nullptr);
    EXPECT_TRUE(logged("BaseOver: ZeroErrorOver"));
}

TEST_F(SceneManagerTest, StoresTheResultAnimationFlag) {
    scenes().getScene(SceneManager::SCENE_GAME, true);
    EXPECT_TRUE(DataManager::getInstance()->isOverAni());
    scenes().getScene(SceneManager::SCENE_OVER, false);
    EXPECT_FALSE(DataManager::getInstance()->isOverAni());
}

TEST_F(SceneManagerTest, SongSelectionReopensOnTheRememberedTab) {
    scenes().getScene(SceneManager::SCENE_SELECT, false);
    auto* select = static_cast<SelectScene*>(scenes().getCurSceneLayer());
    EXPECT_EQ(select->getShownLayer(), SelectScene::LAYER_COMMON);  // 0 counts as 1
    select->selectLayer(SelectScene::LAYER_DEKARON);
    EXPECT_EQ(scenes().getSelectSceneType(), SelectScene::LAYER_DEKARON);

    scenes().getScene(SceneManager::SCENE_SELECT, false);
    select = static_cast<SelectScene*>(scenes().getCurSceneLayer());
    EXPECT_EQ(select->getShownLayer(), SelectScene::LAYER_DEKARON);
}

}  // namespace
