/*
 * Checks the heart shop: its texts, the countdown to the next heart, what a purchase changes and
 * how the window closes. The fixture writes a small rules table before the data manager first
 * reads it, setHearts() then stores a heart count and a matching start time, and open() puts the
 * shop on a freshly built screen. That order matters, because the window shows the data as it
 * stands when it is opened. `screen` is shared by open(), stillOpen() and the tests, and is valid
 * only after open().
 */
#include "meta/ShopHp.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "BaseScene.h"
#include "data/DataManager.h"
#include "engine/platform/analytics.h"
#include "engine/scene/label.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "meta/ShopLayer.h"
#include "shop_fixture.h"

namespace {

using ::testing::ElementsAre;

// 300 s a heart, a cap of 5.
const char* const kRules =
    R"([{"ID": 101, "Value": 300}, {"ID": 102, "Value": 5}, {"ID": 126, "Value": 1}])";

class ShopHpTest : public ShopFixture {
  protected:
    // The base fixture has just released the singletons, and its scratch folder is searched first,
    // so the first use of data() reads these rules instead of the shipped ones.
    void SetUp() override {
        ShopFixture::SetUp();
        writeFile("English_Json/Initialize.json", kRules);
    }
    DataManager& data() { return *DataManager::getInstance(); }
    // `hearts` stored, the next one due in `seconds`.
    void setHearts(int hearts, int seconds) {
        eng::KeyValueStore::instance().setIntegerForKey("heart_number", hearts);
        // The start is moved back by the part of the period that has already passed. With a period
        // of 300 s and 100 s to go, it lies 200 s before now. `seconds` should therefore stay
        // between 0 and the period.
        data().setHpStartTime(data().getCurSystemTime() - (data().getHpRestore() - seconds));
    }
    // The heart shop on the current screen of `key`, opened.
    ShopHp* open(SceneManager::SceneKey key = SceneManager::SCENE_SELECT) {
        screen = openScreen(key);
        ShopHp* shop = ShopHp::create();
        if (shop != nullptr) {
            // The tag is what stillOpen() searches for; a shop added without it would look closed
            // from the start.
            screen->addChild(shop, 0, ShopHp::TAG_SHOP_HP);
            stepFrames(5);  // past the opening
        }
        return shop;
    }
    static std::string text(ShopHp* shop, int tag) {
        auto* label = dynamic_cast<eng::ui::Text*>(shop->getRoot()->getChildByTag(tag));
        return label ? label->getString() : "<none>";
    }
    // Packs count from 0 and their buttons have consecutive tags. Null comes back when the button
    // is absent.
    static eng::ui::Button* buyButton(ShopHp* shop, int pack) {
        return dynamic_cast<eng::ui::Button*>(
            shop->getRoot()->getChildByTag(ShopHp::TAG_FIRST_BUY_BUTTON + pack));
    }
    bool stillOpen() const { return screen->getChildByTag(ShopHp::TAG_SHOP_HP) != nullptr; }

