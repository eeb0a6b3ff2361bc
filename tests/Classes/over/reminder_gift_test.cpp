// The second reminder row's free-gift chain: the claim, the next wait, the
// end of the day's chain and a new day seen while the row is up.
#include <gtest/gtest.h>

#include <string>

#include "data/DataManager.h"
#include "engine/scene/scene.h"
#include "engine/ui/button.h"
#include "meta/GetGiftLayer.h"
#include "over/BaseOver.h"
#include "reminder_fixture.h"

namespace {

const int kStyles[] = {STYLE_FINE, STYLE_CLASSIC};

std::string styleName(int style) {
    return style == STYLE_FINE ? "fine" : "classic";
}

class ReminderGiftTest : public ReminderFixture {
  protected:
    int giftWindows() {
        int windows = 0;
        for (eng::Node* child : results()->getChildren())
            windows += dynamic_cast<GetGiftLayer*>(child) != nullptr;
        return windows;
    }
    // The gift window goes; the row stays as the claim left it.
    void closeGiftWindows() {
        for (eng::Node* child : std::vector<eng::Node*>(results()->getChildren().begin(),
                                                        results()->getChildren().end()))
            if (dynamic_cast<GetGiftLayer*>(child) != nullptr)
                results()->removeChild(child);
    }
    DataManager& data() { return *DataManager::getInstance(); }
};

// A claim opens the gift window, counts task 102 once, restarts the gift
// timer and counts down to the next gift; the button takes no second tap.
TEST_F(ReminderGiftTest, AClaimCountsOnceAndCountsDownToTheNextGift) {
    for (int style : kStyles) {
        SCOPED_TRACE(styleName(style));
        runScene(eng::Scene::create());
        prepare({false, false, false, false, 1, 90});
        ASSERT_NE(showAfterGame(style), nullptr);
        stepSeconds(1.0f);  // in place
        ASSERT_EQ(rowText(2), "Your free gift is ready");
        data().setStartGiftTime(0);
        tapOn(rowButton(2));
        EXPECT_EQ(giftWindows(), 1);
        EXPECT_EQ(data().getTaskFinshNumber(BaseOver::TASK_GIFT), 1);
        EXPECT_EQ(data().getStartGiftTime(), localNow());
        EXPECT_EQ(rowText(2), "00:05:00 until your free gift");
        EXPECT_FALSE(rowTakesTouches(2));
        if (style == STYLE_CLASSIC) {
            EXPECT_FALSE(results()->isRowBlinking(2));
            EXPECT_EQ(rowButton(2)->getNormalFile(), BaseOver::kClassicRowIdleImage);
        }

        closeGiftWindows();
        tapOn(rowButton(2));
        EXPECT_EQ(giftWindows(), 0) << "no claim before the wait";
        EXPECT_EQ(data().getTaskFinshNumber(BaseOver::TASK_GIFT), 1);
        stepFrame(1.0f);
        EXPECT_EQ(rowText(2).rfind("00:04:5", 0), 0u) << "the count goes on: " << rowText(2);
    }
}

TEST_F(ReminderGiftTest, TheLastClaimHidesTheRowForTheRestOfTheScreen) {
    for (int style : kStyles) {
        SCOPED_TRACE(styleName(style));
        runScene(eng::Scene::create());
        prepare({false, false, false, false, kGiftSteps, 4000});
        ASSERT_NE(showAfterGame(style), nullptr);
        stepSeconds(1.0f);
        ASSERT_EQ(rowText(2), "Your free gift is ready");
        logs.clear();
        tapOn(rowButton(2));
        EXPECT_EQ(giftWindows(), 1);
        EXPECT_EQ(rowText(2), "<hidden>");
        EXPECT_TRUE(logged("今天礼物已经领取完，请明天再来！！！"));
        // A new day does not bring the row back on this screen.
        setLocalNow(kDayStart + 86400 + 10);
        stepFrame(1.0f);
        stepFrame(1.0f);
        EXPECT_EQ(rowText(2), "<hidden>");
    }
}

// On a new day the chain starts again at its first gift, after that gift's
// wait: a gift that was ready cannot be taken before it.
TEST_F(ReminderGiftTest, ANewDayWhileReadyCountsDownTheFirstGiftAgain) {
    for (int style : kStyles) {
        SCOPED_TRACE(styleName(style));
        runScene(eng::Scene::create());
        prepare({false, false, false, false, 3, 4000});
        ASSERT_NE(showAfterGame(style), nullptr);
        stepSeconds(1.0f);
        ASSERT_EQ(rowText(2), "Your free gift is ready");
        setLocalNow(kDayStart + 86400 + 10);
        stepFrame(1.0f);
        EXPECT_EQ(rowText(2), "00:01:00 until your free gift");
        EXPECT_FALSE(rowTakesTouches(2));
        tapOn(rowButton(2));
        EXPECT_EQ(giftWindows(), 0);
        EXPECT_EQ(data().getCurGiftID(), 1);
        // Its wait over, the first gift of the new day is claimed.
        for (int second = 0; second < 60; ++second)
            stepFrame(1.0f);
        EXPECT_EQ(rowText(2), "Your free gift is ready");
        tapOn(rowButton(2));
        EXPECT_EQ(giftWindows(), 1);
        EXPECT_EQ(rowText(2), "00:05:00 until your free gift");
        setLocalNow(kDayStart + 3600);  // back to the fixture's day
    }
}

// A step without its Package.json record ends the day's chain: the video
// takes the row when it can, else the row is hidden.
TEST_F(ReminderGiftTest, AStepWithoutItsRecordEndsTheChain) {
    writeTable("English_Json/Package.json",
               R"([{"Number": 1, "CD": 60, "Reward": 50, "Reward_type": 1},
                   {"Number": 2, "CD": 300, "Reward": 80, "Reward_type": 1},
                   {"Number": 4, "CD": 600, "Reward": 100, "Reward_type": 1}])");
    struct Case {
        const char* what;
        Offers offers;
        std::string second;
    };
    const Case cases[] = {
        {"step 3, no video", {false, false, false, false, 3, 4000}, "<hidden>"},
        {"step 3 and a video, the first row taken by a task",
         {true, false, true, false, 3, 4000},
         "Watch a video for gold"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        runScene(eng::Scene::create());
        prepare(c.offers);
        ASSERT_NE(showAfterGame(STYLE_FINE), nullptr);
        EXPECT_EQ(rowText(2), c.second);
    }

    // A claim that leads to the missing step ends the chain there.
    runScene(eng::Scene::create());
    prepare({false, false, false, false, 2, 4000});
    ASSERT_NE(showAfterGame(STYLE_CLASSIC), nullptr);
    stepSeconds(1.0f);
    ASSERT_EQ(rowText(2), "Your free gift is ready");
    tapOn(rowButton(2));
    EXPECT_EQ(giftWindows(), 1);
    EXPECT_EQ(rowText(2), "<hidden>");
}

}  // namespace
