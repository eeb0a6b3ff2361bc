/*
 * Runs the scoring functions over tables of fixed cases, with no fixture, director or loaded data
 * table. The hit rule takes its bonus lookup as an argument, so the first test can pass
 * shippedBonus and know each row's worth. The other tests cover the miss, the milestones, the full
 * combo and its bonus. The cases share no state, so their order does not matter.
 */
#include "game/ScoreRule.h"

#include <gtest/gtest.h>

#include <optional>

#include "data/DekaronDataManager.h"

namespace {

// Initialize rows 106..113 worth 10, 20 ... 80, as shipped; any other row is
// worth an amount no rule could add by chance.
int shippedBonus(int initializeId) {
    return initializeId >= 106 && initializeId <= 113 ? (initializeId - 105) * 10 : 100000;
}

// The combo after the hit decides the extras: from {9, 9} the hit makes combo 10, so the score
// rises by 2 to 11. From {99, 189} it rises by 1 + 1 + 10, the bonus of row 106, to 201. Combo 900
// has no milestone, so only 2 are added there.
TEST(ScoreRule, AHitAddsOneTheMilestoneBonusAndOneMoreFromACombo10) {
    const struct {
        ComboScore before;
        ComboScore after;
    } cases[] = {
        {{0, 0}, {1, 1}},        {{8, 8}, {9, 9}},         {{9, 9}, {10, 11}},
        {{10, 11}, {11, 13}},    {{0, 40}, {1, 41}},       {{98, 187}, {99, 189}},
        {{99, 189}, {100, 201}}, {{199, 400}, {200, 422}}, {{299, 0}, {300, 32}},
        {{399, 0}, {400, 42}},   {{799, 0}, {800, 82}},    {{899, 0}, {900, 2}},
        {{999, 7}, {1000, 9}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before.combo << ", " << c.before.score);
        const ComboScore after = scoreHit(c.before, shippedBonus);
        EXPECT_EQ(after.combo, c.after.combo);
        EXPECT_EQ(after.score, c.after.score);
    }
}

// The cost is cut off at zero: {1, 1} gives 0 and not -1, while {5, 3} gives 1. The combo does not
// change the cost.
TEST(ScoreRule, AMissEndsTheComboAndCostsTwoNeverBelowZero) {
    const struct {
        ComboScore before;
        int score;
    } cases[] = {
        {{0, 0}, 0}, {{1, 1}, 0}, {{2, 2}, 0}, {{5, 3}, 1}, {{12, 13}, 11}, {{0, 2}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before.combo << ", " << c.before.score);
        const ComboScore after = scoreMiss(c.before);
        EXPECT_EQ(after.combo, 0);
        EXPECT_EQ(after.score, c.score);
    }
}

// The banner level stops rising at 3, but the bonus row goes on: combos 300 to 800 all show level
// 3 and use rows 108 to 113. A multiple of 100 outside 100 to 800, such as 900 or -100, gives
// null.
TEST(ScoreRule, MilestonesEveryHundredUpTo800) {
    const struct {
        int combo;
        int bannerLevel;  // 0: no milestone
        int bonusInitializeId;
    } cases[] = {
        {0, 0, 0},     {10, 0, 0},    {99, 0, 0},    {100, 1, 106}, {101, 0, 0},   {150, 0, 0},
        {200, 2, 107}, {300, 3, 108}, {400, 3, 109}, {500, 3, 110}, {600, 3, 111}, {700, 3, 112},
        {800, 3, 113}, {900, 0, 0},   {1000, 0, 0},  {-100, 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.combo);
        const ComboMilestone* milestone = comboMilestoneAt(c.combo);
        if (c.bannerLevel == 0) {
            EXPECT_EQ(milestone, nullptr);
            continue;
        }
        // Ends the test on null, before the lines below read through the pointer.
        ASSERT_NE(milestone, nullptr);
        EXPECT_EQ(milestone->combo, c.combo);
        EXPECT_EQ(milestone->bannerLevel, c.bannerLevel);
        EXPECT_EQ(milestone->bonusInitializeId, c.bonusInitializeId);
    }
}

// With 3 rows a combo of 2 is enough, since the closing row is left out, and 3 passes too.
// HandSpeed with 0 of 1 would meet that count, yet earns nothing because the type does not count
// score.
TEST(ScoreRule, FullComboNeedsEveryRowButTheClosingOneAndAScoringGame) {
    const struct {
        GameType type;
        int combo;
        int rowsInSong;
        bool earned;
        bool counts;
    } cases[] = {
        {GameType::Classic, 2, 3, true, true},      {GameType::Classic, 1, 3, false, true},
        {GameType::Classic, 3, 3, true, true},      {GameType::ZeroError, 49, 50, true, true},
        {GameType::ZeroError, 48, 50, false, true}, {GameType::StarChallenge, 49, 50, true, true},
        {GameType::HandSpeed, 0, 1, false, false},  {GameType::HandSpeed, 49, 50, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << static_cast<int>(c.type) << ": " << c.combo << " of " << c.rowsInSong);
        EXPECT_EQ(countsScore(c.type), c.counts);
        EXPECT_EQ(earnsFullCombo(c.type, c.combo, c.rowsInSong), c.earned);
    }
}

// The division drops the remainder, so 301 / 3 gives 100. A result of 0, as for 2 / 3, is still a
// bonus, unlike the empty value for a divisor of 0 or below.
TEST(ScoreRule, FullComboBonusIsNormalNumOverAPositiveDivisor) {
    const struct {
        int normalNum;
        int divisor;
        std::optional<int> bonus;
    } cases[] = {
        {300, 3, 100}, {301, 3, 100}, {2, 3, 0},     {0, 5, 0},
        {300, 1, 300}, {300, 0, {}},  {300, -5, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.normalNum << " / " << c.divisor);
        EXPECT_EQ(fullComboBonus(c.normalNum, c.divisor), c.bonus);
    }
}

}  // namespace
