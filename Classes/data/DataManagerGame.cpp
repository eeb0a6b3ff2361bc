// Classic game accounting: the charge at the first tap, the rewards at the
// end, and each song's stored best score, best stars and lock.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>

#include "data/DataManager.h"
#include "data/DataManagerStore.h"
#include "data/JsonManager.h"
#include "data/SaturatingAdd.h"
#include "engine/base/log.h"
#include "engine/platform/analytics.h"

using playerstore::kv;
using playerstore::withId;

namespace {

// The ids run against the stars, so the id is 115 + 5 - stars; 3 stars read id 117.
constexpr int kInitStarThreshold5 = 115;    // 116..119 for 4..1 stars
constexpr int kInitGoldExponentBase = 119;  // + Difficulty 1..5
constexpr int kInitGoldExponentOther = 125;
constexpr int kInitHeartsPerGame = 126;
constexpr int kNewcomerExp = 160;

// Truncates toward zero; out-of-range values stop at the int limits.
int truncateToInt(double value) {
    // std::clamp passes NaN through, and casting NaN to int is undefined, so it is caught first.
    if (std::isnan(value)) {
        return 0;
    }
    return static_cast<int>(std::clamp(value, static_cast<double>(std::numeric_limits<int>::min()),
                                       static_cast<double>(std::numeric_limits<int>::max())));
}

// Tries five stars first and returns at the first threshold met, so the highest rating wins. Below
// all five thresholds the result is 0.
int starsForPercent(float percent) {
    const JsonManager* tables = JsonManager::getInstance();
    for (int stars = 5; stars >= 1; --stars) {
        const int threshold = tables->getInitValueWithID(kInitStarThreshold5 + 5 - stars);
        if (percent >= static_cast<float>(threshold)) {
            return stars;
        }
    }
    return 0;
}

// Difficulty 3 reads id 122. Anything outside 1..5 takes the shared fallback id, including the 0
// that setGameOverData passes when the song has no music row.
int goldExponentValue(int difficulty) {
    const int id = difficulty >= 1 && difficulty <= 5 ? kInitGoldExponentBase + difficulty
                                                      : kInitGoldExponentOther;
    return JsonManager::getInstance()->getInitValueWithID(id);
}

}  // namespace

// Charges a game at its start. The play counts for the task even when no heart is left, and the
// list of consumed items is kept for setGameOverData.
void DataManager::startGame() {
    addTaskFinishNumber(TASK_PLAY_GAME, 1);
    const int hearts = getHpNumber();
    if (hearts > 0) {
        const int cost = JsonManager::getInstance()->getInitValueWithID(kInitHeartsPerGame);
        // Stops at zero when the cost exceeds what is left: 3 hearts at a cost of 5 leave 0.
        const int left = std::max(0, hearts - cost);
        // The refill clock starts only on the step from full to below full. With a maximum of 5,
        // going from 6 to 5 leaves it alone and going from 5 to 4 starts it. A player already
        // below the maximum keeps the running clock, which would otherwise lose its progress with
        // each game.
        if (hearts >= hpMax_ && left < hpMax_) {
            setHpStartTime(getCurSystemTime());  // the refill counts from the first heart spent
        }
        kv().setIntegerForKey("heart_number", left);
    }
    itemsConsumedAtStart_ = itemsConsumedBy([this] { reduceItemNumber(); });
}

// Finds out what `charge` used by comparing the item counts before and after it. The callback runs
// exactly once, between the two readings, and an item is listed once however many units went.
std::vector<int> DataManager::itemsConsumedBy(const std::function<void()>& charge) {
    const int items[] = {ITEM_SLOW_DOWN, ITEM_EXP_BONUS, ITEM_IGNORE_MISS};
    int owned[std::size(items)];
    for (size_t i = 0; i < std::size(items); ++i) {
        owned[i] = getItemNumberWithItemID(items[i]);
    }
    charge();
    std::vector<int> consumed;
    for (size_t i = 0; i < std::size(items); ++i) {
        if (getItemNumberWithItemID(items[i]) < owned[i]) {
            consumed.push_back(items[i]);
        }
    }
    return consumed;
}

