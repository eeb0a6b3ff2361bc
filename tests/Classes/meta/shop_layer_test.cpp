/*
 * Drives the shop window from the outside: the tests open it on a screen, tap its tabs, buy
 * buttons and back button, step frames, and read back rows, purses, tips and analytics events.
 * Rows are first flattened into plain values, so texts and numbers are compared rather than nodes.
 * Store purchases go through a double of the platform bridge, which records what the game asked
 * for and answers when told to. A purchase test therefore runs in a fixed order: tap, check the
 * request, report, step a frame, check the result.
 */
#include "meta/ShopLayer.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <variant>
#include <vector>

#include "Base/CListView.h"
#include "Base/MessageTips.h"
#include "BridgeAd.h"
#include "Classes/bridge_double.h"
#include "data/DataManager.h"
#include "engine/core/director.h"
#include "engine/platform/analytics.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "shop_fixture.h"
#include "support/screen_on_desktop.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// What a row of either list shows.
struct Row {
    std::string amount;
    std::string bonus;  // empty: no bonus label
    eng::Color4B bonusColor;
    float bonusGap = 0;   // from the amount's right edge to the bonus
    float textRight = 0;  // of amount and bonus, on the row's background
    eng::ui::Button* buy = nullptr;
};

// Relies on the row's layout: the item's first child is the face, and among the face's labels the
// first in child order is the amount and the second the bonus. A row without labels gives empty
// texts, and one without a button leaves buy null.
Row readRow(eng::ui::Widget* item) {
    Row row;
    eng::Node* face = item->getChildren().front();
    std::vector<eng::Label*> labels;
    for (eng::Node* child : face->getChildren()) {
        if (auto* label = dynamic_cast<eng::Label*>(child)) {
            labels.push_back(label);
            // Keeps the rightmost edge of the labels, so a single comparison with the button
            // covers amount and bonus together.
            row.textRight = std::max(row.textRight, label->getBoundingBox().getMaxX());
        }
        if (auto* button = dynamic_cast<eng::ui::Button*>(child))
            row.buy = button;
    }
    if (!labels.empty())
        row.amount = labels[0]->getString();
    if (labels.size() > 1) {
        row.bonus = labels[1]->getString();
        row.bonusColor = labels[1]->getTextColor();
        // Position plus width is the amount's right edge only while that label is anchored at its
        // left. An amount at 100 that is 40 wide, with the bonus at 145, gives a gap of 5.
        row.bonusGap = labels[1]->getPositionX() -
                       (labels[0]->getPositionX() + labels[0]->getBoundingBox().size.width);
    }
    return row;
}

class ShopLayerTest : public ShopFixture {
  protected:
    DataManager& data() { return *DataManager::getInstance(); }

    // The shop on the song-selection screen, as the top bar opens it.
    ShopLayer* openShop(ShopLayer::ShopType type) {
        eng::Layer* screen = openScreen(SceneManager::SCENE_SELECT);
        // A null result is passed on, because gtest's ASSERT macros cannot be used in a function
        // that returns a value. The callers check it before they touch the shop.
        ShopLayer* shop =
            ShopLayer::openUnlessThere(screen, type, ShopLayer::TAG_SHOP_LAYER, 0, false, nullptr);
        stepFrame();  // the list lays out its rows
        return shop;
    }
    // Returns a snapshot. The texts are copies, but the buy pointers still belong to the list, so
    // read the rows again after a tab change instead of keeping them.
    static std::vector<Row> rows(ShopLayer* shop) {
        std::vector<Row> shown;
        for (const auto& item : shop->getList()->getItems())
            shown.push_back(readRow(item.get()));
        return shown;
    }
    static std::vector<std::string> amounts(ShopLayer* shop) {
        std::vector<std::string> shown;
        for (const Row& row : rows(shop))
            shown.push_back(row.amount);
        return shown;
    }
    static std::string tabImage(ShopLayer* shop, ShopLayer::ShopType type) {
        return shop->getTab(type)->getNormalFile();
    }
    eng::Node* blocker() {
        return director().getRunningScene()->getChildByTag(ShopLayer::TAG_STORE_BLOCKER);
    }
    eng::Node* tip(ShopLayer* shop) { return shop->getChildByTag(ShopLayer::TAG_TIPS); }
    static std::string tipText(eng::Node* band) {
        auto* label = dynamic_cast<eng::ui::Text*>(band->getChildren().front());
        return label ? label->getString() : "<none>";
    }
    // The running scene's message box, or null.
    MessageTips* messageBox() {
        // The cast gives null both when no child has the tag and when the child with it is of
        // another type.
        return dynamic_cast<MessageTips*>(
            director().getRunningScene()->getChildByTag(MessageTips::TAG_MESSAGE_TIPS));
    }
    std::vector<eng::AnalyticsEvent> events() { return eng::Analytics::instance().events(); }
};

