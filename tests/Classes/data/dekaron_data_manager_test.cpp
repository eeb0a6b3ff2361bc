/*
 * Checks the three challenge modes: their song lists, weekly cycles, play counts, results and the
 * dot for a waiting reward. Most tests go the way of the game: updateDekaronData() opens a cycle,
 * setGameType() and setCurIDWithType() select the mode and its songs, startGameData() charges a
 * play, and endGameData() turns a score into bests, stars and a reward. State lies in the
 * key-value store and survives a reload of the managers, while the current song list does not. The
 * sandbox supplies the tables and the local clock, and a test with its own tables reloads before
 * it fetches the manager again.
 */
#include "data/DekaronDataManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <climits>
#include <vector>

#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "engine/base/random.h"
#include "engine/platform/key_value_store.h"
#include "table_sandbox.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The fixture's modes: cycle 0 starts at kBegin, each cycle lasts a week and
// is open for its first six days. Initialize 128 gives 3 plays per cycle.
constexpr int kBegin = 1767225600;
constexpr int kCircle = 604800;
constexpr int kInterval = 518400;
constexpr int kPlays = 3;

// The mode ids double as GameType values: startCycle() casts them, so the two have to agree.
constexpr int kHandSpeed = 101;
constexpr int kZeroError = 102;
constexpr int kStarChallenge = 103;

class DekaronDataManagerTest : public ::testing::Test {
  protected:
    DekaronDataManagerTest() {
        // Tables and clock are in place before the first getInstance(), so that the managers do
        // not start without them.
        sandbox.copyFixtures();
        sandbox.setLocalNow(kBegin + 10);
        challenges = DekaronDataManager::getInstance();
        JsonManager::getInstance();  // registers the challenge songs
    }

    eng::KeyValueStore& store() { return eng::KeyValueStore::instance(); }

    // Starts a fresh cycle of `mode` and picks a song for the next game.
    void startCycle(int mode, int cycleStart = kBegin) {
        // A newer start resets the mode and grants its plays. The type set next decides which mode
        // startGameData() and endGameData() act on, and the last call makes that mode's songs
        // current.
        challenges->updateDekaronData(mode, cycleStart);
        challenges->setGameType(static_cast<GameType>(mode));
        challenges->setCurIDWithType(static_cast<GameType>(mode));
    }

    // The index counts from 0 in the current song list, so startCycle() has to come first. Both
    // calls are needed: the index keys the per-song counters, the id names the song being played.
    void choose(int index) {
        challenges->setIdx(index);
        challenges->setCurCompetitiveID(challenges->getCurDekaronID(index));
    }

    TableSandbox sandbox;
    // Not owned. After sandbox.reload() the tests fetch the manager anew instead of using this
    // pointer.
    DekaronDataManager* challenges = nullptr;
};

// --- song lists ---

TEST_F(DekaronDataManagerTest, ModesMakeTheirSongListsCurrent) {
    challenges->setCurIDWithType(GameType::HandSpeed);
    EXPECT_THAT(challenges->getAllDekaronID(), ElementsAre(1001, 1002));
    challenges->setCurIDWithType(GameType::StarChallenge);
    ASSERT_EQ(challenges->getAllDekaronID().size(), 10u);
    EXPECT_EQ(challenges->getCompetitiveIDWithIndex(9), 3010);
    // Classic has no challenge songs, so the ten of StarChallenge stay current.
    challenges->setCurIDWithType(GameType::Classic);
    EXPECT_EQ(challenges->getAllDekaronID().size(), 10u);  // unchanged

    challenges->setCurIDWithType(GameType::ZeroError);
    const std::vector<int>& songs = challenges->getAllDekaronID();
    ASSERT_EQ(songs.size(), 3u);
    // One song is drawn from each difficulty. Only the first has two candidates, so only this one
    // can vary.
    EXPECT_THAT(songs[0], ::testing::AnyOf(2001, 2002));
    EXPECT_EQ(songs[1], 2101);
    EXPECT_EQ(songs[2], 2201);
    // The total is the sum of the MaxPoint values of the songs drawn: 4500 with song 2001, 4700
    // with song 2002.
    int expectedTotal = (songs[0] == 2001 ? 1000 : 1200) + 1500 + 2000;
    EXPECT_EQ(challenges->getZeroErrorTotalScore(), expectedTotal);
    // The stored keys count from 1, so the second key belongs to songs[1].
    EXPECT_EQ(store().getIntegerForKey("rand_zero_id_2"), 2101);
    EXPECT_EQ(store().getIntegerForKey("rand_zero_total_score"), expectedTotal);
}

