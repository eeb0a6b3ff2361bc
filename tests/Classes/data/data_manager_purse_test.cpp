/*
 * Checks the player's purses, items and counters: what an addition or payment leaves behind, which
 * analytics events and task progress it causes, and how values stop at the int limits. Gold is
 * read with getJewel() and gems with getHonor(), while addGold() changes the gems, so the names do
 * not tell the purses apart. Many tests write a key straight into the store and let DataManager
 * work from it, which ties them to the key names. The tables of cases hold the state before, one
 * operation and the state after.
 */
#include <climits>
#include <functional>

#include "data_manager_fixture.h"

namespace {

using eng::analytics::ItemUse;
using DataManagerPurseTest = DataManagerFixture;

// A payment or gain applied to a gold purse, with what the spending task should count for it.
struct GoldCase {
    int gold;
    int add;
    int goldAfter;
    int spentCounted;  // progress of TASK_SPEND_GOLD
};

class DataManagerAddJewelTest : public DataManagerFixture,
                                public ::testing::WithParamInterface<GoldCase> {};

// The task counts the amount asked for, not the amount the purse could give: paying 30 out of 20
// leaves 0 and counts 30.
TEST_P(DataManagerAddJewelTest, NeverGoesBelowZeroAndCountsTheFullPayment) {
    const GoldCase c = GetParam();
    dm().setJewel(c.gold);
    dm().addJewel(c.add);
    EXPECT_EQ(dm().getJewel(), c.goldAfter);
    EXPECT_EQ(dm().getTaskFinshNumber(TASK_SPEND_GOLD), c.spentCounted);
    EXPECT_EQ(dm().getHonor(), 0);
}

// Only negative amounts count as spending, so the gain of 15 leaves the task at 0.
INSTANTIATE_TEST_SUITE_P(Payments, DataManagerAddJewelTest,
                         ::testing::Values(GoldCase{20, -30, 0, 30}, GoldCase{50, -50, 0, 50},
                                           GoldCase{20, 15, 35, 0}, GoldCase{0, 0, 0, 0}));

TEST_F(DataManagerPurseTest, SetJewelWritesItsArgumentUnchanged) {
    // The floor at zero belongs to addJewel(); the setter has none.
    dm().setJewel(-5);
    EXPECT_EQ(dm().getJewel(), -5);
}

TEST_F(DataManagerPurseTest, EveryGemChangeReportsTheNewTotal) {
    dm().addGold(5);
    // 5 - 10 is held at 0, and the event carries that 0, not the -5 or the -10.
    dm().addGold(-10);
    dm().setHonor(7);
    EXPECT_EQ(dm().getHonor(), 7);
    EXPECT_EQ(dm().getJewel(), 0);  // addGold fills the gem purse only
    const std::vector<eng::AnalyticsEvent> expected{ItemUse{"荣誉值", 5}, ItemUse{"荣誉值", 0},
                                                    ItemUse{"荣誉值", 7}};
    EXPECT_EQ(events(), expected);
}

TEST_F(DataManagerPurseTest, OrderNumberStartsAt100001AndAdvances) {
    EXPECT_EQ(dm().getBuyJewelOrderID(), 100001);
    dm().setBuyJewelOrderID();
    EXPECT_EQ(dm().getBuyJewelOrderID(), 100002);
}

// An armed item before and after one use: the count owned, the count left, the total used, whether
// it stays armed and whether the use is reported.
struct ReduceCase {
    int owned;
    int left;
    int used;
    bool stillArmed;
    bool reported;
};

class DataManagerReduceItemTest : public DataManagerFixture,
                                  public ::testing::WithParamInterface<ReduceCase> {};

TEST_P(DataManagerReduceItemTest, ConsumesOneAndDisarmsWhenNoneIsLeft) {
    const ReduceCase c = GetParam();
    // Replaces the starting count by writing the key of ITEM_EXP_BONUS directly. In the last row
    // the stored 0 must be taken as none owned, not as a new player with 2.
    store().setIntegerForKey("item_number_202", c.owned);
    dm().setUsingItemWithItemID(ITEM_EXP_BONUS, true);
    dm().reduceItemNumberWithItemID(ITEM_EXP_BONUS);
    EXPECT_EQ(dm().getItemNumberWithItemID(ITEM_EXP_BONUS), c.left);
    EXPECT_EQ(dm().getItemTotalUseNumber(ITEM_EXP_BONUS), c.used);
    EXPECT_EQ(dm().isUsingItemWithItemID(ITEM_EXP_BONUS), c.stillArmed);
    const std::vector<eng::AnalyticsEvent> report{ItemUse{"经验加成", 1}};
    EXPECT_EQ(events(), c.reported ? report : std::vector<eng::AnalyticsEvent>{});
}

// Using the last item disarms it. With none owned, the item is disarmed too, but nothing is
// counted or reported.
INSTANTIATE_TEST_SUITE_P(Counts, DataManagerReduceItemTest,
                         ::testing::Values(ReduceCase{2, 1, 1, true, true},
                                           ReduceCase{1, 0, 1, false, true},
                                           ReduceCase{0, 0, 0, false, false}));

TEST_F(DataManagerPurseTest, NewPlayerOwnsTheStartingCountOfEachItemUnarmed) {
    for (int item : {ITEM_SLOW_DOWN, ITEM_EXP_BONUS, ITEM_IGNORE_MISS}) {
        EXPECT_EQ(dm().getItemNumberWithItemID(item), 2) << item;
        EXPECT_FALSE(dm().isUsingItemWithItemID(item)) << item;
    }
}

TEST_F(DataManagerPurseTest, GameStartConsumesEachArmedItemAndCountsThemOnTheTask) {
    dm().setUsingItemWithItemID(ITEM_SLOW_DOWN, true);
    dm().setUsingItemWithItemID(ITEM_IGNORE_MISS, true);
    // Only the two armed kinds are consumed, one of each. The bonus keeps its 2, and the task
    // advances by the number of items used.
    dm().reduceItemNumber();
    EXPECT_EQ(dm().getItemNumberWithItemID(ITEM_SLOW_DOWN), 1);
    EXPECT_EQ(dm().getItemNumberWithItemID(ITEM_EXP_BONUS), 2);
    EXPECT_EQ(dm().getItemNumberWithItemID(ITEM_IGNORE_MISS), 1);
    EXPECT_EQ(dm().getTaskFinshNumber(TASK_USE_ITEMS), 2);
    EXPECT_TRUE(dm().isCanGetTaskWithID(TASK_USE_ITEMS));
    const std::vector<eng::AnalyticsEvent> expected{ItemUse{"减速", 1}, ItemUse{"忽略MISS", 1}};
    EXPECT_EQ(events(), expected);
}

// A reward type and amount, with the purses, experience and slow-downs expected afterwards. A new
// player's 2 slow-downs are part of the last number.
struct RewardCase {
    int type;
    int amount;
    int gold, gems, exp, slowDowns;
};

class DataManagerRewardTest : public DataManagerFixture,
                              public ::testing::WithParamInterface<RewardCase> {};

TEST_P(DataManagerRewardTest, PaysByRewardType) {
    const RewardCase c = GetParam();
    dm().rewardWithType(c.type, c.amount);
    EXPECT_EQ(dm().getJewel(), c.gold);
    EXPECT_EQ(dm().getHonor(), c.gems);
    EXPECT_EQ(dm().getExperience(), c.exp);
    EXPECT_EQ(dm().getItemNumberWithItemID(ITEM_SLOW_DOWN), c.slowDowns);
}

// An item id serves as its own reward type, so three slow-downs make 2 + 3 = 5. The 50 experience
// stays visible because level 1 needs 100. Type 2 pays into none of the four. Negative gems go
// through to -3 here, whereas addGold() stops at 0.
INSTANTIATE_TEST_SUITE_P(Types, DataManagerRewardTest,
                         ::testing::Values(RewardCase{REWARD_GOLD, 10, 10, 0, 0, 2},
                                           RewardCase{REWARD_GEMS, 4, 0, 4, 0, 2},
                                           RewardCase{REWARD_GEMS, -3, 0, -3, 0, 2},  // no floor
                                           RewardCase{REWARD_EXP, 50, 0, 0, 50, 2},
                                           RewardCase{ITEM_SLOW_DOWN, 3, 0, 0, 0, 5},
                                           RewardCase{2, 9, 0, 0, 0, 2}));

// A purse or counter stored at `stored`, one addition that would pass the int
// range, and what it holds afterwards.
struct LimitCase {
    const char* what;
    const char* key;
    int stored;
    // Takes the manager as a parameter because the table is built before the restart that creates
    // the manager of each case.
    std::function<void(DataManager&)> add;
    std::function<int(DataManager&)> read;
    int expected;
};

TEST_F(DataManagerPurseTest, PursesAndCountersStopAtTheIntLimits) {
    // Most rows start at a limit and push past it; plain int addition would overflow there, which
    // is undefined behaviour. The row with addJewel(INT_MIN) covers a payment whose positive
    // amount does not fit an int either, so the task counts INT_MAX.
    const LimitCase cases[] = {
        {"gold reward", "jewel_number", INT_MAX,
         [](DataManager& d) { d.rewardWithType(REWARD_GOLD, 10); },
         [](DataManager& d) { return d.getJewel(); }, INT_MAX},
        {"gems", "honor_number", INT_MAX, [](DataManager& d) { d.addGold(10); },
         [](DataManager& d) { return d.getHonor(); }, INT_MAX},
        {"gem reward", "honor_number", INT_MAX,
         [](DataManager& d) { d.rewardWithType(REWARD_GEMS, 10); },
         [](DataManager& d) { return d.getHonor(); }, INT_MAX},
        {"gem reward below", "honor_number", INT_MIN,
         [](DataManager& d) { d.rewardWithType(REWARD_GEMS, -1); },
         [](DataManager& d) { return d.getHonor(); }, INT_MIN},
        {"hearts", "heart_number", INT_MAX, [](DataManager& d) { d.addHpNumber(3); },
         [](DataManager& d) { return d.getHpNumber(); }, INT_MAX},
        {"items", "item_number_201", INT_MAX,
         [](DataManager& d) { d.addItemNumberWithItemID(ITEM_SLOW_DOWN, 4); },
         [](DataManager& d) { return d.getItemNumberWithItemID(ITEM_SLOW_DOWN); }, INT_MAX},
        {"items below", "item_number_201", INT_MIN,
         [](DataManager& d) { d.addItemNumberWithItemID(ITEM_SLOW_DOWN, -4); },
         [](DataManager& d) { return d.getItemNumberWithItemID(ITEM_SLOW_DOWN); }, INT_MIN},
        {"items used", "item_use_number_202", INT_MAX,
         [](DataManager& d) { d.reduceItemNumberWithItemID(ITEM_EXP_BONUS); },
         [](DataManager& d) { return d.getItemTotalUseNumber(ITEM_EXP_BONUS); }, INT_MAX},
        {"experience at the top level", "game_experience", INT_MAX,
         [](DataManager& d) {
             // On a lower level the experience would be spent on climbing. Only the last level
             // keeps it, so that the sum reaches the limit.
             eng::KeyValueStore::instance().setIntegerForKey("game_lv", 4);  // the last level
             d.addExperience(7);
         },
         [](DataManager& d) { return d.getExperience(); }, INT_MAX},
        {"order number", "jewel_order_id", INT_MAX, [](DataManager& d) { d.setBuyJewelOrderID(); },
         [](DataManager& d) { return d.getBuyJewelOrderID(); }, INT_MAX},
        {"task progress", "task_number_103", 1,
         [](DataManager& d) { d.addTaskFinishNumber(TASK_SPEND_GOLD, INT_MAX); },
         [](DataManager& d) { return d.getTaskFinshNumber(TASK_SPEND_GOLD); }, INT_MAX},
        {"spent gold counted", "task_number_103", 0, [](DataManager& d) { d.addJewel(INT_MIN); },
         [](DataManager& d) { return d.getTaskFinshNumber(TASK_SPEND_GOLD); }, INT_MAX},
        {"all stars", "all_star", INT_MAX - 1, [](DataManager& d) { d.setStarWithGameID(3, 1); },
         [](DataManager& d) { return d.getAllStar(); }, INT_MAX},
        // The rotation's counters: a full count still ends the wait or the trial.
        {"starts since the last offer", "try_interval_number", INT_MAX,
         [](DataManager& d) { d.addTryIntervalNumber(); },
         [](DataManager& d) { return d.isCanTryInstrument() ? d.getTryIntervalNumber() : -1; }, 0},
        {"starts of a trial", "try_instrument_number", INT_MAX,
         [](DataManager& d) {
             // The trial has to be running before the start is counted, since only then does the
             // start count towards the trial. Reading gives -1 if the trial is still on
             // afterwards, so the row checks both that it ended and that its counter stayed at the
             // limit.
             d.setTryInstrument(true);
             d.addTryIntervalNumber();
         },
         [](DataManager& d) { return d.isTryInstrument() ? -1 : d.getTryInstrumentNumber(); },
         INT_MAX},
    };
    for (const LimitCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case gets an empty store and then its one key. Both have to be in place before
        // restart(), so that the new manager begins with the stored value and with nothing from
        // the case before.
        eng::KeyValueStore::setInstance(eng::KeyValueStore::createInMemory());
        store().setIntegerForKey(c.key, c.stored);
        c.add(restart());
        EXPECT_EQ(c.read(dm()), c.expected);
    }
}

}  // namespace