TEST_F(ShopLayerTest, EachTabShowsItsListAndATapOnTheShownTabRebuildsNothing) {
    // setJewel fills the gold purse and setHonor the gem purse: 1234 turns up in the gold tab's
    // count and 56 in the gem tab's.
    data().setJewel(1234);
    data().setHonor(56);
    ShopLayer* shop = openShop(ShopLayer::SHOP_GOLD);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getShopType(), ShopLayer::SHOP_GOLD);
    EXPECT_THAT(amounts(shop), ElementsAre("500", "1500", "3000", "6000", "15000"));
    // The 03 picture marks the shown tab and 04 the other one. The tap on the gem tab further down
    // must swap them.
    EXPECT_EQ(tabImage(shop, ShopLayer::SHOP_GOLD), "style_classic_res/Sp_QL_SCDi03.png");
    EXPECT_EQ(tabImage(shop, ShopLayer::SHOP_DIAMOND), "style_classic_res/Sp_QL_SCDi04.png");
    EXPECT_EQ(shop->getCount(ShopLayer::SHOP_GOLD)->getString(), "1234");
    EXPECT_EQ(shop->getCount(ShopLayer::SHOP_DIAMOND)->getString(), "56");
    // The gold tab is the rightmost, the gems tab beside it, both under the top edge.
    EXPECT_FLOAT_EQ(shop->getTab(ShopLayer::SHOP_GOLD)->getBoundingBox().getMaxX(), W);
    // The gem tab's right edge meets the gold tab's left edge, so the two neither overlap nor
    // leave a gap.
    EXPECT_FLOAT_EQ(shop->getTab(ShopLayer::SHOP_DIAMOND)->getBoundingBox().getMaxX(),
                    shop->getTab(ShopLayer::SHOP_GOLD)->getBoundingBox().getMinX());

    // Only the address of the row is kept and compared. A rebuilt list would hold another widget
    // at index 0, and the old one is not accessed through this pointer.
    eng::ui::Widget* firstRow = shop->getList()->getItem(0);
    tapOn(shop->getTab(ShopLayer::SHOP_GOLD));
    EXPECT_EQ(shop->getList()->getItem(0), firstRow) << "the shown tab keeps its rows";

    tapOn(shop->getTab(ShopLayer::SHOP_DIAMOND));
    EXPECT_EQ(shop->getShopType(), ShopLayer::SHOP_DIAMOND);
    EXPECT_THAT(amounts(shop), ElementsAre("60", "180", "330", "680", "1280", "3280"));
    EXPECT_EQ(tabImage(shop, ShopLayer::SHOP_GOLD), "style_classic_res/Sp_QL_SCDi04.png");
    EXPECT_EQ(tabImage(shop, ShopLayer::SHOP_DIAMOND), "style_classic_res/Sp_QL_SCDi03.png");
}

