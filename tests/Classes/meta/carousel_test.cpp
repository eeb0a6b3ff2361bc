#include "meta/LimitPackageCarousel.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BridgeAd.h"
#include "Classes/bridge_double.h"
#include "data/DataManager.h"
#include "data/PlayerTypes.h"
#include "engine/core/director.h"
#include "engine/scene/draw_node.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "meta/ShopLayer.h"
#include "shop_fixture.h"
#include "support/screen_on_desktop.h"

namespace {

using ::testing::AnyOf;
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Carousel = LimitPackageCarousel;

// Slot 1: 101 (once a day, gems first) or 102 (once for good, gold first);
// slot 2: 201 (three times an hour) or 202 (no limit). Slots 3 and 4 have no
// packages. Headlines: 101 "60", 102 "3000", 201 "500", 202 "900".
const char* const kTwoSlots = R"([
  {"ID": 101, "price": 6, "en_price": 0.99, "gem": 60, "gold": 2000, "item1": 3, "item2": 2,
   "item3": 1, "circle": 86400, "limit_times": 1, "daily": 0, "google_key": "pack_a1",
   "package_type": 2},
  {"ID": 102, "price": 12, "en_price": 1.99, "gem": 20, "gold": 3000, "item1": 1, "item2": 1,
   "item3": 1, "circle": 86400, "limit_times": 1, "daily": 1, "google_key": "pack_a2",
   "package_type": 1},
  {"ID": 201, "price": 30, "en_price": 4.99, "gem": 500, "gold": 1000, "circle": 3600,
   "limit_times": 3, "google_key": "pack_b1", "package_type": 2},
  {"ID": 202, "price": 68, "en_price": 9.99, "gem": 900, "gold": 9000, "circle": 3600,
   "google_key": "pack_b2", "package_type": 2}
])";

// Holds the two-slot table and the helpers that open the shop, read a page and move a finger. The
// helpers that read a page go through shop_, so they may be called only between openShop and
// closeShop.
class CarouselTest : public ShopFixture {
  protected:
    void SetUp() override {
        ShopFixture::SetUp();
        // Comes after the base set-up and before any shop is opened. A test that wants other
        // packages calls useTable again before openShop.
        useTable(kTwoSlots);
    }
    DataManager& data() { return *DataManager::getInstance(); }
    // Writes the same rows for both languages, so that switching the language changes how a
    // package is shown but not which packages there are.
    void useTable(const std::string& rows) {
        writeFile("English_Json/Limit_Package.json", rows);
        writeFile("Chinese_Json/Limit_Package.json", rows);
    }
    // Seconds, the same clock that the periods' starting times are kept in. A start of now() -
    // 3600 + 1 therefore leaves 1 s of an hour's period.
    int now() { return data().getCurSystemTime(); }

