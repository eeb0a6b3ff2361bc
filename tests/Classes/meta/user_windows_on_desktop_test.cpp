// The name window with its cursor and the portrait grid drawn by the SDL
// renderer offscreen, as the desktop's --screenshot draws them, in each
// interface style and language, on the player card as it holds them: every
// piece must put its own pixels on the picture. The pictures are kept next to
// the test program (user_<window>_<style>_<language>.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "Classes/meta/user_window_card.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/PlayerTypes.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/list_view.h"
#include "engine/ui/scale9_sprite.h"
#include "engine/ui/text_field.h"
#include "meta/UserHeadLayer.h"
#include "meta/UserNameLayer.h"
#include "support/rgba_picture.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::findTag;
using testing_support::Probe;

using Look = testing_support::ScreenLook;
// The shared table of looks; each has a style, a language and a name that goes into the picture's
// file name.
const auto& kLooks = testing_support::kScreenLooks;

// Both tests go through the looks in the same way: useLook() prepares the scene and card, the test
// adds its window and lets frames pass, and render() takes the picture and checks the probes.
class UserWindowsOnDesktop : public testing_support::ScreenOnDesktop {
  protected:
    // Language, scene and style come first and the player's data after them, all before the caller
    // creates its window, which reads the stored name and portrait as it opens. The new scene also
    // keeps the former look's card out of the picture.
    RecordingCard* useLook(const Look& look) {
        useLanguage(look.language);
        runScene(eng::Scene::create());
        DataManager::getInstance()->setStyle(look.style);
        DekaronDataManager::getInstance()->setUserName("Rin");
        DekaronDataManager::getInstance()->setHeadImageID(104);
        RecordingCard* card = RecordingCard::create();
        scene()->addChild(card);
        return card;
    }
    // Hides the base's render(), so the call to it must be qualified. The whole picture is the
    // reference against which expectEachDraws() tests each probe.
    void render(const std::string& what, const Look& look, const std::vector<Probe>& probes) {
        std::unique_ptr<testing_support::RgbaPicture> whole = ScreenOnDesktop::render("whole.png");
        // The picture is used below, so a failed load ends the check here.
        ASSERT_TRUE(whole->loaded());
        EXPECT_TRUE(keep("user_" + what + "_" + look.name + ".png"));
        expectEachDraws(probes, *whole);
    }
    // Gives the picture node inside a button, so the probe is about what the button draws. A
    // missing child or one of another type gives null, which goes on into the probe list.
    static eng::Node* normalOf(eng::Node* parent, int tag) {
        auto* button = dynamic_cast<eng::ui::Button*>(parent->getChildByTag(tag));
        return button != nullptr ? button->getRendererNormal() : nullptr;
    }
};

TEST_F(UserWindowsOnDesktop, TheNameWindowDrawsItsFieldAndCursorInEachLook) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        RecordingCard* card = useLook(look);
        UserNameLayer* win = UserNameLayer::create();
        ASSERT_NE(win, nullptr);
        card->addChild(win, 99, 1001);
        // Ten frames let the window settle, and its cursor find its place, before the picture is
        // taken.
        stepFrames(10);
        eng::Node* root = win->getRoot();
        // Each probe pairs a label with the node that must be seen. The field shows "Rin" here,
        // and the cursor would be hidden if it were empty.
        const std::vector<Probe> probes = {
            {"portrait", findTag(root, UserNameLayer::TAG_PORTRAIT)},
            {"name", win->getTextField()},
            {"cursor", win->getCursor()},
            {"cancel", normalOf(root, UserNameLayer::TAG_CANCEL)},
            {"OK", normalOf(root, UserNameLayer::TAG_OK)},
            {"close button", findTag(root, BaseWin::TAG_CLOSE_BUTTON)},
        };
        render("name", look, probes);
    }
}

TEST_F(UserWindowsOnDesktop, ThePortraitGridDrawsEveryCellInEachLook) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        RecordingCard* card = useLook(look);
        UserHeadLayer* win = UserHeadLayer::create();
        ASSERT_NE(win, nullptr);
        // The same offset as on the real card, so the picture shows the grid where the player sees
        // it.
        win->setPosition(eng::Vec2(0, -150));
        card->addChild(win, 99, 1002);
        stepFrames(10);
        eng::Node* root = win->getRoot();
        auto* list = dynamic_cast<eng::ui::ListView*>(root->getChildByTag(UserHeadLayer::TAG_LIST));
        // The rows are walked through this pointer below, so a missing list has to stop the test.
        ASSERT_NE(list, nullptr);
        std::vector<Probe> probes = {
            {"cancel", normalOf(root, UserHeadLayer::TAG_CANCEL)},
            {"OK", normalOf(root, UserHeadLayer::TAG_OK)},
        };
        // Takes the cells from the list itself, so a row added to the grid is probed without a
        // change here. The static_cast relies on a row having nothing but buttons as children.
        for (const auto& row : list->getItems())
            for (eng::Node* cell : row->getChildren())
                probes.push_back({"cell", static_cast<eng::ui::Button*>(cell)->getRendererNormal()});
        render("portraits", look, probes);
    }
}

}  // namespace