TEST_F(ShopLayerTest, AmountsAndBonusesStayClearOfTheBuyButton) {
    ShopLayer* shop = openShop(ShopLayer::SHOP_DIAMOND);
    ASSERT_NE(shop, nullptr);
    // createShopList is called directly, so both lists are laid out in one window without taps.
    // Labels and button share the row's face as parent, so their edges compare without converting
    // coordinates.
    for (ShopLayer::ShopType tab : {ShopLayer::SHOP_DIAMOND, ShopLayer::SHOP_GOLD}) {
        shop->createShopList(tab);
        for (const Row& row : rows(shop)) {
            SCOPED_TRACE(row.amount + row.bonus);
            EXPECT_LT(row.textRight, row.buy->getBoundingBox().getMinX());
        }
    }
}

// Both tables are longer than the lists and out of order, so the expected rows come out only if
// the shop sorts by id first and cuts afterwards.
TEST_F(ShopLayerTest, LongTablesShowTheirFirstSixPacksAndFiveOffersByIdWithTheirBonus) {
    std::string gems = "[";
    // Each pack's gems are its id less 1000, so the shown amounts give away the order. Sorted and
    // cut to six they read 1 to 6; the first six in file order would read 8, 1, 7, 2, 6, 3.
    for (int id : {1008, 1001, 1007, 1002, 1006, 1003, 1005, 1004}) {
        const int bonus = id == 1002 ? 20 : 0;
        // The text holds just the opening bracket before the first entry, so its size tells
        // whether a comma is due.
        gems += (gems.size() > 1 ? "," : "") + std::string("{\"id\":") + std::to_string(id) +
                ",\"Gem\":" + std::to_string(id - 1000) +
                ",\"Preferential\":" + std::to_string(bonus) +
                ",\"CNY\":6,\"USD\":0.99,\"google_key\":\"p" + std::to_string(id) + "\"}";
    }
    writeFile("English_Json/Gem.json", gems + "]");
    std::string offers = "[";
    // Ids run down from 7 to 1 and the amounts are a hundred times the id. Sorting gives 100 to
    // 500 for the first five and drops 600 and 700; id 3, with the bonus of 45, lands at index 2.
    for (int id = 7; id >= 1; --id) {
        offers += (offers.size() > 1 ? "," : "") + std::string("{\"id\":") + std::to_string(id) +
                  ",\"diamond\":" + std::to_string(id * 100) +
                  ",\"Preferential\":" + std::to_string(id == 3 ? 45 : 0) + ",\"honor\":10}";
    }
    writeFile("English_Json/Exchange.json", offers + "]");

    ShopLayer* shop = openShop(ShopLayer::SHOP_DIAMOND);
    ASSERT_NE(shop, nullptr);
    EXPECT_THAT(amounts(shop), ElementsAre("1", "2", "3", "4", "5", "6"));
    // Taken before the tap on the gold tab, since the list shows other rows after it.
    const std::vector<Row> packs = rows(shop);
    for (size_t i = 0; i < packs.size(); ++i) {
        SCOPED_TRACE(i);
        // Index 1 is id 1002, the one pack written with a bonus.
        if (i == 1) {
            EXPECT_EQ(packs[i].bonus, "+20");
            EXPECT_EQ(packs[i].bonusColor, eng::Color4B(57, 255, 105, 255));
            EXPECT_FLOAT_EQ(packs[i].bonusGap, 5);
        } else {
            EXPECT_EQ(packs[i].bonus, "") << "no bonus, no label";
        }
    }

    tapOn(shop->getTab(ShopLayer::SHOP_GOLD));
    EXPECT_THAT(amounts(shop), ElementsAre("100", "200", "300", "400", "500"));
    EXPECT_EQ(rows(shop)[2].bonus, "+45");
    EXPECT_EQ(rows(shop)[0].bonus, "");
}

