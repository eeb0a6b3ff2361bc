// The three challenge entry windows and the attempts shop drawn by the SDL
// renderer offscreen over the song list, as the desktop's --screenshot draws
// them, in each interface style and language: every piece must put its own
// pixels on the picture. The pictures are kept next to the test program
// (challenge_<window>_<style>_<language>.png) for looking at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "engine/scene/label.h"
#include "engine/ui/button.h"
#include "engine/ui/scale9_sprite.h"
#include "engine/ui/text.h"
#include "meta/ShopNumber.h"
#include "select/HandSpeedLayer.h"
#include "select/SelectScene.h"
#include "select/StarChallengeLayer.h"
#include "select/ZeroErrorLayer.h"
#include "support/rgba_picture.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::findImage;
using testing_support::findLabel;
using testing_support::Probe;

// The same value as in ChallengeWindowFixture, repeated because this suite derives from another
// base.
constexpr int TAG_CHALLENGE_WIN = 301;

using Look = testing_support::ScreenLook;
const auto& kLooks = testing_support::kScreenLooks;

// Each test goes through the same steps for a look: open the song list, store the player's state,
// create the window, show it, render it with its probes and close the list. A probe pairs a
// readable name with the node that has to leave pixels on the picture.
class ChallengeWindowsOnDesktop : public testing_support::ScreenOnDesktop {
  protected:
    // The song list in the look with a player in the middle of every mode.
    SelectScene* openSongList(const Look& look) {
        useLanguage(look.language);
        runScene(eng::Scene::create());
        DataManager* data = DataManager::getInstance();
        // Style and jewels are stored before getScene, so the song list is built with them in
        // place.
        data->setStyle(look.style);
        data->setJewel(2480);
        runScene(SceneManager::getInstance()->getScene(SceneManager::SCENE_SELECT, false));
        return dynamic_cast<SelectScene*>(SceneManager::getInstance()->getCurSceneLayer());
    }
    // An empty scene takes the place of the song list and the windows on it, so the next look
    // starts without them.
    void closeSongList() { runScene(eng::Scene::create()); }
    void show(SelectScene* list, eng::Node* window) {
        // A failed check leaves only show(); the calling test goes on after it.
        ASSERT_NE(window, nullptr);
        list->getChildParent()->addChild(window, 0, TAG_CHALLENGE_WIN);
        // Half a second of frames runs before a picture is taken.
        stepSeconds(0.5f);
    }
    // What the challenge tab's refresh shows (the stand-in tab has no clock).
    static void showTabCountdown(eng::Node* root) {
        auto* state =
            dynamic_cast<eng::ui::Text*>(root->getChildByTag(ChallengeEntryScreen::TAG_STATE));
        auto* countdown =
            dynamic_cast<eng::ui::Text*>(root->getChildByTag(ChallengeEntryScreen::TAG_COUNTDOWN));
        ASSERT_TRUE(state != nullptr && countdown != nullptr);
        state->setString(JsonManager::getInstance()->getTextString(ZeroErrorLayer::kStateText));
        countdown->setString("01:02:05");
        // Must follow setString on the state text, because its width depends on the translated
        // words. With the state at x 100 and 80 wide, the countdown starts at 180 plus the gap.
        countdown->setPositionX(state->getPositionX() + state->getContentSize().width +
                                ChallengeEntryScreen::kCountdownGap);
    }
    void render(const std::string& what, const Look& look, const std::vector<Probe>& probes) {
        // The look's name ends the file name and keeps the looks apart; a window drawn in several
        // states needs the state in its own part, as in handspeed and handspeed_free.
        renderKept("challenge_" + what + "_" + look.name + ".png", probes);
    }
};

// Finds direct children of the parent only. The place and the tag go into the probe's name, such
// as "card 0 text 401", so a failure tells which piece is missing.
void addTexts(std::vector<Probe>& probes, const std::string& where, eng::Node* parent,
              const std::vector<int>& tags) {
    for (int tag : tags)
        probes.push_back({where + " text " + std::to_string(tag), parent->getChildByTag(tag)});
}

// Collects the pieces that the ZeroError and StarChallenge screens have in common. Text 505
// belongs to the reward and is left out for a state that has none; tags found on just one of the
// screens are added by its test.
std::vector<Probe> frameProbes(eng::Node* root, bool withReward = true) {
    std::vector<Probe> probes = {
        {"return button", root->getChildByTag(ChallengeEntryScreen::TAG_RETURN)},
        {"title", root->getChildByTag(ChallengeEntryScreen::TAG_TITLE)},
    };
    addTexts(probes, "frame", root, {502, 503, 601, 602, 603, 604, 507});
    if (withReward)
        addTexts(probes, "frame", root, {505});
    return probes;
}

