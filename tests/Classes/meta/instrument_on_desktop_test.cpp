// The instrument window (a lit, an unlit, a priced and a not-offered place)
// in each interface style and language, and the classic result screen's
// trial and purchase banners in each language, drawn by the SDL renderer
// offscreen as the desktop's --screenshot draws them: every piece must put
// its own pixels on the picture. The pictures are kept next to the test
// program (instrument_<what>_<style>_<language>.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/bridge_double.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/PlayerTypes.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/scale9_sprite.h"
#include "meta/InstrucmentLayer.h"
#include "over/BaseOver.h"
#include "support/rgba_picture.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::findImage;
using testing_support::findTag;
using testing_support::Probe;

using Look = testing_support::ScreenLook;
const auto& kLooks = testing_support::kScreenLooks;

class InstrumentOnDesktop : public testing_support::ScreenOnDesktop {
  protected:
    // The base goes first. If the bridge double does not start, the fatal assertion keeps the test
    // body from running, though TearDown() still runs.
    void SetUp() override {
        ScreenOnDesktop::SetUp();
        ASSERT_TRUE(bridge_double::start());
    }
    void TearDown() override {
        // Takes the recorded bridge calls and drops them, so that they do not carry over into the
        // next test.
        bridge_double::takeCalls();
        ScreenOnDesktop::TearDown();
    }
    // Hides the inherited render() that takes only a file name. The look's name ends the file
    // name, so "banner_trial" becomes instrument_banner_trial_<look>.png and no look overwrites
    // another's picture.
    void render(const std::string& what, const Look& look, const std::vector<Probe>& probes) {
        renderKept("instrument_" + what + "_" + look.name + ".png", probes);
    }
};

TEST_F(InstrumentOnDesktop, TheWindowDrawsEveryPlaceInEachLook) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        useLook(look);
        // Bought before the window is created, so that the third place comes up as an unlit lamp.
        // With the first lit, the second priced and the fourth without a row, one picture covers
        // all four kinds of place.
        DataManager::getInstance()->buyInstrument(INSTRUMENT_OCARINA);
        InstrucmentLayer* window = InstrucmentLayer::create();
        ASSERT_NE(window, nullptr);
        scene()->addChild(window);
        stepFrames(5);
        eng::Node* root = window->getRoot();
        auto* priced = dynamic_cast<eng::ui::Button*>(
            root->getChildByTag(InstrucmentLayer::TAG_FIRST_BUTTON + 1));
        // The probes below read the button's renderer and title through this pointer, so a missing
        // button has to end the test first.
        ASSERT_NE(priced, nullptr);
        // The price button is split into its background, its title and its gem, so a piece that
        // fails to draw is reported by name and not masked by the others.
        std::vector<Probe> probes = {
            {"title", findTag(root, InstrucmentLayer::TAG_TITLE_TEXT)},
            {"lit lamp", window->getLitButton()},
            {"unlit lamp", root->getChildByTag(InstrucmentLayer::TAG_FIRST_BUTTON + 2)},
            {"price button", priced->getRendererNormal()},
            {"price", priced->getTitleLabel()},
            {"gem", findImage(priced, "image/Sp_QL_HuoBi01.png")},
            {"ok", root->getChildByTag(InstrucmentLayer::TAG_OK_BUTTON)},
            {"close", root->getChildByTag(BaseWin::TAG_CLOSE_BUTTON)},
        };
        for (int place = 0; place < InstrucmentLayer::kPlaces; ++place)
            probes.push_back({"caption " + std::to_string(place),
                              findTag(root, InstrucmentLayer::TAG_FIRST_CAPTION + place)});
        // A place that is not offered has a plain label instead of a button, so it is found by its
        // type among the root's direct children.
        for (eng::Node* child : root->getChildren()) {
            if (dynamic_cast<eng::Label*>(child) != nullptr)
                probes.push_back({"not offered", child});
        }
        render("window", look, probes);
    }
}

TEST_F(InstrumentOnDesktop, BothBannersDrawEveryPieceInClassicInEachLanguage) {
    // The number of games played with the trial instrument picks the banner: 0 gives the trial
    // offer, 1 the offer to buy.
    struct Banner {
        const char* what;
        int gamesPlayed;
    };
    for (const Look& look : kLooks) {
        if (look.style != STYLE_CLASSIC)
            continue;
        for (const Banner& banner : {Banner{"trial", 0}, Banner{"purchase", 1}}) {
            SCOPED_TRACE(std::string(look.name) + " " + banner.what);
            useLook(look);
            DataManager* data = DataManager::getInstance();
            data->setCanTryInstrument(true);
            // The two banners differ only here and in the next line: false and 0 for the trial,
            // true and 1 for the purchase.
            data->setTryInstrument(banner.gamesPlayed > 0);
            data->setTryInstrumentNumber(banner.gamesPlayed);
            data->setTryInstrumentID(INSTRUMENT_OCARINA);
            DekaronDataManager::getInstance()->setGameType(GameType::Classic);
            data->saveBestScore(101, 180);
            data->setGameStartData(GameStartData{1001});
            data->setGameOverData(GameOverData{100});
            // Has to follow setGameOverData(), since a game's result can raise the level-up flag.
            // Left raised, it would bring up the level-up window over the result screen and its
            // banner.
            data->setUpGrade(false);
            // The screen is created only after all the data above is set, because it picks its
            // banner from that data.
            eng::Scene* scene = SceneManager::getInstance()->getScene(SceneManager::SCENE_OVER, true);
            ASSERT_NE(scene, nullptr);
            runScene(scene);
            // Gives the result screen time to finish its entrance, so the pieces are drawn where
            // they come to rest.
            stepSeconds(3.0f);
            auto* screen = dynamic_cast<BaseOver*>(scene->getChildren().front());
            ASSERT_NE(screen, nullptr);
            // The star particles keep moving and could mix their pixels with those of the probed
            // pieces.
            screen->removeChildByTag(BaseOver::TAG_STAR_PARTICLE);
            eng::Node* strip = screen->getChildByTag(BaseOver::TAG_TRIAL_BANNER);
            ASSERT_NE(strip, nullptr);
            auto* button =
                dynamic_cast<eng::ui::Button*>(strip->getChildByTag(BaseOver::TAG_BANNER_BUTTON));
            ASSERT_NE(button, nullptr);
            std::vector<Probe> probes = {
                {"picture", strip->getChildByTag(BaseOver::TAG_BANNER_PICTURE)},
                {"name", strip->getChildByTag(BaseOver::TAG_BANNER_NAME)},
                {"button", button->getRendererNormal()},
                {"button title", button->getTitleLabel()},
            };
            // The last piece depends on the banner: the trial has a hint on the strip, the
            // purchase a gem inside its button. Asking for both would fail on either banner.
            if (banner.gamesPlayed == 0)
                probes.push_back({"hint", strip->getChildByTag(BaseOver::TAG_BANNER_HINT)});
            else
                probes.push_back({"gem", findImage(button, "image/Sp_QL_HuoBi01.png")});
            render(std::string("banner_") + banner.what, look, probes);
        }
    }
}

}  // namespace