TEST_F(ShopLayerTest, PriceTitlesFollowTheDeviceLanguage) {
    struct Case {
        bool chinese;
        std::vector<std::string> packTitles;
    };
    // The same six packs in both cases: the dollar price off a Chinese device, the yuan price on
    // one.
    const Case cases[] = {
        {false, {"$0.99", "$2.99", "$4.99", "$9.99", "$19.99", "$49.99"}},
        {true, {"¥6", "¥18", "¥30", "¥68", "¥128", "¥328"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.chinese ? "Chinese" : "English");
        // The language is set before the window opens, so each case reads a shop that was built
        // under it.
        useChinese(c.chinese);
        ShopLayer* shop = openShop(ShopLayer::SHOP_DIAMOND);
        ASSERT_NE(shop, nullptr);
        std::vector<std::string> titles;
        for (const Row& row : rows(shop))
            titles.push_back(row.buy->getTitleText());
        EXPECT_EQ(titles, c.packTitles);

        // Gold offers are titled with their gem price, right of the button's gem.
        tapOn(shop->getTab(ShopLayer::SHOP_GOLD));
        // Copied into a value, because the vector returned by rows() is gone at the end of this
        // statement and a reference into it would dangle.
        const Row first = rows(shop).front();
        EXPECT_EQ(first.buy->getTitleText(), "10");
        EXPECT_FLOAT_EQ(first.buy->getTitleLabel()->getPositionX(), 81);
        // With the anchor at 0, the 81 above is the title's left edge, so a longer price grows to
        // the right, away from the gem.
        EXPECT_FLOAT_EQ(first.buy->getTitleLabel()->getAnchorPoint().x, 0);
    }
}

// Adds the store side to the shop tests: the bridge double is running, its call record is empty
// and the game's tick is started before a test body begins. Tests that never reach the store stay
// on the base fixture.
class ShopStoreTest : public ShopLayerTest {
  protected:
    void SetUp() override {
        ShopLayerTest::SetUp();
        // A fatal failure in SetUp makes gtest skip the test body, so no purchase is tried without
        // the double.
        ASSERT_TRUE(bridge_double::start());
        // Taking the calls also empties the record, so what earlier tests left behind does not
        // count towards this one.
        bridge_double::takeCalls();
        BridgeAd::InitBackDialogMutex();
        startTick();
    }
    void TearDown() override {
        bridge_double::takeCalls();  // the double is shared by the whole program
        ShopLayerTest::TearDown();
    }
    // Taps the buy button of gem pack row `index`.
    void buyPack(ShopLayer* shop, size_t index) { tapOn(rows(shop).at(index).buy); }
    // Picks the charge requests out of the mixed event log in the order they were sent. Other
    // kinds are skipped, so purse events do not disturb the comparison.
    std::vector<eng::analytics::ChargeRequest> chargeRequests() {
        std::vector<eng::analytics::ChargeRequest> found;
        for (const eng::AnalyticsEvent& event : events())
            if (auto* request = std::get_if<eng::analytics::ChargeRequest>(&event))
                found.push_back(*request);
        return found;
    }
    std::vector<eng::analytics::ChargeSuccess> chargeSuccesses() {
        std::vector<eng::analytics::ChargeSuccess> found;
        for (const eng::AnalyticsEvent& event : events())
            if (auto* success = std::get_if<eng::analytics::ChargeSuccess>(&event))
                found.push_back(*success);
        return found;
    }
};

TEST_F(ShopStoreTest, TheStoresAnswerRemovesTheBlockerAndABoughtOrOwnedPackIsCredited) {
    struct Case {
        const char* report;
        bool credited;
    };
    // "owned" stands beside "bought" because a pack the store reports as already owned is credited
    // in the same way; only "failed" leaves purse, ads flag and order number as they were.
    for (const Case& c : {Case{"bought", true}, Case{"owned", true}, Case{"failed", false}}) {
        SCOPED_TRACE(c.report);
        // The three passes share one set of game data. Without these resets the 60 gems, the
        // removed ads and the events of one pass would be counted in the next.
        data().setHonor(0);
        data().setRemoveAds(false);
        eng::Analytics::instance().clearEvents();
        // Read before the purchase, since a credited pack moves the number on by one. Request and
        // success event must both carry the number from before that step.
        const int orderId = data().getBuyJewelOrderID();
        ShopLayer* shop = openShop(ShopLayer::SHOP_DIAMOND);
        ASSERT_NE(shop, nullptr);

        buyPack(shop, 0);
        EXPECT_THAT(bridge_double::takeCalls(), ElementsAre("GoogleItemBuy(gems_60)"));
        ASSERT_NE(blocker(), nullptr);
        // The tag's value doubles as the z-order, so a change to the tag also moves the blocker
        // among the scene's children.
        EXPECT_EQ(blocker()->getLocalZOrder(), ShopLayer::TAG_STORE_BLOCKER);
        EXPECT_THAT(chargeRequests(),
                    ElementsAre(eng::analytics::ChargeRequest{std::to_string(orderId), "钻石",
                                                              0.99f, "USD", 60, "IOS"}));
        // The blocker takes the taps: the gold tab cannot be reached.
        tapOn(shop->getTab(ShopLayer::SHOP_GOLD));
        EXPECT_EQ(shop->getShopType(), ShopLayer::SHOP_DIAMOND);

        bridge_double::reportOnce(c.report, "gems_60");
        // The outcome is checked after one more frame, with no further tap or call from the test.
        stepFrame();

        EXPECT_EQ(blocker(), nullptr);
        EXPECT_EQ(data().getHonor(), c.credited ? 60 : 0);
        EXPECT_EQ(shop->getCount(ShopLayer::SHOP_DIAMOND)->getString(), c.credited ? "60" : "0");
        EXPECT_EQ(data().isRemoveAds(), c.credited);
        EXPECT_EQ(data().getBuyJewelOrderID(), c.credited ? orderId + 1 : orderId);
        EXPECT_EQ(chargeSuccesses().size(), c.credited ? 1u : 0u);
        if (c.credited) {
            EXPECT_EQ(chargeSuccesses().front().orderId, std::to_string(orderId));
        }
    }
}

TEST_F(ShopStoreTest, ABonusPackCreditsGemsAndBonusInTheLanguagesPrice) {
    useChinese(true);
    startTick();  // the game's singletons went, the tick with them
    ShopLayer* shop = openShop(ShopLayer::SHOP_DIAMOND);
    ASSERT_NE(shop, nullptr);
    buyPack(shop, 1);
    // The request names the 180 gems the pack is sold as, without its bonus, and the yuan price
    // with its currency.
    EXPECT_THAT(chargeRequests(), ElementsAre(eng::analytics::ChargeRequest{"100001", "钻石", 18,
                                                                            "CNY", 180, "IOS"}));
    bridge_double::reportOnce("bought", "gems_180");
    stepFrame();
    // The purse starts empty, so 198 is the 180 gems paid for plus the bonus of 18.
    EXPECT_EQ(data().getHonor(), 198);
}

TEST_F(ShopStoreTest, APackWithoutAProductKeyAsksNothingAndLeavesTheShopUsable) {
    writeFile("English_Json/Gem.json",
              R"([{"id": 1001, "Gem": 60, "Preferential": 0, "CNY": 6, "USD": 0.99,
                   "google_key": ""}])");
    ShopLayer* shop = openShop(ShopLayer::SHOP_DIAMOND);
    ASSERT_NE(shop, nullptr);
    buyPack(shop, 0);
    EXPECT_THAT(bridge_double::takeCalls(), IsEmpty());
    EXPECT_EQ(blocker(), nullptr);
    EXPECT_THAT(chargeRequests(), IsEmpty());
    // The counterpart of the blocked tap in the purchase test: with no blocker on the scene, the
    // tab takes the tap and the list changes.
    tapOn(shop->getTab(ShopLayer::SHOP_GOLD));
    EXPECT_EQ(shop->getShopType(), ShopLayer::SHOP_GOLD);
}

