// The item shop as a player meets it: a classic game of a shipped song, the
// start area's slot of an item owned 0 times tapped, the shop drawn by the SDL
// renderer offscreen over the play screen (as the desktop's --screenshot
// draws it) in each interface style and language, then a bundle bought in the
// game. Every piece must put its own pixels on the picture. The pictures are
// kept next to the test program (item_shop_<style>_<language>.png).
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/MusicOpern.h"
#include "data/PlayerTypes.h"
#include "engine/scene/label.h"
#include "engine/scene/layer_color.h"
#include "engine/ui/button.h"
#include "engine/ui/scale9_sprite.h"
#include "game/MainGame.h"
#include "meta/ShopItem.h"
#include "support/rgba_picture.h"
#include "support/screen_on_desktop.h"

namespace {

using testing_support::findImage;
using testing_support::findTag;
using testing_support::Probe;

using Look = testing_support::ScreenLook;
const auto& kLooks = testing_support::kScreenLooks;

constexpr int kShippedSong = 1001;  // Configure.json

class ItemShopOnDesktop : public testing_support::ScreenOnDesktop {
  protected:
    // A classic game of the shipped song waiting for its first tap, with no
    // item 202 owned.
    MainGame* startGame(const Look& look) {
        useLanguage(look.language);
        runScene(eng::Scene::create());
        DataManager* data = DataManager::getInstance();
        data->setStyle(look.style);
        data->setFinishNewbieGuide(true);
        data->setJewel(1200);
        data->addItemNumberWithItemID(ITEM_EXP_BONUS,
                                      -data->getItemNumberWithItemID(ITEM_EXP_BONUS));
        DekaronDataManager::getInstance()->setGameType(GameType::Classic);
        data->setGameStartData(GameStartData{kShippedSong});
        MusicOpern::GetInstance()->infoMusicMap();
        MusicOpern::GetInstance()->analyticalData();
        eng::Scene* scene = SceneManager::getInstance()->getScene(SceneManager::SCENE_GAME, false);
        if (scene == nullptr)
            return nullptr;
        runScene(scene);
        return dynamic_cast<MainGame*>(SceneManager::getInstance()->getCurSceneLayer());
    }
    static eng::ui::Button* slot(MainGame* play, int itemId) {
        return dynamic_cast<eng::ui::Button*>(play->getStartArea()->getChildByTag(itemId));
    }
    void tapOn(const eng::Node* node, eng::Vec2 local) {
        tap(node->convertToWorldSpace(local));
        stepFrame();
    }
};

TEST_F(ItemShopOnDesktop, TheSlotOfAnItemNotOwnedOpensTheShopThatSellsItInEachLook) {
    for (const Look& look : kLooks) {
        SCOPED_TRACE(look.name);
        MainGame* play = startGame(look);
        ASSERT_NE(play, nullptr);
        eng::ui::Button* bonus = slot(play, ITEM_EXP_BONUS);
        ASSERT_NE(bonus, nullptr);
        tapOn(bonus, eng::Vec2(60, 60));
        auto* shop = dynamic_cast<ShopItem*>(play->getChildByTag(ShopItem::TAG_ITEM_SHOP));
        ASSERT_NE(shop, nullptr);
        stepSeconds(0.2f);  // opened

        const bool classic = look.style == STYLE_CLASSIC;
        const std::string ui = classic ? "style_classic_ui/" : "ui/";
        const std::string coin =
            classic ? "style_classic_res/Sp_QL_HuoBi02.png" : "image/Sp_QL_HuoBi03.png";
        eng::Node* panel = shop->getRoot();
        std::vector<Probe> probes = {
            {"panel", findImage(panel, ui + "Sp_QL_djsdDi.png"), panel},
            {"close button", findTag(panel, BaseWin::TAG_CLOSE_BUTTON)},
            {"icon", panel->getChildByTag(ShopItem::TAG_ICON)},
            {"description", panel->getChildByTag(ShopItem::TAG_TEXT)},
        };
        for (int i = 0; i < ShopItem::kBundleSlots; ++i) {
            const std::string name = "bundle " + std::to_string(i + 1);
            eng::Node* cell = panel->getChildByTag(ShopItem::TAG_FIRST_BUNDLE + i);
            ASSERT_NE(cell, nullptr);
            auto* buy =
                dynamic_cast<eng::ui::Button*>(cell->getChildByTag(ShopItem::TAG_BUNDLE_BUY));
            ASSERT_NE(buy, nullptr);
            probes.push_back({name + ": band", findImage(cell, ui + "Sp_QL_djsdTiao.png"), cell});
            probes.push_back({name + ": icon", cell->getChildByTag(ShopItem::TAG_BUNDLE_ICON)});
            probes.push_back({name + ": count", cell->getChildByTag(ShopItem::TAG_BUNDLE_COUNT)});
            probes.push_back({name + ": buy button", buy->getRendererNormal()});
            probes.push_back({name + ": price", buy->getTitleLabel()});
            probes.push_back({name + ": coin", findImage(buy, coin)});
            eng::Node* badge = cell->getChildByTag(ShopItem::TAG_BUNDLE_BADGE);
            if (i > 0) {  // the shipped first bundle has no discount
                probes.push_back({name + ": badge", badge});
                probes.push_back({name + ": discount", findTag(badge, ShopItem::TAG_BADGE_TEXT)});
            }
        }
        std::unique_ptr<testing_support::RgbaPicture> whole = render("whole.png");
        ASSERT_TRUE(whole->loaded());
        EXPECT_TRUE(keep(std::string("item_shop_") + look.name + ".png"));
        expectEachDraws(probes, *whole);

        // Bought in the game: the slot shows the count and the shop is gone.
        auto* five = panel->getChildByTag(ShopItem::TAG_FIRST_BUNDLE + 1)
                         ->getChildByTag(ShopItem::TAG_BUNDLE_BUY);
        tapOn(five, eng::Vec2(20, 20));
        stepSeconds(0.4f);
        EXPECT_EQ(play->getChildByTag(ShopItem::TAG_ITEM_SHOP), nullptr);
        EXPECT_EQ(DataManager::getInstance()->getItemNumberWithItemID(ITEM_EXP_BONUS), 5);
        EXPECT_EQ(DataManager::getInstance()->getJewel(), 1200 - 450);
        auto* count = dynamic_cast<eng::Label*>(bonus->getChildByTag(102));
        ASSERT_NE(count, nullptr);
        EXPECT_EQ(count->getString(), "5");
        EXPECT_FALSE(play->isStarted()) << "buying is no tap on the field";
    }
}

}  // namespace
