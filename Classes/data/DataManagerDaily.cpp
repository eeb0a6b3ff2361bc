// The local-day cycle: the daily reset, task progress, sign-in and the free gift.
#include <cstdint>

#include "data/DataManager.h"
#include "data/DataManagerStore.h"
#include "data/JsonManager.h"
#include "data/SaturatingAdd.h"

using playerstore::kv;
using playerstore::withId;

namespace {
constexpr int kSecondsPerDay = 86400;
}  // namespace

// Runs the daily reset once per local day and returns true only from the call that did it. The
// stored time is the start of a day, so with 86400 stored, 172799 still returns false and 172800
// resets. The sum is made in 64 bits because a stored value near the int limit would overflow.
bool DataManager::updateCurDayData() {
    const int now = getCurSystemTime();
    if (int64_t{now} < int64_t{getPreDaysTime()} + kSecondsPerDay) {
        return false;
    }
    setCurGiftID(1);
    // Integer division drops the time of day: 200000 / 86400 is 2, so 172800 is stored. Storing
    // `now` itself would put the next reset 24 hours after this call instead of at the day
    // boundary.
    setPreDaysTime(now / kSecondsPerDay * kSecondsPerDay);
    // Makes the next getGiftIntervalTime call restart the gift timer.
    setStartGift(true);
    for (const auto& entry : JsonManager::getInstance()->getTask()) {
        const int taskId = entry.first;
        // The claimed flag must fall together with the progress, because addTaskFinishNumber
        // ignores a task while it is set.
        setFinshTaskWithID(taskId, false);
        setTaskFinshNumber(taskId, 0);
        setCanGetTaskWithID(taskId, false);
    }
    // Only the flag is cleared; the sign-in position in "sign_in_id" carries over from day to day.
    setCurDaySignIn(false);
    return true;
}

int DataManager::getPreDaysTime() {
    return kv().getIntegerForKey("time_day_number", 0);
}

void DataManager::setPreDaysTime(int dayStart) {
    kv().setIntegerForKey("time_day_number", dayStart);
}

// Adds progress until the target is reached, then ignores further calls. With Value 3 and progress
// 2, adding 5 stores 7 and marks the reward claimable; the next call stops at the progress check,
// so the flag is not raised again after a claim.
void DataManager::addTaskFinishNumber(int taskId, int n) {
    if (isFinshTaskWithID(taskId)) {
        return;
    }
    const DataTask* task = JsonManager::getInstance()->getTaskWithID(taskId);
    if (!task) {
        return;
    }
    const int progress = getTaskFinshNumber(taskId);
    if (progress >= task->Value) {
        return;
    }
    const int reached = saturatingAdd(progress, n);
    if (reached >= task->Value) {
        setCanGetTaskWithID(taskId, true);
    }
    setTaskFinshNumber(taskId, reached);
}

// True as soon as one task has a reward waiting. It reads the claimable flags, not the progress or
// the claimed flags.
bool DataManager::isFinishTask() {
    for (const auto& entry : JsonManager::getInstance()->getTask()) {
        if (isCanGetTaskWithID(entry.first)) {
            return true;
        }
    }
    return false;
}

int DataManager::getTaskFinshNumber(int taskId) {
    return kv().getIntegerForKey(withId("task_number_", taskId), 0);
}

void DataManager::setTaskFinshNumber(int taskId, int n) {
    kv().setIntegerForKey(withId("task_number_", taskId), n);
}

bool DataManager::isCanGetTaskWithID(int taskId) {
    return kv().getBoolForKey(withId("is_can_get_", taskId), false);
}

void DataManager::setCanGetTaskWithID(int taskId, bool claimable) {
    kv().setBoolForKey(withId("is_can_get_", taskId), claimable);
}

bool DataManager::isFinshTaskWithID(int taskId) {
    return kv().getBoolForKey(withId("is_finsh_task_", taskId), false);
}

void DataManager::setFinshTaskWithID(int taskId, bool claimed) {
    kv().setBoolForKey(withId("is_finsh_task_", taskId), claimed);
}

bool DataManager::isCurDaySignIn() {
    return kv().getBoolForKey("is_sign_in", false);
}

void DataManager::setCurDaySignIn(bool signedIn) {
    kv().setBoolForKey("is_sign_in", signedIn);
}

int DataManager::getCurSignInID() {
    return kv().getIntegerForKey("sign_in_id", 1);
}

void DataManager::setCurSignInID(int day) {
    kv().setIntegerForKey("sign_in_id", day);
}

int DataManager::getCurGiftID() {
    return kv().getIntegerForKey("package_id", 1);
}

void DataManager::setCurGiftID(int number) {
    kv().setIntegerForKey("package_id", number);
}

bool DataManager::isStartGift() {
    return kv().getBoolForKey("is_start_gift", false);
}

void DataManager::setStartGift(bool restart) {
    kv().setBoolForKey("is_start_gift", restart);
}

int DataManager::getStartGiftTime() {
    return kv().getIntegerForKey("start_package_time", 0);
}

void DataManager::setStartGiftTime(int localSeconds) {
    kv().setIntegerForKey("start_package_time", localSeconds);
}

// Reading has a side effect: the first call after a reset uses up the restart flag, stamps the
// current time and returns 0. If that happens at 5000, a call at 5090 returns 90.
int DataManager::getGiftIntervalTime() {
    const int now = getCurSystemTime();
    if (isStartGift()) {
        setStartGift(false);
        setStartGiftTime(now);
        return 0;
    }
    return now - getStartGiftTime();
}