    // The shop on the song-selection screen, as the top bar opens it.
    Carousel* openShop() {
        eng::Layer* screen = openScreen(SceneManager::SCENE_SELECT);
        shop_ = ShopLayer::openUnlessThere(screen, ShopLayer::SHOP_DIAMOND,
                                           ShopLayer::TAG_SHOP_LAYER, 0, false, nullptr);
        // One frame passes before the carousel is looked at. A shop that did not open comes back
        // as null, which the tests assert on before they use any other helper.
        stepFrame();
        return shop_ != nullptr ? shop_->getCarousel() : nullptr;
    }
    void closeShop() {
        SceneManager::getInstance()->getCurSceneLayer()->removeChildByTag(
            ShopLayer::TAG_SHOP_LAYER);
        // The screen owned the shop and has just dropped it, so the pointer is cleared to keep
        // later code from following it.
        shop_ = nullptr;
        stepFrame();
    }
    Carousel* carousel() { return shop_->getCarousel(); }
    // Pages are numbered by their place in the view, not by package: 0 is the one before, 1 the
    // current, 2 the one after. Null when there is no such page, as with a blank band.
    eng::Node* panel(int page) {
        eng::ui::Layout* shown = carousel()->getPageView()->getPage(page);
        return shown != nullptr ? shown->getChildByTag(Carousel::TAG_PANEL) : nullptr;
    }
    std::string text(int page, int tag) {
        auto* label = dynamic_cast<eng::ui::Text*>(panel(page)->getChildByTag(tag));
        return label != nullptr ? label->getString() : "<none>";
    }
    // Reads the pages from left to right. The headline amounts differ between all four packages in
    // the table, so this list tells which package each page holds.
    std::vector<std::string> headlines() {
        std::vector<std::string> shown;
        for (int page = 0; page < 3; ++page)
            shown.push_back(text(page, Carousel::TAG_HEADLINE_AMOUNT));
        return shown;
    }
    eng::ui::Button* buy(int page) {
        return dynamic_cast<eng::ui::Button*>(panel(page)->getChildByTag(Carousel::TAG_BUY_BUTTON));
    }
    eng::Node* countdown(int page) { return panel(page)->getChildByTag(Carousel::TAG_COUNTDOWN); }
    // The mark of the dots is on dot `index`.
    bool markOn(size_t index) {
        // Compares the positions exactly, as the mark is expected to sit on a dot and not between
        // two. An index past the last dot throws.
        return carousel()->getMark()->getPosition() == carousel()->getMarkPositions().at(index);
    }
    // A finger across the carousel; dx < 0 turns to the next package.
    void drag(float dx) {
        // Half the width and y 860 is a point on the carousel; the test that holds a finger uses
        // it too.
        const eng::Vec2 from(W / 2, 860);
        touchDown(1, from);
        // The way is split into three moves with a frame after each, so the view sees a drag and
        // not a jump. For dx -200 the finger stands about 67, 133 and 200 to the left of its
        // start.
        for (int step = 1; step <= 3; ++step) {
            touchMove(1, from + eng::Vec2(dx * step / 3, 0));
            stepFrame();
        }
        touchUp(1);
        // Gives the page time to settle and the pages to be rearranged around the new package.
        // Half a second is far below the 5 s after which the carousel turns by itself.
        stepSeconds(0.5f);
    }
    // The blocker hangs on the running scene and not on the shop, so it can still be looked up
    // after closeShop. Null when no purchase is waiting.
    eng::Node* blocker() {
        return director().getRunningScene()->getChildByTag(ShopLayer::TAG_STORE_BLOCKER);
    }

    // Not owned; the scene's layer owns the shop.
    ShopLayer* shop_ = nullptr;
};

TEST_F(CarouselTest, TwoPackagesShowOneZeroOneWithTwoDotsAndTurnEndlesslyBothWays) {
    ASSERT_NE(openShop(), nullptr);
    EXPECT_THAT(carousel()->getPackageIds(), ElementsAre(101, 201));
    // With two packages the one before and the one after are the same, so 201 stands on both sides
    // of 101.
    EXPECT_THAT(headlines(), ElementsAre("500", "60", "500"));
    EXPECT_EQ(carousel()->getPageView()->getCurPageIndex(), 1);
    EXPECT_EQ(carousel()->getMarkPositions().size(), 2u);
    EXPECT_TRUE(markOn(0));

    struct Turn {
        float dx;
        int current;
        std::vector<std::string> pages;
    };
    // Each row goes on from the state the row before left. The first two go forward and round to
    // the start, the next two go backward and round, and the last is too short to turn.
    const Turn turns[] = {
        {-200, 1, {"60", "500", "60"}},  // to the next
        {-200, 0, {"500", "60", "500"}},  // and round
        {200, 1, {"60", "500", "60"}},   // back, past the first
        {200, 0, {"500", "60", "500"}},
        {-40, 0, {"500", "60", "500"}},  // under the threshold: snaps back
    };
    for (const Turn& turn : turns) {
        SCOPED_TRACE(turn.dx);
        drag(turn.dx);
        EXPECT_EQ(carousel()->getCurrentPackage(), turn.current);
        EXPECT_EQ(headlines(), turn.pages);
        EXPECT_EQ(carousel()->getPageView()->getPages().size(), 3u);
        // After every turn the pages are rearranged so that the current package is in the middle
        // again. That is what leaves a neighbour on either side and lets the turning go on without
        // end.
        EXPECT_EQ(carousel()->getPageView()->getCurPageIndex(), 1);
        EXPECT_TRUE(markOn(static_cast<size_t>(turn.current)));
    }
}

