#include <algorithm>

#include "data_manager_fixture.h"

namespace {

using eng::analytics::ChargeSuccess;

// Store products of the fixture: gem packs 1001 "gems_60" (60 + 6 gems) and
// 1002 "gems_300"; 1003 has none. Package 101 "pack_101": 500 gold, 10 gems,
// items 1, 2, 3.
class DataManagerPurchaseTest : public DataManagerFixture {
  protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        dm().setShopCallback([this] { ++refreshes_; });
    }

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
    EXPECT_EQ(dm().getBuyJewelOrderID(), 100002);
    EXPECT_TRUE(dm().isRemoveAds());
    EXPECT_EQ(refreshes_, 1);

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
    ASSERT_TRUE(dm().updateShopData("gems_60"));
    EXPECT_EQ(dm().getHonor(), 66);
    EXPECT_EQ(dm().getJewel(), 0);

    ASSERT_TRUE(dm().updateShopData("pack_101"));
    EXPECT_EQ(dm().getJewel(), 500);
    EXPECT_EQ(dm().getHonor(), 76);
    EXPECT_EQ(dm().getItemNumberWithItemID(ITEM_SLOW_DOWN), 2 + 1);
    EXPECT_EQ(dm().getItemNumberWithItemID(ITEM_EXP_BONUS), 2 + 2);
    EXPECT_EQ(dm().getItemNumberWithItemID(ITEM_IGNORE_MISS), 2 + 3);
    EXPECT_EQ(dm().getBuyJewelOrderID(), 100002);  // packages carry no order number
}

TEST_F(DataManagerPurchaseTest, CreditedWithNoShopOpen) {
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
    EXPECT_FALSE(dm().updateShopData("gems_60"));
    EXPECT_EQ(dm().getHonor(), 132);
}

TEST_F(DataManagerPurchaseTest, UnstartedReportCreditsNothingAndKeepsAds) {
    dm().startPurchase(1002);
    EXPECT_FALSE(dm().updateShopData("gems_60"));
    EXPECT_EQ(dm().getHonor(), 0);
    EXPECT_FALSE(dm().isRemoveAds());
    EXPECT_EQ(refreshes_, 0);
}

TEST_F(DataManagerPurchaseTest, PackWithoutAStoreProductIsNotStarted) {
    for (int packId : {1003, 1999, 401 + 1, 50}) {
        logs_.take();
        EXPECT_EQ(dm().startPurchase(packId), "") << packId;
        EXPECT_EQ(logs_.lines(),
                  std::vector<std::string>{"DataManager: pack " + std::to_string(packId) +
                                           " has no store product; purchase not started"});
    }
    EXPECT_FALSE(dm().updateShopData(""));
}

TEST_F(DataManagerPurchaseTest, ShopMayCloseWhileRefreshing) {
    dm().setShopCallback([this] {
        ++refreshes_;
        dm().setShopCallback({});
    });
    dm().startPurchase(1001);
    dm().startPurchase(1001);
    EXPECT_TRUE(dm().updateShopData("gems_60"));
    EXPECT_TRUE(dm().updateShopData("gems_60"));
    EXPECT_EQ(refreshes_, 1);
}

}  // namespace
