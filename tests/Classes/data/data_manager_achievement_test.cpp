/*
 * Plays songs through DataManager and checks how the achievement list is ordered, claimed and
 * stored. An entry's percent is its stars against the target of its current stage, so it can pass
 * 100 and falls when a claim moves it to the next stage. Position 0 belongs to the total-stars
 * entry whatever its percent; the others move by percent behind it. isFinishAchievement() without
 * an argument asks about the red dot, while with an id it claims a stage and so changes the list.
 * restart() shows which of this comes back from the store.
 */
#include "data_manager_fixture.h"

namespace {

// Achievements of the fixture, by Order: 1 all stars (stages 5, 10); 2 song 1
// (3, 5); 3 song 2 (4); 4 song 3 (2, 5); 5 song 4 (5). Catalogue ids 1001..1004
// play songs 1..4 with MaxPoints 1000, 2000, 3000, 1000.
class DataManagerAchievementTest : public DataManagerFixture {
  protected:
    void SetUp() override {
        // The base goes first: it builds the environment and the store that dm() works on.
        DataManagerFixture::SetUp();
        dm().setFinishNewbieGuide(true);
    }

    // The start data picks the song and the game-over data accounts the score, so the order
    // matters.
    void play(int configureId, int score) {
        dm().setGameStartData(GameStartData{configureId});
        dm().setGameOverData(GameOverData{score});
    }

    std::vector<int> ids() {
        std::vector<int> out;
        for (const AchievementSortData& e : dm().getAchievementSortData())
            out.push_back(e.id);
        return out;
    }
    std::vector<float> percents() {
        std::vector<float> out;
        for (const AchievementSortData& e : dm().getAchievementSortData())
            out.push_back(e.percent);
        return out;
    }
    const AchievementSortData& at(int position) {
        return dm().getAchievementSortData().at(static_cast<size_t>(position));
    }
};

TEST_F(DataManagerAchievementTest, FirstStartListsEveryAchievementInOrderAtZero) {
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4, 5}));
    for (const AchievementSortData& e : dm().getAchievementSortData()) {
        EXPECT_EQ(e.stage, 0);
        EXPECT_EQ(e.percent, 0);
        EXPECT_EQ(e.value, 0);
    }
    EXPECT_FALSE(dm().isFinishAchievement());
}

TEST_F(DataManagerAchievementTest, RisingStarsMoveTheSongsEntryUpToPositionOneAndSurviveARestart) {
    play(1003, 1500);  // song 3: 2 stars, its first stage reached
    EXPECT_EQ(ids(), (std::vector<int>{1, 4, 2, 3, 5}));
    // 1500 of 3000 points is 50 %, hence 2 stars: 2 of 5 in all is 40 %, 2 of 2 for song 3 is 100
    // %. Entry 4 passes the two at 0 % but not the lower entry at position 0.
    EXPECT_EQ(percents(), (std::vector<float>{40, 100, 0, 0, 0}));
    EXPECT_EQ(at(0).value, 2);
    EXPECT_EQ(at(1).value, 2);
    EXPECT_TRUE(dm().isFinishAchievement());

    restart();
    EXPECT_EQ(ids(), (std::vector<int>{1, 4, 2, 3, 5}));
    EXPECT_EQ(percents(), (std::vector<float>{40, 100, 0, 0, 0}));
}

TEST_F(DataManagerAchievementTest, RisingEntryStopsBehindAnEqualOne) {
    play(1001, 600);   // song 1: 3 stars, 100 %
    play(1003, 1500);  // song 3: 2 stars, 100 %
    // Entry 4 passes only strictly lower entries, so it stops behind entry 2, which reached 100 %
    // first.
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 4, 3, 5}));
}

TEST_F(DataManagerAchievementTest, StarsNotAboveTheCountedOnesChangeOnlyPositionZero) {
    play(1003, 1500);
    // The star count is the first argument: one star for song 4 makes the total 3 of 5, or 60 %.
    dm().setStarWithGameID(1, 4);  // the total rises by a song outside this game
    // Entry 4 already counts 2 stars, so it stays put and only the total is refreshed. Entry 5
    // stays at 0 % although song 4 now has a star, as this call names entry 4 alone.
    dm().insertAchieventSort(4, 2);
    EXPECT_EQ(ids(), (std::vector<int>{1, 4, 2, 3, 5}));
    EXPECT_EQ(percents(), (std::vector<float>{60, 100, 0, 0, 0}));
}

TEST_F(DataManagerAchievementTest, ClaimAtPositionOneMovesBehindHigherEntries) {
    play(1003, 3000);  // song 3: 5 stars, 250 %
    play(1001, 800);   // song 1: 4 stars, 133 %, stays behind
    ASSERT_EQ(ids(), (std::vector<int>{1, 4, 2, 3, 5}));

    // Claims stage 0 and returns whether the whole achievement is now done. The reward index is
    // the stage just paid, the sort value the position the entry ends up at: 100 % is below the
    // 133 % of entry 2, so it drops to position 2.
    EXPECT_FALSE(dm().isFinishAchievement(4));  // next stage: 5 of 5 stars, 100 %
    EXPECT_EQ(dm().getCurAtRewardIndex(), 0);
    EXPECT_EQ(dm().getCurAchievementSort(), 2);
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 4, 3, 5}));
    EXPECT_EQ(at(2).stage, 1);
    EXPECT_EQ(at(2).percent, 100);
}

TEST_F(DataManagerAchievementTest, ClaimAtPositionOneStaysWhenStillTheHighest) {
    play(1003, 3000);
    EXPECT_FALSE(dm().isFinishAchievement(4));
    // The claim lowers entry 4 from 250 % to 100 %, still above the others at 0 %.
    EXPECT_EQ(dm().getCurAchievementSort(), 1);
    EXPECT_EQ(ids(), (std::vector<int>{1, 4, 2, 3, 5}));
}

