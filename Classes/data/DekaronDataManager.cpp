/*
 * Keeps the state of the challenge modes: song lists in memory, and scores, plays, drawn songs and
 * the player's profile in the key-value store. A new cycle enters through updateDekaronData, which
 * lets only a later start pass, resets the mode's progress and then records that start. For
 * ZeroError the reset also draws one song per difficulty. A screen calls setCurIDWithType to
 * choose the current list before it reads songs by index. Play counters of ZeroError are keyed by
 * song index 0..2, but the drawn songs by difficulty 1..3.
 */
#include "data/DekaronDataManager.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstdio>

#include "data/DataManager.h"
#include "data/DekaronCycle.h"
#include "data/DekaronStoreKeys.h"
#include "data/JsonManager.h"
#include "data/SaturatingAdd.h"
#include "engine/base/random.h"
#include "engine/platform/key_value_store.h"

using dekaronkeys::withID;

namespace {

DekaronDataManager* g_instance = nullptr;

constexpr int kInitPlaysPerCycle = 128;
constexpr int kZeroErrorSongs = 3;
constexpr int kStarChallengeStages = 10;
constexpr int kDefaultHeadImage = 101;

eng::KeyValueStore& store() {
    return eng::KeyValueStore::instance();
}

int now() {
    return DataManager::getInstance()->getCurSystemTime();
}

int playsPerCycle() {
    return JsonManager::getInstance()->getInitValueWithID(kInitPlaysPerCycle);
}

// Adds a possibly negative amount without overflow and never goes below zero: 2 plays minus 3
// leave 0.
int addWithFloor(int value, int n) {
    return std::max(0, saturatingAdd(value, n));
}

}  // namespace

DekaronDataManager* DekaronDataManager::getInstance() {
    if (!g_instance) {
        // The pointer is set before init() runs, so a getInstance call made during init() gets
        // this object instead of creating another.
        g_instance = new DekaronDataManager();
        g_instance->init();
    }
    return g_instance;
}

// Pointers obtained earlier dangle after this. The next getInstance builds a new object and runs
// init() again.
void DekaronDataManager::release() {
    delete g_instance;
    g_instance = nullptr;
}

// Copies the mode's songs into the current list. A later draw does not reach that copy until this
// is called again. An unknown type leaves the previous list in place.
void DekaronDataManager::setCurIDWithType(const GameType& type) {
    switch (type) {
        case GameType::HandSpeed:
            curDekaronIDs_ = handSpeedIDs_;
            break;
        case GameType::ZeroError:
            // The draw is taken from the store only when memory has none, as after a restart.
            if (zeroErrorCycleIDs_.empty()) {
                initRandZeroErroID();
            }
            curDekaronIDs_ = zeroErrorCycleIDs_;
            break;
        case GameType::StarChallenge:
            curDekaronIDs_ = starChallengeIDs_;
            break;
        default:
            break;
    }
}

// An index outside the list stops a debug build at the assert; with asserts disabled it returns 0.
int DekaronDataManager::getCurDekaronID(int i) const {
    bool inList = i >= 0 && static_cast<size_t>(i) < curDekaronIDs_.size();
    assert(inList && "challenge song index outside the current list");
    return inList ? curDekaronIDs_[static_cast<size_t>(i)] : 0;
}

// Wraps the caller's index as well as reading it. With 3 songs, 3 is set back to 0 and gives the
// first song; a negative index also goes to the first, not the last. An empty list returns -1 and
// leaves the index alone.
int DekaronDataManager::getDearonWithIndex(int& i) const {
    if (curDekaronIDs_.empty()) {
        return -1;
    }
    if (i < 0 || static_cast<size_t>(i) >= curDekaronIDs_.size()) {
        i = 0;
    }
    return curDekaronIDs_[static_cast<size_t>(i)];
}

// Sorts a song into the pool for its difficulty, from which randZeroErrorID draws. Difficulties
// outside 1..3 are dropped.
void DekaronDataManager::addZeroErrorDifficultID(int id, int difficulty) {
    switch (difficulty) {
        case 1:
            zeroErrorIDs1_.push_back(id);
            break;
        case 2:
            zeroErrorIDs2_.push_back(id);
            break;
        case 3:
            zeroErrorIDs3_.push_back(id);
            break;
        default:
            break;
    }
}

const std::vector<int>& DekaronDataManager::getZeroErrorIDs(int difficulty) const {
    // Static, so the returned reference stays valid after the call.
    static const std::vector<int> none;
    switch (difficulty) {
        case 1:
            return zeroErrorIDs1_;
        case 2:
            return zeroErrorIDs2_;
        case 3:
            return zeroErrorIDs3_;
        default:
            return none;
    }
}

// --- cycles ---

int DekaronDataManager::getDekaronStartTimeWithID(int mode) {
    // A mode never played reads 0, so its first positive cycle start counts as newer and triggers
    // the reset.
    return store().getIntegerForKey(withID(dekaronkeys::kStartTime, mode), 0);
}

