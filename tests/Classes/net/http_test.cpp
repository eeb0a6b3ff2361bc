/*
 * Checks what the client does when it is built, without sending a request: it fills the list of
 * networks, clears the run-over flag and compares the day of the year with the stored one. That
 * comparison runs once per client, so a test sets the clock, releases the old client and asks for
 * the instance again. The store outlives the client and carries the day and the picture counter
 * from one start to the next.
 */
#include "net/Http.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Classes/data/data_manager_fixture.h"

namespace {

// Local midnight of 1 January 2026, 2027 and 2028 (2028 is a leap year).
constexpr int kNewYear2026 = 1767225600;
constexpr int kNewYear2027 = 1798761600;
constexpr int kNewYear2028 = 1830297600;
constexpr int kDay = 86400;

class HttpTest : public DataManagerFixture {
  protected:
    void TearDown() override {
        Http::release();
        DataManagerFixture::TearDown();
    }
    // A run that starts at `local` seconds builds the client.
    void startAt(int local) {
        // Without the release, getInstance() would return the existing client and the new time
        // would have no effect.
        Http::release();
        setLocalNow(local);
        Http::getInstance();
    }
    // The default equals day 0, so a store without the key looks as if the last start had been on
    // 1 January.
    int storedDay() { return store().getIntegerForKey(Http::kDayKey, 0); }
    int storedPicture() { return store().getIntegerForKey(Http::kPictureKey, -1); }
};

TEST_F(HttpTest, ANewClientOffersTheThreeBuiltInNetworksInOrder) {
    startAt(kNewYear2026);
    std::vector<std::string> rows;
    for (const Http::tagAwardVedio& network : Http::getInstance()->getAwardVedioList())
        rows.push_back(network.id + " " + network.name + " " + network.cn + " " + network.en);
    EXPECT_EQ(rows,
              (std::vector<std::string>{"1 ChartBoost 0 0", "2 Vungle 1 2", "3 UnityAds 2 1"}));
    EXPECT_FALSE(Http::getInstance()->getRunOver());
    Http::getInstance()->setRunOver(true);
    EXPECT_TRUE(Http::getInstance()->getRunOver());

    // release() builds a new client: the list as built, the flag cleared.
    Http::getInstance()->getAwardVedioList().clear();
    startAt(kNewYear2026);
    EXPECT_EQ(Http::getInstance()->getAwardVedioList().size(), 3u);
    EXPECT_FALSE(Http::getInstance()->getRunOver());
}

// The picture counter restarts on the first start of another day of the
// year; only the day number counts, not the year.
TEST_F(HttpTest, RestartsThePictureCounterOnANewDayOfTheYear) {
    struct Start {
        const char* what;
        int local;
        int day;             // "yDay" afterwards
        bool restartsCount;  // "curImgId" back to -1
    };
    // The order matters: each start is compared with the day stored by the one before. The second
    // 2 January follows day 364 and restarts the counter; the third follows day 1 and does not.
    const Start starts[] = {
        {"the first start ever, on 1 January: day 0 is the default", kNewYear2026, 0, false},
        {"later the same day", kNewYear2026 + kDay - 1, 0, false},
        {"2 January", kNewYear2026 + kDay, 1, true},
        {"2 January again", kNewYear2026 + kDay + 3600, 1, false},
        {"31 December", kNewYear2027 - kDay, 364, true},
        {"2 January of the next year: the same day number", kNewYear2027 + kDay, 1, true},
        {"2 January once more, a year later", kNewYear2027 + kDay + 365 * kDay, 1, false},
        {"31 December of a leap year", kNewYear2028 + 365 * kDay, 365, true},
    };
    for (const Start& start : starts) {
        SCOPED_TRACE(start.what);
        // Any value other than -1 would do, so that a restart can be told from an untouched
        // counter.
        store().setIntegerForKey(Http::kPictureKey, 4);  // a picture was chosen
        const int dayBefore = storedDay();
        startAt(start.local);
        EXPECT_EQ(storedDay(), start.day);
        EXPECT_EQ(storedPicture(), start.restartsCount ? -1 : 4);
        if (!start.restartsCount) {
            EXPECT_EQ(storedDay(), dayBefore) << "nothing written";
        }
    }
}

TEST_F(HttpTest, AFirstStartOnDayZeroWritesNothing) {
    startAt(kNewYear2026 + 3600);
    // storedDay() would give 0 either way, so the key itself is looked up.
    EXPECT_FALSE(store().hasKey(Http::kDayKey));
    EXPECT_FALSE(store().hasKey(Http::kPictureKey));
    EXPECT_EQ(storedPicture(), -1) << "the default";
}

TEST_F(HttpTest, ReleaseGameSingletonsReleasesTheClient) {
    startAt(kNewYear2026 + kDay);
    ASSERT_EQ(storedDay(), 1);
    store().setIntegerForKey(Http::kPictureKey, 2);
    releaseGameSingletons();
    // Day 2 differs from the stored 1, but just a newly built client compares them; a surviving
    // one would leave 1 and the counter at 2.
    setLocalNow(kNewYear2026 + 2 * kDay);
    Http::getInstance();
    EXPECT_EQ(storedDay(), 2) << "a new client ran the day test again";
    EXPECT_EQ(storedPicture(), -1);
}

}  // namespace
