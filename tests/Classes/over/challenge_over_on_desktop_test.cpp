// The three challenge result screens drawn by the SDL renderer offscreen, as
// the desktop's --screenshot draws them, after a new record and after a game
// without one, in each interface style and language: every piece must put
// its own pixels on the picture. The pictures are kept next to the test
// program (over_<mode>_<record|plain>_<style>_<language>.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicTableRecords.h"
#include "data/PlayerTypes.h"
#include "engine/platform/key_value_store.h"
#include "engine/ui/button.h"
#include "engine/ui/scale9_sprite.h"
#include "over/HandSpeedOver.h"
#include "over/StarChallengeOver.h"
#include "over/ZeroErrorOver.h"
#include "support/rgba_picture.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::findImage;
using testing_support::Probe;

using Look = testing_support::ScreenLook;
const auto& kLooks = testing_support::kScreenLooks;

struct Mode {
    const char* name;
    GameType type;
};
const Mode kModes[] = {
    {"hand_speed", GameType::HandSpeed},
    {"zero_error", GameType::ZeroError},
    {"star_challenge", GameType::StarChallenge},
};

// showResults writes a finished game into the shared singletons and builds the screen from them;
// the two probe builders then list the nodes that must show. They take the same mode and record
// flag as showResults, because a piece the game did not produce would have nothing to draw.
class ChallengeOverOnDesktop : public testing_support::ScreenOnDesktop {
  protected:
    // The result screen of a game of `mode`, once its stars and NEW BEST
    // have landed: a record beats the stored best, a plain game falls short.
    BaseOver* showResults(const Look& look, GameType mode, bool record) {
        useLanguage(look.language);
        runScene(eng::Scene::create());
        eng::KeyValueStore::instance().setBoolForKey("GAME_ISPINGFEN", true);  // many screens, one store
        DataManager::getInstance()->setStyle(look.style);
        DekaronDataManager* dekaron = DekaronDataManager::getInstance();
        dekaron->setCurIDWithType(mode);
        dekaron->setGameType(mode);
        switch (mode) {
            case GameType::HandSpeed:
                // Speeds are stored in hundredths, so the game ends at 7.12/s: above a best of
                // 3.00, below one of 9.00. The best must be in place before endGameData takes the
                // new result.
                dekaron->setHandSpeedScore(record ? 300 : 900);
                dekaron->setCurRewardWithID(static_cast<int>(mode), 120);
                dekaron->endGameData(712);
                break;
            case GameType::ZeroError:
                // Three attempts left make the classic retry button show its badge, which is
                // hidden at 0 and is one of the probed pieces.
                dekaron->setNumberWithID(1, 3);
                finishLadderOrSong(1, record ? 0 : 100000, 0.8f);
                break;
            default:
                finishLadderOrSong(3, record ? 0 : 100000, 0.8f);
                break;
        }
        eng::Scene* scene = SceneManager::getInstance()->getScene(SceneManager::SCENE_OVER, true);
        if (scene == nullptr)
            return nullptr;
        runScene(scene);
        stepSeconds(3.0f);
        // The cast yields null when the scene's first child is not a result screen, and the test
        // stops there, since the probe builders use the pointer unchecked.
        auto* screen = dynamic_cast<BaseOver*>(scene->getChildren().front());
        // The star particles would add pixels of their own around the probed pieces, so they leave
        // before the picture is taken.
        if (screen != nullptr)
            screen->removeChildByTag(BaseOver::TAG_STAR_PARTICLE);
        return screen;
    }
    // A ZeroError song or StarChallenge stage `index` played to `share` of
    // its MaxPoint against a stored best.
    void finishLadderOrSong(int index, int best, float share) {
        DekaronDataManager* dekaron = DekaronDataManager::getInstance();
        // The id at this index comes from the cycle that setCurIDWithType chose, and index and id
        // are set together so that both name the same song or stage.
        const int id = dekaron->getCurDekaronID(index);
        dekaron->setIdx(index);
        dekaron->setCurCompetitiveID(id);
        // The best goes into the table of the current mode, so setGameType must already have run;
        // showResults calls it before coming here.
        if (dekaron->getGameType() == GameType::ZeroError)
            dekaron->setZeroErrorScoreWithID(index, best);
        else
            dekaron->setStarChallengeScoreWithID(index, best);
        const DataCompetitive* row = JsonManager::getInstance()->getCompetitiveWithID(id);
        // A row with MaxPoint 1000 and a share of 0.8 ends at 800, over a best of 0 and under
        // 100000. Without a row the score is 0.
        dekaron->endGameData(row != nullptr ? static_cast<int>(row->MaxPoint * share) : 0);
    }
    // Returns the normal-state picture inside a button rather than the button itself. A missing
    // node or one that is not a Button gives null, since dynamic_cast passes null through.
    static eng::Node* face(eng::Node* button) {
        auto* widget = dynamic_cast<eng::ui::Button*>(button);
        return widget != nullptr ? widget->getRendererNormal() : nullptr;
    }
    // The fine pieces hang under the layout root, but the share button is a child of the screen
    // itself, so it is looked up there.
    std::vector<Probe> fineProbes(BaseOver* screen, GameType mode, bool record) {
        eng::Node* root = screen->getLayoutRoot();
        std::vector<Probe> probes = {
            {"back", face(root->getChildByTag(BaseOver::TAG_BACK_BUTTON))},
            {"retry", face(root->getChildByTag(701))},
        };
        if (mode == GameType::HandSpeed) {
            for (int tag : {401, 402, 403, 404})
                probes.push_back({"text " + std::to_string(tag), root->getChildByTag(tag)});
            probes.push_back({"gem", findImage(root, HandSpeedOver::kClassicGemImage)});
        } else {
            for (int tag : {501, 502, 601, 602})
                probes.push_back({"text " + std::to_string(tag), root->getChildByTag(tag)});
            probes.push_back({"first star", root->getChildByTag(BaseOver::TAG_FIRST_STAR)});
        }
        // A plain game has no share button, and its NEW BEST node exists but is hidden, so both
        // are probed after a record alone.
        if (record) {
            probes.push_back({"NEW BEST", root->getChildByTag(BaseOver::TAG_NEW_BEST)});
            probes.push_back({"share", face(screen->getChildByTag(BaseOver::TAG_SHARE_BUTTON))});
        }
        return probes;
    }
    // The classic pieces are looked up on the screen itself, not under a layout root. One tag
    // serves the best line in both outcomes, because a record puts NEW BEST into that same line.
    std::vector<Probe> classicProbes(BaseOver* screen, GameType mode, bool record) {
        std::vector<Probe> probes = {
            {"main number", screen->getChildByTag(BaseOver::TAG_CLASSIC_MAIN_NUMBER)},
            {"best or NEW BEST", screen->getChildByTag(BaseOver::TAG_CLASSIC_BEST_LINE)},
            {"back", face(screen->getChildByTag(BaseOver::TAG_CLASSIC_BACK_BUTTON))},
        };
        if (mode == GameType::HandSpeed) {
            probes.push_back({"reward caption",
                              screen->getChildByTag(HandSpeedOver::TAG_CLASSIC_REWARD_CAPTION)});
            probes.push_back({"reward", screen->getChildByTag(HandSpeedOver::TAG_CLASSIC_REWARD)});
            probes.push_back({"gem", findImage(screen, HandSpeedOver::kClassicGemImage)});
        } else {
            probes.push_back({"panel", findImage(screen, BaseOver::kClassicBackground)});
            probes.push_back(
                {"third line", screen->getChildByTag(BaseOver::TAG_CLASSIC_THIRD_LINE)});
            probes.push_back({"stars", screen->getChildByTag(BaseOver::TAG_STAR_ARMATURE),
                              findImage(screen, "CAnimation/jiesuan_xing.png")});
        }
        if (mode == GameType::ZeroError) {
            eng::Node* retry = screen->getChildByTag(BaseOver::TAG_CLASSIC_RETRY_BUTTON);
            // The badge sits inside the button's normal picture, so the retry button has to be
            // found first; the null test keeps a missing one from being dereferenced.
            eng::Node* badge = retry != nullptr
                                   ? face(retry)->getChildByTag(ZeroErrorOver::TAG_ATTEMPTS_BADGE)
                                   : nullptr;
            probes.push_back({"attempts badge", badge});
        } else {
            probes.push_back(
                {"retry", face(screen->getChildByTag(BaseOver::TAG_CLASSIC_RETRY_BUTTON))});
        }
        if (record)
            probes.push_back({"share", face(screen->getChildByTag(BaseOver::TAG_SHARE_BUTTON))});
        return probes;
    }
};

TEST_F(ChallengeOverOnDesktop, DrawsEveryPieceWithAndWithoutARecordInEachLook) {
    for (const Look& look : kLooks) {
        for (const Mode& mode : kModes) {
            for (bool record : {true, false}) {
                const std::string name = std::string("over_") + mode.name +
                                         (record ? "_record_" : "_plain_") + look.name + ".png";
                SCOPED_TRACE(name);
                BaseOver* screen = showResults(look, mode.type, record);
                ASSERT_NE(screen, nullptr) << logs_;
                // The passes share the name whole.png, so the picture is kept under the pass's own
                // name before the next pass draws.
                std::unique_ptr<testing_support::RgbaPicture> whole = render("whole.png");
                ASSERT_TRUE(whole->loaded());
                EXPECT_TRUE(keep(name));
                expectEachDraws(look.style == STYLE_FINE ? fineProbes(screen, mode.type, record)
                                                         : classicProbes(screen, mode.type, record),
                                *whole);
            }
        }
    }
}

}  // namespace