TEST_F(ShopStoreTest, AReportAfterTheShopClosedIsStillCredited) {
    ShopLayer* shop = openShop(ShopLayer::SHOP_DIAMOND);
    ASSERT_NE(shop, nullptr);
    buyPack(shop, 0);
    // From here on the test leaves the shop pointer alone and checks only the game data and the
    // scene. The blocker is a child of the running scene, not of the shop, so it has to go by
    // itself.
    SceneManager::getInstance()->getCurSceneLayer()->removeChildByTag(
        ShopLayer::TAG_SHOP_LAYER);  // the shop is gone
    stepFrame();

    bridge_double::reportOnce("bought", "gems_60");
    stepFrame();
    EXPECT_EQ(data().getHonor(), 60);
    EXPECT_TRUE(data().isRemoveAds());
    EXPECT_EQ(blocker(), nullptr);
}

TEST_F(ShopStoreTest, AReportOfAProductNeverStartedRemovesTheBlockerAndCreditsNothing) {
    for (const char* report : {"bought", "owned"}) {
        SCOPED_TRACE(report);
        ShopLayer* shop = openShop(ShopLayer::SHOP_DIAMOND);
        ASSERT_NE(shop, nullptr);
        buyPack(shop, 0);
        ASSERT_NE(blocker(), nullptr);
        // The purchase under way is gems_60, while the report names another pack. Crediting by the
        // reported name alone would put 3280 gems in the purse.
        bridge_double::reportOnce(report, "gems_3280");
        stepFrame();
        EXPECT_EQ(blocker(), nullptr);
        EXPECT_EQ(data().getHonor(), 0);
        EXPECT_FALSE(data().isRemoveAds());
        EXPECT_EQ(shop->getCount(ShopLayer::SHOP_DIAMOND)->getString(), "0");
        bridge_double::reportOnce("failed");  // the started one ends too
        stepFrame();
    }
}

