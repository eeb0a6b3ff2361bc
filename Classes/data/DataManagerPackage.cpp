// The four slots of limited packages. Slot s alternates between the packages
// s x 100 + 1 and s x 100 + 2, each on sale for its own period ("circle").
#include <cstdint>

#include "data/DataManager.h"
#include "data/DataManagerStore.h"
#include "data/JsonManager.h"
#include "engine/base/log.h"

using playerstore::kv;
using playerstore::withId;

namespace {

constexpr int kSlotCount = 4;

// The package's period in seconds; 0 when it has no record or no positive period.
int periodOf(int packageId) {
    const DataLimitPackage* package = JsonManager::getInstance()->getLimitPackage(packageId);
    return package && package->circle > 0 ? package->circle : 0;
}

// The slot's other package: ...01 <-> ...02.
int nextInSlot(int packageId) {
    // 101 gives 102. From 102 the sum is 103, whose remainder 3 is past the last package, so 103 -
    // 3 + 1 leads back to 101.
    const int next = packageId + 1;
    return next % 100 > 2 ? next - next % 100 + 1 : next;
}

// Rounds down to a multiple of the period, so periods follow a fixed grid whatever the moment of
// the call: 1000 with a period of 300 gives 900. The period must be positive, since zero would
// divide by zero; the callers check that first.
int periodStart(int now, int period) {
    return now - now % period;
}

}  // namespace

// Refills `out` with the packages on sale, in slot order. Each slot is brought up to date first
// and its id read afterwards, because the update may switch the package or empty the slot. Hidden
// packages, such as sold-out ones, are left out but keep their slot.
void DataManager::updateLimitPackageID(std::vector<int>& out) {
    out.clear();
    for (int slot = 1; slot <= kSlotCount; ++slot) {
        updateLimitPackageIDWithIndex(slot);
        const int id = getCurLimitPackageIDWithIndex(slot);
        if (id != 0 && periodOf(id) > 0 && isShowLimitPackageID(id)) {
            out.push_back(id);
        }
    }
}

void DataManager::updateLimitPackageIDWithIndex(int slot) {
    const int id = getCurLimitPackageIDWithIndex(slot);
    const int period = id != 0 ? periodOf(id) : 0;
    if (period <= 0) {
        return;  // an empty slot, or one that cannot be timed
    }
    // The limit is exclusive: a period of 300 begun at 900 still holds at 1200 and is replaced at
    // 1201. The 64-bit sum cannot overflow.
    if (int64_t{getBeganTimeLimitPackageWithID(id)} + period < getCurSystemTime()) {
        getNextLimitPackageIDWithID(id);
    }
}

// Moves a slot on and returns its new package, or 0 if neither can be sold. From 101 it hides 101
// and tries 102; if that fails it hides 102 and tries 101 again. The id divided by 100 is the
// slot, so 102 is stored under slot 1.
int DataManager::getNextLimitPackageIDWithID(int id) {
    // The other package first, then the same one again for a new period.
    int candidate = id;
    for (int tries = 0; tries < 2; ++tries) {
        setShowLimitPackageID(candidate, false);
        candidate = nextInSlot(candidate);
        const int period = periodOf(candidate);
        if (period > 0 && isCanBuyLimitPackageWithID(candidate)) {
            setBeganTimeLimitPackageWithID(candidate, periodStart(getCurSystemTime(), period));
            // Needed even when the same package returns, since the loop or a sold-out purchase has
            // hidden it. The count restarts with the new period.
            setShowLimitPackageID(candidate, true);
            setLimitPackageBuyNumberWithID(candidate, 0);
            setCurLimitPackageIDWithIndex(candidate / 100, candidate);
            return candidate;
        }
    }
    // After two failed tries the candidate is the starting package again. Storing 0 marks the slot
    // as empty, which differs from a slot with no stored value.
    setShowLimitPackageID(candidate, false);
    setCurLimitPackageIDWithIndex(candidate / 100, 0);
    return 0;
}

// Counts a paid purchase and takes the package off sale at its limit. With limit_times 3, the
// first two purchases only store the count and the third hides the package. A limit of 0 means no
// limit.
void DataManager::countLimitPackagePurchase(int packageId) {
    const DataLimitPackage* package = JsonManager::getInstance()->getLimitPackage(packageId);
    if (package == nullptr) {
        return;
    }
    const int count = getLimitPackageBuyNumberWithID(packageId) + 1;
    eng::log("购买次数==== %d ======", count);
    if (package->limit_times == 0 || count < package->limit_times) {
        setLimitPackageBuyNumberWithID(packageId, count);
        return;
    }
    setShowLimitPackageID(packageId, false);
    if (package->daily != 0) {
        setLimitPackageBuyNumberWithID(packageId, count);
        // This flag makes getNextLimitPackageIDWithID pass the package over until it is set to
        // true again.
        setCanBuyLimitPackageWithID(packageId, false);
    } else {
        // Its slot's next period sells it afresh.
        setLimitPackageBuyNumberWithID(packageId, 0);
    }
}

int DataManager::getCurLimitPackageIDWithIndex(int slot) {
    // A slot never written starts with its first package: slot 3 gives 301.
    return kv().getIntegerForKey(withId("cur_limitPackage_id_", slot), slot * 100 + 1);
}

void DataManager::setCurLimitPackageIDWithIndex(int slot, int id) {
    kv().setIntegerForKey(withId("cur_limitPackage_id_", slot), id);
}

// Reading can write: a package with no start yet gets the start of the current period, so its time
// runs from the first look at it. Without a positive period it returns 0 and stores nothing.
int DataManager::getBeganTimeLimitPackageWithID(int id) {
    int began = kv().getIntegerForKey(withId("limit_began_time_", id), 0);
    const int period = periodOf(id);
    if (began == 0 && period > 0) {
        began = periodStart(getCurSystemTime(), period);
        setBeganTimeLimitPackageWithID(id, began);
    }
    return began;
}

void DataManager::setBeganTimeLimitPackageWithID(int id, int localSeconds) {
    kv().setIntegerForKey(withId("limit_began_time_", id), localSeconds);
}

bool DataManager::isShowLimitPackageID(int id) {
    return kv().getBoolForKey(withId("is_show_package_", id), true);
}

void DataManager::setShowLimitPackageID(int id, bool shown) {
    kv().setBoolForKey(withId("is_show_package_", id), shown);
}

bool DataManager::isCanBuyLimitPackageWithID(int id) {
    return kv().getBoolForKey(withId("is_can_buy_", id), true);
}

void DataManager::setCanBuyLimitPackageWithID(int id, bool buyable) {
    kv().setBoolForKey(withId("is_can_buy_", id), buyable);
}

int DataManager::getLimitPackageBuyNumberWithID(int id) {
    return kv().getIntegerForKey(withId("limit_buy_number_", id), 0);
}

void DataManager::setLimitPackageBuyNumberWithID(int id, int n) {
    kv().setIntegerForKey(withId("limit_buy_number_", id), n);
}
