// The shop-on-shortage pattern as each opener uses it: which tag and z-order
// the shop gets on the current screen layer, whether it shows the tip, and
// that only the screens with the top bar get the bar's refresh on back.
#include <gtest/gtest.h>

#include <string>

#include "BaseScene.h"
#include "data/DataManager.h"
#include "data/PlayerTypes.h"
#include "engine/ui/text.h"
#include "meta/ShopHp.h"
#include "meta/ShopItem.h"
#include "meta/ShopLayer.h"
#include "shop_fixture.h"

namespace {

// Works with an empty gold purse, so that a purchase for gold runs into the shortage. The gold
// count is kept under the Jewel name, as the top-bar test below shows by comparing it with
// getShownGold().
class ShopShortageTest : public ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        DataManager::getInstance()->setJewel(0);
    }
    // Walks the screen's children because getChildByTag() returns a single node and could not
    // reveal a second shop under the same tag. Each match adds one, as the condition is a bool.
    static int shopsTagged(eng::Node* screen, int tag) {
        int count = 0;
        for (eng::Node* child : screen->getChildren())
            count += child->getTag() == tag && dynamic_cast<ShopLayer*>(child) != nullptr;
        return count;
    }
    static std::string tipText(ShopLayer* shop) {
        eng::Node* band = shop->getChildByTag(ShopLayer::TAG_TIPS);
        if (band == nullptr)
            return "<no tip>";
        auto* label = dynamic_cast<eng::ui::Text*>(band->getChildren().front());
        return label ? label->getString() : "<none>";
    }
    // Taps the first buy button of a window's panel, once it has opened.
    void buyFirst(eng::Node* buy) {
        // The time must pass before the tap, while the window is still opening.
        stepSeconds(0.1f);
        tapOn(buy);
    }
};