TEST_F(ShopLayerTest, ExchangeNeedsMoreGemsThanTheCostThenConfirmsAndPays) {
    data().setJewel(7);
    data().setHonor(10);  // offer 1 costs 10 gems for 500 gold
    ShopLayer* shop = openShop(ShopLayer::SHOP_GOLD);
    ASSERT_NE(shop, nullptr);
    // Cleared after the purses are filled and the shop is open, so the check at the end sees just
    // what happens from the first tap on.
    eng::Analytics::instance().clearEvents();

    tapOn(rows(shop).front().buy);
    EXPECT_EQ(messageBox(), nullptr) << "equal gems are not enough";
    // Being short of gems moves the player to the tab that sells them, and the tip appears there.
    EXPECT_EQ(shop->getShopType(), ShopLayer::SHOP_DIAMOND);
    ASSERT_NE(tip(shop), nullptr);
    EXPECT_EQ(tipText(tip(shop)), "Not enough gems. Get more gems!");
    EXPECT_FLOAT_EQ(tip(shop)->getPositionY(), 345);
    // Checks both sides of the limit: the tip is still there 0.1 s before its time is up and gone
    // once the rest has passed.
    stepSeconds(ShopLayer::kTipSeconds - 0.1f);
    EXPECT_NE(tip(shop), nullptr);
    stepSeconds(0.1f);
    EXPECT_EQ(tip(shop), nullptr);

    // One gem above the cost is the smallest purse that passes. The gold tab must be tapped again,
    // because the refused attempt switched to the gem tab.
    data().setHonor(11);
    tapOn(shop->getTab(ShopLayer::SHOP_GOLD));
    tapOn(rows(shop).front().buy);
    MessageTips* box = messageBox();
    ASSERT_NE(box, nullptr);
    EXPECT_NE(testing_support::findLabel(box, "Spend 10 gems for gold"), nullptr);
    EXPECT_EQ(data().getJewel(), 7) << "nothing before the OK";
    // The handler is called directly with the Ended phase, in place of a tap on the OK button.
    box->onOkEvt(nullptr, eng::ui::Widget::TouchEventType::Ended);
    // 7 gold plus the offer's 500 makes 507, and 11 gems less the cost of 10 leaves 1.
    EXPECT_EQ(data().getJewel(), 507);
    EXPECT_EQ(data().getHonor(), 1);
    EXPECT_EQ(shop->getCount(ShopLayer::SHOP_GOLD)->getString(), "507");
    EXPECT_EQ(shop->getCount(ShopLayer::SHOP_DIAMOND)->getString(), "1");
    EXPECT_FALSE(data().isRemoveAds()) << "an exchange leaves the interstitials";
    // The purses report their own changes; the exchange itself sends nothing.
    for (const eng::AnalyticsEvent& event : events())
        EXPECT_TRUE(std::holds_alternative<eng::analytics::ItemUse>(event)) << event.index();
}

