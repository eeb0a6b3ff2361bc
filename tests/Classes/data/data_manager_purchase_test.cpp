/*
 * Checks how a store purchase becomes gold, gems and items. startPurchase() turns a pack id into a
 * store product and remembers it as started; a later updateShopData() with that product credits
 * it, removes the ads and refreshes an open shop, while purchaseFailed() forgets what was started.
 * A report that matches no started purchase credits nothing. Limited packages also count against
 * their limit, and they do so on crediting, not on starting.
 */
#include <algorithm>
#include <string>

#include "data_manager_fixture.h"

namespace {

using eng::analytics::ChargeSuccess;

// Store products of the fixture: gem packs 1001 "gems_60" (60 + 6 gems),
// 1002 "gems_300" and 2500 "gems_2500" (2500 + 500); 1003 has none. Packages
// 101 "pack_101": 500 gold, 10 gems, items 1, 2, 3; 50 "pack_50" and 10000
// "pack_10000" (see the table of cases below). Package limits per period:
// 101 once, 102 once for good ("daily"), 201 three times, 301 none.
class DataManagerPurchaseTest : public DataManagerFixture {
  protected:
    // The callback stands for an open shop and counts its refreshes. It belongs to the manager, so
    // a test that restarts the manager and still wants the count has to set it again.
    void SetUp() override {
        DataManagerFixture::SetUp();
        dm().setShopCallback([this] { ++refreshes_; });
    }

    // Events compare by kind and content, so this finds a charge with exactly this order number.
    bool charged(const std::string& orderId) {
        const eng::AnalyticsEvent event{ChargeSuccess{orderId}};
        return std::find(events().begin(), events().end(), event) != events().end();
    }