// Settles a finished game: computes the rewards, pays them out and fills gameOverData_ for the
// result. It relies on gameStartData_ for the song and on startGame having filled
// itemsConsumedAtStart_. Without a configuration row only the id and score are set and nothing is
// paid.
void DataManager::setGameOverData(const GameOverData& data) {
    adsDue_ = true;
    const JsonManager* tables = JsonManager::getInstance();
    // Starting from a fresh result keeps values of the previous game from surviving the early
    // return.
    gameOverData_ = GameOverResult{};
    gameOverData_.configureId = gameStartData_.configureId;
    gameOverData_.score = data.score;
    const DataConfigure* conf = tables->getConfigureWithID(gameStartData_.configureId);
    if (!conf) {
        eng::log("DataManager: no Configure.json row %d to account the game",
                 gameStartData_.configureId);
        return;
    }
    const DataMusic* music = tables->getMusicWithID(conf->MusicID);
    if (!music) {
        eng::log("DataManager: no Music.json row %d for song %d", conf->MusicID, conf->ID);
    }

    // Without a positive MaxPoint the game counts as 0 %.
    const bool measurable = conf->MaxPoint > 0;
    // The ratio is not capped, so a score above MaxPoint gives more than 1 and raises the rewards
    // with it.
    const float ratio =
        measurable ? static_cast<float>(data.score) / static_cast<float>(conf->MaxPoint) : 0.0f;

    int expReward = 0;
    if (!isFinishNewbieGuide()) {
        expReward = kNewcomerExp;
        // Clears earlier experience before addExperience below, so the guide's fixed reward is
        // added to zero.
        setExperience(0);
    } else {
        expReward = truncateToInt(static_cast<float>(conf->Exp) * ratio);
        // What the start consumed, whatever the slot shows now.
        const bool bonusConsumed =
            std::find(itemsConsumedAtStart_.begin(), itemsConsumedAtStart_.end(), ITEM_EXP_BONUS) !=
            itemsConsumedAtStart_.end();
        if (bonusConsumed) {
            const DataItem* bonus = tables->getItemID(ITEM_EXP_BONUS);
            // Value is a percentage on top: 50 gives a factor of 1.5, which turns 81 into 121
            // after truncation. A missing item row gives a factor of 1 and leaves the reward
            // unchanged.
            const float factor = static_cast<float>(bonus ? bonus->Value : 0) / 100.0f + 1.0f;
            expReward = truncateToInt(static_cast<float>(expReward) * factor);
        }
    }

    const int goldValue = goldExponentValue(music ? music->Difficulty : 0);
    // The table holds the exponent in hundredths and halved: 100 becomes 2.0. A ratio of 0.8 then
    // gives 0.8 x 0.0012 x 10000 = 9.6, which pays 9.
    const float exponent = (static_cast<float>(goldValue) + static_cast<float>(goldValue)) / 100.0f;
    // In this order and precision: a perfect game at exponent 2.0 pays 11, not 12.
    const int goldReward = truncateToInt((static_cast<double>(ratio) * 0.0012) *
                                         std::pow(100.0, static_cast<double>(exponent)));

    const int stars = measurable ? starsForPercent(ratio * 100.0f) : 0;
    // The extra experience is for the first five-star result only. The stored stars must be read
    // before setStarWithGameID below raises them to 5, or the bonus would never be paid.
    if (stars == 5 && getStarWithGameID(conf->MusicID) <= 4) {
        expReward += conf->ExtraExp;
    }
    gameOverData_.expReward = expReward;
    gameOverData_.goldReward = goldReward;
    gameOverData_.stars = stars;

    addExperience(expReward);
    // The gold reward is paid through addJewel, not addGold.
    addJewel(goldReward);
    eng::Analytics::instance().currencyReward(static_cast<double>(goldReward), "普通模式游戏奖励");
    setStarWithGameID(stars, conf->MusicID);
    insertAchieventSort(music ? music->AchievementID : 0, stars);

    // Read before saving, so bestScore shows the record that stood before this game even when it
    // was beaten. An equal score is not a new best.
    gameOverData_.bestScore = getBestScore(conf->MusicID);
    gameOverData_.isNewBest = data.score > gameOverData_.bestScore;
    if (gameOverData_.isNewBest) {
        saveBestScore(conf->MusicID, data.score);
    }

    // The following song is the row with the next id. A row with Limit up to 1 and UnlockType 1
    // counts as open without a look at its lock flag; other rows depend on isLockMusic.
    const DataConfigure* next = tables->getConfigureWithID(gameOverData_.configureId + 1);
    if (!next) {
        gameOverData_.isNextOpen = false;
    } else if (next->Limit <= 1 && next->UnlockType == 1) {
        gameOverData_.isNextOpen = true;
    } else {
        gameOverData_.isNextOpen = !isLockMusic(next->MusicID);
    }
}

int DataManager::getBestScore(int musicId) {
    return kv().getIntegerForKey(withId("game_bestscore_", musicId), 0);
}

void DataManager::saveBestScore(int musicId, int score) {
    kv().setIntegerForKey(withId("game_bestscore_", musicId), score);
}

// Stars only rise; a worse or equal result changes nothing. The total moves by the difference, so
// going from 2 to 5 stars turns a total of 40 into 43. The two keys must change together or the
// total drifts from the songs.
void DataManager::setStarWithGameID(int stars, int musicId) {
    const int old = getStarWithGameID(musicId);
    if (old >= stars) {
        return;
    }
    kv().setIntegerForKey(withId("star_number_", musicId), stars);
    kv().setIntegerForKey("all_star", clampToInt(int64_t{getAllStar()} + stars - old));
}

int DataManager::getStarWithGameID(int musicId) {
    return kv().getIntegerForKey(withId("star_number_", musicId), 0);
}

int DataManager::getAllStar() {
    return kv().getIntegerForKey("all_star", 0);
}

bool DataManager::isLockMusic(int musicId) {
    // A song with no stored flag counts as locked, so opening one needs an explicit
    // setLockMusic(false, ...).
    return kv().getBoolForKey(withId("is_lock_", musicId), true);
}

void DataManager::setLockMusic(bool locked, int musicId) {
    kv().setBoolForKey(withId("is_lock_", musicId), locked);
}