void DekaronDataManager::setDekaronStartTimeWithID(int mode, int cycleStart) {
    store().setIntegerForKey(withID(dekaronkeys::kStartTime, mode), cycleStart);
}

void DekaronDataManager::updateDekaronData(int mode, int cycleStart) {
    // An older start comes from a stale screen or a clock set back; it must
    // never wipe the current cycle.
    if (cycleStart <= getDekaronStartTimeWithID(mode)) {
        return;
    }
    // The reset comes before the start is stored. If the run ends between the two, the old start
    // remains and the next call repeats the reset instead of skipping it.
    updateDekaronDataWithID(mode);
    setDekaronStartTimeWithID(mode, cycleStart);
}

// Clears a mode's progress without checking the time, so updateDekaronData should be the way in
// for cycle changes. `mode` is the number of a GameType; an unknown one gets only the three common
// resets.
void DekaronDataManager::updateDekaronDataWithID(int mode) {
    setGetRewardStatus(mode, true);
    setTotalScoreWithID(mode, 0);
    setCurRewardWithID(mode, 0);
    switch (static_cast<GameType>(mode)) {
        case GameType::HandSpeed:
            setHandSpeedScore(0);
            // Plays are set, not added, so unused ones do not carry over into the new cycle.
            setNumberHandSpeed(playsPerCycle());
            setBuyHandSpeedNumber(0);
            break;
        case GameType::ZeroError:
            for (int i = 0; i < kZeroErrorSongs; ++i) {
                clearZeroErrorStarWithID(i);
                setZeroErrorScoreWithID(i, 0);
                setNumberWithID(i, playsPerCycle());
                clearPlayedZeroErrorNumber(i);
            }
            setZeroErrorTotalStar(0);
            // Replaces the stored draw; without it the new cycle would keep the old songs.
            randZeroErrorID();
            break;
        case GameType::StarChallenge:
            for (int stage = 0; stage < kStarChallengeStages; ++stage) {
                clearStarChallengegeStarWithID(stage);
                setStarChallengeScoreWithID(stage, 0);
            }
            setStarChallenegeTotalStar(0);
            setCurStarChallengeID(0);
            break;
        default:
            break;
    }
}

// Tells whether the active part of the cycle is over. A mode with no row or no current cycle
// counts as ended. The time is measured from the stored start, not the computed one: with start
// 1000 and interval 300, 1299 is still active and 1300 has ended.
bool DekaronDataManager::isEndActiveWithID(int mode) {
    const DataDekaronMode* row = JsonManager::getInstance()->getDekaronModeWithID(mode);
    int t = now();
    if (!row || !dekaronCycleAt(*row, t).exists) {
        return true;
    }
    int64_t sinceStart = static_cast<int64_t>(t) - getDekaronStartTimeWithID(mode);
    return sinceStart >= row->interval;
}

// --- plays ---

int DekaronDataManager::getNumberHandSpeed() {
    return store().getIntegerForKey(dekaronkeys::kHandSpeedNumber, 0);
}

void DekaronDataManager::setNumberHandSpeed(int n) {
    store().setIntegerForKey(dekaronkeys::kHandSpeedNumber, n);
}

// A negative n spends plays; the result stops at zero.
void DekaronDataManager::addNumberHandSpeed(int n) {
    setNumberHandSpeed(addWithFloor(getNumberHandSpeed(), n));
}

int DekaronDataManager::getBuyHandSpeedNumber() {
    return store().getIntegerForKey(dekaronkeys::kHandSpeedBuy, 0);
}

void DekaronDataManager::setBuyHandSpeedNumber(int n) {
    store().setIntegerForKey(dekaronkeys::kHandSpeedBuy, n);
}

// Raises only the bought count. The plays themselves are added through addNumberHandSpeed, unlike
// addBuyNumber, which does both.
void DekaronDataManager::addBuyHandSpeedNumber(int n) {
    setBuyHandSpeedNumber(saturatingAdd(getBuyHandSpeedNumber(), n));
}

int DekaronDataManager::getNumberWithID(int index) {
    return store().getIntegerForKey(withID(dekaronkeys::kZeroErrorNumber, index), 0);
}

void DekaronDataManager::setNumberWithID(int index, int n) {
    store().setIntegerForKey(withID(dekaronkeys::kZeroErrorNumber, index), n);
}

void DekaronDataManager::addNumberWithID(int index, int n) {
    setNumberWithID(index, addWithFloor(getNumberWithID(index), n));
}

int DekaronDataManager::getBuyNumber(int index) {
    return store().getIntegerForKey(withID(dekaronkeys::kZeroErrorBuy, index), 0);
}

void DekaronDataManager::setBuyNumber(int index, int n) {
    store().setIntegerForKey(withID(dekaronkeys::kZeroErrorBuy, index), n);
}

// Records the purchase and grants the plays in one call, so callers must not add them again.
void DekaronDataManager::addBuyNumber(int index, int n) {
    setBuyNumber(index, saturatingAdd(getBuyNumber(index), n));
    addNumberWithID(index, n);
}

