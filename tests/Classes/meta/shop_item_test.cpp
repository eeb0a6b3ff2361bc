/*
 * Checks the item shop: which bundles it shows, what a purchase takes, credits and reports, and
 * when the window refuses to open or to sell. A test writes its bundle table first, then open()
 * builds a screen, which reads the tables, and adds the shop to it. Later calls of open() reuse
 * that screen until a test sets `screen` to null. Purchases are made by tapping a slot's button,
 * and the results are read from the data manager, the analytics events and the children of the
 * screen.
 */
#include "meta/ShopItem.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "BaseScene.h"
#include "Classes/game/play_fixture.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/PlayerTypes.h"
#include "engine/platform/analytics.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "meta/ShopLayer.h"

namespace {

// Bundles of the three items with the cases that matter: no discount, two
// discounts, and a price that does not divide by the count.
const char* const kBundles = R"([
  {"ItemID": 201, "Num": 3, "Type": 1, "Price": 100, "Sale": 0},
  {"ItemID": 202, "Num": 1, "Type": 1, "Price": 60, "Sale": 0},
  {"ItemID": 202, "Num": 5, "Type": 1, "Price": 100, "Sale": 10},
  {"ItemID": 202, "Num": 10, "Type": 1, "Price": 150, "Sale": 25},
  {"ItemID": 203, "Num": 1, "Type": 1, "Price": 100, "Sale": 0}
])";

// The shop over a screen layer, where it opens the gold shop too.
class ShopItemTest : public PlayFixture {
  protected:
    // The analytics object outlives a single test, so events left by an earlier one would upset
    // the exact counts below.
    void SetUp() override {
        PlayFixture::SetUp();
        eng::Analytics::instance().clearEvents();
    }

    // Before the first open: the tables are read then.
    void writeBundles(const std::string& table = kBundles) {
        writeFile("English_Json/Shop_Item.json", table);
    }
    // The first call builds the screen of `key` (and reads the tables).
    ShopItem* open(int itemId, SceneManager::SceneKey key = SceneManager::SCENE_SELECT) {
        // Reusing the screen lets a test open one window after another. `key` has no effect on
        // those later calls.
        if (screen == nullptr) {
            runScene(SceneManager::getInstance()->getScene(key, false));
            screen = SceneManager::getInstance()->getCurSceneLayer();
        }
        // Null is a result some tests expect, when a record for the item is missing. Nothing is
        // added to the screen then.
        ShopItem* shop = ShopItem::create(itemId);
        if (shop != nullptr) {
            screen->addChild(shop, 10000, ShopItem::TAG_ITEM_SHOP);
            stepFrames(5);  // past the opening animation
        }
        return shop;
    }

    // Slots count from 0 to kBundleSlots - 1 and have consecutive tags.
    static eng::Node* bundle(ShopItem* shop, int index) {
        return shop->getRoot()->getChildByTag(ShopItem::TAG_FIRST_BUNDLE + index);
    }
    // The button sits inside its bundle's node, so that node has to exist.
    static eng::ui::Button* buyButton(ShopItem* shop, int index) {
        return dynamic_cast<eng::ui::Button*>(
            bundle(shop, index)->getChildByTag(ShopItem::TAG_BUNDLE_BUY));
    }
    // Takes any parent, because the texts sit at three depths: on the panel, in a bundle and in
    // the bundle's badge.
    static std::string text(eng::Node* parent, int tag) {
        auto* label = dynamic_cast<eng::ui::Text*>(parent->getChildByTag(tag));
        return label ? label->getString() : "<none>";
    }
    static std::string picture(eng::Node* parent, int tag) {
        auto* sprite = dynamic_cast<eng::Sprite*>(parent->getChildByTag(tag));
        return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "<none>";
    }
    // Taps a point just inside the button's corner and does not call the button directly. A hidden
    // or blocked button can thus be tried the way a player would touch it.
    void buy(ShopItem* shop, int index) {
        tap(windowPoint(buyButton(shop, index), eng::Vec2(20, 20)));
        stepFrame();
    }
    // Goes through all children, because a lookup by tag could not tell one gold shop from two.
    // Each match adds 1.
    int goldShops() const {
        int shops = 0;
        for (eng::Node* child : screen->getChildren())
            shops += dynamic_cast<ShopLayer*>(child) != nullptr;
        return shops;
    }
    const std::vector<eng::AnalyticsEvent>& events() const {
        return eng::Analytics::instance().events();
    }

    // Null until the first open(). Setting it to null again makes the next open() build another
    // screen.
    eng::Layer* screen = nullptr;
};

