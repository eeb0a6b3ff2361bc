/*
 * Checks the window that sells extra attempts for a challenge: how the price builds up, what a
 * purchase changes, and what happens when gold is short. The window runs on two hosts, the
 * challenge's entry screen above the song list and the result screen, and each has its own way to
 * be refreshed after a purchase. Expected prices are counted in units read from the game's own
 * table, so the tests hold when that value changes.
 */
#include "meta/ShopNumber.h"

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "BaseScene.h"
#include "Classes/select/challenge_window_fixture.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "engine/platform/analytics.h"
#include "engine/ui/button.h"
#include "select/ZeroErrorLayer.h"

namespace {

// Selects the zero-error challenge and empties the event log before each test, so onlyPurchase can
// insist on exactly one event.
class ShopNumberTest : public ChallengeWindowFixture {
  protected:
    void SetUp() override {
        ChallengeWindowFixture::SetUp();
        eng::Analytics::instance().clearEvents();
        DekaronDataManager::getInstance()->setCurIDWithType(GameType::ZeroError);
    }
    // The entry screen on the song list, the shop for `index` on it.
    ShopNumber* openOnEntryScreen(int index) {
        songList();
        entry = ZeroErrorLayer::create();
        // The entry screen on the song list and the shop on the entry screen carry the same tag.
        // Looking it up on entry therefore finds the shop, and on the song list the entry screen.
        songList()->addChild(entry, 0, TAG_CHALLENGE_WIN);
        ShopNumber* shop = ShopNumber::create(index);
        if (shop != nullptr) {
            entry->addChild(shop, 0, TAG_CHALLENGE_WIN);
            stepSeconds(0.2f);
        }
        return shop;
    }
    static int unit() {
        return JsonManager::getInstance()->getInitValueWithID(ShopNumber::kUnitId);
    }
    // Any character other than '+' presses minus.
    void press(ShopNumber* shop, char which) {
        tapOn(shop->getRoot()->getChildByTag(which == '+' ? ShopNumber::TAG_PLUS
                                                          : ShopNumber::TAG_MINUS));
    }
    void buy(ShopNumber* shop) { tapOn(shop->getRoot()->getChildByTag(ShopNumber::TAG_BUY)); }
    // The size is checked with EXPECT, as ASSERT does not work in a function with a result. An
    // empty log gives a default purchase that fails the caller's comparison; an event of another
    // kind makes std::get throw.
    eng::analytics::ItemPurchase onlyPurchase() {
        const auto& events = eng::Analytics::instance().events();
        EXPECT_EQ(events.size(), 1u);
        return events.empty() ? eng::analytics::ItemPurchase{}
                              : std::get<eng::analytics::ItemPurchase>(events[0]);
    }

    // Set by openOnEntryScreen and null until then, as in the result screen test. Do not use it
    // after removeFromParent until the next opening.
    ZeroErrorLayer* entry = nullptr;
};

// The first attempt costs one unit more than the number bought before, and the second and third in
// the same window cost two and three, with ten as the limit. With 4 bought, one attempt is 5 units
// and two are 5 + 2 = 7; with 12 bought, the first costs 10, not 13.
TEST_F(ShopNumberTest, ThePriceRisesWithEachAttemptAndTheOnesBoughtBefore) {
    const struct {
        int bought;
        const char* presses;
        int count;
        int units;
    } cases[] = {
        {0, "", 1, 1},
        {0, "+", 2, 3},
        {0, "++", 3, 6},
        {0, "++-", 2, 3},
        {4, "", 1, 5},
        {4, "+", 2, 7},
        {12, "", 1, 10},
        // Attempts 10, 11 and 12 cost ten units each.
        {0, "+++++++++++", 12, 1 + 2 + 3 + 4 + 5 + 6 + 7 + 8 + 9 + 10 + 10 + 10},
        // At least one attempt: - stops at 1.
        {0, "-", 1, 1},
        {4, "+--", 1, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.bought) + " bought, presses " + c.presses);
        // Set before the window is created, so that it opens with this count behind it.
        DekaronDataManager::getInstance()->setBuyNumber(1, c.bought);
        ShopNumber* shop = openOnEntryScreen(1);
        ASSERT_NE(shop, nullptr);
        for (const char* p = c.presses; *p != '\0'; ++p)
            press(shop, *p);
        EXPECT_EQ(shop->getCount(), c.count);
        EXPECT_EQ(textOf(shop->getRoot(), ShopNumber::TAG_COUNT), std::to_string(c.count));
        EXPECT_EQ(textOf(shop->getRoot(), ShopNumber::TAG_TOTAL), std::to_string(c.units * unit()));
        // Takes the shop away along with its entry screen, so the next case does not find two
        // windows with the same tag.
        entry->removeFromParent();
    }
}