// Reads the counter of the song at idx_, so idx_ must point at the song being played before this
// or addCurPlayedZeroErrorNumber is used.
int DekaronDataManager::getCurPlayedZeroErroNumber() {
    return store().getIntegerForKey(withID(dekaronkeys::kZeroErrorPlayed, idx_), 0);
}

void DekaronDataManager::addCurPlayedZeroErrorNumber() {
    store().setIntegerForKey(withID(dekaronkeys::kZeroErrorPlayed, idx_),
                             saturatingAdd(getCurPlayedZeroErroNumber(), 1));
}

void DekaronDataManager::clearPlayedZeroErrorNumber(int index) {
    store().setIntegerForKey(withID(dekaronkeys::kZeroErrorPlayed, index), 0);
}

// Draws one song for each difficulty 1..3 and stores the ids with the sum of their MaxPoint, so a
// restart can restore both. A difficulty without songs shortens the list: if 2 is empty, index 1
// holds the song of difficulty 3.
void DekaronDataManager::randZeroErrorID() {
    JsonManager* tables = JsonManager::getInstance();
    zeroErrorCycleIDs_.clear();
    zeroErrorTotalScore_ = 0;
    for (int difficulty = 1; difficulty <= kZeroErrorSongs; ++difficulty) {
        const std::vector<int>& songs = getZeroErrorIDs(difficulty);
        // An empty difficulty draws no song; 0 marks it in the store.
        int id = 0;
        if (!songs.empty()) {
            // The remainder keeps the index within the pool: a draw of 10 from 4 songs picks index
            // 2.
            id = songs[static_cast<size_t>(eng::random().lrand48()) % songs.size()];
            zeroErrorCycleIDs_.push_back(id);
            if (const DataCompetitive* song = tables->getCompetitiveWithID(id)) {
                zeroErrorTotalScore_ = saturatingAdd(zeroErrorTotalScore_, song->MaxPoint);
            }
        }
        store().setIntegerForKey(withID(dekaronkeys::kRandZeroID, difficulty), id);
    }
    store().setIntegerForKey(dekaronkeys::kRandZeroTotalScore, zeroErrorTotalScore_);
}

// Restores the stored draw, or makes a new one when difficulty 1 has no stored song. That one key
// decides for all three.
void DekaronDataManager::initRandZeroErroID() {
    if (store().getIntegerForKey(withID(dekaronkeys::kRandZeroID, 1), 0) == 0) {
        randZeroErrorID();
        return;
    }
    zeroErrorCycleIDs_.clear();
    for (int difficulty = 1; difficulty <= kZeroErrorSongs; ++difficulty) {
        int id = store().getIntegerForKey(withID(dekaronkeys::kRandZeroID, difficulty), 0);
        // Skipping the zeros gives the same list, in the same order, as the draw that stored it.
        if (id != 0) {
            zeroErrorCycleIDs_.push_back(id);
        }
    }
    zeroErrorTotalScore_ = store().getIntegerForKey(dekaronkeys::kRandZeroTotalScore, 0);
}

// --- profile ---

std::string DekaronDataManager::getUserName() {
    std::string name = store().getStringForKey(dekaronkeys::kUserName, "");
    if (name.empty()) {
        name = getRandUserName();
        // Stored at once, so the random name stays the same on later calls.
        setUserName(name);
    }
    return name;
}

void DekaronDataManager::setUserName(const std::string& name) {
    store().setStringForKey(dekaronkeys::kUserName, name);
}

std::string DekaronDataManager::getRandUserName() {
    // The number is padded to six digits: 42 gives "Player000042".
    const char* pattern = DataManager::getInstance()->isChinese() ? "玩家%06d" : "Player%06d";
    char name[32];
    std::snprintf(name, sizeof name, pattern, eng::random().intInRange(0, 1000));
    return name;
}

int DekaronDataManager::getHeadImageID() {
    return store().getIntegerForKey(dekaronkeys::kUserImageID, kDefaultHeadImage);
}

void DekaronDataManager::setHeadImageID(int id) {
    store().setIntegerForKey(dekaronkeys::kUserImageID, id);
}

std::string DekaronDataManager::getHeadImageIDString() {
    return std::to_string(getHeadImageID());
}

// Gives the number of the current type as text, and an empty text for any type outside the three
// modes.
std::string DekaronDataManager::getGameTypeString() const {
    switch (gameType_) {
        case GameType::HandSpeed:
        case GameType::ZeroError:
        case GameType::StarChallenge:
            return std::to_string(static_cast<int>(gameType_));
        default:
            return "";
    }
}

std::string DekaronDataManager::getRoomNumberWithID(int mode) {
    // A mode with no stored room reads as "0", not as an empty text.
    return store().getStringForKey(withID(dekaronkeys::kRoomNumber, mode), "0");
}

void DekaronDataManager::setRoomNumberWithID(int mode, const std::string& room) {
    store().setStringForKey(withID(dekaronkeys::kRoomNumber, mode), room);
}
