/*
 * Checks the limited-time packages, which are sold in slots that alternate between two packages. A
 * slot's package has a stored start time aligned to its period; updating the slot moves it on once
 * that period is over, and the listing shows the slots that have a visible, timed package. The
 * tests drive this with a fixed local clock and read the result from DataManager and from the keys
 * it stores.
 */
#include "data_manager_fixture.h"

namespace {

// Limited packages of the fixture (id: period in seconds): 101: 3600,
// 102: 7200, 201: 1000, 202: 2000, 301: 500, 302: 500, 401: 0; no 402.
class DataManagerLimitPackageTest : public DataManagerFixture {
  protected:
    // A local day start, then 5000 s into it.
    static constexpr int kDay = DataManagerFixture::kStartUtc;

    void SetUp() override {
        DataManagerFixture::SetUp();
        setLocalNow(kDay + 5000);
    }

    // The list starts with a -1 that the expected lists do not contain, which shows that
    // updateLimitPackageID() replaces the contents instead of appending.
    std::vector<int> shown() {
        std::vector<int> ids{-1};
        dm().updateLimitPackageID(ids);
        return ids;
    }
};

TEST_F(DataManagerLimitPackageTest, FirstOpenStartsEachPeriodAndListsTheTimedSlots) {
    EXPECT_EQ(shown(), (std::vector<int>{101, 201, 301}));
    // 5000 mod 3600 is 1400, so the period in progress began at 5000 - 1400 = 3600.
    EXPECT_EQ(dm().getBeganTimeLimitPackageWithID(101), kDay + 3600);
    EXPECT_EQ(store().getIntegerForKey("limit_began_time_201"), kDay + 4400);  // on the 1000 s
    // Slot 4's package has no period: the slot is empty and untouched.
    EXPECT_FALSE(store().hasKey("limit_began_time_401"));
    EXPECT_EQ(dm().getCurLimitPackageIDWithIndex(4), 401);
}

TEST_F(DataManagerLimitPackageTest, SlotRotatesOnceItsPeriodIsOver) {
    dm().setBeganTimeLimitPackageWithID(101, kDay + 1400);  // ends at kDay + 5000
    dm().updateLimitPackageIDWithIndex(1);
    EXPECT_EQ(dm().getCurLimitPackageIDWithIndex(1), 101);  // not yet over

    // The end itself still belongs to the period, so one more second is needed before the slot
    // rotates.
    advance(1);
    dm().updateLimitPackageIDWithIndex(1);
    EXPECT_EQ(dm().getCurLimitPackageIDWithIndex(1), 102);
    EXPECT_FALSE(dm().isShowLimitPackageID(101));
    EXPECT_TRUE(dm().isShowLimitPackageID(102));
    EXPECT_EQ(dm().getBeganTimeLimitPackageWithID(102), kDay);  // 5001 - 5001 mod 7200
}

// One step of a slot: the package it holds, the packages barred from sale, and the package
// expected next.
struct RotationCase {
    int from;
    std::vector<int> unbuyable;
    int next;  // 0: the slot is emptied
};

class DataManagerRotationTest : public DataManagerLimitPackageTest,
                                public ::testing::WithParamInterface<RotationCase> {};

TEST_P(DataManagerRotationTest, TriesTheOtherPackageThenTheSameOneAgain) {
    const RotationCase c = GetParam();
    for (int id : c.unbuyable)
        dm().setCanBuyLimitPackageWithID(id, false);
    // The count matters when the same package comes back, as in the row 301 to 301: a new period
    // has to start with 0 purchases.
    dm().setLimitPackageBuyNumberWithID(c.from, 3);
    // The hundreds of an id name its slot: 301 / 100 is 3.
    const int slot = c.from / 100;

    EXPECT_EQ(dm().getNextLimitPackageIDWithID(c.from), c.next);
    EXPECT_EQ(dm().getCurLimitPackageIDWithIndex(slot), c.next);
    if (c.next != 0) {
        EXPECT_TRUE(dm().isShowLimitPackageID(c.next));
        EXPECT_EQ(dm().getLimitPackageBuyNumberWithID(c.next), 0);
        // 301 and 302 share the period of 500, so one expected start serves each row that ends
        // with a package.
        EXPECT_EQ(store().getIntegerForKey("limit_began_time_" + std::to_string(c.next)),
                  kDay + 4900);  // now - now mod 500
    } else {
        EXPECT_FALSE(dm().isShowLimitPackageID(c.from));
    }
}

INSTANTIATE_TEST_SUITE_P(Slots, DataManagerRotationTest,
                         ::testing::Values(RotationCase{301, {}, 302},
                                           RotationCase{302, {}, 301},  // ...03 wraps to ...01
                                           RotationCase{301, {302}, 301},
                                           RotationCase{301, {301, 302}, 0},
                                           RotationCase{401, {}, 0}));  // untimed, no 402

TEST_F(DataManagerLimitPackageTest, EmptyAndHiddenSlotsAreNotListed) {
    dm().setCurLimitPackageIDWithIndex(3, 0);
    dm().setShowLimitPackageID(201, false);
    EXPECT_EQ(shown(), (std::vector<int>{101}));
    // Updating does not refill an emptied slot.
    EXPECT_EQ(dm().getCurLimitPackageIDWithIndex(3), 0);
}

TEST_F(DataManagerLimitPackageTest, StoredPeriodStartIsKept) {
    // 1234 is not a multiple of the 1000 s period, so a start that was aligned again on reading
    // would come back as 1000.
    dm().setBeganTimeLimitPackageWithID(201, 1234);
    EXPECT_EQ(dm().getBeganTimeLimitPackageWithID(201), 1234);
}

}  // namespace
