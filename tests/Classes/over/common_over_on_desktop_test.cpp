// The classic result screen drawn by the SDL renderer offscreen, as the
// desktop's --screenshot draws it, after a new record and after a game
// without one (its next song not open yet), in each interface style and language: every piece must
// put its own pixels on the picture. The pictures are kept next to the test program
// (over_<record|plain>_<style>_<language>.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/PlayerTypes.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/button.h"
#include "over/CommonOver.h"
#include "support/rgba_picture.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::findImage;
using testing_support::Probe;

using Look = testing_support::ScreenLook;
const auto& kLooks = testing_support::kScreenLooks;

class CommonOverOnDesktop : public testing_support::ScreenOnDesktop {
  protected:
    // The result screen of a game of catalogue song `song` (Music.json
    // `song` - 900) against a stored best, once its stars and NEW BEST have
    // landed.
    CommonOver* showResults(const Look& look, int song, int score, int best) {
        useLanguage(look.language);
        runScene(eng::Scene::create());
        eng::KeyValueStore::instance().setBoolForKey("GAME_ISPINGFEN", true);  // many screens, one store
        DataManager* data = DataManager::getInstance();
        data->setStyle(look.style);
        data->setFinishNewbieGuide(true);
        // Every look starts at level 1, where the song after 1002 is not open.
        eng::KeyValueStore::instance().setIntegerForKey("game_lv", 1);
        data->setExperience(0);
        data->setLockMusic(true, 103);
        DekaronDataManager::getInstance()->setGameType(GameType::Classic);
        data->saveBestScore(song - 900, best);
        data->setGameStartData(GameStartData{song});
        data->setGameOverData(GameOverData{score});
        data->setUpGrade(false);
        eng::Scene* scene = SceneManager::getInstance()->getScene(SceneManager::SCENE_OVER, true);
        if (scene == nullptr)
            return nullptr;
        runScene(scene);
        stepSeconds(3.0f);
        auto* screen = dynamic_cast<CommonOver*>(scene->getChildren().front());
        if (screen != nullptr)
            screen->removeChildByTag(BaseOver::TAG_STAR_PARTICLE);
        return screen;
    }
    // A button's picture, whichever of its faces shows.
    static eng::Node* face(eng::Node* button) { return dynamic_cast<eng::ui::Button*>(button); }
    std::vector<Probe> fineProbes(CommonOver* screen, bool record) {
        eng::Node* root = screen->getLayoutRoot();
        std::vector<Probe> probes = {
            {"song name", root->getChildByTag(CommonOver::TAG_SONG_NAME)},
            {"score", root->getChildByTag(CommonOver::TAG_SCORE)},
            {"best score", root->getChildByTag(CommonOver::TAG_BEST_SCORE)},
            {"rewards title", root->getChildByTag(CommonOver::TAG_REWARDS_TITLE)},
            {"gold", root->getChildByTag(CommonOver::TAG_GOLD)},
            {"experience", root->getChildByTag(CommonOver::TAG_EXPERIENCE)},
            {"gold icon", findImage(root, "style_classic_res/Sp_QL_HuoBi02.png")},
            {"experience icon", findImage(root, "style_classic_res/Sp_QL_EXP.png")},
            {"back", face(root->getChildByTag(BaseOver::TAG_BACK_BUTTON))},
            {"replay", face(root->getChildByTag(CommonOver::TAG_REPLAY))},
            {"next", face(root->getChildByTag(CommonOver::TAG_NEXT))},
            {"first star", root->getChildByTag(BaseOver::TAG_FIRST_STAR)},
        };
        if (record) {
            probes.push_back({"NEW BEST", root->getChildByTag(BaseOver::TAG_NEW_BEST)});
            probes.push_back({"share", face(screen->getChildByTag(BaseOver::TAG_SHARE_BUTTON))});
        }
        return probes;
    }
    std::vector<Probe> classicProbes(CommonOver* screen, bool record) {
        std::vector<Probe> probes = {
            {"panel", findImage(screen, CommonOver::kClassicBackground)},
            {"score", screen->getChildByTag(CommonOver::TAG_CLASSIC_SCORE)},
            {"best or NEW BEST", screen->getChildByTag(CommonOver::TAG_CLASSIC_BEST)},
            {"gold", screen->getChildByTag(CommonOver::TAG_CLASSIC_GOLD)},
            {"experience", screen->getChildByTag(CommonOver::TAG_CLASSIC_EXPERIENCE)},
            {"gold icon", findImage(screen, CommonOver::kClassicGoldImage)},
            {"experience icon", findImage(screen, CommonOver::kClassicExpImage)},
            {"back", face(screen->getChildByTag(CommonOver::TAG_CLASSIC_BACK))},
            {"replay", face(screen->getChildByTag(CommonOver::TAG_CLASSIC_REPLAY))},
            {"next", face(screen->getChildByTag(CommonOver::TAG_CLASSIC_NEXT))},
            {"stars", screen->getChildByTag(BaseOver::TAG_STAR_ARMATURE),
             findImage(screen, "CAnimation/jiesuan_xing.png")},
        };
        if (record)
            probes.push_back({"share", face(screen->getChildByTag(BaseOver::TAG_SHARE_BUTTON))});
        return probes;
    }
};

TEST_F(CommonOverOnDesktop, DrawsEveryPieceWithAndWithoutARecordInEachLook) {
    struct Game {
        const char* name;
        int song;  // after 1002 comes a song not open yet: next is dimmed
        int score;
        int best;
    };
    const Game games[] = {{"record", 1001, 160, 120}, {"plain", 1002, 100, 180}};
    for (const Look& look : kLooks) {
        for (const Game& game : games) {
            SCOPED_TRACE(std::string(look.name) + " " + game.name);
            CommonOver* screen = showResults(look, game.song, game.score, game.best);
            ASSERT_NE(screen, nullptr) << logs_;
            const bool record = game.score > game.best;
            std::unique_ptr<testing_support::RgbaPicture> whole = render("whole.png");
            ASSERT_TRUE(whole->loaded());
            EXPECT_TRUE(keep(std::string("over_") + game.name + "_" + look.name + ".png"));
            expectEachDraws(look.style == STYLE_FINE ? fineProbes(screen, record)
                                                     : classicProbes(screen, record),
                            *whole);
        }
    }
}

}  // namespace