TEST_F(DekaronDataManagerTest, ARestartKeepsTheCycleSongsDrawn) {
    challenges->setCurIDWithType(GameType::ZeroError);
    std::vector<int> drawn = challenges->getAllDekaronID();
    int total = challenges->getZeroErrorTotalScore();
    // The first difficulty offers two songs, so a fresh draw would very likely differ from the
    // first for at least one of these ten seeds.
    for (int seed = 2; seed < 12; ++seed) {
        sandbox.reload();
        eng::random().seed(static_cast<uint64_t>(seed));
        JsonManager::getInstance();
        DekaronDataManager* again = DekaronDataManager::getInstance();
        // The total comes back together with the songs, when the mode is made current, and not
        // when the manager is created.
        EXPECT_EQ(again->getZeroErrorTotalScore(), 0);
        again->setCurIDWithType(GameType::ZeroError);
        EXPECT_EQ(again->getAllDekaronID(), drawn);
        EXPECT_EQ(again->getZeroErrorTotalScore(), total);
    }
}

TEST_F(DekaronDataManagerTest, AnEmptyDifficultyDrawsNoSong) {
    // There is no song between 2001 and 2201, so the middle difficulty has nothing to draw from.
    sandbox.write("English_Json/CompetitiveMode.json",
                  R"([{"ID":2001,"MaxPoint":1000},{"ID":2201,"MaxPoint":2000}])");
    sandbox.reload();
    JsonManager::getInstance();
    DekaronDataManager* fresh = DekaronDataManager::getInstance();
    fresh->randZeroErrorID();
    fresh->setCurIDWithType(GameType::ZeroError);
    EXPECT_THAT(fresh->getAllDekaronID(), ElementsAre(2001, 2201));
    EXPECT_EQ(fresh->getZeroErrorTotalScore(), 3000);
    // An empty difficulty is stored as 0. The default of -1 tells that apart from a key that was
    // never written.
    EXPECT_EQ(store().getIntegerForKey("rand_zero_id_2", -1), 0);
}

TEST_F(DekaronDataManagerTest, EndlessWalkRestartsAtTheFirstSong) {
    // The index is passed by reference, and the walk writes it back when it wraps. With no list
    // current yet there is nowhere to wrap to, so it stays at 5.
    int index = 5;
    EXPECT_EQ(challenges->getDearonWithIndex(index), -1);  // empty list
    EXPECT_EQ(index, 5);
    challenges->setCurIDWithType(GameType::HandSpeed);
    // Both 2, just past the end of the two songs, and 7 go back to index 0; the index is not taken
    // modulo the length, which would turn 7 into 1.
    struct {
        int index;
        int song;
        int indexAfter;
    } cases[] = {{0, 1001, 0}, {1, 1002, 1}, {2, 1001, 0}, {7, 1001, 0}};
    for (const auto& c : cases) {
        int i = c.index;
        EXPECT_EQ(challenges->getDearonWithIndex(i), c.song) << c.index;
        EXPECT_EQ(i, c.indexAfter) << c.index;
    }
}

// --- cycles ---

TEST_F(DekaronDataManagerTest, TheSameCycleStartResetsNothing) {
    startCycle(kHandSpeed);
    challenges->addNumberHandSpeed(-1);
    challenges->setHandSpeedScore(900);
    // Handing over the same start again must not give back the play used or erase the score.
    challenges->updateDekaronData(kHandSpeed, kBegin);
    EXPECT_EQ(challenges->getNumberHandSpeed(), kPlays - 1);
    EXPECT_EQ(challenges->getHandSpeedScore(), 900);
}

TEST_F(DekaronDataManagerTest, AnOlderCycleStartNeverWipesTheCurrentCycle) {
    // A stale screen or a clock set back hands over the cycle before.
    startCycle(kHandSpeed, kBegin + kCircle);
    challenges->setHandSpeedScore(900);
    challenges->setCurRewardWithID(kHandSpeed, 7);
    // One start is a whole cycle too early, the other a single second.
    for (int older : {kBegin, kBegin + kCircle - 1}) {
        challenges->updateDekaronData(kHandSpeed, older);
        EXPECT_EQ(challenges->getDekaronStartTimeWithID(kHandSpeed), kBegin + kCircle) << older;
        EXPECT_EQ(challenges->getHandSpeedScore(), 900) << older;
        EXPECT_EQ(challenges->getCurRewardWithID(kHandSpeed), 7) << older;
    }
    // Only a later start rolls the mode, which then begins again from 0.
    challenges->updateDekaronData(kHandSpeed, kBegin + 2 * kCircle);
    EXPECT_EQ(challenges->getDekaronStartTimeWithID(kHandSpeed), kBegin + 2 * kCircle);
    EXPECT_EQ(challenges->getHandSpeedScore(), 0);
}

