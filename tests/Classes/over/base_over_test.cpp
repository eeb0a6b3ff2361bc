#include "over/BaseOver.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Classes/game/play_fixture.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "engine/scene/label.h"
#include "engine/scene/transition.h"
#include "select/SelectScene.h"

namespace {

class BaseOverTest : public PlayFixture {
  protected:
    // The result screen as the end of a game builds it, and its text.
    std::string resultText() {
        eng::Scene* results = SceneManager::getInstance()->getScene(SceneManager::SCENE_OVER, true);
        if (!results)
            return "no result screen";
        runScene(results);
        auto* label = dynamic_cast<eng::Label*>(findByName(BaseOver::kResultLabelName));
        return label ? label->getString() : "no result label";
    }
};

TEST_F(BaseOverTest, ShowsWhatTheGameHandedOver) {
    TestSong zeroError;
    zeroError.competitiveId = 2901;
    zeroError.competitiveType = 102;
    TestSong starChallenge;
    starChallenge.musicId = 902;
    starChallenge.competitiveId = 3901;
    starChallenge.competitiveType = 103;
    writeSongs({zeroError, starChallenge});
    DekaronDataManager* challenges = DekaronDataManager::getInstance();
    struct Case {
        const char* what;
        std::function<void()> handOver;
        const char* text;
    };
    const Case cases[] = {
        {"a classic game",
         [] {
             DataManager::getInstance()->setGameStartData(GameStartData{10901});
             DataManager::getInstance()->setGameOverData(GameOverData{100});
         },
         "Score 100\nStars 5\nNew record\nGold +30\nExperience +210"},
        {"a HandSpeed game",
         [challenges] {
             challenges->setGameType(GameType::HandSpeed);
             challenges->endGameData(1234);
         },
         "Speed 12.34\nBest 0.00\nNew record"},
        {"a ZeroError game",
         [challenges] {
             challenges->setGameType(GameType::ZeroError);
             challenges->setIdx(0);
             challenges->setCurCompetitiveID(2901);
             challenges->endGameData(20);
         },
         "Score 20\nStars 1\nNew record\nCycle 0.00 %"},
        {"a StarChallenge game",
         [challenges] {
             challenges->setGameType(GameType::StarChallenge);
             challenges->setIdx(0);
             challenges->setCurCompetitiveID(3901);
             challenges->endGameData(100);
         },
         "Score 100\nStars 5\nNew record\nStars in the cycle 5"},
    };
    for (const Case& c : cases) {
        c.handOver();
        EXPECT_EQ(resultText(), c.text) << c.what;
    }
}

// Until the result screens exist, a tap anywhere leads back to the song list
// on its remembered tab, sliding in from the left.
TEST_F(BaseOverTest, ATapLeadsBackToTheSongList) {
    DataManager::getInstance()->setGameStartData(GameStartData{10901});
    DataManager::getInstance()->setGameOverData(GameOverData{100});
    SceneManager::getInstance()->setSelectSceneType(SelectScene::LAYER_RARE);
    ASSERT_NE(resultText(), "no result screen");
    tap(eng::Vec2(320, 300));
    stepFrames(3);
    auto* transition = dynamic_cast<eng::TransitionScene*>(director().getRunningScene());
    ASSERT_NE(transition, nullptr);
    EXPECT_LT(transition->getIncomingScene()->getPositionX(), 0) << "from the left";
    auto* list = dynamic_cast<SelectScene*>(SceneManager::getInstance()->getCurSceneLayer());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getShownLayer(), SelectScene::LAYER_RARE);
    EXPECT_TRUE(DataManager::getInstance()->isOverAni());
    stepSeconds(0.5f);
    EXPECT_EQ(director().getRunningScene(), list->getParent());
}

}  // namespace