TEST_F(CarouselTest, TurnsEveryFiveSecondsUnlessAFingerRestsOnIt) {
    ASSERT_NE(openShop(), nullptr);
    // Just short of the period, then 5.4 s in all: one turn has happened and a second is not yet
    // due.
    stepSeconds(4.9f);
    EXPECT_EQ(carousel()->getCurrentPackage(), 0);
    stepSeconds(0.5f);
    EXPECT_EQ(carousel()->getCurrentPackage(), 1);
    EXPECT_TRUE(markOn(1));

    touchDown(2, eng::Vec2(W / 2, 860));
    // Twelve seconds would hold two turns, which with two packages would end on the same one. The
    // paused flag checked below rules that case out.
    stepSeconds(12);
    EXPECT_EQ(carousel()->getCurrentPackage(), 1) << "held";
    EXPECT_TRUE(carousel()->isAutoTurnPaused());
    touchUp(2);
    // The period starts afresh at the lift: 4.8 s later nothing has turned, and at 5.4 s it has.
    // Time from before the touch does not count.
    stepSeconds(4.8f);
    EXPECT_EQ(carousel()->getCurrentPackage(), 1) << "a full period after the lift";
    stepSeconds(0.6f);
    EXPECT_EQ(carousel()->getCurrentPackage(), 0);
}

TEST_F(CarouselTest, FewerThanTwoPackagesLeaveTheBandBlank) {
    // Only slot 1 has a package here. The ring needs a neighbour to turn to, so a single package
    // gets no page, no dots and no touch watcher, although its id is still listed.
    useTable(R"([{"ID": 101, "en_price": 0.99, "gem": 60, "circle": 86400,
                  "google_key": "pack_a1"}])");
    ASSERT_NE(openShop(), nullptr);
    EXPECT_THAT(carousel()->getPackageIds(), ElementsAre(101));
    EXPECT_THAT(carousel()->getPageView()->getPages(), IsEmpty());
    EXPECT_EQ(carousel()->getTouchWatcher(), nullptr);
    EXPECT_THAT(carousel()->getMarkPositions(), IsEmpty());
    stepSeconds(6);  // no schedule turns an empty view
    EXPECT_THAT(carousel()->getPageView()->getPages(), IsEmpty());
}

TEST_F(CarouselTest, APageShowsItsPackageAndCountsItsPeriodDown) {
    // 3 h 25 min 58 s is 12358 s. Of the 86400 s period 74042 s are left, which reads 20:34:02.
    data().setBeganTimeLimitPackageWithID(101, now() - (3 * 3600 + 25 * 60 + 58));
    ASSERT_NE(openShop(), nullptr);
    EXPECT_EQ(text(1, Carousel::TAG_COUNTDOWN), "20:34:02");
    EXPECT_EQ(text(1, Carousel::TAG_SECOND_AMOUNT), "2000");
    EXPECT_EQ(text(1, Carousel::TAG_ITEM1_COUNT), "3");
    EXPECT_EQ(text(1, Carousel::TAG_ITEM2_COUNT), "2");
    EXPECT_EQ(text(1, Carousel::TAG_ITEM3_COUNT), "1");
    EXPECT_NE(testing_support::findImage(panel(1), "image/Sp_QL_SCBX01.png"), nullptr);
    EXPECT_NE(testing_support::findImage(panel(1), "image/Sp_QL_SCDi02.png"), nullptr)
        << "the banner of a package with a limit";
    stepSeconds(1);
    EXPECT_EQ(text(1, Carousel::TAG_COUNTDOWN), "20:34:01");

    // The headline pair is centred on x 232.
    eng::Node* icon = panel(1)->getChildByTag(Carousel::TAG_HEADLINE_ICON);
    eng::Node* amount = panel(1)->getChildByTag(Carousel::TAG_HEADLINE_AMOUNT);
    // The left edge of the icon and the right edge of the amount are averaged, so the pair stays
    // centred however wide the number is.
    EXPECT_FLOAT_EQ((icon->getBoundingBox().getMinX() + amount->getBoundingBox().getMaxX()) / 2,
                    232);
}