    int refreshes_ = 0;
};

TEST_F(DataManagerPurchaseTest, GemPackIsCreditedOnceWithItsBonus) {
    EXPECT_EQ(dm().startPurchase(1001), "gems_60");
    EXPECT_TRUE(dm().updateShopData("gems_60"));
    EXPECT_EQ(dm().getHonor(), 66);
    EXPECT_TRUE(charged("100001"));
    // The charge used 100001, and the number moved on for the next gem pack.
    EXPECT_EQ(dm().getBuyJewelOrderID(), 100002);
    EXPECT_TRUE(dm().isRemoveAds());
    EXPECT_EQ(refreshes_, 1);

    // Empties the captured log, so that the comparison below sees only what the repeated report
    // writes.
    logs_.take();
    EXPECT_FALSE(dm().updateShopData("gems_60"));  // a repeated report
    EXPECT_EQ(dm().getHonor(), 66);
    EXPECT_EQ(refreshes_, 1);
    EXPECT_EQ(logs_.lines(),
              std::vector<std::string>{"DataManager: store reported \"gems_60\", which no "
                                       "purchase of this run started; nothing credited"});
}

TEST_F(DataManagerPurchaseTest, ReportedProductIsCreditedNotTheLastStarted) {
    dm().startPurchase(1001);
    dm().startPurchase(101);
    // Both purchases are pending here. Crediting the last one started would give the 500 gold of
    // pack 101 instead of 60 + 6 gems.
    ASSERT_TRUE(dm().updateShopData("gems_60"));
    EXPECT_EQ(dm().getHonor(), 66);
    EXPECT_EQ(dm().getJewel(), 0);

    ASSERT_TRUE(dm().updateShopData("pack_101"));
    EXPECT_EQ(dm().getJewel(), 500);
    // The 66 gems of the first pack plus the 10 of the package.
    EXPECT_EQ(dm().getHonor(), 76);
    EXPECT_EQ(dm().getItemNumberWithItemID(ITEM_SLOW_DOWN), 2 + 1);
    EXPECT_EQ(dm().getItemNumberWithItemID(ITEM_EXP_BONUS), 2 + 2);
    EXPECT_EQ(dm().getItemNumberWithItemID(ITEM_IGNORE_MISS), 2 + 3);
    EXPECT_EQ(dm().getBuyJewelOrderID(), 100002);  // packages carry no order number
}

// Ids 1000..9999 are gem packs, every other id a limited package; each is
// credited from the table it was started from.
TEST_F(DataManagerPurchaseTest, EachPackIsCreditedFromTheTableItsIdNames) {
    struct Case {
        int packId;
        const char* product;
        int gold, gems, slowDowns, ignoreMisses;
        bool charged;  // a gem pack: the analytics charge and a new order number
    };
    // Items include the 2 of each kind that a new player owns: pack 50 adds one slow-down (3),
    // pack 10000 nine ignore-misses (11). The ids 50 and 10000 lie below and above the range of
    // the gem packs.
    const Case cases[] = {
        {2500, "gems_2500", 0, 3000, 2, 2, true},
        {50, "pack_50", 50, 5, 3, 2, false},
        {10000, "pack_10000", 100000, 1000, 2, 11, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.packId);
        eng::KeyValueStore::setInstance(eng::KeyValueStore::createInMemory());
        // The analytics object outlives the restart. Without this, the charge 100001 of the first
        // case would still be found in the package cases, which expect none.
        eng::Analytics::instance().clearEvents();
        restart().setShopCallback([this] { ++refreshes_; });
        refreshes_ = 0;

        EXPECT_EQ(dm().startPurchase(c.packId), c.product);
        EXPECT_TRUE(dm().updateShopData(c.product));
        EXPECT_EQ(dm().getJewel(), c.gold);
        EXPECT_EQ(dm().getHonor(), c.gems);
        EXPECT_EQ(dm().getItemNumberWithItemID(ITEM_SLOW_DOWN), c.slowDowns);
        EXPECT_EQ(dm().getItemNumberWithItemID(ITEM_IGNORE_MISS), c.ignoreMisses);
        EXPECT_EQ(charged("100001"), c.charged);
        EXPECT_EQ(dm().getBuyJewelOrderID(), c.charged ? 100002 : 100001);
        EXPECT_TRUE(dm().isRemoveAds());
        EXPECT_EQ(refreshes_, 1);
    }
}

TEST_F(DataManagerPurchaseTest, AFailedPurchaseLeavesNothingToCredit) {
    dm().startPurchase(1001);
    dm().startPurchase(50);
    // The call names no product, and it drops both started purchases.
    dm().purchaseFailed();
    EXPECT_FALSE(dm().updateShopData("gems_60"));
    EXPECT_FALSE(dm().updateShopData("pack_50"));
    EXPECT_EQ(dm().getHonor(), 0);
    EXPECT_EQ(dm().getJewel(), 0);
    EXPECT_FALSE(dm().isRemoveAds());
    EXPECT_EQ(refreshes_, 0);

    // A purchase started again afterwards is credited as usual.
    dm().startPurchase(1001);
    EXPECT_TRUE(dm().updateShopData("gems_60"));
    EXPECT_EQ(dm().getHonor(), 66);
}

// A package's purchase counts when it is credited, against its limit.
TEST_F(DataManagerPurchaseTest, EachCreditedPackageCountsAgainstItsLimit) {
    struct Case {
        int packageId;
        const char* product;
        int purchases;
        int count;  // stored afterwards
        bool onSale, buyable;
    };
    // Reaching the limit takes a package off sale. For 101 and 201 the count then goes back to 0,
    // ready for the next period; 102 keeps its 1 and can no longer be bought. Two purchases of 201
    // stay below its limit of 3, so the count simply stands at 2.
    const Case cases[] = {
        {101, "pack_101", 1, 0, false, true},   // the next period sells it again
        {102, "pack_102", 1, 1, false, false},  // daily: never again
        {201, "pack_201", 2, 2, true, true},
        {201, "pack_201", 3, 0, false, true},
        {301, "pack_301", 5, 5, true, true},  // no limit
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.packageId) + " x" + std::to_string(c.purchases));
        eng::KeyValueStore::setInstance(eng::KeyValueStore::createInMemory());
        restart();
        // A start covers one credit only, so each purchase has to be started again.
        for (int i = 0; i < c.purchases; ++i) {
            ASSERT_EQ(dm().startPurchase(c.packageId), c.product);
            ASSERT_TRUE(dm().updateShopData(c.product));
        }
        EXPECT_EQ(dm().getLimitPackageBuyNumberWithID(c.packageId), c.count);
        EXPECT_EQ(dm().isShowLimitPackageID(c.packageId), c.onSale);
        EXPECT_EQ(dm().isCanBuyLimitPackageWithID(c.packageId), c.buyable);
    }
}

