/*
 * Checks the hearts a game costs and how they come back with time. Nothing runs in the background:
 * the store holds a count and the start time of the heart clock, and getHpNumber() works out the
 * refill when it is read and writes it back. Below the cap a heart returns per interval, at or
 * above it none does. Tests therefore set the two stored values, move the manual clock and read.
 */
#include "data_manager_fixture.h"

namespace {

using DataManagerHeartsTest = DataManagerFixture;

// A time to the next heart is positive when there is one, so -1 shows that getHpNumber() left its
// argument alone.
constexpr float kUntouched = -1;

// With nothing stored, the read answers the cap of 5 and does not write it.
TEST_F(DataManagerHeartsTest, NoStoredHeartsIsTheCapWithoutRefill) {
    float toNext = kUntouched;
    EXPECT_EQ(dm().getHpNumber(toNext), 5);
    EXPECT_EQ(toNext, kUntouched);
    EXPECT_FALSE(store().hasKey("heart_number"));
    EXPECT_FALSE(store().hasKey("heart_start_time"));
}

struct RefillCase {
    int elapsed;
    int hearts;
    int clockMovedBy;
    float toNext;  // kUntouched when the count reached the cap
};

class DataManagerHeartsRefillTest : public DataManagerFixture,
                                    public ::testing::WithParamInterface<RefillCase> {};

// Two hearts below the cap of 5, 300 s per heart.
TEST_P(DataManagerHeartsRefillTest, RefillsLazilyFromTheHeartClock) {
    // After 500 s one heart is back (3 to 4), the clock has moved by the 300 s it cost, and the
    // other 200 s leave 100 s to the next. After 600 s the cap is reached: the clock stays where
    // it was and no time is given.
    const RefillCase c = GetParam();
    const int start = dm().getCurSystemTime();
    store().setIntegerForKey("heart_number", 3);
    dm().setHpStartTime(start);
    advance(c.elapsed);

    float toNext = kUntouched;
    EXPECT_EQ(dm().getHpNumber(toNext), c.hearts);
    // Read from the store, because the refill has to be written back and not only returned.
    EXPECT_EQ(store().getIntegerForKey("heart_number"), c.hearts);
    EXPECT_EQ(dm().getHpStartTime(), start + c.clockMovedBy);
    EXPECT_EQ(toNext, c.toNext);
}

INSTANTIATE_TEST_SUITE_P(Elapsed, DataManagerHeartsRefillTest,
                         ::testing::Values(RefillCase{0, 3, 0, 300}, RefillCase{299, 3, 0, 1},
                                           RefillCase{300, 4, 300, 300},
                                           RefillCase{500, 4, 300, 100}, RefillCase{599, 4, 300, 1},
                                           RefillCase{600, 5, 0, kUntouched},
                                           RefillCase{650, 5, 0, kUntouched},
                                           // A clock set back brings nothing and takes nothing.
                                           RefillCase{-500, 3, 0, 300}));

TEST_F(DataManagerHeartsTest, BoughtHeartsAboveTheCapStayAndDoNotRefill) {
    dm().addHpNumber(3);
    advance(86400);
    float toNext = kUntouched;
    // The purchase adds to the cap of 5, and a whole day neither adds to the 8 nor cuts them back.
    EXPECT_EQ(dm().getHpNumber(toNext), 8);
    EXPECT_EQ(toNext, kUntouched);
}

TEST_F(DataManagerHeartsTest, AddHpNumberRefillsFirst) {
    store().setIntegerForKey("heart_number", 1);
    dm().setHpStartTime(dm().getCurSystemTime());
    advance(900);  // three hearts back
    dm().addHpNumber(2);
    // 1 + 3 refilled + 2 bought. Without the refill first, the purchase would be added to a stale
    // count of 1.
    EXPECT_EQ(store().getIntegerForKey("heart_number"), 6);
}

TEST_F(DataManagerHeartsTest, TakingMoreHeartsThanOwnedLeavesZero) {
    store().setIntegerForKey("heart_number", 2);
    dm().setHpStartTime(dm().getCurSystemTime());
    dm().addHpNumber(-5);
    EXPECT_EQ(store().getIntegerForKey("heart_number"), 0);
    // The three hearts that could not be taken are not owed: one added makes exactly 1.
    dm().addHpNumber(1);
    EXPECT_EQ(dm().getHpNumber(), 1);
}

// From above the cap, the heart clock starts when the count drops below it,
// so the time spent above the cap never refills at once.
TEST_F(DataManagerHeartsTest, HeartClockRestartsWhenAGameDropsTheCountBelowTheCap) {
    store().setIntegerForKey("heart_number", 6);
    // A day-old clock: if it were kept when the count drops below the cap, the next read would
    // refill at once.
    dm().setHpStartTime(dm().getCurSystemTime() - 86400);

    dm().startGame();  // 6 -> 5: still at the cap
    EXPECT_EQ(store().getIntegerForKey("heart_number"), 5);
    EXPECT_EQ(dm().getHpStartTime(), dm().getCurSystemTime() - 86400);

    advance(10);
    dm().startGame();  // 5 -> 4
    // The drop from 5 to 4 starts the clock at this game, so a full 300 s lie ahead.
    EXPECT_EQ(dm().getHpStartTime(), dm().getCurSystemTime());
    float toNext = kUntouched;
    EXPECT_EQ(dm().getHpNumber(toNext), 4);
    EXPECT_EQ(toNext, 300);
}

TEST_F(DataManagerHeartsTest, GameBelowTheCapKeepsTheClock) {
    const int start = dm().getCurSystemTime();
    store().setIntegerForKey("heart_number", 4);
    dm().setHpStartTime(start);
    advance(100);
    dm().startGame();
    EXPECT_EQ(store().getIntegerForKey("heart_number"), 3);
    // The count was below the cap already, so the 100 s waited still count towards the next heart.
    EXPECT_EQ(dm().getHpStartTime(), start);
}

TEST_F(DataManagerHeartsTest, CostAboveTheCountLeavesZeroHearts) {
    // Has to come before dm() is used, since the tables are loaded at the next use.
    useTables("zero_rules");  // 3 hearts a game
    store().setIntegerForKey("heart_number", 2);
    dm().startGame();
    EXPECT_EQ(store().getIntegerForKey("heart_number"), 0);
}

TEST_F(DataManagerHeartsTest, NoHeartsComeBackWithoutPositiveSecondsPerHeart) {
    useTables("zero_rules");  // 0 s per heart, cap 5, 3 hearts a game
    ASSERT_EQ(dm().getHpRestore(), 0);
    store().setIntegerForKey("heart_number", 6);
    dm().startGame();  // 6 -> 3: the clock starts
    EXPECT_EQ(dm().getHpStartTime(), dm().getCurSystemTime());
    advance(86400);
    float toNext = kUntouched;
    // With 0 s per heart no number of hearts follows from the elapsed day, so the count stays and
    // no time to the next is given.
    EXPECT_EQ(dm().getHpNumber(toNext), 3);
    EXPECT_EQ(toNext, kUntouched);
}

}  // namespace