TEST_F(ShopItemTest, ShowsTheItemAndEachBundleWithItsDiscount) {
    writeBundles();
    ShopItem* shop = open(ITEM_EXP_BONUS);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(picture(shop->getRoot(), ShopItem::TAG_ICON), "Icon/Sp_QL_EXPjc.png");
    EXPECT_EQ(text(shop->getRoot(), ShopItem::TAG_TEXT), "50% more experience this game");

    // The badge text comes from the row's Sale value, 10 giving "-10%". A value of 0 leaves the
    // badge hidden.
    const struct {
        const char* count;
        const char* price;
        const char* badge;  // null: no badge
    } expected[] = {{"x1", "60", nullptr}, {"x5", "100", "-10%"}, {"x10", "150", "-25%"}};
    for (int i = 0; i < ShopItem::kBundleSlots; ++i) {
        SCOPED_TRACE(i);
        eng::Node* cell = bundle(shop, i);
        ASSERT_NE(cell, nullptr);
        EXPECT_TRUE(cell->isVisible());
        EXPECT_EQ(picture(cell, ShopItem::TAG_BUNDLE_ICON), "Icon/Sp_QL_EXPjc.png");
        EXPECT_EQ(text(cell, ShopItem::TAG_BUNDLE_COUNT), expected[i].count);
        ASSERT_NE(buyButton(shop, i), nullptr);
        EXPECT_EQ(buyButton(shop, i)->getTitleText(), expected[i].price);
        eng::Node* badge = cell->getChildByTag(ShopItem::TAG_BUNDLE_BADGE);
        // The badge has to exist even without a discount, since the next line asks whether it is
        // visible.
        ASSERT_NE(badge, nullptr);
        EXPECT_EQ(badge->isVisible(), expected[i].badge != nullptr);
        if (expected[i].badge != nullptr) {
            EXPECT_EQ(text(badge, ShopItem::TAG_BADGE_TEXT), expected[i].badge);
        }
    }
}

TEST_F(ShopItemTest, ABuyPaysCreditsCallsBackOnceReportsAndPopsTheWindowClosed) {
    writeBundles();
    DataManager* data = DataManager::getInstance();
    data->setJewel(100);  // exactly the price
    const int before = data->getItemNumberWithItemID(ITEM_EXP_BONUS);
    ShopItem* shop = open(ITEM_EXP_BONUS, SceneManager::SCENE_OVER);
    ASSERT_NE(shop, nullptr);
    int updates = 0;
    // The function captures local variables by reference, so it may run only while this test does.
    // It checks the credit from inside the call, which fixes the order: first the items, then the
    // call-back.
    shop->setUpdateFunction([&] {
        ++updates;
        EXPECT_EQ(data->getItemNumberWithItemID(ITEM_EXP_BONUS), before + 5)
            << "the bundle is credited before the call-back runs";
    });

    // Slot 1 is the bundle of 5 for 100 gold, which uses up the gold exactly.
    buy(shop, 1);
    EXPECT_EQ(data->getJewel(), 0);
    EXPECT_EQ(data->getItemNumberWithItemID(ITEM_EXP_BONUS), before + 5);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(goldShops(), 0);
    ASSERT_EQ(events().size(), 1u);
    // The report holds the count and the price per item: 100 / 5 = 20.
    EXPECT_EQ(std::get<eng::analytics::ItemPurchase>(events()[0]),
              (eng::analytics::ItemPurchase{"经验加成", 5, 20.0}));

    // While it pops, another bundle cannot be bought.
    data->setJewel(1000);
    // This bundle costs 60 and 1000 gold is there, so only the running close can be what refuses
    // it.
    buy(shop, 0);
    EXPECT_EQ(data->getJewel(), 1000);
    EXPECT_EQ(updates, 1);

    stepSeconds(0.3f);  // 0.32 s since the buy
    // The window is still there now and gone 0.05 s later, which pins the length of the pop. A
    // change to that animation means adjusting both waits.
    ASSERT_EQ(screen->getChildByTag(ShopItem::TAG_ITEM_SHOP), shop) << "still popping";
    stepSeconds(0.05f);
    EXPECT_EQ(screen->getChildByTag(ShopItem::TAG_ITEM_SHOP), nullptr);
    EXPECT_EQ(updates, 1);
}

