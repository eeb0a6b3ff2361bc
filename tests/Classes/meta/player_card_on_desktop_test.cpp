// The player card drawn by the SDL renderer offscreen, as the desktop's
// --screenshot draws it, mid-level and at the top level, in each interface
// style and language: every piece must put its own pixels on the picture.
// The pictures are kept next to the test program
// (player_card_<what>_<style>_<language>.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/loading_bar.h"
#include "engine/ui/scale9_sprite.h"
#include "engine/ui/text.h"
#include "meta/PlayerLayer.h"
#include "support/rgba_picture.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::Probe;
using Look = testing_support::ScreenLook;

// Each test runs openIn, profileProbes and render in that order for every look. The probes hold
// plain pointers into the live card, so they must be collected after openIn and drawn before the
// next one replaces the scene.
class PlayerCardOnDesktop : public testing_support::ScreenOnDesktop {
  protected:
    // The card of a player at `level` with `experience`, the bar filled.
    PlayerLayer* openIn(const Look& look, int level, int experience) {
        // Language, style, stored level, experience and portrait are all set before
        // PlayerLayer::create(), so the card is built from them.
        useLanguage(look.language);
        runScene(eng::Scene::create());
        DataManager::getInstance()->setStyle(look.style);
        eng::KeyValueStore::instance().setIntegerForKey("game_lv", level);
        eng::KeyValueStore::instance().setIntegerForKey("game_experience", experience);
        DekaronDataManager::getInstance()->setHeadImageID(104);
        // The helper returns a value, so it cannot use a fatal gtest assertion; a null card is
        // passed back for the caller's ASSERT_NE.
        PlayerLayer* card = PlayerLayer::create();
        if (card != nullptr)
            scene()->addChild(card);
        // The bar grows 5 percent a frame, so a full one needs 20 frames before the picture is
        // taken.
        stepSeconds(1);
        return card;
    }
    void render(const std::string& what, const Look& look, const std::vector<Probe>& probes) {
        // The base class must be named here, since this render hides its namesake and would
        // otherwise be the one looked up.
        std::unique_ptr<testing_support::RgbaPicture> whole = ScreenOnDesktop::render("whole.png");
        ASSERT_TRUE(whole->loaded());
        EXPECT_TRUE(keep("player_card_" + what + "_" + look.name + ".png"));
        expectEachDraws(probes, *whole);
    }
    // Gives null when the tag is absent or is not a button; `parent` itself must exist.
    static eng::Node* normalOf(eng::Node* parent, int tag) {
        auto* button = dynamic_cast<eng::ui::Button*>(parent->getChildByTag(tag));
        return button != nullptr ? button->getRendererNormal() : nullptr;
    }
    // The profile band and the experience, drawn in every state.
    static std::vector<Probe> profileProbes(PlayerLayer* card, const Look& look) {
        eng::Node* panel = card->getRoot();
        std::vector<Probe> probes = {
            {"close button", panel->getChildByTag(BaseWin::TAG_CLOSE_BUTTON)},
            {"portrait", card->getHeadSprite()},
            {"portrait frame", normalOf(panel, 701)},
            {"name", card->getNameText()},
            {"name button", normalOf(panel, 702)},
            {"level", panel->getChildByTag(401)},
            {"experience", card->getExpText()},
            {"experience bar", card->getExpBar()},
        };
        // Badge and title are probed in the fine style only; the classic card has no node 301 and
        // makes no title label.
        if (look.style == STYLE_FINE) {
            probes.push_back({"badge", panel->getChildByTag(301)});
            if (look.language == eng::Language::Chinese) {
                probes.push_back({"title", panel->getChildByTag(602)});
            } else {
                // Outside Chinese the title is a Label added to the panel, not the layout's text
                // 602, so it is found by type among the direct children.
                for (eng::Node* child : panel->getChildren())
                    if (dynamic_cast<eng::Label*>(child) != nullptr)
                        probes.push_back({"title", child});
            }
        }
        return probes;
    }
};

TEST_F(PlayerCardOnDesktop, MidLevelDrawsTheProfileAndTheNextLevel) {
    for (const Look& look : testing_support::kScreenLooks) {
        SCOPED_TRACE(look.name);
        PlayerLayer* card = openIn(look, 3, 120);
        ASSERT_NE(card, nullptr);
        // Level 3 must stay below the top level of the tables, or panel 802 is hidden and its
        // pieces draw nothing.
        eng::Node* reward = card->getRoot()->getChildByTag(802);
        std::vector<Probe> probes = profileProbes(card, look);
        probes.push_back({"reward caption", reward->getChildByTag(402)});
        probes.push_back({"reward icon", reward->getChildByTag(303)});
        probes.push_back({"reward amount", reward->getChildByTag(403)});
        render("mid", look, probes);
    }
}

TEST_F(PlayerCardOnDesktop, TopLevelDrawsItsText) {
    for (const Look& look : testing_support::kScreenLooks) {
        SCOPED_TRACE(look.name);
        const auto& grades = JsonManager::getInstance()->getGrade();
        // The row count serves as the top level, which holds while levels run from 1 without gaps.
        const int top = static_cast<int>(grades.size());
        // Going 30 over the last row's Exp gives a full bar: with an Exp of 100 the card gets 130.
        PlayerLayer* card = openIn(look, top, grades.rbegin()->second->Exp + 30);
        ASSERT_NE(card, nullptr);
        std::vector<Probe> probes = profileProbes(card, look);
        // At the top level text 604 takes the place of reward panel 802, so no reward probes are
        // added.
        probes.push_back({"top level", card->getRoot()->getChildByTag(604)});
        render("top", look, probes);
    }
}

}  // namespace
