// The rating prompt drawn by the SDL renderer offscreen, as the desktop's
// --screenshot draws it, over the classic result screen in each interface
// style and language: every piece must put its own pixels on the picture.
// The pictures are kept next to the test program (rate_prompt_<look>.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/PlayerTypes.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/sprite.h"
#include "engine/ui/menu_item.h"
#include "over/BaseOver.h"
#include "over/RateLayer.h"
#include "support/rgba_picture.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::Probe;

using Look = testing_support::ScreenLook;
const auto& kLooks = testing_support::kScreenLooks;

class RateLayerOnDesktop : public testing_support::ScreenOnDesktop {};

// Repeats the whole set-up for each look, so no look depends on the one before it.
TEST_F(RateLayerOnDesktop, ThePromptDrawsEveryPieceInEachLook) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        useLanguage(look.language);
        // Takes the previous look's screen off before the data it was built from changes.
        runScene(eng::Scene::create());
        DataManager* data = DataManager::getInstance();
        data->setStyle(look.style);
        data->setFinishNewbieGuide(true);
        // The stored 7 makes this the eighth screen, which is when the prompt opens.
        eng::KeyValueStore::instance().setIntegerForKey("GAME_RETRYNUM", 7);
        DekaronDataManager::getInstance()->setGameType(GameType::Classic);
        data->setGameStartData(GameStartData{1001});
        data->setGameOverData(GameOverData{100});
        // Without this a level-up could put its window into the picture as well.
        data->setUpGrade(false);
        eng::Scene* scene = SceneManager::getInstance()->getScene(SceneManager::SCENE_OVER, false);
        ASSERT_NE(scene, nullptr);
        runScene(scene);
        stepSeconds(3.0f);
        auto* screen = dynamic_cast<BaseOver*>(scene->getChildren().front());
        ASSERT_NE(screen, nullptr);
        // The star particles would add pixels of their own that belong to no piece of the prompt.
        screen->removeChildByTag(BaseOver::TAG_STAR_PARTICLE);
        auto* prompt = dynamic_cast<RateLayer*>(screen->getChildByTag(BaseOver::TAG_RATE_LAYER));
        ASSERT_NE(prompt, nullptr);
        // The pieces are found by position: the menu is the background's first child, and it holds
        // yes before no. A change of that order in the prompt has to be followed here.
        eng::Node* menu = prompt->getBackground()->getChildren().front();
        auto* yes = dynamic_cast<eng::ui::MenuItemImage*>(menu->getChildren().at(0));
        auto* no = dynamic_cast<eng::ui::MenuItemImage*>(menu->getChildren().at(1));
        ASSERT_NE(yes, nullptr);
        ASSERT_NE(no, nullptr);
        // The buttons are probed through their normal images, the pictures shown while nothing is
        // pressed.
        const std::vector<Probe> probes = {
            {"background", prompt->getBackground()},
            {"yes", yes->getNormalImage()},
            {"no", no->getNormalImage()},
        };
        std::unique_ptr<testing_support::RgbaPicture> whole = render("whole.png");
        ASSERT_TRUE(whole->loaded());
        // Kept before the probes are checked, so a look whose piece is missing still leaves its
        // picture to look at.
        EXPECT_TRUE(keep(std::string("rate_prompt_") + look.name + ".png"));
        expectEachDraws(probes, *whole);
    }
}

}  // namespace