    eng::Layer* screen = nullptr;
};

TEST_F(ShopHpTest, ShowsTheHeartsTheHintAndThePacks) {
    setHearts(2, 100);
    ShopHp* shop = open();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(text(shop, ShopHp::TAG_HEARTS_TEXT), "2");
    EXPECT_EQ(text(shop, ShopHp::TAG_HINT_TEXT), "Buy hearts with gold");
    const char* amounts[] = {"x5", "x10", "x20"};
    const char* prices[] = {"200", "380", "700"};
    // The amounts and prices come from the shipped pack table, as this suite's SetUp() replaces
    // only the rules.
    for (int pack = 0; pack < ShopHp::kPackSlots; ++pack) {
        SCOPED_TRACE(pack);
        EXPECT_EQ(text(shop, ShopHp::TAG_FIRST_PACK_TEXT + pack), amounts[pack]);
        eng::ui::Button* buy = buyButton(shop, pack);
        ASSERT_NE(buy, nullptr);
        EXPECT_EQ(buy->getTitleText(), prices[pack]);
        // The price starts at the button's middle.
        EXPECT_FLOAT_EQ(buy->getTitleLabel()->getAnchorPoint().x, 0);
        EXPECT_FLOAT_EQ(buy->getTitleLabel()->getPositionX(), buy->getContentSize().width / 2);
    }
}

TEST_F(ShopHpTest, TheCountdownShowsMinutesAndSecondsAndStepsEverySecond) {
    setHearts(3, 66);
    ShopHp* shop = open();
    ASSERT_NE(shop, nullptr);
    // Called by hand to reach a fraction: 66 - 0.6 leaves 65.4 s, shown as 01:05 with the fraction
    // dropped. One more second leaves 64.4 s, shown as 01:04.
    shop->updateHpRestore(0.6f);  // 65.4 s to go
    EXPECT_EQ(text(shop, ShopHp::TAG_COUNTDOWN_TEXT), "01:05");
    stepSeconds(1.0f);
    EXPECT_EQ(text(shop, ShopHp::TAG_COUNTDOWN_TEXT), "01:04");
}

TEST_F(ShopHpTest, PassingZeroAddsAHeartAndTheCapEndsTheCountdown) {
    struct Case {
        int hearts;
        int shownAfter;
        const char* countdownAfter;
        bool counting;
    };
    // With a cap of 5, going from 3 to 4 hearts starts another period of 300 s, shown as 05:00,
    // while going from 4 to 5 reaches the cap and stops the counting.
    for (const Case& c : {Case{3, 4, "05:00", true}, Case{4, 5, "Full", false}}) {
        SCOPED_TRACE(c.hearts);
        setHearts(c.hearts, 1);
        ShopHp* shop = open();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(text(shop, ShopHp::TAG_COUNTDOWN_TEXT), "00:01");
        // If the 0.2 s were carried over, 299.8 s would remain and the label would read 04:59.
        shop->updateHpRestore(1.2f);  // past 0 by 0.2 s: the next one takes a full period
        EXPECT_EQ(text(shop, ShopHp::TAG_HEARTS_TEXT), std::to_string(c.shownAfter));
        EXPECT_EQ(text(shop, ShopHp::TAG_COUNTDOWN_TEXT), c.countdownAfter);
        EXPECT_EQ(shop->isCountingDown(), c.counting);
        stepSeconds(3.0f);
        EXPECT_EQ(shop->getShownHearts(), c.shownAfter) << "at most one heart per period";
        screen->removeChildByTag(ShopHp::TAG_SHOP_HP);
    }
}

TEST_F(ShopHpTest, FullHeartsOrNoRefillShowNoCountdown) {
    struct Case {
        const char* rules;
        int hearts;
        const char* countdown;
    };
    // Seven hearts lie above the cap and count as full. In the last case the period is 0, so two
    // hearts of five still start no countdown.
    const Case cases[] = {
        {kRules, 5, "Full"},
        {kRules, 7, "Full"},
        {R"([{"ID": 101, "Value": 0}, {"ID": 102, "Value": 5}])", 2, "00:00"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.countdown);
        // The screen goes first and the singletons after it, so nothing reads released data. The
        // next data manager then picks up the rules written below.
        runScene(eng::Scene::create());
        releaseGameSingletons();
        writeFile("English_Json/Initialize.json", c.rules);
        eng::KeyValueStore::instance().setIntegerForKey("heart_number", c.hearts);
        ShopHp* shop = open();
        ASSERT_NE(shop, nullptr);
        EXPECT_EQ(text(shop, ShopHp::TAG_HEARTS_TEXT), std::to_string(c.hearts));
        EXPECT_EQ(text(shop, ShopHp::TAG_COUNTDOWN_TEXT), c.countdown);
        EXPECT_FALSE(shop->isCountingDown());
        stepSeconds(2.0f);
        EXPECT_EQ(text(shop, ShopHp::TAG_COUNTDOWN_TEXT), c.countdown);
    }
}

TEST_F(ShopHpTest, GoldEqualToThePriceBuysAndTheWindowClosesWithAPop) {
    struct Case {
        SceneManager::SceneKey key;
        int hearts;
        int pack;
        int price;
        int heartsAfter;
    };
    // Each row uses another screen and another pack: 5 + 5 = 10, 2 + 10 = 12 and 3 + 20 = 23
    // hearts.
    const Case cases[] = {
        // Hearts bought may pass the cap.
        {SceneManager::SCENE_OVER, 5, 0, 200, 10},
        {SceneManager::SCENE_ACHIEVEMENT, 2, 1, 380, 12},
        {SceneManager::SCENE_SELECT, 3, 2, 700, 23},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        // The check below accepts exactly one event, so those of the previous round have to go.
        eng::Analytics::instance().clearEvents();
        setHearts(c.hearts, 100);
        data().setJewel(c.price);
        ShopHp* shop = open(c.key);
        ASSERT_NE(shop, nullptr);
        tapOn(buyButton(shop, c.pack));

        EXPECT_EQ(data().getJewel(), 0);
        EXPECT_EQ(data().getHpNumber(), c.heartsAfter);
        // The pack is reported as one item with its size in the name and its full price: the first
        // case gives a name ending in x5, a count of 1 and 200.0.
        EXPECT_THAT(eng::Analytics::instance().events(),
                    ElementsAre(eng::AnalyticsEvent(eng::analytics::ItemPurchase{
                        "体力x" + std::to_string(c.heartsAfter - c.hearts), 1,
                        static_cast<double>(c.price)})));
        EXPECT_EQ(screen->getChildByTag(ShopLayer::TAG_SHOP_LAYER), nullptr);
        // A second tap while it pops buys nothing more.
        tapOn(buyButton(shop, c.pack));
        EXPECT_EQ(data().getHpNumber(), c.heartsAfter);
        // Two moments of the closing are checked: after about 0.1 s the panel is larger than 1.1
        // times its size, and a quarter of a second later the window is gone. A change to the
        // pop's timing affects both waits.
        stepSeconds(0.1f);
        EXPECT_GT(shop->getRoot()->getScale(), 1.1f) << "it grows first";
        stepSeconds(0.25f);
        EXPECT_FALSE(stillOpen());
    }
}

// On the song-selection screen the top bar pays and shows it, counting up.
TEST_F(ShopHpTest, BuyingOnTheSongSelectionScreenAnimatesTheTopBar) {
    setHearts(3, 100);
    data().setJewel(1000);
    ShopHp* shop = open(SceneManager::SCENE_SELECT);
    ASSERT_NE(shop, nullptr);
    auto* bar = dynamic_cast<BaseScene*>(screen);
    ASSERT_NE(bar, nullptr);
    // The first pack costs 200 and holds 5 hearts, so 1000 gold becomes 800 and 3 hearts become 8.
    // The stored gold is final at once, while the bar still has its update scheduled.
    tapOn(buyButton(shop, 0));
    EXPECT_EQ(data().getJewel(), 800);
    EXPECT_EQ(bar->getShownHp(), 8);
    EXPECT_TRUE(bar->isScheduled("BaseScene::updateJewelText")) << "the gold counts down";
}

TEST_F(ShopHpTest, OneGoldLessOpensTheGoldShopAboveAndBuysNothing) {
    setHearts(3, 100);
    // The first pack costs 200. Together with the purchase at exactly the price, this fixes the
    // limit: 200 gold buys, 199 does not.
    data().setJewel(199);
    ShopHp* shop = open(SceneManager::SCENE_OVER);
    ASSERT_NE(shop, nullptr);
    tapOn(buyButton(shop, 0));

    auto* goldShop = dynamic_cast<ShopLayer*>(screen->getChildByTag(ShopLayer::TAG_SHOP_LAYER));
    ASSERT_NE(goldShop, nullptr);
    EXPECT_EQ(goldShop->getLocalZOrder(), ShopHp::kGoldShopZOrder);
    EXPECT_EQ(goldShop->getShopType(), ShopLayer::SHOP_GOLD);
    EXPECT_NE(goldShop->getChildByTag(ShopLayer::TAG_TIPS), nullptr);
    EXPECT_FALSE(goldShop->hasBackCallback()) << "a result screen has no top bar";
    EXPECT_TRUE(stillOpen()) << "the heart shop waits beneath";
    EXPECT_EQ(data().getJewel(), 199);
    EXPECT_EQ(data().getHpNumber(), 3);
    EXPECT_TRUE(eng::Analytics::instance().events().empty());
}

TEST_F(ShopHpTest, PacksMissingFromTheTableKeepTheLayoutAndBuyNothing) {
    // This one record replaces the whole shipped table, so only the first slot has a pack. It has
    // to be written before data() is first used.
    writeFile("English_Json/Shop_Hp.json", R"([{"Hp": 2, "Price": 50}])");
    setHearts(1, 100);
    data().setJewel(1000);
    ShopHp* shop = open(SceneManager::SCENE_OVER);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(text(shop, ShopHp::TAG_FIRST_PACK_TEXT), "x2");
    // No record fills this slot, so it still shows the text from the layout.
    EXPECT_EQ(text(shop, ShopHp::TAG_FIRST_PACK_TEXT + 1), "x0");
    // 1000 gold is plenty, so the tap fails because the pack is missing and not for want of gold.
    tapOn(buyButton(shop, 2));
    EXPECT_EQ(data().getJewel(), 1000);
    EXPECT_TRUE(stillOpen());
}

TEST_F(ShopHpTest, ATapOnThePanelKeepsItATapOutsideClosesIt) {
    ShopHp* shop = open();
    ASSERT_NE(shop, nullptr);
    tap(windowPoint(shop->getRoot(), eng::Vec2(260, 470)));  // on the panel, no button
    // The same wait as after the tap outside, long enough for a closing to have finished if this
    // tap had started one.
    stepSeconds(0.3f);
    ASSERT_TRUE(stillOpen());
    tap(eng::Vec2(320, 60));
    stepSeconds(0.3f);
    EXPECT_FALSE(stillOpen());
}

}  // namespace
