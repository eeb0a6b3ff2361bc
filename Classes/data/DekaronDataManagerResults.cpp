// Challenge games: the charge at the start, the records at the end, the
// reward formulas and the cycle's stored records.
#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>

#include "data/DataManager.h"
#include "data/DekaronCycle.h"
#include "data/DekaronDataManager.h"
#include "data/DekaronStoreKeys.h"
#include "data/JsonManager.h"
#include "data/SaturatingAdd.h"
#include "engine/platform/key_value_store.h"

using dekaronkeys::withID;

namespace {

// Initialize.json ids of the challenge rules.
constexpr int kInitFiveStars = 115;           // 116..119: four down to one star
// The id offset from here is the tier number: 129 rewards the highest cycle share and 136 is the
// fallback that getRewardZeroError() uses below 20 percent or without a total.
constexpr int kInitZeroErrorTopReward = 129;  // 130..136: the lower tiers
constexpr int kInitStarChallengeExponent = 138;
// Table values are integers. This factor is used as it stands, while the StarChallenge exponent
// above is stored in hundredths and divided by 100 before use.
constexpr int kInitHandSpeedFactor = 139;

eng::KeyValueStore& store() {
    return eng::KeyValueStore::instance();
}

int initValue(int id) {
    return JsonManager::getInstance()->getInitValueWithID(id);
}

// A song id without a row gives 0, which getStarNumberWithScore() turns into 0 stars instead of
// dividing by it.
int maxPointOf(int competitiveId) {
    const DataCompetitive* song = JsonManager::getInstance()->getCompetitiveWithID(competitiveId);
    return song ? song->MaxPoint : 0;
}

// Truncates toward zero into an int, saturating where the float lies outside.
int truncateToInt(float value) {
    // NaN compares false with everything, so it would pass both range checks below and reach a
    // cast whose result is undefined.
    if (std::isnan(value)) {
        return 0;
    }
    // INT_MAX has no exact float and rounds up to 2147483648, so >= is needed: that value itself
    // no longer fits in an int.
    if (value >= static_cast<float>(INT_MAX)) {
        return INT_MAX;
    }
    if (value <= static_cast<float>(INT_MIN)) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

}  // namespace

// Relies on gameType_ and idx_ being set for this game beforehand. ZeroError counts its plays per
// song, HandSpeed has one counter for the mode, and StarChallenge charges no play at all, only the
// armed items. A Classic game just advances the play task.
void DekaronDataManager::startGameData() {
    DataManager* player = DataManager::getInstance();
    player->addTaskFinishNumber(TASK_PLAY_GAME, 1);
    switch (gameType_) {
        case GameType::ZeroError:
            addNumberWithID(idx_, -1);
            addCurPlayedZeroErrorNumber();
            break;
        case GameType::HandSpeed:
            addNumberHandSpeed(-1);
            // Of the items, a HandSpeed game uses up only this one; an armed ITEM_SLOW_DOWN is
            // left untouched here.
            if (player->isUsingItemWithItemID(ITEM_IGNORE_MISS)) {
                player->reduceItemNumberWithItemID(ITEM_IGNORE_MISS);
                player->addTaskFinishNumber(TASK_USE_ITEMS, 1);
            }
            break;
        case GameType::StarChallenge: {
            int consumed = 0;
            for (int item : {ITEM_SLOW_DOWN, ITEM_IGNORE_MISS}) {
                if (player->isUsingItemWithItemID(item)) {
                    player->reduceItemNumberWithItemID(item);
                    ++consumed;
                }
            }
            // The task advances once by the number of items used, 1 or 2, and is not touched when
            // neither was armed.
            if (consumed > 0) {
                player->addTaskFinishNumber(TASK_USE_ITEMS, consumed);
            }
            break;
        }
        default:
            break;
    }
}

// Uses gameType_, idx_ and curCompetitiveID_ as they were set for this game. Each branch reads the
// stored best before it writes, so the result struct can show the old record beside the new score.
// Stored scores change only when the value is strictly higher; a tie is no new best.
void DekaronDataManager::endGameData(int value) {
    DataManager::getInstance()->setIsAds(true);
    lastScore_ = value;
    const int zeroError = static_cast<int>(GameType::ZeroError);
    switch (gameType_) {
        case GameType::ZeroError: {
            ZeroOverData& over = zeroOverData_;
            over.songIndex = idx_;
            over.competitiveId = curCompetitiveID_;
            over.score = value;
            over.bestScore = getZeroErrorScoreWithID(idx_);
            // With song bests of 500, 300 and 200 the cycle score is 1000. A new 650 on the first
            // song gives 1000 + 650 - 500 = 1150, and the reward is then worked out from 1150.
            int cycle = getTotalScoreWithID(zeroError);
            over.isNewBest = value > over.bestScore;
            if (over.isNewBest) {
                // The cycle score stays the sum of the three songs' bests.
                cycle = clampToInt(int64_t{cycle} + value - over.bestScore);
                setZeroErrorScoreWithID(idx_, value);
                setTotalScoreWithID(zeroError, cycle);
                setCurRewardWithID(zeroError, getRewardZeroError(cycle));
            }
            // Uses the cycle score after any update above, so a new best already counts in the
            // percentage shown.
            over.percent =
                zeroErrorTotalScore_ == 0
                    ? 0.0f
                    : static_cast<float>(cycle) / static_cast<float>(zeroErrorTotalScore_) * 100;
            over.stars = getStarNumberWithScore(value, maxPointOf(curCompetitiveID_));
            // Called even without a new best score; the setter ignores stars that don't exceed the
            // stored ones.
            setZeroErrorStarWithID(idx_, over.stars);
            break;
        }
        case GameType::HandSpeed: {
            HandOverData& over = handOverData_;
            int best = getHandSpeedScore();
            over.speed = static_cast<float>(value) / 100;
            over.bestSpeed = static_cast<float>(best) / 100;
            over.isNewBest = value > best;
            if (over.isNewBest) {
                const int handSpeed = static_cast<int>(GameType::HandSpeed);
                setHandSpeedScore(value);
                // For this mode the challenge score is the best single game, not a sum, so it is
                // overwritten with the same value as the record.
                setTotalScoreWithID(handSpeed, value);
                setCurRewardWithID(handSpeed, getRewardHandSpeed(value));
            }
            break;
        }
        case GameType::StarChallenge: {
            StarOverData& over = starOverData_;
            over.songIndex = idx_;
            over.competitiveId = curCompetitiveID_;
            over.score = value;
            over.bestScore = getStarChallengeScoreWithID(idx_);
            over.isNewBest = value > over.bestScore;
            if (over.isNewBest) {
                setStarChallengeScoreWithID(idx_, value);
            }
            over.stars = getStarNumberWithScore(value, maxPointOf(curCompetitiveID_));
            int total = setStarChallenegeStarWithID(idx_, over.stars);
            // 0 means the stage gained no stars. The stored reward then stays as it is, as it
            // depends only on the star total.
            if (total != 0) {
                setCurRewardWithID(static_cast<int>(GameType::StarChallenge),
                                   getRewardStarChallenge(total));
            }
            // Read back from the store because the local total is 0 when nothing was gained, while
            // the cycle may already hold stars.
            over.totalStars = getStarChallenegeTotalStar();
            break;
        }
        default:
            break;
    }
}

// Tries the highest star count first and returns the first threshold reached. The ids run against
// the stars: 5 stars is 115, 3 stars is 115 + 5 - 3 = 117, 1 star is 119. A score of 850 out of
// 1000 is compared as 85 percent.
int DekaronDataManager::getStarNumberWithScore(int score, int maxPoint) {
    if (maxPoint <= 0) {
        return 0;
    }
    float percent = static_cast<float>(score) / static_cast<float>(maxPoint) * 100;
    for (int stars = 5; stars >= 1; --stars) {
        if (percent >= static_cast<float>(initValue(kInitFiveStars + 5 - stars))) {
            return stars;
        }
    }
    return 0;
}

// The percentage is cut to a whole number before the comparison, so 94.9 counts as 94 and misses
// the top tier. A cycle score of 1300 out of 2000 gives 65, which first matches at tier 3 and
// returns the value of id 132.
int DekaronDataManager::getRewardZeroError(int cycleScore) {
    static const int kTierPercents[] = {95, 85, 75, 65, 50, 35, 20};
    const int lowestTier = kInitZeroErrorTopReward + 7;
    if (zeroErrorTotalScore_ <= 0) {
        return initValue(lowestTier);
    }
    int percent = truncateToInt(static_cast<float>(cycleScore) * 100 /
                                static_cast<float>(zeroErrorTotalScore_));
    for (int tier = 0; tier < 7; ++tier) {
        if (percent >= kTierPercents[tier]) {
            return initValue(kInitZeroErrorTopReward + tier);
        }
    }
    return initValue(lowestTier);
}

// The squared term uses whole speed units, the linear term the full value. For 1234, x is 12; with
// a factor of 30 the sum is -51.84 + 370.2 - 151 = 167.36, so 167. Low speeds make the sum
// negative, hence the floor at 0.
int DekaronDataManager::getRewardHandSpeed(int value) {
    float x = static_cast<float>(truncateToInt(static_cast<float>(value) / 100));
    float factor = static_cast<float>(initValue(kInitHandSpeedFactor));
    float reward = x * -0.36f * x + factor * static_cast<float>(value) / 100 - 151;
    return std::max(truncateToInt(reward), 0);
}

// With a table value of 150 the exponent is 1.5, so 4 stars give 8 + 1.33 + 9 = 18.33, cut to 18.
int DekaronDataManager::getRewardStarChallenge(int totalStars) {
    float t = static_cast<float>(totalStars);
    float exponent = static_cast<float>(initValue(kInitStarChallengeExponent)) / 100;
    return truncateToInt(std::pow(t, exponent) + t / 3 + 9);
}

bool DekaronDataManager::isCanGetDekaronReward() {
    DataManager* player = DataManager::getInstance();
    JsonManager* tables = JsonManager::getInstance();
    int level = player->getPlayerLevel();
    int t = player->getCurSystemTime();
    for (int mode = static_cast<int>(GameType::HandSpeed);
         mode <= static_cast<int>(GameType::StarChallenge); ++mode) {
        const DataDekaronMode* row = tables->getDekaronModeWithID(mode);
        // The player's level must be above the row's level; an equal level still skips the mode.
        if (!row || row->level >= level) {
            continue;
        }
        DekaronCycle cycle = dekaronCycleAt(*row, t);
        if (!cycle.exists || cycle.elapsed <= row->interval) {
            continue;
        }
        // Must come before the reward is read: otherwise a reward left from an earlier cycle could
        // light the dot. The loop stops at the first hit, so later modes are not rolled forward in
        // that call.
        updateDekaronData(mode, cycle.start);
        if (isCanGetReward(mode) && getCurRewardWithID(mode) > 0) {
            return true;
        }
    }
    return false;
}

// --- stored records ---

int DekaronDataManager::getTotalScoreWithID(int mode) {
    // Like the other number getters below, a key that was never written reads as 0, so a first
    // game with any positive score is a new best.
    return store().getIntegerForKey(withID(dekaronkeys::kChallengeScore, mode), 0);
}

void DekaronDataManager::setTotalScoreWithID(int mode, int score) {
    store().setIntegerForKey(withID(dekaronkeys::kChallengeScore, mode), score);
}

int DekaronDataManager::getCurRewardWithID(int mode) {
    return store().getIntegerForKey(withID(dekaronkeys::kReward, mode), 0);
}

void DekaronDataManager::setCurRewardWithID(int mode, int reward) {
    store().setIntegerForKey(withID(dekaronkeys::kReward, mode), reward);
}

bool DekaronDataManager::isCanGetReward(int mode) {
    // True means the reward is still waiting, whatever the key name suggests. endGameData() stores
    // only the amount, so isCanGetDekaronReward() checks both flag and amount.
    return store().getBoolForKey(withID(dekaronkeys::kRewardUnclaimed, mode), false);
}

void DekaronDataManager::setGetRewardStatus(int mode, bool unclaimed) {
    store().setBoolForKey(withID(dekaronkeys::kRewardUnclaimed, mode), unclaimed);
}

int DekaronDataManager::getHandSpeedScore() {
    return store().getIntegerForKey(dekaronkeys::kHandSpeedScore, 0);
}

void DekaronDataManager::setHandSpeedScore(int value) {
    store().setIntegerForKey(dekaronkeys::kHandSpeedScore, value);
}

int DekaronDataManager::getZeroErrorScoreWithID(int index) {
    return store().getIntegerForKey(withID(dekaronkeys::kZeroErrorScore, index), 0);
}

void DekaronDataManager::setZeroErrorScoreWithID(int index, int score) {
    store().setIntegerForKey(withID(dekaronkeys::kZeroErrorScore, index), score);
}

int DekaronDataManager::getZeroErrorStarWithID(int index) {
    return store().getIntegerForKey(withID(dekaronkeys::kZeroErrorStar, index), 0);
}

void DekaronDataManager::setZeroErrorStarWithID(int index, int stars) {
    int old = getZeroErrorStarWithID(index);
    // Equal stars stop here too, so replaying a song can't count its stars twice. Going from 2 to
    // 4 adds only 2 to the total.
    if (old >= stars) {
        return;
    }
    store().setIntegerForKey(withID(dekaronkeys::kZeroErrorStar, index), stars);
    addZeroErrorTotalStar(clampToInt(int64_t{stars} - old));
}

void DekaronDataManager::clearZeroErrorStarWithID(int index) {
    // Leaves the star total alone; a caller that starts over must reset that separately.
    store().setIntegerForKey(withID(dekaronkeys::kZeroErrorStar, index), 0);
}

int DekaronDataManager::getZeroErrorTotalStar() {
    return store().getIntegerForKey(dekaronkeys::kZeroErrorTotalStar, 0);
}

void DekaronDataManager::setZeroErrorTotalStar(int stars) {
    store().setIntegerForKey(dekaronkeys::kZeroErrorTotalStar, stars);
}

void DekaronDataManager::addZeroErrorTotalStar(int stars) {
    setZeroErrorTotalStar(saturatingAdd(getZeroErrorTotalStar(), stars));
}

int DekaronDataManager::getStarChallengeScoreWithID(int stage) {
    return store().getIntegerForKey(withID(dekaronkeys::kStarChallengeScore, stage), 0);
}

void DekaronDataManager::setStarChallengeScoreWithID(int stage, int score) {
    store().setIntegerForKey(withID(dekaronkeys::kStarChallengeScore, stage), score);
}

int DekaronDataManager::getStarChallenegeStarWithID(int stage) {
    return store().getIntegerForKey(withID(dekaronkeys::kStarChallengeStar, stage), 0);
}

int DekaronDataManager::setStarChallenegeStarWithID(int stage, int stars) {
    constexpr int kStarsToOpenNext = 3;
    if (stars >= kStarsToOpenNext) {
        setCurStarChallengeID(stage + 1);
    }
    // Must be taken before the new stars are stored below. A stage going from 2 to 4 stars gains
    // 2, so a total of 11 becomes 13, and the box is chosen for 13.
    int gain = clampToInt(int64_t{stars} - getStarChallenegeStarWithID(stage));
    if (gain < 1) {
        return 0;
    }
    int total = saturatingAdd(getStarChallenegeTotalStar(), gain);
    setStarChallenegeTotalStar(total);
    setStarChallengeBoxID(total);
    store().setIntegerForKey(withID(dekaronkeys::kStarChallengeStar, stage), stars);
    return total;
}

void DekaronDataManager::clearStarChallengegeStarWithID(int stage) {
    // As with the ZeroError stars, the cycle total keeps its value and needs its own reset.
    store().setIntegerForKey(withID(dekaronkeys::kStarChallengeStar, stage), 0);
}

int DekaronDataManager::getStarChallenegeTotalStar() {
    return store().getIntegerForKey(dekaronkeys::kStarChallengeTotalStar, 0);
}

void DekaronDataManager::setStarChallenegeTotalStar(int stars) {
    store().setIntegerForKey(dekaronkeys::kStarChallengeTotalStar, stars);
}

void DekaronDataManager::addStarChallenegeTotalStar(int stars) {
    setStarChallenegeTotalStar(saturatingAdd(getStarChallenegeTotalStar(), stars));
}

int DekaronDataManager::getCurStarChallengeID() {
    return store().getIntegerForKey(dekaronkeys::kStarChallengeIndex, 0);
}

void DekaronDataManager::setCurStarChallengeID(int stage) {
    store().setIntegerForKey(dekaronkeys::kStarChallengeIndex, stage);
}

int DekaronDataManager::getStarChallengeBoxID() {
    return store().getIntegerForKey(dekaronkeys::kStarChallengeBoxID, 0);
}

void DekaronDataManager::setStarChallengeBoxID(int totalStars) {
    // With boxes at 10, 20 and 30 stars, a total of 13 picks the second and exactly 20 still does.
    // This finds the nearest goal only if Stars grow with the id. Above the last box the stored id
    // stays.
    for (const auto& [id, box] : JsonManager::getInstance()->getBox()) {
        if (box->Stars >= totalStars) {
            store().setIntegerForKey(dekaronkeys::kStarChallengeBoxID, id);
            return;
        }
    }
}
