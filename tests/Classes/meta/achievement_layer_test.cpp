#include "meta/AchievementLayer.h"

#include <gtest/gtest.h>

#include <functional>

#include "Classes/game/play_fixture.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/MusicOpern.h"
#include "engine/scene/transition.h"
#include "over/BaseOver.h"
#include "select/SelectScene.h"

namespace {

using AchievementLayerTest = PlayFixture;

// The back button returns to the screen the achievements were opened from.
TEST_F(AchievementLayerTest, BackLeadsWhereThePlayerCameFrom) {
    struct Case {
        SceneManager::SceneKey from;
        std::function<bool(eng::Layer*)> isBackOn;  // null: the button does nothing
        bool overAni;
    };
    const Case cases[] = {
        {SceneManager::SCENE_SELECT,
         [](eng::Layer* l) { return dynamic_cast<SelectScene*>(l) != nullptr; }, true},
        {SceneManager::SCENE_OVER,
         [](eng::Layer* l) { return dynamic_cast<BaseOver*>(l) != nullptr; }, false},
        {SceneManager::SCENE_START, nullptr, true},
    };
    MusicOpern::GetInstance()->loadingInstrumentWithID(101);
    SceneManager* scenes = SceneManager::getInstance();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.from);
        ASSERT_NE(scenes->getScene(c.from, true), nullptr);
        runScene(scenes->getScene(SceneManager::SCENE_ACHIEVEMENT, true));
        const size_t sounds = playedEffects().size();
        eng::Node* back = scenes->getCurSceneLayer()->getChildByTag(AchievementLayer::TAG_BACK_BUTTON);
        ASSERT_NE(back, nullptr);
        tap(windowPoint(back, eng::Vec2(back->getContentSize().width / 2,
                                        back->getContentSize().height / 2)));
        EXPECT_EQ(playedEffects().size(), sounds + 1);
        if (!c.isBackOn) {
            EXPECT_FALSE(director().isSceneChangePending());
            EXPECT_EQ(scenes->getCurSceneType(), SceneManager::SCENE_ACHIEVEMENT);
            continue;
        }
        EXPECT_TRUE(c.isBackOn(scenes->getCurSceneLayer()));
        EXPECT_EQ(DataManager::getInstance()->isOverAni(), c.overAni);
        stepFrames(3);
        auto* transition = dynamic_cast<eng::TransitionScene*>(director().getRunningScene());
        ASSERT_NE(transition, nullptr);
        EXPECT_LT(transition->getIncomingScene()->getPositionX(), 0) << "from the left";
        stepSeconds(0.5f);
    }
}

}  // namespace