TEST_F(CarouselTest, PriceTitlesFollowTheDeviceLanguage) {
    // Package 101 has both prices in the table, en_price 0.99 and price 6; the language chooses
    // the figure as well as the currency sign. It is set before the shop opens, and each pass
    // opens a new one.
    for (const auto& [chinese, title] : {std::pair{false, "$0.99"}, std::pair{true, "¥6"}}) {
        SCOPED_TRACE(title);
        useChinese(chinese);
        ASSERT_NE(openShop(), nullptr);
        EXPECT_EQ(buy(1)->getTitleText(), title);
    }
}

// Adds the store double and the global tick, which the purchase tests need to get an answer from
// the store.
class CarouselStoreTest : public CarouselTest {
  protected:
    void SetUp() override {
        CarouselTest::SetUp();
        ASSERT_TRUE(bridge_double::start());
        // Taking the calls also empties the list. Dropping what is there lets a test compare the
        // list with exactly its own calls.
        bridge_double::takeCalls();
        BridgeAd::InitBackDialogMutex();
        startTick();
    }
    void TearDown() override {
        bridge_double::takeCalls();  // the double is shared by the whole program
        CarouselTest::TearDown();
    }
    // The store's report, taken up by the next frame's global tick.
    void report(const char* kind, const std::string& product = "") {
        // The report only waits until a frame runs, so nothing is credited before stepFrame.
        bridge_double::reportOnce(kind, product);
        stepFrame();
    }
};

// Slot 1 shows `shown`; `unbuyable` may not be sold again. The shown package
// is bought when `buy`, and its period ends 8 s after the shop opened.
struct RotationCase {
    const char* name;
    int shown;
    std::vector<int> unbuyable;
    bool buy;
    // Whether the buy button and the countdown still show one second after the buying step, while
    // the old period is running.
    bool onSaleAfterBuy;
    int next;  // in slot 1 once the period is over; 0: none
};

TEST_F(CarouselStoreTest, APeriodsEndRotatesTheSlotAndRefreshesEveryPageShowingIt) {
    // A bought 101 is followed by 102, or by itself when 102 may not be sold, because its count
    // starts over. A bought 102 is gone for good, so without 101 the slot is left empty. In the
    // last row 101 stays on show until its period ends, although it may not be sold.
    const RotationCase cases[] = {
        {"limit 1 daily 0: the other next", 101, {}, true, false, 102},
        {"limit 1 daily 0: itself again", 101, {102}, true, false, 101},
        {"limit 1 daily 1: the other next", 102, {}, true, false, 101},
        {"limit 1 daily 1: none left", 102, {101}, true, false, 0},
        {"neither saleable", 101, {101, 102}, false, true, 0},
    };
    const std::string headlineOf[] = {"", "60", "3000"};  // by package 101, 102
    for (const RotationCase& c : cases) {
        SCOPED_TRACE(c.name);
        // An empty store for each case, so that purchases, counts and periods of the case before
        // do not carry over. The language and the tick are set up again after the exchange.
        eng::KeyValueStore::setInstance(eng::KeyValueStore::createInMemory());
        useChinese(false);
        startTick();
        data().setCurLimitPackageIDWithIndex(1, c.shown);
        // Leaves 8 s of the 86400 s period: long enough to buy first, short enough to end before
        // the second automatic turn at 10 s.
        data().setBeganTimeLimitPackageWithID(c.shown, now() - 86400 + 8);
        for (int id : c.unbuyable)
            data().setCanBuyLimitPackageWithID(id, false);
        ASSERT_NE(openShop(), nullptr);
        ASSERT_THAT(carousel()->getPackageIds(), ElementsAre(c.shown, 201));

        if (c.buy) {
            tapOn(buy(1));
            // The tap alone counts nothing; only the store's report does.
            EXPECT_EQ(data().getLimitPackageBuyNumberWithID(c.shown), 0) << "not before the store";
            report("bought", c.shown == 101 ? "pack_a1" : "pack_a2");
        }
        stepSeconds(1);
        EXPECT_EQ(buy(1)->isVisible(), c.onSaleAfterBuy);
        EXPECT_EQ(countdown(1)->isVisible(), c.onSaleAfterBuy);

        // The turn at 5 s puts slot 1's package on both outer pages.
        stepSeconds(8.5f);
        ASSERT_EQ(carousel()->getCurrentPackage(), 1);
        EXPECT_EQ(data().getCurLimitPackageIDWithIndex(1), c.next);
        for (int page : {0, 2}) {
            SCOPED_TRACE(page);
            EXPECT_EQ(buy(page)->isVisible(), c.next != 0);
            EXPECT_EQ(countdown(page)->isVisible(), c.next != 0);
            if (c.next != 0) {
                // 101 reads entry 1 and 102 entry 2. The check for 0 above keeps the index from
                // going negative.
                EXPECT_EQ(text(page, Carousel::TAG_HEADLINE_AMOUNT), headlineOf[c.next - 100]);
                EXPECT_TRUE(buy(page)->isTouchEnabled());
                // The new period's time left, as of the last tick.
                const int left = data().getBeganTimeLimitPackageWithID(c.next) + 86400 - now();
                // The text changes once a second, so it may still show the second before: with
                // 86398 s left, 86399 is accepted too.
                EXPECT_THAT(text(page, Carousel::TAG_COUNTDOWN),
                            AnyOf(Carousel::countdownText(left),
                                  Carousel::countdownText(left + 1)));
            }
        }
        if (c.next != 0) {
            EXPECT_EQ(data().getLimitPackageBuyNumberWithID(c.next), 0);
        }
    }
}

