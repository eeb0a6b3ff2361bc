// The song-selection screen drawn by the SDL renderer offscreen, as the
// desktop's --screenshot draws it, on each tab in both styles and with the
// more menu open in both languages: every piece must put its own pixels on
// the picture. The pictures are kept next to the test program
// (select_<style>_<language>_<view>.png) for looking at.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Base/BaseWin.h"
#include "BaseScene.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "engine/ui/armature/armature.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/ui/armature/armature_bone.h"
#include "select/SelectScene.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::findTag;
using testing_support::Probe;

// Each test opens a screen, lets it come to rest, renders the whole picture and then checks named
// nodes against it. The nodes belong to the screen just opened, so probes have to be gathered anew
// after each open().
class SelectSceneOnDesktop : public testing_support::ScreenOnDesktop {
  protected:
    // The screen on `tab` in `style`, its movements over.
    SelectScene* open(int style, SelectScene::eLayer tab) {
        // Style, experience and tab are all set before getScene() builds the screen, so that it
        // comes up with them already in place.
        DataManager::getInstance()->setStyle(style);
        // Two thirds of the way to level 2: the level ring shows.
        if (DataManager::getInstance()->getExperience() == 0) {
            // The zero check keeps repeated calls from adding up: a later open() finds experience
            // above zero and leaves the ring where it was. If level 1 needed 90, the first call
            // would add 60.
            DataManager::getInstance()->addExperience(
                JsonManager::getInstance()->getGradeWithID(1)->Exp * 2 / 3);
        }
        SceneManager::getInstance()->setSelectSceneType(tab);
        runScene(SceneManager::getInstance()->getScene(SceneManager::SCENE_SELECT, false));
        stepSeconds(1);
        // The cast gives null when the current layer is not the selection screen, so callers
        // assert on the result before using it.
        return dynamic_cast<SelectScene*>(SceneManager::getInstance()->getCurSceneLayer());
    }
    static eng::Node* root(SelectScene* screen) { return screen->getChildren().front(); }
    // What an armature shows: its first bone's picture.
    static eng::Node* armaturePicture(eng::Node* node) {
        // Null stands for both a node that is no armature and an armature without bones; the bone
        // check has to come before front(), which must not be called on an empty list.
        auto* armature = dynamic_cast<eng::ui::Armature*>(node);
        return armature == nullptr || armature->getBones().empty()
                   ? nullptr
                   : armature->getBones().front()->getDisplay();
    }
};

// Pairs each piece with a name for the failure message. Most nodes are found by tag or name under
// the layout's root, but the ring comes from the screen itself and the more button's badge hangs
// under getChildParent(). The highlight is passed in because which of the two is lit depends on
// the tab.
std::vector<Probe> screenProbes(SelectScene* screen, eng::Node* root, eng::Node* highlight) {
    eng::Node* more = root->getChildByTag(SelectScene::TAG_MORE_BUTTON);
    return {
        {"top bar", testing_support::findName(root, "Sprite_TopBar")},
        {"tab bar", testing_support::findName(root, "Sprite_TabBar")},
        {"player button", root->getChildByTag(BaseScene::TAG_PLAYER_BUTTON)},
        {"level ring", screen->getLevelRing()},
        {"level", root->getChildByTag(BaseScene::TAG_LEVEL_TEXT)},
        {"gems button", root->getChildByTag(BaseScene::TAG_GEMS_BUTTON)},
        {"gems", root->getChildByTag(BaseScene::TAG_GEMS_TEXT)},
        {"hearts button", root->getChildByTag(BaseScene::TAG_HP_BUTTON)},
        {"hearts", root->getChildByTag(BaseScene::TAG_HP_TEXT)},
        {"heart countdown", root->getChildByTag(BaseScene::TAG_HP_TIME_TEXT)},
        {"gold button", root->getChildByTag(BaseScene::TAG_GOLD_BUTTON)},
        {"gold", root->getChildByTag(BaseScene::TAG_GOLD_TEXT)},
        {"common tab", root->getChildByTag(SelectScene::TAG_COMMON_TAB)},
        {"rare tab", root->getChildByTag(SelectScene::TAG_RARE_TAB)},
        {"challenge tab", root->getChildByTag(SelectScene::TAG_CHALLENGE_TAB)},
        {"tab highlight", highlight},
        {"more button", more},
        {"more button's badge", screen->getChildParent()->getChildByTag(SelectScene::TAG_BADGE)},
    };
}

