/*
 * Covers what DataManager ties to the local calendar day: the daily reset, task progress and the
 * gift timer. Now is the manual wall clock plus the offset of the TZ variable, so a test moves
 * through days and zones without waiting. updateCurDayData() compares now with the stored start of
 * the day, and from the next local midnight on it clears the day's state and stores the new start.
 * The reset happens inside that call, and its result tells whether it did.
 */
#include "data_manager_fixture.h"

namespace {

using DataManagerDailyTest = DataManagerFixture;

// 2026-01-01 00:00:00 in local seconds, whatever the zone.
constexpr int kDay = DataManagerFixture::kStartUtc;
constexpr int kHour = 3600;

TEST_F(DataManagerDailyTest, NowIsWallTimePlusTheLocalOffset) {
    // POSIX writes the offset with the opposite sign: "<+08>-8" is eight hours ahead of UTC, and
    // the part in brackets is only the zone's name.
    ScopedEnv beijing("TZ", "<+08>-8");
    EXPECT_EQ(dm().getCurSystemTime(), kStartUtc + 8 * kHour);
    // Overrides the first zone; the two are undone in reverse order at the end of the test.
    ScopedEnv newYork("TZ", "<-05>5");
    EXPECT_EQ(dm().getCurSystemTime(), kStartUtc - 5 * kHour);
}

struct ResetCase {
    int now;  // local, from kDay
    bool resets;
    int dayStart;  // stored afterwards, from kDay
};

class DataManagerDailyResetTest : public DataManagerFixture,
                                  public ::testing::WithParamInterface<ResetCase> {};

TEST_P(DataManagerDailyResetTest, ResetsOnceNowReachesTheNextLocalMidnight) {
    const ResetCase c = GetParam();
    // With no stored day the first call would reset in any case, so the day is set by hand.
    dm().setPreDaysTime(kDay);
    setLocalNow(kDay + c.now);
    EXPECT_EQ(dm().updateCurDayData(), c.resets);
    EXPECT_EQ(dm().getPreDaysTime(), kDay + c.dayStart);
}

// Midnight itself already counts as the new day. After three days and 5 s the stored start is that
// day's midnight, not the time of the call. A clock set back neither resets nor moves the stored
// start.
INSTANTIATE_TEST_SUITE_P(Times, DataManagerDailyResetTest,
                         ::testing::Values(ResetCase{1, false, 0},
                                           ResetCase{86399, false, 0},     // 23:59:59
                                           ResetCase{86400, true, 86400},  // 00:00:00
                                           ResetCase{3 * 86400 + 5, true, 3 * 86400},
                                           ResetCase{-100, false, 0}));  // clock set back

TEST_F(DataManagerDailyTest, DayEndsAtLocalMidnightOfTheDeviceZone) {
    ScopedEnv beijing("TZ", "<+08>-8");
    clock().setWallSeconds(kStartUtc + 8 * kHour);  // 16:00 local
    ASSERT_TRUE(dm().updateCurDayData());
    // Day starts are kept in local seconds, so local midnight is kDay in this zone too.
    EXPECT_EQ(dm().getPreDaysTime(), kDay);

    clock().setWallSeconds(kStartUtc + 16 * kHour - 1);  // 23:59:59 local
    EXPECT_FALSE(dm().updateCurDayData());
    clock().advance(1);  // midnight there, 16:00 in UTC
    // The UTC date is still the same here, so only the local one can cause the reset.
    EXPECT_TRUE(dm().updateCurDayData());
    EXPECT_EQ(dm().getPreDaysTime(), kDay + 86400);
}

TEST_F(DataManagerDailyTest, FirstStartResetsAndTheSecondCallThatDayDoesNot) {
    EXPECT_TRUE(dm().updateCurDayData());
    EXPECT_EQ(dm().getPreDaysTime(), kDay);
    advance(12 * kHour);
    EXPECT_FALSE(dm().updateCurDayData());
}

TEST_F(DataManagerDailyTest, ResetRestartsGiftsTasksAndSignInButNotTheSignInDay) {
    // Values other than the defaults go in first, or the checks below would pass without a reset.
    dm().setCurGiftID(3);
    dm().setCurDaySignIn(true);
    dm().setCurSignInID(4);
    dm().setFinshTaskWithID(TASK_PLAY_GAME, true);
    dm().setTaskFinshNumber(TASK_SPEND_GOLD, 50);
    dm().setCanGetTaskWithID(TASK_NEW_BEST, true);
    ASSERT_TRUE(dm().updateCurDayData());

    EXPECT_EQ(dm().getCurGiftID(), 1);
    EXPECT_TRUE(dm().isStartGift());
    EXPECT_FALSE(dm().isCurDaySignIn());
    EXPECT_EQ(dm().getCurSignInID(), 4);
    EXPECT_FALSE(dm().isFinshTaskWithID(TASK_PLAY_GAME));
    EXPECT_EQ(dm().getTaskFinshNumber(TASK_SPEND_GOLD), 0);
    EXPECT_FALSE(dm().isCanGetTaskWithID(TASK_NEW_BEST));
}

struct TaskCase {
    int progress;
    bool claimed;
    int add;
    int progressAfter;
    bool claimable;
};

class DataManagerTaskProgressTest : public DataManagerFixture,
                                    public ::testing::WithParamInterface<TaskCase> {};

// TASK_PLAY_GAME has a target of 3.
TEST_P(DataManagerTaskProgressTest, CountsUpToTheTarget) {
    const TaskCase c = GetParam();
    // Progress is written directly, without setting the claim flag. That is why the row starting
    // at 3 stays unclaimable: the flag is set by the step that reaches the target, and that step
    // never ran. From 2, adding 5 gives 7, so the count is not cut at the target.
    dm().setTaskFinshNumber(TASK_PLAY_GAME, c.progress);
    dm().setFinshTaskWithID(TASK_PLAY_GAME, c.claimed);
    dm().addTaskFinishNumber(TASK_PLAY_GAME, c.add);
    EXPECT_EQ(dm().getTaskFinshNumber(TASK_PLAY_GAME), c.progressAfter);
    EXPECT_EQ(dm().isCanGetTaskWithID(TASK_PLAY_GAME), c.claimable);
}

INSTANTIATE_TEST_SUITE_P(Progress, DataManagerTaskProgressTest,
                         ::testing::Values(TaskCase{0, false, 1, 1, false},
                                           TaskCase{2, false, 5, 7, true},    // past the target
                                           TaskCase{3, false, 1, 3, false},   // already reached
                                           TaskCase{0, true, 1, 0, false}));  // claimed today

TEST_F(DataManagerDailyTest, TaskMissingFromTheTableIsNotAdvanced) {
    // Task 105 has no row, and neither its count nor its claim flag may appear in the store.
    dm().addTaskFinishNumber(105, 1);
    EXPECT_FALSE(store().hasKey("task_number_105"));
    EXPECT_FALSE(store().hasKey("is_can_get_105"));
}

TEST_F(DataManagerDailyTest, AnyClaimableTaskLightsTheBadge) {
    EXPECT_FALSE(dm().isFinishTask());
    dm().addTaskFinishNumber(TASK_USE_ITEMS, 2);
    EXPECT_TRUE(dm().isFinishTask());
}

TEST_F(DataManagerDailyTest, GiftTimerStartsAtItsFirstReadAfterAReset) {
    ASSERT_TRUE(dm().updateCurDayData());
    advance(1000);
    // This read starts the timer, so the 1000 s before it do not count. It has to come before
    // getStartGiftTime(), which then shows the stored time.
    EXPECT_EQ(dm().getGiftIntervalTime(), 0);
    EXPECT_EQ(dm().getStartGiftTime(), dm().getCurSystemTime());
    advance(61);
    EXPECT_EQ(dm().getGiftIntervalTime(), 61);
}

}  // namespace
