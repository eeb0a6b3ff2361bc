/*
 * Taps the coin shop's buttons and checks what follows: a log line, no call on the bridge double
 * and nothing new on the scene. A test opens the shop with open(), which runs the scene that
 * CoinShopLayer::scene() builds, and finds the buttons by tag under panel(). SetUp starts the
 * bridge double and takes the calls recorded up to then, so that calls seen later belong to the
 * test.
 */
#include "meta/CoinShopLayer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/bridge_double.h"
#include "engine/core/director.h"
#include "engine/scene/texture_cache.h"
#include "engine/ui/widget.h"
#include "shop_fixture.h"

namespace {

// The coin shop on its own scene, on the shipped layout unless a test writes
// its own.
class CoinShopLayerTest : public ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        ASSERT_TRUE(bridge_double::start());
        bridge_double::takeCalls();
    }
    // The result is nullptr both for an empty scene and for a first child of another type, so a
    // test asserts on it before use.
    CoinShopLayer* open() {
        eng::Scene* scene = CoinShopLayer::scene();
        runScene(scene);
        return scene->getChildren().empty()
                   ? nullptr
                   : dynamic_cast<CoinShopLayer*>(scene->getChildren().front());
    }
    // Looks among the children of the shop's children, as the panel sits one level below the
    // layout's root.
    static eng::Node* panel(CoinShopLayer* shop) {
        for (eng::Node* child : shop->getChildren())
            if (eng::Node* found = child->getChildByTag(CoinShopLayer::TAG_PANEL))
                return found;
        return nullptr;
    }
    static eng::Scene* running() { return eng::Director::getInstance()->getRunningScene(); }
};

TEST_F(CoinShopLayerTest, AButtonAsksForThePackOfItsTagAndNoPurchaseStarts) {
    CoinShopLayer* shop = open();
    ASSERT_NE(shop, nullptr);
    eng::Node* buttons = panel(shop);
    ASSERT_NE(buttons, nullptr);
    for (int tag = 1; tag <= CoinShopLayer::kLastBuyTag; ++tag) {
        SCOPED_TRACE(tag);
        ASSERT_NE(buttons->getChildByTag(tag), nullptr);
        tapOn(buttons->getChildByTag(tag));
        // Limit_Package.json counts from 101: no record, so the store is not asked.
        EXPECT_TRUE(logged("pack " + std::to_string(tag) + " has no store product"));
        EXPECT_TRUE(bridge_double::takeCalls().empty());
        // Fatal on purpose: front() below needs a child to be there.
        ASSERT_EQ(running()->getChildrenCount(), 1u) << "a blocker or window came up";
        EXPECT_EQ(running()->getChildren().front(), shop);
    }
}

TEST_F(CoinShopLayerTest, CloseRemovesTheShopAtOnce) {
    CoinShopLayer* shop = open();
    ASSERT_NE(shop, nullptr);
    tapOn(panel(shop)->getChildByTag(CoinShopLayer::kCloseTag));
    // Counted straight after the tap: the test steps no frames for a closing animation.
    EXPECT_EQ(running()->getChildrenCount(), 0u);
}

TEST_F(CoinShopLayerTest, CleanDataDropsTheCloseTextureFromTheCache) {
    CoinShopLayer* shop = open();
    ASSERT_NE(shop, nullptr);
    eng::TextureCache& cache = eng::TextureCache::instance();
    // Without this check the test would also pass for a shop that never loaded the texture.
    ASSERT_NE(cache.getTextureForKey(CoinShopLayer::kCloseTexture), nullptr);
    shop->cleanData();
    EXPECT_EQ(cache.getTextureForKey(CoinShopLayer::kCloseTexture), nullptr);
    stepFrame();  // the button keeps its own reference and still draws
}

// Only widgets tagged 1 to 6 take a purchase handler: a sprite tagged 2 gets
// none (and is no crash), a widget tagged 0 or 8 asks for nothing.
TEST_F(CoinShopLayerTest, OnlyWidgetsTaggedOneToSixBuy) {
    // The layout has to be written before open(), which builds the shop from it. The children lie
    // far apart, so a tap on one does not land on another.
    writeFile("ui_file/Coin_Shop_Win.csb", R"({"root": {"kind": "Node", "children": [
        {"kind": "Panel", "tag": 99, "size": [400, 400], "anchor": [0.5, 0.5], "children": [
          {"kind": "Sprite", "tag": 2, "position": [60, 60], "texture": "CloseSelected.png"},
          {"kind": "Button", "tag": 0, "position": [200, 60], "normal": "CloseSelected.png"},
          {"kind": "Button", "tag": 8, "position": [340, 60], "normal": "CloseSelected.png"},
          {"kind": "Button", "tag": 5, "position": [200, 300], "normal": "CloseSelected.png"}
        ]}]}})");
    CoinShopLayer* shop = open();
    ASSERT_NE(shop, nullptr);
    eng::Node* buttons = panel(shop);
    ASSERT_NE(buttons, nullptr);
    // The silent tags are tapped before 5, whose own log line contains the text searched for here.
    for (int tag : {2, 0, 8}) {
        SCOPED_TRACE(tag);
        tapOn(buttons->getChildByTag(tag));
        EXPECT_FALSE(logged("has no store product"));
    }
    EXPECT_TRUE(logged("child 2 of the panel is no button"));
    tapOn(buttons->getChildByTag(5));
    EXPECT_TRUE(logged("pack 5 has no store product"));
    // This layout has no child tagged 7; the shop reports that and still opens.
    EXPECT_TRUE(logged("has no close button 7"));
    EXPECT_EQ(running()->getChildrenCount(), 1u);
}

}  // namespace
