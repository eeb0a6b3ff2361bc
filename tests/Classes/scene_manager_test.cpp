/*
 * Drives the SceneManager singleton through getScene and checks what it keeps between calls: the
 * current layer, the current and previous keys, and the remembered song selection tab. A
 * successful build moves the old current key to previous and installs the new layer, while a
 * refused one changes none of these. The second argument of getScene is independent of that
 * outcome and ends up in DataManager as isOverAni. The zero expectations need a manager that
 * carries nothing over from an earlier test.
 */
#include "SceneManager.h"

#include <gtest/gtest.h>

#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "engine/scene/scene.h"
#include "meta/AchievementLayer.h"
#include "over/BaseOver.h"
#include "over/ZeroErrorOver.h"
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
        // The lambdas capture nothing, so they convert to this plain function pointer. A null
        // layer fails the check as well, because dynamic_cast of null is null.
        bool (*isScreen)(eng::Layer*);
    };
    const Case cases[] = {
        {1, [](eng::Layer* l) { return dynamic_cast<StartScene*>(l) != nullptr; }},
        {2, [](eng::Layer* l) { return dynamic_cast<SelectScene*>(l) != nullptr; }},
        {3, [](eng::Layer* l) { return dynamic_cast<BaseOver*>(l) != nullptr; }},
        {5, [](eng::Layer* l) { return dynamic_cast<AchievementLayer*>(l) != nullptr; }},
    };
    // Follows the key that getPreSceneType should report: 0 while key 1 is built, then 1 for key
    // 2, 2 for key 3 and 3 for key 5.
    int previous = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        eng::Scene* scene = scenes().getScene(static_cast<SceneManager::SceneKey>(c.key), false);
        ASSERT_NE(scene, nullptr);
        eng::Layer* layer = scenes().getCurSceneLayer();
        // Has to be fatal, since the next check dereferences the layer.
        ASSERT_TRUE(c.isScreen(layer));
        EXPECT_EQ(layer->getParent(), scene);
        EXPECT_EQ(scenes().getSceneLayer(), layer);
        EXPECT_EQ(scenes().getCurSceneType(), c.key);
        EXPECT_EQ(scenes().getSceneType(), c.key);
        EXPECT_EQ(scenes().getPreSceneType(), previous);
        previous = c.key;
    }
}

// A key without a screen, or a screen that cannot be built, gives no scene
// and leaves the screen that stays current with its keys: its shop, reward
// and top-bar calls still reach it.
TEST_F(SceneManagerTest, AFailedBuildLeavesTheCurrentScreenAsItWas) {
    struct Case {
        const char* what;
        int key;
        // Runs after the start and select screens are up, so the changed state meets only the
        // build under test.
        void (*prepare)();
        const char* logLine;
    };
    const Case cases[] = {
        {"key 0", 0, [] {}, nullptr},
        {"key 6", 6, [] {}, nullptr},
        // The play screen is built with a parsed song in the game suites.
        {"play screen without a song", SceneManager::SCENE_GAME,
         [] { DataManager::getInstance()->setGameStartData(GameStartData{1001}); },
         "MainGame: the score of song 1 has no rows"},
        {"result screen of an unknown game type", SceneManager::SCENE_OVER,
         [] { DekaronDataManager::getInstance()->setGameType(static_cast<GameType>(99)); },
         "BaseOver: no result screen for game type 99"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Both screens are built again in each round, so select is current and start is previous
        // whatever the last round did. They pass false, so a true flag at the end can come only
        // from the refused call.
        ASSERT_NE(scenes().getScene(SceneManager::SCENE_START, false), nullptr);
        ASSERT_NE(scenes().getScene(SceneManager::SCENE_SELECT, false), nullptr);
        eng::Layer* select = scenes().getCurSceneLayer();
        c.prepare();
        EXPECT_EQ(scenes().getScene(static_cast<SceneManager::SceneKey>(c.key), true), nullptr);
        EXPECT_EQ(scenes().getCurSceneLayer(), select);
        EXPECT_EQ(scenes().getCurSceneType(), SceneManager::SCENE_SELECT);
        EXPECT_EQ(scenes().getPreSceneType(), SceneManager::SCENE_START);
        EXPECT_TRUE(DataManager::getInstance()->isOverAni()) << "the flag is stored all the same";
        if (c.logLine != nullptr) {
            EXPECT_TRUE(logged(c.logLine));
        }
    }

    // The last case left game type 99 behind. With a known type the same key builds again, so a
    // refusal does not stick.
    DekaronDataManager::getInstance()->setGameType(GameType::ZeroError);
    EXPECT_NE(scenes().getScene(SceneManager::SCENE_OVER, true), nullptr);
    EXPECT_NE(dynamic_cast<ZeroErrorOver*>(scenes().getCurSceneLayer()), nullptr);
    EXPECT_EQ(scenes().getCurSceneType(), SceneManager::SCENE_OVER);
}

// The returned scenes are ignored because the flag is stored even when no scene comes back. The
// opposite values show that the second call overwrites the first.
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
    // Choosing a tab also writes it to SceneManager, which is where the next song selection screen
    // finds it.
    select->selectLayer(SelectScene::LAYER_DEKARON);
    EXPECT_EQ(scenes().getSelectSceneType(), SelectScene::LAYER_DEKARON);

    scenes().getScene(SceneManager::SCENE_SELECT, false);
    // The pointer is fetched again because getScene may have put another layer in place of the one
    // held here.
    select = static_cast<SelectScene*>(scenes().getCurSceneLayer());
    EXPECT_EQ(select->getShownLayer(), SelectScene::LAYER_DEKARON);
}

}  // namespace