// Guards against a refreshed page that shows the new package but still sells the old one: the
// product key sent to the store has to belong to 102.
TEST_F(CarouselStoreTest, ARefreshedPageBuysThePackageItShows) {
    data().setBeganTimeLimitPackageWithID(101, now() - 86400 + 8);
    ASSERT_NE(openShop(), nullptr);
    stepSeconds(9.5f);  // turned at 5 s, rotated to 102 at 9 s
    ASSERT_EQ(carousel()->getCurrentPackage(), 1);
    EXPECT_THAT(carousel()->getPackageIds(), ElementsAre(102, 201));
    for (int page : {0, 2})
        EXPECT_EQ(buy(page)->getTitleText(), "$1.99") << page;

    // Brings slot 1 to the middle, where its button can be tapped. The drag begins before the
    // automatic turn at 10 s could do the same.
    drag(-200);
    ASSERT_EQ(text(1, Carousel::TAG_HEADLINE_AMOUNT), "3000");
    tapOn(buy(1));
    EXPECT_THAT(bridge_double::takeCalls(), ElementsAre("GoogleItemBuy(pack_a2)"));
    ASSERT_NE(blocker(), nullptr);
    EXPECT_EQ(blocker()->getLocalZOrder(), ShopLayer::TAG_STORE_BLOCKER);
    report("bought", "pack_a2");
    // The names mislead: getJewel gives the gold and getHonor the gems. Package 102 holds 3000
    // gold and 20 gems, and both balances started at 0.
    EXPECT_EQ(data().getJewel(), 3000);
    EXPECT_EQ(data().getHonor(), 20);
    // Limit 1 with daily 1 is sold once and not again in a later period.
    EXPECT_FALSE(data().isCanBuyLimitPackageWithID(102));
}

TEST_F(CarouselTest, ARotationToAnUnlimitedPackageChangesTheBanner) {
    // One second is left of the hour. The whole test takes less than 5 s, so no turn happens and
    // slot 2 stays on the outer pages.
    data().setBeganTimeLimitPackageWithID(201, now() - 3600 + 1);
    ASSERT_NE(openShop(), nullptr);
    ASSERT_NE(testing_support::findImage(panel(0), "image/Sp_QL_SCDi02.png"), nullptr);
    stepSeconds(2.5f);  // 201, three an hour, gives way to 202 without a limit
    for (int page : {0, 2}) {
        SCOPED_TRACE(page);
        EXPECT_EQ(text(page, Carousel::TAG_HEADLINE_AMOUNT), "900");
        EXPECT_NE(testing_support::findImage(panel(page), "image/Sp_QL_SCDi01.png"), nullptr);
        // The old banner has to be gone too; a new one laid over it would pass the check above.
        EXPECT_EQ(testing_support::findImage(panel(page), "image/Sp_QL_SCDi02.png"), nullptr);
    }
}