TEST_F(ShopItemTest, TheReportedPriceIsThePricePerItemInWholeGold) {
    writeBundles();
    // The price per item drops its fraction: 100 / 3 is reported as 33. The others divide evenly,
    // 150 / 10 = 15 and 100 / 1 = 100.
    const struct {
        int itemId;
        int slot;
        eng::analytics::ItemPurchase report;
    } cases[] = {
        {ITEM_SLOW_DOWN, 0, {"减速", 3, 33.0}},
        {ITEM_EXP_BONUS, 2, {"经验加成", 10, 15.0}},
        {ITEM_IGNORE_MISS, 0, {"忽略MISS", 1, 100.0}},
    };
    // Enough for all three purchases together, which cost 100 + 150 + 100 = 350.
    DataManager::getInstance()->setJewel(1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.itemId);
        // Each round expects a single event, so the one from the round before is removed.
        eng::Analytics::instance().clearEvents();
        ShopItem* shop = open(c.itemId);
        ASSERT_NE(shop, nullptr);
        buy(shop, c.slot);
        ASSERT_EQ(events().size(), 1u);
        EXPECT_EQ(std::get<eng::analytics::ItemPurchase>(events()[0]), c.report);
        stepSeconds(0.4f);  // closed
    }
}

// The song-selection screen pays through its top bar, every other screen
// straight in the store: either way the price is taken once.
TEST_F(ShopItemTest, ThePriceIsTakenOnceOnEveryScreen) {
    writeBundles();
    for (SceneManager::SceneKey key : {SceneManager::SCENE_SELECT, SceneManager::SCENE_OVER}) {
        SCOPED_TRACE(key);
        // Makes open() build the screen of the new key; otherwise the second round would run on
        // the first one's screen.
        screen = nullptr;
        DataManager* data = DataManager::getInstance();
        data->setJewel(500);
        ShopItem* shop = open(ITEM_SLOW_DOWN, key);
        ASSERT_NE(shop, nullptr);
        buy(shop, 0);
        EXPECT_EQ(data->getJewel(), 400);
        // The gold is read again after the wait, so a second charge made while the bar counts
        // would show up. 500 - 100 has to stay 400.
        stepSeconds(2.0f);  // the bar's count has run
        EXPECT_EQ(data->getJewel(), 400);
        // The bar's figure is checked only on the song-selection screen, where it must have caught
        // up with the stored gold.
        if (key == SceneManager::SCENE_SELECT) {
            auto* bar = dynamic_cast<BaseScene*>(screen);
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->getShownGold(), 400);
        }
    }
}

TEST_F(ShopItemTest, OneGoldShortOpensTheGoldShopOnceAndBuysNothing) {
    writeBundles();
    DataManager* data = DataManager::getInstance();
    // The bundle tapped below costs 100, one more than this.
    data->setJewel(99);
    const int before = data->getItemNumberWithItemID(ITEM_EXP_BONUS);
    ShopItem* shop = open(ITEM_EXP_BONUS);
    ASSERT_NE(shop, nullptr);
    int updates = 0;
    shop->setUpdateFunction([&] { ++updates; });

    buy(shop, 1);
    ASSERT_EQ(goldShops(), 1);
    auto* goldShop = dynamic_cast<ShopLayer*>(screen->getChildByTag(ShopLayer::TAG_SHOP_LAYER));
    ASSERT_NE(goldShop, nullptr);
    EXPECT_EQ(goldShop->getLocalZOrder(), ShopItem::kGoldShopZOrder);
    EXPECT_EQ(goldShop->getShopType(), ShopLayer::SHOP_GOLD);
    eng::Node* tip = goldShop->getChildByTag(ShopLayer::TAG_TIPS);
    ASSERT_NE(tip, nullptr);
    // The message is the first child of the tip node.
    auto* tipText = dynamic_cast<eng::ui::Text*>(tip->getChildren().front());
    ASSERT_NE(tipText, nullptr);
    EXPECT_EQ(tipText->getString(), "Not enough gold. Trade gems for gold!");
    // Hidden, the gold shop lets the window take a second try.
    goldShop->setVisible(false);
    // This bundle costs 150, again more than the 99 gold, so the window would have reason to open
    // a gold shop once more. The count below shows that no second one is added.
    buy(shop, 2);

    EXPECT_EQ(goldShops(), 1);
    EXPECT_EQ(screen->getChildByTag(ShopItem::TAG_ITEM_SHOP), shop) << "it stays open beneath";
    EXPECT_EQ(data->getJewel(), 99);
    EXPECT_EQ(data->getItemNumberWithItemID(ITEM_EXP_BONUS), before);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(events().empty());
}