TEST_F(DekaronDataManagerTest, RestoringTheCycleSongsTwiceKeepsThreeSongs) {
    startCycle(kZeroError);
    const std::vector<int> drawn = challenges->getAllDekaronID();
    ASSERT_EQ(drawn.size(), 3u);
    // Restoring has to replace the list. If it appended, the two calls would leave more than the
    // three songs drawn.
    challenges->initRandZeroErroID();
    challenges->initRandZeroErroID();
    challenges->setCurIDWithType(GameType::ZeroError);
    EXPECT_EQ(challenges->getAllDekaronID(), drawn);
}

TEST_F(DekaronDataManagerTest, ANewCycleResetsOnlyThatMode) {
    // Fills all three modes with values that a reset would change, so that both a missing reset
    // and one that spreads to another mode show up below.
    for (int mode : {kHandSpeed, kZeroError, kStarChallenge}) {
        challenges->setTotalScoreWithID(mode, 50);
        challenges->setCurRewardWithID(mode, 7);
        challenges->setGetRewardStatus(mode, false);
    }
    challenges->setHandSpeedScore(900);
    challenges->setBuyHandSpeedNumber(2);
    challenges->setZeroErrorScoreWithID(1, 500);
    challenges->setZeroErrorStarWithID(1, 4);
    challenges->setBuyNumber(1, 2);
    challenges->setStarChallengeScoreWithID(9, 800);
    challenges->setStarChallenegeStarWithID(9, 3);
    challenges->setCurStarChallengeID(4);
    store().setIntegerForKey("star_challenge_box_id", 102);

    // The modes are rolled one at a time, ZeroError first, while the other two still hold the
    // values from above.
    challenges->updateDekaronData(kZeroError, kBegin);
    EXPECT_TRUE(challenges->isCanGetReward(kZeroError));
    EXPECT_EQ(challenges->getTotalScoreWithID(kZeroError), 0);
    EXPECT_EQ(challenges->getCurRewardWithID(kZeroError), 0);
    EXPECT_EQ(challenges->getZeroErrorScoreWithID(1), 0);
    EXPECT_EQ(challenges->getZeroErrorStarWithID(1), 0);
    EXPECT_EQ(challenges->getZeroErrorTotalStar(), 0);
    EXPECT_EQ(challenges->getNumberWithID(1), kPlays);
    EXPECT_EQ(challenges->getBuyNumber(1), 2);  // bought plays survive the cycle
    EXPECT_EQ(challenges->getDekaronStartTimeWithID(kZeroError), kBegin);
    // The other modes keep everything.
    for (int mode : {kHandSpeed, kStarChallenge}) {
        EXPECT_FALSE(challenges->isCanGetReward(mode));
        EXPECT_EQ(challenges->getTotalScoreWithID(mode), 50);
        EXPECT_EQ(challenges->getCurRewardWithID(mode), 7);
    }
    EXPECT_EQ(challenges->getHandSpeedScore(), 900);

    challenges->updateDekaronData(kHandSpeed, kBegin);
    EXPECT_EQ(challenges->getHandSpeedScore(), 0);
    EXPECT_EQ(challenges->getNumberHandSpeed(), kPlays);
    // Unlike the bought plays of ZeroError, those of HandSpeed go back to 0 with the cycle.
    EXPECT_EQ(challenges->getBuyHandSpeedNumber(), 0);

    challenges->updateDekaronData(kStarChallenge, kBegin);
    EXPECT_EQ(challenges->getStarChallengeScoreWithID(9), 0);
    EXPECT_EQ(challenges->getStarChallenegeStarWithID(9), 0);
    EXPECT_EQ(challenges->getStarChallenegeTotalStar(), 0);
    EXPECT_EQ(challenges->getCurStarChallengeID(), 0);
    EXPECT_EQ(challenges->getStarChallengeBoxID(), 102);  // not part of the reset
}

TEST_F(DekaronDataManagerTest, PlayWindowEndsAtTheInterval) {
    challenges->updateDekaronData(kHandSpeed, kBegin + kCircle);
    struct {
        int local;
        bool ended;
    } cases[] = {
        {kBegin + kCircle, false},
        {kBegin + kCircle + kInterval - 1, false},
        {kBegin + kCircle + kInterval, true},  // the tab still shows it open
        {kBegin + 2 * kCircle - 1, true},
    };
    // The window is half open: 518399 s after the start the mode still runs, at 518400 s it has
    // ended.
    for (const auto& c : cases) {
        sandbox.setLocalNow(c.local);
        EXPECT_EQ(challenges->isEndActiveWithID(kHandSpeed), c.ended) << c.local - kBegin;
    }
}