TEST_F(CarouselStoreTest, TheStoresAnswerDecidesWhatIsCountedAndCredited) {
    struct Case {
        const char* report;
        bool closeFirst;
        bool credited;
    };
    const Case cases[] = {
        {"bought", false, true},
        {"failed", false, false},
        {"bought", true, true},  // the shop closed before the report
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.report) + (c.closeFirst ? " after closing" : ""));
        eng::KeyValueStore::setInstance(eng::KeyValueStore::createInMemory());
        useChinese(false);
        startTick();
        // The stock at the start need not be 0, so the three pieces from item1 are checked as a
        // difference.
        const int slowDowns = data().getItemNumberWithItemID(ITEM_SLOW_DOWN);
        ASSERT_NE(openShop(), nullptr);

        tapOn(buy(1));
        EXPECT_THAT(bridge_double::takeCalls(), ElementsAre("GoogleItemBuy(pack_a1)"));
        ASSERT_NE(blocker(), nullptr);
        // The button dies with the tap and not with the report, so a second tap cannot send
        // another request while the first is waiting.
        EXPECT_FALSE(buy(1)->isTouchEnabled()) << "a package with a limit: dead at once";
        if (c.closeFirst)
            closeShop();
        report(c.report, "pack_a1");
        // Any answer lifts the blocker, a failure as well as a purchase, and even when the shop is
        // already closed.
        EXPECT_EQ(blocker(), nullptr);

        EXPECT_EQ(data().getHonor(), c.credited ? 60 : 0);
        EXPECT_EQ(data().getJewel(), c.credited ? 2000 : 0);
        EXPECT_EQ(data().getItemNumberWithItemID(ITEM_SLOW_DOWN), slowDowns + (c.credited ? 3 : 0));
        EXPECT_EQ(data().isShowLimitPackageID(101), !c.credited);
        EXPECT_EQ(data().getLimitPackageBuyNumberWithID(101), 0);  // limit 1 daily 0 starts over
        // No purchase is waiting any more, so this report credits nothing, neither a second time
        // after a purchase nor at all after a failure.
        report("bought", "pack_a1");                              // a second report
        EXPECT_EQ(data().getHonor(), c.credited ? 60 : 0) << "counted once";
        // Without a shop there is no counter or page to read; shop_ is null after closeShop.
        if (!c.closeFirst) {
            EXPECT_EQ(shop_->getCount(ShopLayer::SHOP_DIAMOND)->getString(),
                      c.credited ? "60" : "0");
            stepSeconds(1);
            EXPECT_EQ(buy(1)->isVisible(), !c.credited);
        }
    }
}

TEST_F(CarouselStoreTest, EachPressOfALimitedPackageKillsItsButtonUntilThePageIsBuiltAgain) {
    ASSERT_NE(openShop(), nullptr);
    // 201 is in slot 2, so one turn brings it to the middle.
    drag(-200);
    ASSERT_EQ(text(1, Carousel::TAG_HEADLINE_AMOUNT), "500");  // 201, three an hour
    for (int bought = 1; bought <= 3; ++bought) {
        SCOPED_TRACE(bought);
        tapOn(buy(1));
        EXPECT_FALSE(buy(1)->isTouchEnabled());
        report("bought", "pack_b1");
        stepSeconds(1);
        EXPECT_EQ(buy(1)->isVisible(), bought < 3) << "the third reaches the limit";
        // The count runs 1, 2 and then 0, as reaching the limit of three starts it over. The
        // hidden button, and not the count, shows that the package is sold out for this period.
        EXPECT_EQ(data().getLimitPackageBuyNumberWithID(201), bought < 3 ? bought : 0);
        // Two turns come back to 201 on a newly built page. Its button can be pressed again after
        // the first and second purchase, but not after the third.
        drag(-200);  // round the two packages: a new page
        drag(-200);
        EXPECT_EQ(buy(1)->isTouchEnabled(), bought < 3);
    }
    // One request for each press, the third included, and none from a dead button.
    EXPECT_THAT(bridge_double::takeCalls(),
                ElementsAre("GoogleItemBuy(pack_b1)", "GoogleItemBuy(pack_b1)",
                            "GoogleItemBuy(pack_b1)"));
}

}  // namespace