TEST_F(ChallengeWindowsOnDesktop, TheHandSpeedWindowInEachLook) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        SelectScene* list = openSongList(look);
        DekaronDataManager* dekaron = DekaronDataManager::getInstance();
        dekaron->setCurIDWithType(GameType::HandSpeed);
        // With no free attempts left the start has a price, so the button's face carries the
        // amount and the gold icon probed below. The second half of the test stores 2 instead and
        // gets the free start.
        dekaron->setNumberHandSpeed(0);
        dekaron->setBuyHandSpeedNumber(3);
        HandSpeedLayer* window = HandSpeedLayer::create();
        show(list, window);
        // The price and the icon are searched for inside the button's normal face, not in the
        // whole window.
        eng::Node* face = window->getStartButton()->getRendererNormal();
        std::vector<Probe> probes = {
            {"panel", window->getRoot()},
            {"start button", face},
            {"close button", window->getRoot()->getChildByTag(BaseWin::TAG_CLOSE_BUTTON)},
            {"price", findLabel(face, std::to_string(window->getPrice()))},
            {"gold", findImage(face, "Sp_QL_HuoBi02.png")},
        };
        int line = 0;
        for (eng::Node* child : window->getRoot()->getChildren()) {
            if (dynamic_cast<eng::Label*>(child) != nullptr)
                probes.push_back({"rule line " + std::to_string(++line), child});
        }
        // Without this check a missing rule line would only shorten the probe list and go
        // unnoticed.
        EXPECT_EQ(line, 4);
        render("handspeed", look, probes);

        // The free start.
        window->removeFromParent();
        dekaron->setNumberHandSpeed(2);
        // A new window is created because the first was built for a paid start, before the count
        // changed.
        window = HandSpeedLayer::create();
        show(list, window);
        render("handspeed_free", look,
               {{"start button", window->getStartButton()->getRendererNormal()}});
        closeSongList();
    }
}

TEST_F(ChallengeWindowsOnDesktop, TheZeroErrorScreenAndItsAttemptsShopInEachLook) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        SelectScene* list = openSongList(look);
        DekaronDataManager* dekaron = DekaronDataManager::getInstance();
        dekaron->setCurIDWithType(GameType::ZeroError);
        // Gives each card another state: card 0 has 2 attempts, score 120 and 4 stars, card 1 has
        // 1, 80 and 2, and card 2 has 0, 40 and 0.
        for (int i = 0; i < 3; ++i) {
            dekaron->setNumberWithID(i, 2 - i);
            dekaron->setZeroErrorScoreWithID(i, 120 - 40 * i);
            dekaron->setZeroErrorStarWithID(i, 4 - 2 * i);
        }
        dekaron->setTotalScoreWithID(ZeroErrorLayer::kMode, 200);
        dekaron->setCurRewardWithID(ZeroErrorLayer::kMode, 60);
        // Created only after all the numbers are stored, so that the screen is built from them.
        ZeroErrorLayer* screen = ZeroErrorLayer::create();
        show(list, screen);
        eng::Node* root = screen->getRoot();
        showTabCountdown(root);
        std::vector<Probe> probes = frameProbes(root);
        addTexts(probes, "frame", root, {506});
        for (int i = 0; i < 3; ++i) {
            // Card tags run on from TAG_FIRST_CARD, so card i shows the data stored under index i
            // above.
            eng::Node* card = root->getChildByTag(ZeroErrorLayer::TAG_FIRST_CARD + i);
            const std::string where = "card " + std::to_string(i);
            addTexts(probes, where, card, {401, 402, 403, 404});
            probes.push_back({where + " add", card->getChildByTag(ZeroErrorLayer::TAG_ADD)});
            probes.push_back({where + " start", card->getChildByTag(ZeroErrorLayer::TAG_START)});
            // Card 2 was given no stars, and its first star is probed all the same, so an unearned
            // star has to draw something too.
            probes.push_back(
                {where + " first star", card->getChildByTag(ZeroErrorLayer::TAG_FIRST_STAR)});
        }
        render("zero_error", look, probes);

        ShopNumber* shop = ShopNumber::create(1);
        ASSERT_NE(shop, nullptr);
        // The shop is a child of the ZeroError screen, so it is drawn over it and is removed along
        // with it.
        screen->addChild(shop, 0, ZeroErrorLayer::TAG_ATTEMPTS_SHOP);
        stepSeconds(0.2f);
        // Calls the handler directly with the phase that ends a touch, so two presses of plus need
        // no tap position.
        for (int i = 0; i < 2; ++i)
            shop->onNumberEvt(nullptr, eng::ui::Widget::TouchEventType::Ended, ShopNumber::PLUS);
        eng::Node* panel = shop->getRoot();
        std::vector<Probe> shopProbes = {{"panel", panel}};
        addTexts(shopProbes, "shop", panel, {401, 402, 403, 405});
        for (int tag : {701, 702, 704, 1001})
            shopProbes.push_back({"shop button " + std::to_string(tag), panel->getChildByTag(tag)});
        render("attempts_shop", look, shopProbes);
        closeSongList();
    }
}

