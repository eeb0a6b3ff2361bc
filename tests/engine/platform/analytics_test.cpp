/*
 * Calls each analytics method and checks that it leaves one event with the passed values and one
 * readable log line. The events collect in an instance reached through a static accessor, so they
 * outlast a single test and have to be cleared around each one. A table pairs every call with its
 * expected event and text; a second test covers order and clearing.
 */
#include "engine/platform/analytics.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/platform/test_support.h"

namespace {

using ::testing::ElementsAre;
namespace ev = eng::analytics;

class AnalyticsTest : public ::testing::Test {
  protected:
    // Cleared before as well as after, so that neither events from elsewhere nor those of a failed
    // test reach another test.
    void SetUp() override { analytics().clearEvents(); }
    void TearDown() override { analytics().clearEvents(); }

    static eng::Analytics& analytics() { return eng::Analytics::instance(); }

    LogCapture log_;
};

TEST_F(AnalyticsTest, EachCallIsRecordedWithItsValuesAndLogged) {
    struct Case {
        // Takes the instance as a parameter, so the lambdas in the table need no captures.
        std::function<void(eng::Analytics&)> call;
        eng::AnalyticsEvent event;
        std::string logLine;
    };
    const Case cases[] = {
        {[](eng::Analytics& a) { a.registerAccount("device-7", 0, 3); },
         ev::AccountRegistered{"device-7", 0, 3}, "analytics: account device-7, type 0, level 3"},
        {[](eng::Analytics& a) { a.setAccountLevel(4); }, ev::AccountLevel{4},
         "analytics: account level 4"},
        {[](eng::Analytics& a) { a.chargeRequest("100001", "钻石", 6, "CNY", 60, "IOS"); },
         ev::ChargeRequest{"100001", "钻石", 6, "CNY", 60, "IOS"},
         "analytics: charge request 100001: 钻石 for 6 CNY (60 virtual) by IOS"},
        {[](eng::Analytics& a) { a.chargeSuccess("100001"); }, ev::ChargeSuccess{"100001"},
         "analytics: charge success 100001"},
        {[](eng::Analytics& a) { a.currencyReward(0, "普通模式游戏奖励"); },
         ev::CurrencyReward{0, "普通模式游戏奖励"},
         "analytics: currency reward 0 for 普通模式游戏奖励"},
        {[](eng::Analytics& a) { a.itemPurchase("忽略MISS", 5, 12.5); },
         ev::ItemPurchase{"忽略MISS", 5, 12.5}, "analytics: item purchase 忽略MISS x5 at 12.5"},
        {[](eng::Analytics& a) { a.itemUse("荣誉值", 120); }, ev::ItemUse{"荣誉值", 120},
         "analytics: item use 荣誉值 x120"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.logLine);
        // Events and log lines both pile up across cases; emptying the two lets each case expect
        // exactly one of each.
        analytics().clearEvents();
        log_.take();
        c.call(analytics());
        // Must stop the test on failure, because the next line indexes the first event.
        ASSERT_EQ(analytics().events().size(), 1u);
        // The event is a variant, so equality covers which kind was recorded as well as its
        // values.
        EXPECT_TRUE(analytics().events()[0] == c.event);
        EXPECT_THAT(log_.lines(), ElementsAre(c.logLine));
    }
}

TEST_F(AnalyticsTest, EventsKeepTheirOrderUntilCleared) {
    // Three different kinds, so the type alone shows which call produced each position.
    analytics().itemPurchase("体力x5", 1, 30);
    analytics().itemUse("减速", 1);
    analytics().currencyReward(50, "视频奖励");

    const auto& events = analytics().events();
    ASSERT_EQ(events.size(), 3u);
    EXPECT_TRUE(std::holds_alternative<ev::ItemPurchase>(events[0]));
    EXPECT_TRUE(std::holds_alternative<ev::ItemUse>(events[1]));
    EXPECT_TRUE(std::holds_alternative<ev::CurrencyReward>(events[2]));

    analytics().clearEvents();
    EXPECT_TRUE(analytics().events().empty());
}

}  // namespace