TEST_F(DataManagerAchievementTest, ClaimAtPositionOneStaysAheadOfAnEqualEntry) {
    play(1003, 3000);                           // song 3: 250 %
    play(1001, 600);                            // song 1: 3 stars, 100 %
    ASSERT_FALSE(dm().isFinishAchievement(4));  // 100 %, as high as the next entry
    // A claimed entry gives way only to strictly higher ones, so a tie keeps it in front.
    EXPECT_EQ(dm().getCurAchievementSort(), 1);
    EXPECT_EQ(ids(), (std::vector<int>{1, 4, 2, 3, 5}));
}

TEST_F(DataManagerAchievementTest, ClaimingTheLastStageRemovesTheEntryForGood) {
    play(1003, 3000);
    play(1001, 800);
    ASSERT_FALSE(dm().isFinishAchievement(4));
    ASSERT_EQ(ids(), (std::vector<int>{1, 2, 4, 3, 5}));

    // Stage 1 is the last one for song 3, so this claim returns true and the list shrinks to four
    // entries.
    EXPECT_TRUE(dm().isFinishAchievement(4));
    EXPECT_EQ(dm().getCurAtRewardIndex(), 1);
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 5}));
    // The end marker after the shortened list.
    EXPECT_EQ(dm().getSortAchieventID(4, 0), 4);
    EXPECT_EQ(dm().getSortAchievementIndex(4), 2);

    restart();
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 5}));
}

TEST_F(DataManagerAchievementTest, ClaimOfAnAchievementNotListedChangesNothing) {
    // An unknown id answers true, just like a finished achievement; the sort position of -1 tells
    // that no entry was touched.
    EXPECT_TRUE(dm().isFinishAchievement(42));
    EXPECT_EQ(ids(), (std::vector<int>{1, 2, 3, 4, 5}));
    EXPECT_EQ(dm().getCurAchievementSort(), -1);
}

TEST_F(DataManagerAchievementTest, TotalStarsEntryStaysAtPositionZeroAfterItsLastStage) {
    play(1001, 1000);
    play(1002, 2000);  // 10 stars in all
    // 10 stars against the first target of 5; after the claim the same 10 stars are 100 % of the
    // second target.
    ASSERT_EQ(at(0).percent, 200);

    EXPECT_FALSE(dm().isFinishAchievement(1));
    EXPECT_EQ(dm().getCurAchievementSort(), 0);
    EXPECT_EQ(at(0).stage, 1);
    EXPECT_EQ(at(0).percent, 100);

    // Returns false even for the last stage, because this entry is never removed. It stays with
    // stage 2, one past its last, and 0 %.
    EXPECT_FALSE(dm().isFinishAchievement(1));
    EXPECT_EQ(dm().getCurAtRewardIndex(), 1);
    EXPECT_EQ(at(0).id, 1);
    EXPECT_EQ(at(0).stage, 2);
    EXPECT_EQ(at(0).percent, 0);

    restart();
    ASSERT_EQ(dm().getAchievementSortData().size(), 5u);
    EXPECT_EQ(at(0).id, 1);
    EXPECT_EQ(at(0).percent, 0);
    // Five more stars change nothing, as there is no target left to measure them against.
    play(1003, 3000);
    EXPECT_EQ(at(0).percent, 0);
    // Nothing left to claim: no stage to pay, nothing moves.
    EXPECT_FALSE(dm().isFinishAchievement(1));
    EXPECT_EQ(dm().getCurAtRewardIndex(), -1);
    EXPECT_EQ(dm().getCurAchievementSort(), 0);
    EXPECT_EQ(at(0).stage, 2);
    EXPECT_FALSE(dm().isCanGetAchievement(1));
}

TEST_F(DataManagerAchievementTest, AStageIsClaimableOnceItsTargetIsReached) {
    EXPECT_FALSE(dm().isCanGetAchievement(4));  // 0 %
    play(1003, 1500);                           // song 3: 2 stars, 100 %; 2 stars in all
    play(1001, 1000);                           // song 1: 5 stars; 7 in all
    struct {
        int achievementId;
        bool claimable;
    } const cases[] = {
        {1, true},    // 7 of 5 stars
        {4, true},    // 2 of 2 stars
        {2, true},    // 5 of 3 stars
        {3, false},   // no stars for song 2
        {42, false},  // not listed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(dm().isCanGetAchievement(c.achievementId), c.claimable) << c.achievementId;
    }
    // The claim raises the target from 5 to 10, so the same 7 stars no longer suffice.
    ASSERT_FALSE(dm().isFinishAchievement(1));  // next: 7 of 10 stars
    EXPECT_FALSE(dm().isCanGetAchievement(1));
    ASSERT_FALSE(dm().isFinishAchievement(4));  // next: 2 of 5 stars
    EXPECT_FALSE(dm().isCanGetAchievement(4));
}

TEST_F(DataManagerAchievementTest, RedDotLooksOnlyAtTheFirstTwoPositions) {
    // The first argument is a position, not an id. The percents are written out of order on
    // purpose, so that a full entry sits at position 2 where the dot must not see it.
    dm().setSortAchieventPercent(1, 50);
    dm().setSortAchieventPercent(2, 100);
    // The list is rebuilt from the stored percents as they are, neither sorted nor worked out
    // again from stars.
    restart();
    ASSERT_EQ(at(2).percent, 100);
    EXPECT_FALSE(dm().isFinishAchievement());
}

}  // namespace