TEST_F(DekaronDataManagerTest, ModesThatNeverOpenReportEnded) {
    // Three ways of never being open: a cycle length of 0, a negative one, and a first cycle that
    // begins after the current time. Mode 104, tested below, is missing from the table.
    sandbox.write("English_Json/DekaronMode.json", R"([
        {"ID":101,"circle":0,"interval":100,"begin_time":0},
        {"ID":102,"circle":-5,"interval":100,"begin_time":0},
        {"ID":103,"circle":1000,"interval":900,"begin_time":2000000000}])");
    sandbox.reload();
    sandbox.setLocalNow(kBegin);
    DekaronDataManager* fresh = DekaronDataManager::getInstance();
    for (int mode : {kHandSpeed, kZeroError, kStarChallenge, 104}) {
        // With a start equal to the current time, the answer must come from the mode's table entry
        // and not from an old start.
        fresh->setDekaronStartTimeWithID(mode, kBegin);
        EXPECT_TRUE(fresh->isEndActiveWithID(mode)) << mode;
    }
}

// --- plays ---

TEST_F(DekaronDataManagerTest, PlaysNeverGoBelowZero) {
    // No cycle has been started, so there are no plays to take away.
    challenges->addNumberHandSpeed(-1);
    EXPECT_EQ(challenges->getNumberHandSpeed(), 0);
    challenges->addNumberWithID(2, -3);
    EXPECT_EQ(challenges->getNumberWithID(2), 0);
    // A bought play is counted twice: as bought, and as a play that can be used.
    challenges->addBuyNumber(2, 1);
    EXPECT_EQ(challenges->getBuyNumber(2), 1);
    EXPECT_EQ(challenges->getNumberWithID(2), 1);
    challenges->addBuyHandSpeedNumber(1);
    challenges->addBuyHandSpeedNumber(1);
    EXPECT_EQ(challenges->getBuyHandSpeedNumber(), 2);
}

TEST_F(DekaronDataManagerTest, CountsStopAtTheIntLimit) {
    store().setIntegerForKey("hand_speed_number", INT_MAX);
    challenges->addNumberHandSpeed(1);
    EXPECT_EQ(challenges->getNumberHandSpeed(), INT_MAX);
    store().setIntegerForKey("hand_speed_buy", INT_MAX);
    challenges->addBuyHandSpeedNumber(1);
    EXPECT_EQ(challenges->getBuyHandSpeedNumber(), INT_MAX);
    // Buying raises both counters, so both are put at the limit.
    store().setIntegerForKey("zero_error_buy_1", INT_MAX);
    store().setIntegerForKey("zero_error_number_1", INT_MAX);
    challenges->addBuyNumber(1, 2);
    EXPECT_EQ(challenges->getBuyNumber(1), INT_MAX);
    EXPECT_EQ(challenges->getNumberWithID(1), INT_MAX);
    // The counter of games played is keyed by mode and song index, so the index has to match the
    // key written next.
    challenges->setIdx(1);
    store().setIntegerForKey("played_number_102_1", INT_MAX);
    challenges->addCurPlayedZeroErrorNumber();
    EXPECT_EQ(challenges->getCurPlayedZeroErroNumber(), INT_MAX);
}

TEST_F(DekaronDataManagerTest, StartingAGameChargesItsMode) {
    DataManager* player = DataManager::getInstance();
    // Later counts are compared with this one, whatever a new player starts with.
    int items = player->getItemNumberWithItemID(ITEM_IGNORE_MISS);

    startCycle(kZeroError);
    choose(1);
    challenges->startGameData();
    EXPECT_EQ(challenges->getNumberWithID(1), kPlays - 1);
    EXPECT_EQ(challenges->getCurPlayedZeroErroNumber(), 1);
    EXPECT_EQ(player->getTaskFinshNumber(TASK_PLAY_GAME), 1);

    // ZeroError consumes no item; HandSpeed the armed ignore-miss only.
    player->setUsingItemWithItemID(ITEM_IGNORE_MISS, true);
    player->setUsingItemWithItemID(ITEM_SLOW_DOWN, true);
    challenges->startGameData();
    // ZeroError leaves the items alone although both are armed. They stay armed for the modes
    // below.
    EXPECT_EQ(player->getItemNumberWithItemID(ITEM_IGNORE_MISS), items);
    startCycle(kHandSpeed);
    challenges->startGameData();
    EXPECT_EQ(challenges->getNumberHandSpeed(), kPlays - 1);
    EXPECT_EQ(player->getItemNumberWithItemID(ITEM_IGNORE_MISS), items - 1);
    // HandSpeed does not use up the slow-down; it stays armed for the StarChallenge game.
    EXPECT_EQ(player->getItemNumberWithItemID(ITEM_SLOW_DOWN), items);
    EXPECT_EQ(player->getTaskFinshNumber(TASK_USE_ITEMS), 1);

    // StarChallenge: both armed items, counted together.
    startCycle(kStarChallenge);
    choose(0);
    challenges->startGameData();
    // The ignore-miss was still armed after its first use, because arming lasts while one is left.
    EXPECT_EQ(player->getItemNumberWithItemID(ITEM_IGNORE_MISS), items - 2);
    EXPECT_EQ(player->getItemNumberWithItemID(ITEM_SLOW_DOWN), items - 1);
    // One item from the HandSpeed game and two from this one.
    EXPECT_EQ(player->getTaskFinshNumber(TASK_USE_ITEMS), 3);
    // Two games of ZeroError and one of each other mode.
    EXPECT_EQ(player->getTaskFinshNumber(TASK_PLAY_GAME), 4);
}

