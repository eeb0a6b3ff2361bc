/*
 * Runs whole games through DataManager and checks what the end of a game pays and records: stars,
 * gold, experience, best score and whether the next song is open. A game is setGameStartData()
 * with a catalogue id, startGame() where the charge matters, then setGameOverData() with the
 * score. The last call does the accounting, and getGameOverData() gives its result. Stars and best
 * scores are kept per song number (1, 2), while games are started by catalogue id (1001, 1002).
 */
#include <algorithm>

#include "data/JsonManager.h"
#include "data_manager_fixture.h"

namespace {

using eng::analytics::CurrencyReward;

class DataManagerClassicGameTest : public DataManagerFixture {
  protected:
    void SetUp() override {
        DataManagerFixture::SetUp();
        // Until the guide is finished, a game pays a fixed experience instead of one that follows
        // the score.
        dm().setFinishNewbieGuide(true);
    }

    // Hands out the manager's own result object, so read it before the next game.
    const GameOverResult& play(int configureId, int score) {
        dm().setGameStartData(GameStartData{configureId});
        dm().setGameOverData(GameOverData{score});
        return *dm().getGameOverData();
    }
};

struct AccountingCase {
    int configureId;
    int score;
    int stars;
    int gold;
    int exp;
};

class DataManagerAccountingTest : public DataManagerClassicGameTest,
                                  public ::testing::WithParamInterface<AccountingCase> {};

// Songs of the fixture: 1001 (Exp 100, ExtraExp 50, MaxPoint 1000, gold value
// 100), 1002 (200, 60, 2000, value 150), 1004 (100, 0, 1000, Difficulty 7 so
// value 50), 1006 (MaxPoint 0). Stars at 95/80/60/40/20 %.
TEST_P(DataManagerAccountingTest, TurnsTheScoreIntoStarsGoldAndExperience) {
    // Experience is Exp times score / MaxPoint, plus ExtraExp at 5 stars. For 1001, 500 points
    // give 100 x 0.5 = 50, and 1500 give 150 + 50 = 200, since the ratio is not capped. 100 points
    // on 1004 are 10 %: 10 experience but no star.
    const AccountingCase c = GetParam();
    const GameOverResult& result = play(c.configureId, c.score);
    EXPECT_EQ(result.configureId, c.configureId);
    EXPECT_EQ(result.score, c.score);
    EXPECT_EQ(result.stars, c.stars);
    EXPECT_EQ(result.goldReward, c.gold);
    EXPECT_EQ(result.expReward, c.exp);
    EXPECT_EQ(dm().getJewel(), c.gold);
    const auto reward = eng::AnalyticsEvent{CurrencyReward{double(c.gold), "普通模式游戏奖励"}};
    // Searched for among all events, as a game may send others. It is expected even when the gold
    // is 0.
    EXPECT_NE(std::find(events().begin(), events().end(), reward), events().end());
    EXPECT_TRUE(dm().isAds());
}

INSTANTIATE_TEST_SUITE_P(
    Scores, DataManagerAccountingTest,
    ::testing::Values(AccountingCase{1001, 1000, 5, 11, 150},  // 11.999... truncated
                      AccountingCase{1002, 2000, 5, 1200, 260}, AccountingCase{1001, 500, 2, 5, 50},
                      AccountingCase{1001, 1500, 5, 18, 200},  // above MaxPoint as it comes
                      AccountingCase{1004, 100, 0, 0, 10},
                      AccountingCase{1006, 500, 0, 0, 0}));  // no MaxPoint: 0 %

TEST_F(DataManagerClassicGameTest, ExperienceIsCreditedAndMayRaiseTheLevel) {
    play(1001, 1000);  // 150 experience: level 1 costs 100
    EXPECT_EQ(dm().getPlayerLevel(), 2);
    // 150 less the 100 that level 1 costs.
    EXPECT_EQ(dm().getExperience(), 50);
    EXPECT_TRUE(dm().isUpGrade());
}

TEST_F(DataManagerClassicGameTest, NewcomerGetsAFixedExperienceFromZero) {
    dm().setFinishNewbieGuide(false);
    dm().setExperience(90);
    EXPECT_EQ(play(1001, 100).expReward, 160);
    EXPECT_EQ(dm().getPlayerLevel(), 2);
    // The 90 from before is dropped, not added to: 160 - 100 = 60.
    EXPECT_EQ(dm().getExperience(), 60);

    // The fixed 160 also replaces Exp here, where the formula would give 200.
    EXPECT_EQ(play(1002, 2000).expReward, 160 + 60);  // a first 5 stars adds ExtraExp
}

// The bonus follows what the game's start consumed, not the armed flag at its
// end: the last item pays too, an item armed too late or none left pays nothing.
TEST_F(DataManagerClassicGameTest, ExperienceBonusIsPaidForTheItemTheStartConsumed) {
    struct Case {
        const char* name;
        int owned;
        bool armedAtStart;
        bool charged;  // startGame ran
        bool armedAtEnd;
        int exp;  // 50 % of 100, x 1.5 with the bonus
    };
    const Case cases[] = {
        {"consumed, still armed", 3, true, true, true, 75},
        {"the last one consumed", 1, true, true, false, 75},
        {"consumed, disarmed after the start", 3, true, true, false, 75},
        {"none left to consume", 0, true, true, true, 50},
        {"armed after the start", 3, false, true, true, 50},
        {"armed, no start charged", 3, true, false, true, 50},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The store lives on between rows, so a fresh DataManager keeps what one row's start
        // consumed out of the next.
        restart().setFinishNewbieGuide(true);
        store().setIntegerForKey("item_number_202", c.owned);
        // Has to be armed before startGame(), which consumes the item; the later call changes only
        // the flag.
        dm().setUsingItemWithItemID(ITEM_EXP_BONUS, c.armedAtStart);
        dm().setGameStartData(GameStartData{1001});
        if (c.charged)
            dm().startGame();
        dm().setUsingItemWithItemID(ITEM_EXP_BONUS, c.armedAtEnd);
        // 500 of 1000 points is 2 stars, so no ExtraExp blurs the base of 50 in any row.
        dm().setGameOverData(GameOverData{500});
        EXPECT_EQ(dm().getGameOverData()->expReward, c.exp);
    }
}

TEST_F(DataManagerClassicGameTest, StarsNeverGoDownAndExtraExpIsPaidOnce) {
    play(1001, 1000);
    EXPECT_EQ(dm().getStarWithGameID(1), 5);
    EXPECT_EQ(dm().getAllStar(), 5);

    play(1001, 500);
    EXPECT_EQ(dm().getStarWithGameID(1), 5);
    EXPECT_EQ(dm().getAllStar(), 5);

    // Exp alone: song 1 had its first 5 stars above, so the 50 extra are not paid again.
    EXPECT_EQ(play(1001, 1000).expReward, 100);

    play(1002, 1000);  // 50 %: 2 stars
    EXPECT_EQ(dm().getAllStar(), 7);
}

TEST_F(DataManagerClassicGameTest, OnlyAHigherScoreIsANewBest) {
    EXPECT_TRUE(play(1001, 700).isNewBest);
    EXPECT_EQ(dm().getBestScore(1), 700);

    const GameOverResult& equal = play(1001, 700);
    EXPECT_FALSE(equal.isNewBest);
    EXPECT_EQ(equal.bestScore, 700);

    // Lowers the best below the 700 already played, which makes the following 650 an equal score.
    dm().saveBestScore(1, 650);  // an equal score must not rewrite the best
    play(1001, 650);
    EXPECT_EQ(dm().getBestScore(1), 650);

    const GameOverResult& better = play(1001, 900);
    EXPECT_TRUE(better.isNewBest);
    // The result carries the best from before this game, while the store already holds 900.
    EXPECT_EQ(better.bestScore, 650);
    EXPECT_EQ(dm().getBestScore(1), 900);
}

struct NextCase {
    int configureId;
    bool unlockNext;
    bool nextOpen;
};

class DataManagerNextSongTest : public DataManagerClassicGameTest,
                                public ::testing::WithParamInterface<NextCase> {};

TEST_P(DataManagerNextSongTest, ReportsWhetherTheNextSongIsPlayable) {
    const NextCase c = GetParam();
    if (c.unlockNext) {
        // The next song is the following catalogue id, but locks go by MusicID, so the row has to
        // be looked up first.
        const DataConfigure* next =
            JsonManager::getInstance()->getConfigureWithID(c.configureId + 1);
        ASSERT_NE(next, nullptr);
        dm().setLockMusic(false, next->MusicID);
    }
    EXPECT_EQ(play(c.configureId, 10).isNextOpen, c.nextOpen);
}

// A song opens by being unlocked or by its level: 1006 needs level 1, which a new player has,
// while 1002 needs level 2. After the last song there is nothing to open.
INSTANTIATE_TEST_SUITE_P(Catalogue, DataManagerNextSongTest,
                         ::testing::Values(NextCase{1001, false, false},  // 1002 needs level 2
                                           NextCase{1001, true, true},
                                           NextCase{1003, false, false},  // 1004 is bought
                                           NextCase{1005, false, true},  // 1006: level 1, by itself
                                           NextCase{1006, false, false}));  // the last song

TEST_F(DataManagerClassicGameTest, GameStartCountsOnTheDailyTask) {
    dm().startGame();
    EXPECT_EQ(dm().getTaskFinshNumber(TASK_PLAY_GAME), 1);
}

TEST_F(DataManagerClassicGameTest, SongMissingFromTheTablesIsLoggedAndPaysNothing) {
    // Drops earlier lines, so that the comparison below sees only what this game logs.
    logs_.take();
    const GameOverResult& result = play(999, 500);
    // The result still names the song that was asked for, even though no row was found.
    EXPECT_EQ(result.configureId, 999);
    EXPECT_EQ(result.goldReward, 0);
    EXPECT_EQ(dm().getJewel(), 0);
    EXPECT_EQ(logs_.lines(), std::vector<std::string>{
                                 "DataManager: no Configure.json row 999 to account the game"});
}

}  // namespace