TEST_F(DataManagerPurchaseTest, AFailedOrUnreportedPackageUsesNothingUp) {
    dm().startPurchase(102);
    dm().purchaseFailed();
    // A started purchase leaves the count at 0 and the package on sale for as long as no report
    // arrives.
    dm().startPurchase(101);  // the store never answers
    EXPECT_EQ(dm().getLimitPackageBuyNumberWithID(102), 0);
    EXPECT_TRUE(dm().isShowLimitPackageID(102));
    EXPECT_TRUE(dm().isCanBuyLimitPackageWithID(102));
    EXPECT_EQ(dm().getLimitPackageBuyNumberWithID(101), 0);
    EXPECT_TRUE(dm().isShowLimitPackageID(101));
}

TEST_F(DataManagerPurchaseTest, CreditedWithNoShopOpen) {
    // An empty callback means that no shop is open. The credit must not depend on there being one.
    dm().setShopCallback({});
    dm().startPurchase(1002);
    EXPECT_TRUE(dm().updateShopData("gems_300"));
    EXPECT_EQ(dm().getHonor(), 300);
    EXPECT_EQ(refreshes_, 0);
}

TEST_F(DataManagerPurchaseTest, EachStartedPurchaseIsCreditedOnce) {
    dm().startPurchase(1001);
    dm().startPurchase(1001);
    EXPECT_TRUE(dm().updateShopData("gems_60"));
    EXPECT_TRUE(dm().updateShopData("gems_60"));
    // Starts are counted, not just noted: two starts allow two reports, 2 * 66 = 132 gems, and the
    // third finds nothing left.
    EXPECT_FALSE(dm().updateShopData("gems_60"));
    EXPECT_EQ(dm().getHonor(), 132);
}

TEST_F(DataManagerPurchaseTest, UnstartedReportCreditsNothingAndKeepsAds) {
    dm().startPurchase(1002);
    // The pending purchase is gems_300, and a report for another product must not be taken for it.
    EXPECT_FALSE(dm().updateShopData("gems_60"));
    EXPECT_EQ(dm().getHonor(), 0);
    EXPECT_FALSE(dm().isRemoveAds());
    EXPECT_EQ(refreshes_, 0);
}

TEST_F(DataManagerPurchaseTest, PackWithoutAStoreProductIsNotStarted) {
    // 1003, 1999 and 5000 fall in the gem pack range, 402 and 99 among the packages, so the
    // refusal is checked for both tables.
    for (int packId : {1003, 1999, 5000, 401 + 1, 99}) {
        logs_.take();
        EXPECT_EQ(dm().startPurchase(packId), "") << packId;
        EXPECT_EQ(logs_.lines(),
                  std::vector<std::string>{"DataManager: pack " + std::to_string(packId) +
                                           " has no store product; purchase not started"});
    }
    EXPECT_FALSE(dm().updateShopData(""));
}

TEST_F(DataManagerPurchaseTest, ShopMayCloseWhileRefreshing) {
    // The callback removes itself while it is running, as a shop that closes during its refresh
    // would. The count is raised first, because clearing the callback may destroy this lambda
    // together with its captured pointer.
    dm().setShopCallback([this] {
        ++refreshes_;
        dm().setShopCallback({});
    });
    dm().startPurchase(1001);
    dm().startPurchase(1001);
    EXPECT_TRUE(dm().updateShopData("gems_60"));
    EXPECT_TRUE(dm().updateShopData("gems_60"));
    // The second credit still goes through, but it no longer finds a callback to run.
    EXPECT_EQ(refreshes_, 1);
}

}  // namespace