TEST_F(ShopShortageTest, EachOpenerPutsTheGoldShopWhereItsCallerExpects) {
    // `open` makes the shortage happen on the given screen, and the other fields are what the shop
    // must then show. The first two cases go through a real buy button, the last calls the opener
    // directly.
    struct Case {
        const char* opener;
        std::function<void(eng::Layer* screen)> open;
        int zOrder;
        const char* tip;
    };
    const Case cases[] = {
        {"item shop",
         [this](eng::Layer* screen) {
             ShopItem* items = ShopItem::create(ITEM_SLOW_DOWN);
             screen->addChild(items, 10000, 102);
             // The buy button is found in two steps, first the bundle by its tag and then the
             // button inside it.
             buyFirst(items->getRoot()
                          ->getChildByTag(ShopItem::TAG_FIRST_BUNDLE)
                          ->getChildByTag(ShopItem::TAG_BUNDLE_BUY));
         },
         ShopItem::kGoldShopZOrder, "Not enough gold. Trade gems for gold!"},
        {"heart shop",
         [this](eng::Layer* screen) {
             ShopHp* hearts = ShopHp::create();
             screen->addChild(hearts, 0, ShopHp::TAG_SHOP_HP);
             buyFirst(hearts->getRoot()->getChildByTag(ShopHp::TAG_FIRST_BUY_BUTTON));
         },
         ShopHp::kGoldShopZOrder, "Not enough gold. Trade gems for gold!"},
        {"a song list",
         [](eng::Layer*) {
             // Ignores the screen it is handed, because openOnShortage() finds the current screen
             // layer by itself.
             ShopLayer::openOnShortage(ShopLayer::SHOP_GOLD, ShopLayer::TAG_SHOP_LAYER, 0);
         },
         0, "Not enough gold. Trade gems for gold!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.opener);
        // A new screen for each case, so that a shop left by the previous case can neither be
        // found here nor block the next opening.
        eng::Layer* screen = openScreen(SceneManager::SCENE_SELECT);
        c.open(screen);
        // The shop is looked up on the screen and not taken from the opener, which proves that it
        // became a direct child of the current layer under the expected tag.
        auto* shop = dynamic_cast<ShopLayer*>(screen->getChildByTag(ShopLayer::TAG_SHOP_LAYER));
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(shop->getLocalZOrder(), c.zOrder);
        EXPECT_EQ(shop->getShopType(), ShopLayer::SHOP_GOLD);
        EXPECT_EQ(tipText(shop), c.tip);
        EXPECT_TRUE(shop->hasBackCallback()) << "the song-selection screen has the top bar";
        EXPECT_EQ(DataManager::getInstance()->getJewel(), 0) << "nothing bought";
    }
}

TEST_F(ShopShortageTest, OnlyTheScreensWithTheTopBarGetTheBackCallBack) {
    struct Case {
        SceneManager::SceneKey key;
        bool backCallBack;
    };
    // Two screens of each kind are tried. The gems shop and the popup tag are used here, so the
    // second tip text and a second place are covered along with the callback.
    for (const Case& c :
         {Case{SceneManager::SCENE_START, false}, Case{SceneManager::SCENE_SELECT, true},
          Case{SceneManager::SCENE_OVER, false}, Case{SceneManager::SCENE_ACHIEVEMENT, true}}) {
        SCOPED_TRACE(c.key);
        eng::Layer* screen = openScreen(c.key);
        ASSERT_NE(screen, nullptr);
        ShopLayer* shop =
            ShopLayer::openOnShortage(ShopLayer::SHOP_DIAMOND, ShopLayer::TAG_SELECT_POPUP, 0);
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(screen->getChildByTag(ShopLayer::TAG_SELECT_POPUP), shop);
        EXPECT_EQ(tipText(shop), "Not enough gems. Get more gems!");
        EXPECT_EQ(shop->hasBackCallback(), c.backCallBack);
    }
}

// The check for an existing shop goes by tag and not by currency: a gems shop is refused where a
// gold shop already stands, yet opens under a different tag.
TEST_F(ShopShortageTest, AShopAlreadyThereIsNotOpenedTwice) {
    eng::Layer* screen = openScreen(SceneManager::SCENE_SELECT);
    ASSERT_NE(ShopLayer::openOnShortage(ShopLayer::SHOP_GOLD, ShopLayer::TAG_SHOP_LAYER, 0),
              nullptr);
    EXPECT_EQ(ShopLayer::openOnShortage(ShopLayer::SHOP_DIAMOND, ShopLayer::TAG_SHOP_LAYER, 0),
              nullptr);
    EXPECT_EQ(shopsTagged(screen, ShopLayer::TAG_SHOP_LAYER), 1);
    // Another tag is another place.
    EXPECT_NE(ShopLayer::openOnShortage(ShopLayer::SHOP_DIAMOND, ShopLayer::TAG_SELECT_POPUP, 0),
              nullptr);
}

TEST_F(ShopShortageTest, WithoutACurrentScreenNothingOpens) {
    // A plain scene runs here without a screen layer, so the opener has no place for the shop. It
    // must return null and leave a log line.
    runScene(eng::Scene::create());
    EXPECT_EQ(ShopLayer::openOnShortage(ShopLayer::SHOP_GOLD, ShopLayer::TAG_SHOP_LAYER, 0),
              nullptr);
    EXPECT_TRUE(logged("ShopLayer: no screen to open the shop on"));
}

// The song-selection screen is a top-bar screen: back from the shortage shop
// shows the purses the shop left.
TEST_F(ShopShortageTest, BackFromTheShortageShopRefreshesTheTopBar) {
    eng::Layer* screen = openScreen(SceneManager::SCENE_SELECT);
    auto* bar = dynamic_cast<BaseScene*>(screen);
    ASSERT_NE(bar, nullptr);
    ShopLayer* shop = ShopLayer::openOnShortage(ShopLayer::SHOP_GOLD, ShopLayer::TAG_SHOP_LAYER, 0);
    ASSERT_NE(shop, nullptr);
    stepFrame();
    // The purse is changed behind the bar's back, with no purchase, so the new number can reach
    // the bar only through the refresh that the back button triggers.
    DataManager::getInstance()->setJewel(4321);
    tapOn(shop->getChildByTag(ShopLayer::TAG_BACK_BUTTON));
    // Compares the number the bar displays, not the stored one, which would be 4321 even without a
    // refresh.
    EXPECT_EQ(bar->getShownGold(), 4321);
}

}  // namespace