// --- profile ---

TEST_F(DekaronDataManagerTest, PlayerNameIsMadeOnceThenKept) {
    std::string made = challenges->getUserName();
    EXPECT_THAT(made, ::testing::MatchesRegex("Player[0-9]{6}"));
    // The number is padded to six digits. Position 6 is where it starts, after the letters of the
    // prefix.
    EXPECT_LE(std::stoi(made.substr(6)), 1000);
    // The first call stores the name it makes, so the second does not draw another number.
    EXPECT_EQ(challenges->getUserName(), made);
    challenges->setUserName("Clara");
    EXPECT_EQ(challenges->getUserName(), "Clara");
    EXPECT_EQ(challenges->getHeadImageID(), 101);
    EXPECT_EQ(challenges->getRoomNumberWithID(kZeroError), "0");
}

TEST_F(DekaronDataManagerTest, PlayerNameOnAChineseDevice) {
    eng::Device::overrideLanguage(eng::Language::Chinese);
    // The manager is created again after the language changes, and the default name follows the
    // new language.
    sandbox.reload();
    EXPECT_THAT(DekaronDataManager::getInstance()->getUserName(), ::testing::StartsWith("玩家"));
}

TEST_F(DekaronDataManagerTest, GameTypeText) {
    struct {
        GameType type;
        const char* text;
    } cases[] = {{GameType::Classic, ""},
                 {GameType::HandSpeed, "101"},
                 {GameType::ZeroError, "102"},
                 {GameType::StarChallenge, "103"}};
    // A challenge type prints as its mode id. Classic is not a challenge and prints as nothing.
    for (const auto& c : cases) {
        challenges->setGameType(c.type);
        EXPECT_EQ(challenges->getGameTypeString(), c.text);
    }
}

// --- results ---

TEST_F(DekaronDataManagerTest, StarsFollowThePercentThresholds) {
    // Thresholds 95, 80, 60, 40, 20 percent.
    struct {
        int score;
        int maxPoint;
        int stars;
    } cases[] = {{950, 1000, 5},  {949, 1000, 4}, {800, 1000, 4}, {600, 1000, 3},
                 {400, 1000, 2},  {200, 1000, 1}, {199, 1000, 0}, {0, 1000, 0},
                 {5000, 1000, 5}, {500, 0, 0},    {500, -10, 0}};
    // A threshold counts as reached at exactly its percentage: 950 of 1000 gives 5 stars, 949
    // gives 4. A score above the maximum still gives 5, and a maximum of zero or less gives none
    // instead of being divided by.
    for (const auto& c : cases) {
        EXPECT_EQ(challenges->getStarNumberWithScore(c.score, c.maxPoint), c.stars)
            << c.score << "/" << c.maxPoint;
    }
}

TEST_F(DekaronDataManagerTest, HandSpeedReward) {
    // Initialize 139 is 100.
    struct {
        int value;
        int reward;
    } cases[] = {{2550, 2174}, {100, 0}, {0, 0}, {-500, 0}, {2147483647, 0}};
    // Besides the ordinary 2550, the rows cover the value equal to the constant, zero, a negative
    // value and the largest int, which all pay 0.
    for (const auto& c : cases) {
        EXPECT_EQ(challenges->getRewardHandSpeed(c.value), c.reward) << c.value;
    }
}

TEST_F(DekaronDataManagerTest, StarChallengeReward) {
    // Initialize 138 is 150.
    EXPECT_EQ(challenges->getRewardStarChallenge(10), 43);
    // The reward does not start at zero: no stars at all still pay 9.
    EXPECT_EQ(challenges->getRewardStarChallenge(0), 9);
    EXPECT_EQ(challenges->getRewardStarChallenge(50), 379);
}

