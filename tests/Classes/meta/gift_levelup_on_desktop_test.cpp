// The free gift window and the level-up window drawn by the SDL renderer
// offscreen, as the desktop's --screenshot draws them, over the classic result
// screen in each interface style and language: every piece must put its own
// pixels on the picture. The pictures are kept next to the test program
// (gift_<look>.png, levelup_<look>.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/scale9_sprite.h"
#include "meta/GetGiftLayer.h"
#include "meta/UpGradeLayer.h"
#include "over/CommonOver.h"
#include "support/rgba_picture.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::findImage;
using testing_support::findLabel;
using testing_support::Probe;

using Look = testing_support::ScreenLook;
const auto& kLooks = testing_support::kScreenLooks;

// The newcomer's first song; a perfect game of it reaches level 2.
constexpr int kSong = 1001;
constexpr int kPerfectScore = 189;

class GiftLevelUpOnDesktop : public testing_support::ScreenOnDesktop {
  protected:
    // The classic result screen of a game of kSong that started at level 1
    // with 1000 gold; `levelUp` keeps the level-up flag the game raised.
    CommonOver* showResults(const Look& look, bool levelUp) {
        useLanguage(look.language);
        runScene(eng::Scene::create());
        DataManager* data = DataManager::getInstance();
        data->setStyle(look.style);
        data->setJewel(1000);
        // Every look starts at level 1 with the first gift due.
        eng::KeyValueStore::instance().setIntegerForKey("game_lv", 1);
        data->setExperience(0);
        data->setCurGiftID(1);
        DekaronDataManager::getInstance()->setGameType(GameType::Classic);
        data->setGameStartData(GameStartData{kSong});
        data->setGameOverData(GameOverData{kPerfectScore});
        if (!levelUp)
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
    // The first child of `parent` of window type T.
    template <typename T>
    static T* childOf(eng::Node* parent) {
        for (eng::Node* child : parent->getChildren())
            if (auto* window = dynamic_cast<T*>(child))
                return window;
        return nullptr;
    }
};

TEST_F(GiftLevelUpOnDesktop, TheShownGiftDrawsEveryPieceInEachLook) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        CommonOver* screen = showResults(look, false);
        ASSERT_NE(screen, nullptr);
        const int gold = DataManager::getInstance()->getJewel();
        GetGiftLayer* gift = GetGiftLayer::create();
        ASSERT_NE(gift, nullptr);
        screen->addChild(gift);
        stepSeconds(2.0f);
        ASSERT_TRUE(gift->isShown());

        const bool classic = look.style == STYLE_CLASSIC;
        const int amount = JsonManager::getInstance()->getPackageWithID(1)->Reward;
        const std::string title =
            JsonManager::getInstance()->getTextString(175) + ":x" + std::to_string(amount);
        eng::Node* rays = findImage(gift, "image/Sp_rewardBg.png");
        const std::vector<Probe> probes = {
            {"rays", rays},
            {"gift", findImage(gift, "image/Sp_jewel.png")},
            {"title", findLabel(gift, title)},
            {"gold purse", findLabel(gift, std::to_string(gold + amount))},
            {"gold coin", findImage(gift, classic ? "style_classic_res/Sp_QL_HuoBi02.png"
                                                  : "image/Sp_QL_HuoBi02.png")},
            {"close button", gift->getCloseButton()->getRendererNormal()},
        };
        std::unique_ptr<testing_support::RgbaPicture> whole = render("whole.png");
        ASSERT_TRUE(whole->loaded());
        EXPECT_TRUE(keep(std::string("gift_") + look.name + ".png"));
        expectEachDraws(probes, *whole);
    }
}

TEST_F(GiftLevelUpOnDesktop, TheBoxOpeningDrawsInEachStyle) {
    for (const Look& look : {kLooks[0], kLooks[2]}) {
        SCOPED_TRACE(look.name);
        CommonOver* screen = showResults(look, false);
        ASSERT_NE(screen, nullptr);
        GetGiftLayer* gift = GetGiftLayer::create();
        ASSERT_NE(gift, nullptr);
        screen->addChild(gift);
        stepSeconds(0.85f);  // the lid flies off, the light rises
        ASSERT_FALSE(gift->isShown());
        std::unique_ptr<testing_support::RgbaPicture> whole = render("whole.png");
        ASSERT_TRUE(whole->loaded());
        EXPECT_TRUE(keep(std::string("gift_box_") + look.name + ".png"));
        // An armature has no size of its own: it lies on the middle of the window.
        expectEachDraws({{"gift box", gift->getBox(), gift->getOverlay()}}, *whole);
    }
}

TEST_F(GiftLevelUpOnDesktop, TheLevelUpWindowDrawsEveryPieceInEachLook) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        CommonOver* screen = showResults(look, true);
        ASSERT_NE(screen, nullptr);
        auto* window = childOf<UpGradeLayer>(screen);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(DataManager::getInstance()->getPlayerLevel(), 2);

        const JsonManager* tables = JsonManager::getInstance();
        const DataGrade* grade = tables->getGradeWithID(2);
        ASSERT_NE(grade, nullptr);
        const std::string song =
            tables->getMusicWithID(tables->getConfigureWithID(1003)->MusicID)->Name;
        eng::ui::Layout* panel = window->getRewardPanel();
        const std::vector<Probe> probes = {
            {"banner", window->getBanner(), window->getOverlay()},
            {"heading", findLabel(panel, tables->getTextString(133))},
            {"reward icon", window->getRewardIcon()},
            {"reward", findLabel(panel, "x" + std::to_string(grade->Reward))},
            {"song", findLabel(panel, song)},
            {"close button", window->getCloseButton()->getRendererNormal()},
        };
        std::unique_ptr<testing_support::RgbaPicture> whole = render("whole.png");
        ASSERT_TRUE(whole->loaded());
        EXPECT_TRUE(keep(std::string("levelup_") + look.name + ".png"));
        expectEachDraws(probes, *whole);
    }
}

}  // namespace