TEST_F(ShopItemTest, AnItemWithoutEitherRecordOpensNoWindow) {
    // Item 203 has no bundles; item 299 has bundles but no Item.json record.
    writeBundles(R"([{"ItemID": 201, "Num": 1, "Price": 100, "Sale": 0},
                     {"ItemID": 299, "Num": 1, "Price": 100, "Sale": 0}])");
    EXPECT_EQ(open(ITEM_IGNORE_MISS), nullptr);
    EXPECT_TRUE(logged("ShopItem: no Shop_Item.json record for item 203"));
    // Its bundles are in the table, so only the missing item record can stop the window, and the
    // log has to name that table.
    EXPECT_EQ(open(299), nullptr);
    EXPECT_TRUE(logged("ShopItem: no Item.json record for item 299"));
    // Item 201 has both records. That it opens shows the two refusals above were not caused by an
    // unreadable table.
    EXPECT_NE(open(ITEM_SLOW_DOWN), nullptr);
}

// A bundle is shown only with all three of its list elements, a positive
// count and a price that takes gold; a hidden one cannot be bought.
TEST_F(ShopItemTest, ABundleWithoutAllItsElementsOrWithABadCountIsHidden) {
    // 201: the second row lacks its price, so Price has one element; there is no third.
    // 202: counts 0 and -1 around a good bundle. 203: a price that would pay gold.
    writeBundles(R"([
      {"ItemID": 201, "Num": 1, "Price": 100, "Sale": 0},
      {"ItemID": 201, "Num": 5, "Sale": 10},
      {"ItemID": 202, "Num": 0, "Price": 100, "Sale": 0},
      {"ItemID": 202, "Num": 2, "Price": 150, "Sale": 0},
      {"ItemID": 202, "Num": -1, "Price": 100, "Sale": 0},
      {"ItemID": 203, "Num": 4, "Price": -50, "Sale": 0},
      {"ItemID": 203, "Num": 1, "Price": 80, "Sale": 0}
    ])");
    // Item 201 has two counts but one price, so only slot 0 is complete. Item 202 has the counts
    // 0, 2 and -1, which leaves slot 1. Item 203 loses slot 0 to the price of -50, keeps slot 1 at
    // 80 and has no third row.
    const struct {
        int itemId;
        bool shown[3];
    } cases[] = {
        {ITEM_SLOW_DOWN, {true, false, false}},
        {ITEM_EXP_BONUS, {false, true, false}},
        {ITEM_IGNORE_MISS, {false, true, false}},
    };
    DataManager* data = DataManager::getInstance();
    // More than any price in the table, so a refused purchase cannot be put down to a lack of
    // gold.
    data->setJewel(1000);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.itemId);
        ShopItem* shop = open(c.itemId);
        ASSERT_NE(shop, nullptr);
        for (int i = 0; i < ShopItem::kBundleSlots; ++i)
            EXPECT_EQ(bundle(shop, i)->isVisible(), c.shown[i]) << "bundle " << i;
        // Only the hidden slots are tapped. A purchase at the negative price would raise the gold,
        // which the exact comparison below would catch as well.
        for (int i = 0; i < ShopItem::kBundleSlots; ++i)
            if (!c.shown[i])
                buy(shop, i);
        EXPECT_EQ(data->getJewel(), 1000) << "a hidden bundle sells nothing";
        EXPECT_TRUE(events().empty());
        shop->close();
    }
}

TEST_F(ShopItemTest, ClosesFromATouchOutsideItsPanelOrItsCloseButton) {
    writeBundles();
    // Both ways of closing run on the same screen, so the second round also shows that the shop
    // can be opened again after it was closed.
    for (bool fromCloseButton : {false, true}) {
        SCOPED_TRACE(fromCloseButton);
        ShopItem* shop = open(ITEM_SLOW_DOWN);
        ASSERT_NE(shop, nullptr);
        tap(windowPoint(shop->getRoot(), eng::Vec2(260, 470)));  // on the panel
        // As long as the wait after the closing touch, so a window that wrongly reacted to the
        // panel would be gone by now.
        stepSeconds(0.3f);
        ASSERT_EQ(screen->getChildByTag(ShopItem::TAG_ITEM_SHOP), shop);

        if (fromCloseButton)
            tap(windowPoint(shop->getRoot()->getChildByTag(BaseWin::TAG_CLOSE_BUTTON),
                            eng::Vec2(30, 30)));
        else
            tap(eng::Vec2(320, 60));
        stepSeconds(0.3f);
        EXPECT_EQ(screen->getChildByTag(ShopItem::TAG_ITEM_SHOP), nullptr);
    }
}

}  // namespace