TEST_F(SelectSceneOnDesktop, EachTabInEachStyle) {
    struct Style {
        const char* name;
        int style;
    };
    const SelectScene::eLayer tabs[] = {SelectScene::LAYER_COMMON, SelectScene::LAYER_RARE,
                                        SelectScene::LAYER_DEKARON};
    for (const Style& s : {Style{"fine", STYLE_FINE}, Style{"classic", STYLE_CLASSIC}}) {
        for (SelectScene::eLayer tab : tabs) {
            SCOPED_TRACE(testing::Message() << s.name << " tab " << tab);
            SelectScene* screen = open(s.style, tab);
            ASSERT_NE(screen, nullptr);
            // The highlight lit last is the one under the tab.
            eng::Node* highlight = nullptr;
            // Two armatures share the work of highlighting, so the lit one is picked by the
            // movement it plays, not by its tag. If neither plays it, highlight stays null and
            // goes into the probes as such.
            for (int tag : {SelectScene::TAG_HIGHLIGHT, SelectScene::TAG_OTHER_HIGHLIGHT}) {
                auto* node = static_cast<eng::ui::Armature*>(root(screen)->getChildByTag(tag));
                if (node->getAnimation()->getCurrentMovementID() == "bianliang") {
                    highlight = armaturePicture(node);
                }
            }
            std::unique_ptr<testing_support::RgbaPicture> whole = render("whole.png");
            ASSERT_TRUE(whole->loaded());
            // The style name and the tab's number make the file name, such as
            // select_fine_en_tab2.png for the rare tab, so no pass overwrites the picture of
            // another.
            EXPECT_TRUE(keep(std::string("select_") + s.name + "_en_tab" + std::to_string(tab) +
                             ".png"));
            expectEachDraws(screenProbes(screen, root(screen), highlight), *whole);
        }
    }
}

TEST_F(SelectSceneOnDesktop, TheMoreMenuInEachStyleAndLanguage) {
    struct Case {
        const char* name;
        int style;
        eng::Language language;
    };
    const Case cases[] = {
        {"fine_en", STYLE_FINE, eng::Language::English},
        {"classic_en", STYLE_CLASSIC, eng::Language::English},
        {"fine_zh", STYLE_FINE, eng::Language::Chinese},
        {"classic_zh", STYLE_CLASSIC, eng::Language::Chinese},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        useLanguage(c.language);
        // Every pass ends by opening the instrument window, which marks the instruments as seen.
        // Without this reset the badge probe would find nothing from the second case on. The
        // settings marker needs no reset, as no case opens the settings.
        DataManager::getInstance()->setUdateInstrumentversion("");  // unseen again
        SelectScene* screen = open(c.style, SelectScene::LAYER_COMMON);
        ASSERT_NE(screen, nullptr);
        // The handler is called directly with the ended touch that opens the menu. The second of
        // stepping afterwards lets its movement finish, because the panel is shown only then.
        screen->onMoreEvt(nullptr, eng::ui::Widget::TouchEventType::Ended);
        stepSeconds(1);
        ASSERT_TRUE(screen->isMoreOpen() && screen->isMoreReady());
        eng::Node* panel = root(screen)->getChildByTag(SelectScene::TAG_MORE_PANEL);
        std::vector<Probe> probes = {
            {"menu plate", armaturePicture(root(screen)->getChildByTag(SelectScene::TAG_MORE_ARMATURE))},
        };
        // The tags run in step: i = 1 gives the label "entry 102", the button 702 and the text
        // 502. The text is fetched with findTag instead of a lookup among the panel's direct
        // children.
        for (int i = 0; i < 4; ++i) {
            const std::string entry = std::to_string(101 + i);
            probes.push_back({"entry " + entry, panel->getChildByTag(701 + i)});
            probes.push_back({"entry " + entry + "'s text", findTag(panel, 501 + i)});
        }
        // A fresh player has not seen the instruments and settings yet.
        probes.push_back({"instruments' badge", findTag(panel->getChildByTag(702), SelectScene::TAG_BADGE)});
        probes.push_back({"settings' badge", findTag(panel->getChildByTag(704), SelectScene::TAG_BADGE)});
        std::unique_ptr<testing_support::RgbaPicture> whole = render("whole.png");
        ASSERT_TRUE(whole->loaded());
        EXPECT_TRUE(keep(std::string("select_") + c.name + "_more.png"));
        expectEachDraws(probes, *whole);

        // The instrument window opens over the screen.
        screen->onMoreButtonEvt(nullptr, eng::ui::Widget::TouchEventType::Began,
                                SelectScene::MORE_INSTRUMENTS);
        // Gives the window time to finish opening before it is looked up and drawn.
        stepSeconds(1);
        auto* window = dynamic_cast<BaseWin*>(screen->getChildByTag(SelectScene::TAG_SELECT_POPUP));
        ASSERT_NE(window, nullptr);
        // The earlier picture was taken without the window, so the comparison needs a new one of
        // the screen as it is now.
        whole = render("whole.png");
        EXPECT_TRUE(keep(std::string("select_") + c.name + "_instruments.png"));
        expectEachDraws({{"instrument window", window->getRoot()}}, *whole);
    }
}

}  // namespace