TEST_F(DekaronDataManagerTest, ZeroErrorRewardTiers) {
    // One song per difficulty, MaxPoint summing to 10000.
    sandbox.write("English_Json/CompetitiveMode.json", R"([{"ID":2001,"MaxPoint":2000},
        {"ID":2101,"MaxPoint":3000},{"ID":2201,"MaxPoint":5000}])");
    // The managers have to be created again to see the new table, and the challenge songs
    // registered before any can be drawn.
    sandbox.reload();
    JsonManager::getInstance();
    DekaronDataManager* fresh = DekaronDataManager::getInstance();
    fresh->randZeroErrorID();
    // The tiers go by the share of this total, so the rows below make sense only with exactly
    // 10000.
    ASSERT_EQ(fresh->getZeroErrorTotalScore(), 10000);
    // Initialize 129..136: 500, 400, 300, 200, 150, 100, 50, 10.
    struct {
        int cycle;
        int reward;
    } cases[] = {{10000, 500}, {9500, 500}, {9499, 400}, {8500, 400}, {7500, 300}, {6500, 200},
                 {5000, 150},  {3500, 100}, {2000, 50},  {1999, 10},  {0, 10},     {-50, 10}};
    // The lower bounds are 95, 85, 75, 65, 50, 35 and 20 percent, each included: 9500 pays 500 and
    // 9499 pays 400. Anything lower, negative scores too, gets the last tier of 10.
    for (const auto& c : cases) {
        EXPECT_EQ(fresh->getRewardZeroError(c.cycle), c.reward) << c.cycle;
    }
}

TEST_F(DekaronDataManagerTest, ZeroErrorWithoutATotalPaysTheLowestTier) {
    // No songs have been drawn, so there is no total to take a share of.
    EXPECT_EQ(challenges->getZeroErrorTotalScore(), 0);
    EXPECT_EQ(challenges->getRewardZeroError(5000), 10);
}

TEST_F(DekaronDataManagerTest, ZeroErrorBestsAddUpToTheCycleScore) {
    startCycle(kZeroError);
    const int total = challenges->getZeroErrorTotalScore();
    choose(1);  // MaxPoint 1500
    challenges->endGameData(900);
    // A reference to the manager's own result, which each endGameData() fills again. The later
    // checks read the newest game through it.
    const ZeroOverData& over = challenges->getZeroOverData();
    EXPECT_TRUE(over.isNewBest);
    EXPECT_EQ(over.songIndex, 1);
    EXPECT_EQ(over.competitiveId, 2101);
    // This is the best from before the game, so the result can show old and new side by side.
    EXPECT_EQ(over.bestScore, 0);
    EXPECT_EQ(over.stars, 3);  // 60 %
    EXPECT_EQ(challenges->getTotalScoreWithID(kZeroError), 900);
    EXPECT_TRUE(DataManager::getInstance()->isAds());

    choose(2);
    challenges->endGameData(1200);
    // The cycle score sums the best of each song: 900 + 1200.
    EXPECT_EQ(challenges->getTotalScoreWithID(kZeroError), 2100);
    // A better game on a song raises the cycle by the difference only.
    choose(1);
    challenges->endGameData(1400);
    EXPECT_EQ(over.bestScore, 900);
    // 2100 + (1400 - 900). Adding the full 1400 would count the song twice.
    EXPECT_EQ(challenges->getTotalScoreWithID(kZeroError), 2600);
    EXPECT_FLOAT_EQ(over.percent, 2600.0f / static_cast<float>(total) * 100);
    EXPECT_EQ(challenges->getCurRewardWithID(kZeroError), challenges->getRewardZeroError(2600));
    // 1400 of 1500 is a little over 93 percent, below the 95 for a fifth star.
    EXPECT_EQ(challenges->getZeroErrorStarWithID(1), 4);
    // The 3 comes from the other song, with 1200 of 2000, exactly 60 percent.
    EXPECT_EQ(challenges->getZeroErrorTotalStar(), 4 + 3);

    // Equal to the best: no new best, nothing changes; the stars never drop.
    challenges->setCurRewardWithID(kZeroError, 1);
    challenges->endGameData(1400);
    EXPECT_FALSE(over.isNewBest);
    EXPECT_EQ(challenges->getTotalScoreWithID(kZeroError), 2600);
    // The 1 set above is still there, so the reward is worked out again only after a new best.
    EXPECT_EQ(challenges->getCurRewardWithID(kZeroError), 1);
    // The result shows the 0 stars of this poor game, while the song keeps the 4 it had.
    challenges->endGameData(10);
    EXPECT_EQ(challenges->getZeroErrorStarWithID(1), 4);
    EXPECT_EQ(over.stars, 0);
}

