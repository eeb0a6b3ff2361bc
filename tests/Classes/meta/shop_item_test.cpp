#include "meta/ShopItem.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "Classes/game/play_fixture.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/PlayerTypes.h"
#include "engine/platform/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"

namespace {

// The shop over the song list, the screen layer it opens the gold shop on.
class ShopItemTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        eng::Analytics::instance().clearEvents();
    }

    // The first call builds the song list (and reads the tables).
    ShopItem* open(int itemId) {
        if (screen == nullptr) {
            runScene(SceneManager::getInstance()->getScene(SceneManager::SCENE_SELECT, false));
            screen = SceneManager::getInstance()->getCurSceneLayer();
        }
        ShopItem* shop = ShopItem::create(itemId);
        if (shop != nullptr) {
            screen->addChild(shop, 10000, 102);
            stepFrames(5);  // past the opening animation
        }
        return shop;
    }

    static eng::Node* offer(ShopItem* shop, int index) {
        return shop->getRoot()->getChildByTag(ShopItem::TAG_FIRST_OFFER + index);
    }
    static std::string text(eng::Node* parent, int tag) {
        auto* label = dynamic_cast<eng::ui::Text*>(parent->getChildByTag(tag));
        return label ? label->getString() : "<none>";
    }
    void buy(ShopItem* shop, int index) {
        tap(windowPoint(offer(shop, index)->getChildByTag(ShopItem::TAG_OFFER_BUY),
                        eng::Vec2(20, 20)));
        stepFrame();
    }
    int goldShops() const {
        int shops = 0;
        for (eng::Node* child : screen->getChildren())
            shops += child->getTag() == ShopItem::TAG_GOLD_SHOP ? 1 : 0;
        return shops;
    }

    eng::Layer* screen = nullptr;
};