TEST_F(ShopLayerTest, ATipWhileOneShowsAddsNothingAndEachTypeHasItsText) {
    ShopLayer* shop = openShop(ShopLayer::SHOP_GOLD);
    ASSERT_NE(shop, nullptr);
    shop->createTips(ShopLayer::SHOP_GOLD);
    eng::Node* band = tip(shop);
    ASSERT_NE(band, nullptr);
    EXPECT_EQ(tipText(band), "Not enough gold. Trade gems for gold!");
    EXPECT_LE(band->getChildren().front()->getBoundingBox().size.width, W)
        << "a long text fits the window";
    // The second call comes at 0.5 s. If it restarted the timer, the tip would last until 1.3 s,
    // but the check after another 0.3 s and a frame expects it gone.
    stepSeconds(0.5f);
    shop->createTips(ShopLayer::SHOP_DIAMOND);
    EXPECT_EQ(tip(shop), band);
    size_t bands = 0;
    // Counts the children because getChildByTag returns a single node and would hide a second
    // band. Each match adds 1.
    for (eng::Node* child : shop->getChildren())
        bands += child->getTag() == ShopLayer::TAG_TIPS;
    EXPECT_EQ(bands, 1u);
    stepSeconds(0.3f + kFrame);
    EXPECT_EQ(tip(shop), nullptr) << "gone 0.8 s after the first";
}

TEST_F(ShopLayerTest, TheBackButtonRunsTheCallBackBeforeTheShopGoes) {
    for (bool withCallBack : {true, false}) {
        SCOPED_TRACE(withCallBack);
        eng::Layer* screen = openScreen(SceneManager::SCENE_SELECT);
        // One entry per call, true if the shop was still on the screen. A single true thus proves
        // both that the callback ran exactly once and that it ran before the removal.
        std::vector<bool> shopThereAtCallBack;
        std::function<void()> back;
        // Without a callback the function stays empty. Calling an empty std::function throws, so
        // the shop has to test it first.
        if (withCallBack)
            back = [&] {
                shopThereAtCallBack.push_back(screen->getChildByTag(ShopLayer::TAG_SHOP_LAYER) !=
                                              nullptr);
            };
        ShopLayer* shop = ShopLayer::openUnlessThere(screen, ShopLayer::SHOP_DIAMOND,
                                                     ShopLayer::TAG_SHOP_LAYER, 0, false, back);
        ASSERT_NE(shop, nullptr);
        stepFrame();
        tapOn(shop->getChildByTag(ShopLayer::TAG_BACK_BUTTON));
        EXPECT_EQ(screen->getChildByTag(ShopLayer::TAG_SHOP_LAYER), nullptr);
        EXPECT_EQ(shopThereAtCallBack,
                  withCallBack ? std::vector<bool>{true} : std::vector<bool>{});
    }
}

}  // namespace