TEST_F(DekaronDataManagerTest, RecordsAndTotalsStopAtTheIntLimit) {
    startCycle(kZeroError);
    choose(1);
    // Puts the cycle score 10 below the limit, so that the gain of 100 would pass it.
    store().setIntegerForKey("challenge_score_102", INT_MAX - 10);
    challenges->endGameData(100);  // a new best of the song
    EXPECT_EQ(challenges->getTotalScoreWithID(kZeroError), INT_MAX);

    challenges->setZeroErrorTotalStar(INT_MAX - 1);
    challenges->addZeroErrorTotalStar(5);
    EXPECT_EQ(challenges->getZeroErrorTotalStar(), INT_MAX);
    challenges->setStarChallenegeTotalStar(INT_MAX - 1);
    challenges->addStarChallenegeTotalStar(5);
    EXPECT_EQ(challenges->getStarChallenegeTotalStar(), INT_MAX);
    // The setter adds the stars gained to the total and returns that total, which is already at
    // the limit.
    EXPECT_EQ(challenges->setStarChallenegeStarWithID(4, 5), INT_MAX);  // a gain of 5 stars
    EXPECT_EQ(challenges->getStarChallenegeTotalStar(), INT_MAX);
}

TEST_F(DekaronDataManagerTest, ZeroErrorTotalScoreStopsAtTheIntLimit) {
    // The two maximums add up to 4000000000, more than an int holds.
    sandbox.write("English_Json/CompetitiveMode.json",
                  R"([{"ID":2001,"MaxPoint":2000000000},{"ID":2101,"MaxPoint":2000000000}])");
    sandbox.reload();
    JsonManager::getInstance();
    DekaronDataManager* fresh = DekaronDataManager::getInstance();
    fresh->randZeroErrorID();
    EXPECT_EQ(fresh->getZeroErrorTotalScore(), INT_MAX);
}

TEST_F(DekaronDataManagerTest, HandSpeedBestsSetTheCycleScoreAndReward) {
    startCycle(kHandSpeed);
    challenges->endGameData(2550);
    const HandOverData& over = challenges->getHandOverData();
    EXPECT_TRUE(over.isNewBest);
    // The score is the speed in hundredths: 2550 is 25.5.
    EXPECT_FLOAT_EQ(over.speed, 25.5f);
    // As with ZeroError, the best shown is the one from before this game, here none.
    EXPECT_FLOAT_EQ(over.bestSpeed, 0);
    EXPECT_EQ(challenges->getHandSpeedScore(), 2550);
    EXPECT_EQ(challenges->getTotalScoreWithID(kHandSpeed), 2550);
    EXPECT_EQ(challenges->getCurRewardWithID(kHandSpeed), 2174);

    challenges->endGameData(2000);
    EXPECT_FALSE(over.isNewBest);
    EXPECT_FLOAT_EQ(over.bestSpeed, 25.5f);
    EXPECT_EQ(challenges->getCurRewardWithID(kHandSpeed), 2174);
    // The text is the score of the latest game, even when it is no best.
    EXPECT_EQ(challenges->getCurScoreString(), "2000");
}

TEST_F(DekaronDataManagerTest, StarChallengeLadder) {
    startCycle(kStarChallenge);
    const StarOverData& over = challenges->getStarOverData();
    // Stage 0 is the bottom of the ladder.
    choose(0);
    challenges->endGameData(700);  // 70 %: 3 stars
    EXPECT_EQ(over.stars, 3);
    EXPECT_TRUE(over.isNewBest);
    EXPECT_EQ(over.totalStars, 3);
    EXPECT_EQ(challenges->getCurStarChallengeID(), 1);
    // With 3 stars the goal is box 101, the first box whose requirement is at least the total.
    EXPECT_EQ(challenges->getStarChallengeBoxID(), 101);  // 5 stars suffice
    EXPECT_EQ(challenges->getCurRewardWithID(kStarChallenge),
              challenges->getRewardStarChallenge(3));

    // 3 stars again: no new stars, but the next stage still opens.
    challenges->setCurStarChallengeID(0);
    // The 1 is a marker: if the reward were worked out again, it would be overwritten.
    challenges->setCurRewardWithID(kStarChallenge, 1);
    challenges->endGameData(650);
    EXPECT_FALSE(over.isNewBest);
    // The stored best remains 700, as 650 does not beat it.
    EXPECT_EQ(over.bestScore, 700);
    EXPECT_EQ(challenges->getCurStarChallengeID(), 1);
    EXPECT_EQ(over.totalStars, 3);
    EXPECT_EQ(challenges->getCurRewardWithID(kStarChallenge), 1);

    // 2 stars on the next stage: stars rise, the ladder does not move.
    choose(1);
    // 450 of 1000 is 45 percent, which gives 2 stars. The 3 of the first stage did move the ladder
    // on; 2 are not enough.
    challenges->endGameData(450);
    EXPECT_EQ(over.stars, 2);
    EXPECT_EQ(challenges->getCurStarChallengeID(), 1);
    // 3 from the first stage plus 2 from this one. The gain also brings the reward up to date.
    EXPECT_EQ(over.totalStars, 5);
    EXPECT_EQ(challenges->getCurRewardWithID(kStarChallenge),
              challenges->getRewardStarChallenge(5));
}