TEST_F(ShopItemTest, ShowsTheItemAndItsFirstThreeOffers) {
    ShopItem* shop = open(ITEM_SLOW_DOWN);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(text(shop->getRoot(), ShopItem::TAG_NAME), "Slow-down");
    auto* icon =
        dynamic_cast<eng::ui::ImageView*>(shop->getRoot()->getChildByTag(ShopItem::TAG_ICON));
    ASSERT_NE(icon, nullptr);
    EXPECT_GT(icon->getContentSize().width, 0) << "the Item.json icon is loaded";

    const struct {
        const char* count;
        const char* price;
        bool sale;
        const char* saleText;
    } expected[] = {
        {"x1", "100", false, ""}, {"x5", "450", true, "-10%"}, {"x10", "800", true, "-20%"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        eng::Node* node = offer(shop, i);
        ASSERT_NE(node, nullptr);
        EXPECT_TRUE(node->isVisible());
        EXPECT_EQ(text(node, ShopItem::TAG_OFFER_COUNT), expected[i].count);
        EXPECT_EQ(text(node, ShopItem::TAG_OFFER_PRICE), expected[i].price);
        EXPECT_EQ(node->getChildByTag(ShopItem::TAG_OFFER_SALE)->isVisible(), expected[i].sale);
        if (expected[i].sale) {
            EXPECT_EQ(text(node, ShopItem::TAG_OFFER_SALE), expected[i].saleText);
        }
    }
}

TEST_F(ShopItemTest, AnItemWithFewerOffersHidesTheRest) {
    writeFile("English_Json/Shop_Item.json",
              R"([{"ItemID": 203, "Num": 2, "Type": 1, "Price": 150, "Sale": 0}])");
    ShopItem* shop = open(ITEM_IGNORE_MISS);
    ASSERT_NE(shop, nullptr);
    EXPECT_TRUE(offer(shop, 0)->isVisible());
    EXPECT_EQ(text(offer(shop, 0), ShopItem::TAG_OFFER_COUNT), "x2");
    EXPECT_FALSE(offer(shop, 1)->isVisible());
    EXPECT_FALSE(offer(shop, 2)->isVisible());
}

TEST_F(ShopItemTest, AnItemWithoutARowOpensNoShop) {
    EXPECT_EQ(open(299), nullptr);
    EXPECT_TRUE(logged("ShopItem: no Item.json row for item 299"));
}

TEST_F(ShopItemTest, BuyingTakesTheGoldAddsTheItemsAndReports) {
    DataManager* data = DataManager::getInstance();
    data->setJewel(1000);
    const int before = data->getItemNumberWithItemID(ITEM_EXP_BONUS);
    ShopItem* shop = open(ITEM_EXP_BONUS);
    ASSERT_NE(shop, nullptr);
    int updates = 0;
    shop->setUpdateFunction([&] {
        ++updates;
        EXPECT_EQ(data->getItemNumberWithItemID(ITEM_EXP_BONUS), before + 5)
            << "the item is credited before the update runs";
    });

    buy(shop, 1);

    EXPECT_EQ(data->getJewel(), 550);
    EXPECT_EQ(data->getItemNumberWithItemID(ITEM_EXP_BONUS), before + 5);
    EXPECT_EQ(updates, 1);
    EXPECT_EQ(goldShops(), 0);
    ASSERT_EQ(eng::Analytics::instance().events().size(), 1u);
    EXPECT_EQ(std::get<eng::analytics::ItemPurchase>(eng::Analytics::instance().events()[0]),
              (eng::analytics::ItemPurchase{"经验加成", 5, 90.0}));
    EXPECT_NE(offer(shop, 1)->getChildByTag(ShopItem::TAG_BOUGHT_MARK), nullptr);
    stepSeconds(0.6f);
    EXPECT_EQ(offer(shop, 1)->getChildByTag(ShopItem::TAG_BOUGHT_MARK), nullptr)
        << "the confirmation goes by itself";
}

TEST_F(ShopItemTest, TooLittleGoldOpensOneGoldShopAndBuysNothing) {
    DataManager* data = DataManager::getInstance();
    data->setJewel(449);
    const int before = data->getItemNumberWithItemID(ITEM_SLOW_DOWN);
    ShopItem* shop = open(ITEM_SLOW_DOWN);
    ASSERT_NE(shop, nullptr);
    int updates = 0;
    shop->setUpdateFunction([&] { ++updates; });

    buy(shop, 1);
    ASSERT_EQ(goldShops(), 1);
    eng::Node* goldShop = screen->getChildByTag(ShopItem::TAG_GOLD_SHOP);
    EXPECT_EQ(goldShop->getLocalZOrder(), ShopItem::kGoldShopZOrder);
    // Hidden, the gold shop lets the window take a second try.
    goldShop->setVisible(false);
    buy(shop, 2);

    EXPECT_EQ(goldShops(), 1);
    EXPECT_EQ(data->getJewel(), 449);
    EXPECT_EQ(data->getItemNumberWithItemID(ITEM_SLOW_DOWN), before);
    EXPECT_EQ(updates, 0);
    EXPECT_TRUE(eng::Analytics::instance().events().empty());
}

TEST_F(ShopItemTest, ClosesFromATouchOutsideItsPanelOrItsCloseButton) {
    for (bool fromCloseButton : {false, true}) {
        SCOPED_TRACE(fromCloseButton);
        ShopItem* shop = open(ITEM_SLOW_DOWN);
        ASSERT_NE(shop, nullptr);
        tap(windowPoint(shop->getRoot(), eng::Vec2(260, 470)));  // on the panel
        stepSeconds(0.3f);
        ASSERT_EQ(screen->getChildByTag(102), shop);

        if (fromCloseButton)
            tap(windowPoint(shop->getRoot()->getChildByTag(BaseWin::TAG_CLOSE_BUTTON),
                            eng::Vec2(30, 30)));
        else
            tap(eng::Vec2(320, 60));
        stepSeconds(0.3f);
        EXPECT_EQ(screen->getChildByTag(102), nullptr);
    }
}

}  // namespace