TEST_F(ChallengeWindowsOnDesktop, TheStarChallengeScreenInEachLook) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        // English looks near the top of the ladder, Chinese ones at its foot.
        const bool english = look.language == eng::Language::English;
        // Stage 0 has nothing finished and stage 10 has all ten stages behind it, while 4 and 9
        // lie in between. Each look is drawn twice, with a new song list each time.
        for (int stage : english ? std::vector<int>{4, 9} : std::vector<int>{0, 10}) {
            SCOPED_TRACE(stage);
            SelectScene* list = openSongList(look);
            DekaronDataManager* dekaron = DekaronDataManager::getInstance();
            dekaron->setCurIDWithType(GameType::StarChallenge);
            // Has to come before the scores are written, so that results of an earlier round do
            // not show in this one.
            dekaron->updateDekaronDataWithID(StarChallengeLayer::kMode);  // a fresh cycle
            int stars = 0;
            // Fills the stages before the current one. For stage 4 the scores are 150, 170, 190
            // and 210 with 3, 4, 5 and 3 stars; the second condition stops at the tenth stage.
            for (int s = 0; s < stage && s < 10; ++s) {
                dekaron->setStarChallengeScoreWithID(s, 150 + 20 * s);
                // Keeps what the last call returned, which is then stored as the box value. At
                // stage 0 the loop does not run and it stays 0.
                stars = dekaron->setStarChallenegeStarWithID(s, 3 + s % 3);
            }
            dekaron->setCurStarChallengeID(stage);
            dekaron->setStarChallengeBoxID(stars);
            // Uses the same condition as the reward probes below, so a reward is expected exactly
            // when one was stored.
            dekaron->setCurRewardWithID(StarChallengeLayer::kMode, stage > 0 ? 40 : 0);
            StarChallengeLayer* screen = StarChallengeLayer::create();
            show(list, screen);
            eng::Node* root = screen->getRoot();
            showTabCountdown(root);
            std::vector<Probe> probes = frameProbes(root, stage > 0);  // no reward yet at 0
            addTexts(probes, "frame", root, {508});
            // The box is a child of node 505, so it is looked up only in the states where that
            // node is expected.
            if (stage > 0) {
                probes.push_back({"reward box", root->getChildByTag(505)->getChildByTag(
                                                    StarChallengeLayer::TAG_BOX)});
            }
            // The three cards need not all stand for a stage, so each one is asked which of its
            // two faces it shows. Its background has to draw in either case.
            for (int tag : {201, 202, 203}) {
                eng::Node* card = root->getChildByTag(tag);
                eng::Node* line = card->getChildByTag(StarChallengeLayer::TAG_STAGE_LINE);
                const std::string where = "card " + std::to_string(tag);
                probes.push_back({where + " background", card});
                // Visibility decides which probes apply, as a hidden stage line leaves no pixels
                // to find.
                if (line->isVisible()) {
                    probes.push_back({where + " stage line", line});
                    probes.push_back(
                        {where + " best", line->getChildByTag(StarChallengeLayer::TAG_BEST)});
                    probes.push_back(
                        {where + " star", line->getChildByTag(StarChallengeLayer::TAG_FIRST_STAR)});
                } else {
                    // Probes the placeholder's first child instead of the placeholder node, so the
                    // placeholder must have at least one child.
                    probes.push_back({where + " placeholder",
                                      card->getChildByTag(StarChallengeLayer::TAG_PLACEHOLDER)
                                          ->getChildren()
                                          .front()});
                }
            }
            // The stage number in the name keeps the two pictures of one look from overwriting
            // each other.
            render("star_challenge_" + std::to_string(stage), look, probes);
            closeSongList();
        }
    }
}

}  // namespace