TEST_F(DekaronDataManagerTest, RewardBoxIsTheFirstWhoseStarsSuffice) {
    // Boxes 101..103 need 5, 10 and 20 stars.
    struct {
        int total;
        int box;
    } cases[] = {{7, 102}, {5, 101}, {20, 103}, {25, 103}, {1, 101}};
    challenges->setStarChallengeBoxID(25);
    EXPECT_EQ(challenges->getStarChallengeBoxID(), 0);  // none qualifies: unchanged
    // The order of the rows matters: 25 finds no box, so it keeps the 103 that the row before it
    // stored. The last row shows that the box can also go back down.
    for (const auto& c : cases) {
        challenges->setStarChallengeBoxID(c.total);
        EXPECT_EQ(challenges->getStarChallengeBoxID(), c.box) << c.total;
    }
}

// --- the waiting-reward dot ---

TEST_F(DekaronDataManagerTest, RewardDotNeedsAClosedModeBelowThePlayersLevel) {
    // Every mode needs level 2. A HandSpeed reward waits in the cycle that began at kBegin.
    startCycle(kHandSpeed);
    // Leaves a reward of 2174 waiting, so that only level and time decide in the rows below.
    challenges->endGameData(2550);
    struct {
        int level;
        int local;
        bool dot;
    } cases[] = {
        {3, kBegin + kInterval, false},      // still open (the tab's one second longer)
        {2, kBegin + kInterval + 1, false},  // at the mode's level: not counted
        {3, kBegin + kInterval + 1, true},
        {3, kBegin + kCircle - 1, true},
    };
    // The player has to be above the mode's level, not at it. The time test is stricter than
    // isEndActiveWithID() by one second: at exactly the end of the interval there is still no dot.
    for (const auto& c : cases) {
        store().setIntegerForKey("game_lv", c.level);
        sandbox.setLocalNow(c.local);
        EXPECT_EQ(challenges->isCanGetDekaronReward(), c.dot) << c.level << " " << c.local - kBegin;
    }
    // The reward amount is still stored, but once claimed it no longer raises the dot.
    challenges->setGetRewardStatus(kHandSpeed, false);  // claimed
    EXPECT_FALSE(challenges->isCanGetDekaronReward());
}

TEST_F(DekaronDataManagerTest, AnUnclaimedRewardIsLostWhenTheNextCycleRolls) {
    startCycle(kHandSpeed);
    challenges->endGameData(2550);
    store().setIntegerForKey("game_lv", 3);
    // Closed part of the next cycle: the test rolls the mode and finds nothing.
    sandbox.setLocalNow(kBegin + kCircle + kInterval + 5);
    // This call does more than ask: it moves the mode to the cycle of the current time, which
    // wipes the old reward. The checks after it depend on that.
    EXPECT_FALSE(challenges->isCanGetDekaronReward());
    EXPECT_EQ(challenges->getDekaronStartTimeWithID(kHandSpeed), kBegin + kCircle);
    EXPECT_EQ(challenges->getCurRewardWithID(kHandSpeed), 0);
    // The new cycle is open for claiming again, although its reward is 0 so far.
    EXPECT_TRUE(challenges->isCanGetReward(kHandSpeed));
}

TEST_F(DekaronDataManagerTest, RewardDotIgnoresModesBeforeTheirFirstCycle) {
    // The level of 0 keeps the level test from deciding the result, so the missing first cycle is
    // what holds the dot back.
    sandbox.write("English_Json/DekaronMode.json", R"([
        {"ID":101,"level":0,"circle":100,"interval":10,"begin_time":2000000000}])");
    sandbox.reload();
    sandbox.setLocalNow(kBegin);
    DekaronDataManager* fresh = DekaronDataManager::getInstance();
    fresh->setCurRewardWithID(kHandSpeed, 50);
    fresh->setGetRewardStatus(kHandSpeed, true);
    EXPECT_FALSE(fresh->isCanGetDekaronReward());
    // With no cycle to move to, the mode is not reset, and the reward set by hand stays.
    EXPECT_EQ(fresh->getCurRewardWithID(kHandSpeed), 50);
}

}  // namespace