TEST_F(ShopNumberTest, BuyingOnTheEntryScreenPaysThroughTheTopBarAndRefreshesTheCard) {
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    dekaron->setNumberWithID(0, 0);
    dekaron->setBuyNumber(0, 2);
    ShopNumber* shop = openOnEntryScreen(0);
    ASSERT_NE(shop, nullptr);
    press(shop, '+');
    // Two were bought before, so the first attempt costs 3 units, and the second one adds 2.
    const int total = (3 + 2) * unit();
    ASSERT_EQ(shop->getTotal(), total);
    DataManager::getInstance()->setJewel(total + 7);
    // Brings the top bar up to the new purse before the purchase, so that it has the full amount
    // to count down from.
    dynamic_cast<BaseScene*>(songList())->updateData();

    buy(shop);

    EXPECT_EQ(DataManager::getInstance()->getJewel(), 7);
    EXPECT_EQ(dekaron->getNumberWithID(0), 2);
    EXPECT_EQ(dekaron->getBuyNumber(0), 4);
    EXPECT_EQ(textOf(entry->getRoot()->getChildByTag(ZeroErrorLayer::TAG_FIRST_CARD),
                     ZeroErrorLayer::TAG_ATTEMPTS),
              "2");
    // The event carries the average price of one attempt. Dividing by 2.0 keeps the half when the
    // total is odd.
    EXPECT_EQ(onlyPurchase(), (eng::analytics::ItemPurchase{"购买零错误次数", 2, total / 2.0}));
    stepSeconds(1.0f);
    // Matches tag and type together, since a tag alone does not say that the node is a text.
    eng::Node* goldText = find(songList(), [](eng::Node* node) {
        return node->getTag() == BaseScene::TAG_GOLD_TEXT &&
               dynamic_cast<eng::ui::Text*>(node) != nullptr;
    });
    ASSERT_NE(goldText, nullptr);
    EXPECT_EQ(textOf(goldText->getParent(), BaseScene::TAG_GOLD_TEXT), "7")
        << "the top bar counted down";
    EXPECT_EQ(entry->getChildByTag(TAG_CHALLENGE_WIN), nullptr) << "the window closed";
}

TEST_F(ShopNumberTest, BuyingOnAResultScreenPaysAtOnceAndRefreshesIt) {
    DekaronDataManager::getInstance()->setGameType(GameType::ZeroError);
    runScene(SceneManager::getInstance()->getScene(SceneManager::SCENE_OVER, false));
    eng::Layer* result = SceneManager::getInstance()->getCurSceneLayer();
    ASSERT_NE(result, nullptr);
    DekaronDataManager::getInstance()->setCurIDWithType(GameType::ZeroError);
    ShopNumber* shop = ShopNumber::create(2);
    ASSERT_NE(shop, nullptr);
    int refreshes = 0;
    // The callback stands in for the result screen's refresh. It checks the attempts from inside,
    // 1 held plus 3 bought, so a refresh that ran before the credit would fail here.
    shop->setParentType(true, [&] {
        ++refreshes;
        EXPECT_EQ(DekaronDataManager::getInstance()->getNumberWithID(2), 1 + 3) << "credited first";
    });
    result->addChild(shop, 0, TAG_CHALLENGE_WIN);
    stepSeconds(0.2f);
    DekaronDataManager::getInstance()->setNumberWithID(2, 1);
    DataManager::getInstance()->setJewel(10000);
    press(shop, '+');
    press(shop, '+');
    // Read before the tap, so the checks afterwards do not depend on the window.
    const int total = shop->getTotal();

    buy(shop);

    EXPECT_EQ(DataManager::getInstance()->getJewel(), 10000 - total);
    EXPECT_EQ(refreshes, 1);
    EXPECT_EQ(onlyPurchase().count, 3);
}

TEST_F(ShopNumberTest, ShortOfGoldTheGoldShopOpensAboveAndNothingIsBought) {
    ShopNumber* shop = openOnEntryScreen(0);
    ASSERT_NE(shop, nullptr);
    // One gold short is the largest purse that must be refused.
    DataManager::getInstance()->setJewel(shop->getTotal() - 1);
    const int attempts = DekaronDataManager::getInstance()->getNumberWithID(0);

    buy(shop);

    // The gold shop is looked up on the song list, not on the entry screen, and its z-order is
    // checked because the attempts window stays open below it.
    eng::Node* goldShop = songList()->getChildByTag(ShopNumber::TAG_GOLD_SHOP);
    ASSERT_NE(goldShop, nullptr);
    EXPECT_EQ(goldShop->getLocalZOrder(), ShopNumber::kGoldShopZOrder);
    EXPECT_EQ(DataManager::getInstance()->getJewel(), shop->getTotal() - 1);
    EXPECT_EQ(DekaronDataManager::getInstance()->getNumberWithID(0), attempts);
    EXPECT_TRUE(eng::Analytics::instance().events().empty());
    EXPECT_EQ(entry->getChildByTag(TAG_CHALLENGE_WIN), shop) << "the window stays beneath";
}

TEST_F(ShopNumberTest, OffAChineseDeviceTheButtonsSpeakEnglish) {
    // The classic style writes the captions as button titles, while the fine style has them drawn
    // into the pictures, so there the file names are compared.
    for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
        SCOPED_TRACE(style);
        setStyle(style);
        ShopNumber* shop = openOnEntryScreen(0);
        ASSERT_NE(shop, nullptr);
        eng::Node* root = shop->getRoot();
        EXPECT_EQ(textOf(root, ShopNumber::TAG_COUNT_CAPTION), "Times");
        auto* cancel =
            dynamic_cast<eng::ui::Button*>(root->getChildByTag(ShopNumber::TAG_CLOSE_BUTTON));
        auto* ok = dynamic_cast<eng::ui::Button*>(root->getChildByTag(ShopNumber::TAG_BUY));
        if (style == STYLE_CLASSIC) {
            EXPECT_EQ(cancel->getTitleText(), "Cancel");
            EXPECT_EQ(ok->getTitleText(), "Ok");
        } else {
            EXPECT_EQ(cancel->getNormalFile(), "ui/Bt_QL_cancel.png");
            EXPECT_EQ(ok->getNormalFile(), "ui/Bt_QL_ok.png");
        }
        tapOn(cancel);
        // Gives the window time to close before the check that it has left the entry screen.
        stepSeconds(0.3f);
        EXPECT_EQ(entry->getChildByTag(TAG_CHALLENGE_WIN), nullptr) << "cancel closes the window";
        entry->removeFromParent();
    }
}

}  // namespace
