// Instruments: the choice, purchases, the free-trial rotation, and the "new"
// markers of the song-selection menu.
#include <algorithm>

#include "data/DataManager.h"
#include "data/DataManagerStore.h"
#include "data/JsonManager.h"
#include "data/SaturatingAdd.h"
#include "engine/base/log.h"
#include "engine/base/random.h"

using playerstore::kv;
using playerstore::withId;

namespace {
// The count must exceed this value: from 0 the offer comes on the fifth counted call, and from 1,
// after a withdrawn offer, on the fourth.
constexpr int kGamesBetweenOffers = 4;
}  // namespace

int DataManager::getInstrument() {
    return kv().getIntegerForKey("choice_instrument", INSTRUMENT_PIANO);
}

void DataManager::setInstrument(int instrumentId) {
    kv().setIntegerForKey("choice_instrument", instrumentId);
}

bool DataManager::isBuyInstrument(int instrumentId) {
    return kv().getBoolForKey(withId("is_buy_instrument_", instrumentId), false);
}

// Writes only the stored flag. The in-memory list still holds the id until
// removeLockInstrumentWithID or a new initLockInstrument takes it out.
void DataManager::buyInstrument(int instrumentId) {
    kv().setBoolForKey(withId("is_buy_instrument_", instrumentId), true);
}

// Rebuilds the list of instruments that can be offered for trial: those with a price, marked
// available and not yet bought. The list is not stored, so it has to be built before the trial
// methods can do anything.
void DataManager::initLockInstrument() {
    lockedInstruments_.clear();
    for (const auto& [id, instrument] : JsonManager::getInstance()->getInstrument()) {
        if (instrument->price != 0 && instrument->available != 0 && !isBuyInstrument(id)) {
            lockedInstruments_.push_back(id);
        }
    }
}

// Returns 0 when there is nothing to pick. Otherwise the remainder keeps the index inside the
// list: a draw of 12 with 5 entries picks index 2.
int DataManager::getRandInstrumentLocked() const {
    if (lockedInstruments_.empty()) {
        return 0;
    }
    const long pick = eng::random().lrand48() % static_cast<long>(lockedInstruments_.size());
    return lockedInstruments_[static_cast<size_t>(pick)];
}

void DataManager::removeLockInstrumentWithID(int instrumentId) {
    auto it = std::find(lockedInstruments_.begin(), lockedInstruments_.end(), instrumentId);
    // An id that is not in the list is ignored, so repeated removal does no harm.
    if (it != lockedInstruments_.end()) {
        lockedInstruments_.erase(it);
    }
}

// Advances the trial rotation by one game. It has three states: on trial, waiting for the next
// offer, and offered but not taken. Each call handles exactly one of them, and the order of the
// checks matters because the offer flag can still be set during a trial. With no locked instrument
// the whole rotation stands still.
void DataManager::addTryIntervalNumber() {
    if (lockedInstruments_.empty()) {
        return;
    }
    if (isTryInstrument()) {
        const int played = saturatingAdd(getTryInstrumentNumber(), 1);
        eng::log("===========试用乐器次数:%d===========", played);
        // The first counted game keeps the trial on; the second switches it off but leaves the
        // offer flag, which the next call withdraws at the bottom. If the trial was switched on
        // again meanwhile, a count of 3 ends it fully and clears the offer, the waiting count and
        // the instrument id.
        if (played > 1) {
            setTryInstrument(false);
            if (played > 2) {
                setCanTryInstrument(false);
                setTryIntervalNumber(0);
                setTryInstrumentID(0);
                eng::log("===========试用乐器结束===========");
            }
        }
        setTryInstrumentNumber(played);
        return;
    }
    if (!isCanTryInstrument()) {
        int interval = saturatingAdd(getTryIntervalNumber(), 1);
        eng::log("===========试用乐器间隔次数:%d==========", interval);
        // A new offer resets both counters, so the trial that may follow counts its games from
        // zero.
        if (interval > kGamesBetweenOffers) {
            interval = 0;
            setCanTryInstrument(true);
            setTryInstrumentNumber(0);
            eng::log("===========试用乐器===========");
        }
        setTryIntervalNumber(interval);
        return;
    }
    // An offer that was not taken is withdrawn by the next game start.
    setCanTryInstrument(false);
    setTryInstrument(false);
    // Starts at 1 because the current game already counts towards the next wait.
    setTryIntervalNumber(1);
}

int DataManager::getTryIntervalNumber() {
    return kv().getIntegerForKey("try_interval_number", 0);
}

void DataManager::setTryIntervalNumber(int n) {
    kv().setIntegerForKey("try_interval_number", n);
}

bool DataManager::isCanTryInstrument() {
    return kv().getBoolForKey("is_can_try_instrument", false);
}

void DataManager::setCanTryInstrument(bool offered) {
    kv().setBoolForKey("is_can_try_instrument", offered);
}

bool DataManager::isTryInstrument() {
    return kv().getBoolForKey("is_try_instrument", false);
}

void DataManager::setTryInstrument(bool onTrial) {
    kv().setBoolForKey("is_try_instrument", onTrial);
}

int DataManager::getTryInstrumentNumber() {
    return kv().getIntegerForKey("try_instrument_number", 0);
}

void DataManager::setTryInstrumentNumber(int n) {
    kv().setIntegerForKey("try_instrument_number", n);
}

int DataManager::getTryInstrumentID() {
    return kv().getIntegerForKey("try_instrument_id", 0);
}

void DataManager::setTryInstrumentID(int instrumentId) {
    kv().setIntegerForKey("try_instrument_id", instrumentId);
}

// Tests for any difference, not for a newer version, so going back to an earlier one also returns
// true. It stores nothing and keeps returning true until setUdateInstrumentversion records the
// version.
bool DataManager::isUpdateInstrumentVersion(const std::string& version) {
    return kv().getStringForKey("instrument_version", "") != version;
}

void DataManager::setUdateInstrumentversion(const std::string& version) {
    kv().setStringForKey("instrument_version", version);
}

bool DataManager::isUpdateSetVersion(const std::string& version) {
    return kv().getStringForKey("set_version", "") != version;
}

void DataManager::setUpdateSetVersion(const std::string& version) {
    kv().setStringForKey("set_version", version);
}
