// The achievement list in display order, mirrored position by position in the
// store ("sort_acht_*_%d"), plus one end marker after a removed entry.
#include "data/DataManager.h"
#include "data/DataManagerStore.h"
#include "data/JsonManager.h"

using playerstore::kv;
using playerstore::withId;

namespace {

// Progress toward a stage in percent. A stage needing no stars is reached.
float percentOf(float progress, int target) {
    // The result is not capped: 30 stars toward 20 give 150. Claims therefore test for 100 or
    // more, and entries past their target still sort among themselves.
    return target > 0 ? progress * 100.0f / static_cast<float>(target) : 100.0f;
}

}  // namespace

// An unknown id counts 0 stages, so even stage 0 is past the end: a rebuild stops at such an entry
// and isClaimableAt refuses it.
int DataManager::stageCount(int achievementId) const {
    const DataAchievement* achievement =
        JsonManager::getInstance()->getAchievementWithID(achievementId);
    return achievement ? static_cast<int>(achievement->stages.size()) : 0;
}

int DataManager::stageValue(int achievementId, int stage) const {
    const DataAchievement* achievement =
        JsonManager::getInstance()->getAchievementWithID(achievementId);
    // The 0 returned here becomes 100 percent in percentOf, so a stage must be known to exist
    // before its percent is computed. Song entries meet this by staying listed only while a stage
    // remains; the total-stars entry is compared with stageCount first.
    if (!achievement || stage < 0 || stage >= static_cast<int>(achievement->stages.size())) {
        return 0;
    }
    return achievement->stages[stage].Value;
}

// Rebuilds the list from the store. The table fixes how many positions are tried and supplies the
// default ids; the stored ids decide the order. Percents are taken as stored, while star values
// are read afresh.
void DataManager::initAchievementSort() {
    achievementSortData_.clear();
    int position = 0;
    for (const auto& [order, achievement] : JsonManager::getInstance()->getAchievement()) {
        AchievementSortData entry;
        // With nothing stored yet, the table's key serves as the id, so a new player starts in
        // table order at stage 0.
        entry.id = getSortAchieventID(position, order);
        entry.stage = getSortAchievementIndex(position);
        entry.percent = getSortAchieventPercent(position);
        const DataAchievement* record = JsonManager::getInstance()->getAchievementWithID(entry.id);
        if (entry.stage >= stageCount(entry.id)) {
            // Past the last stage the list ends, except the total-stars
            // achievement, which stays at position 0 as finished.
            if (position != 0 || !record) {
                break;
            }
            entry.percent = 0;
        }
        if (position == 0) {
            entry.value = getAllStar();
        } else {
            entry.value = record ? getStarWithGameID(record->Associated_ID) : 0;
        }
        achievementSortData_.push_back(entry);
        ++position;
    }
}

// The position must be a valid index, as it is not checked. The entry's value is not stored,
// because a rebuild takes it from the star counts.
void DataManager::storeAchievementPosition(int position) {
    const AchievementSortData& entry = achievementSortData_[position];
    setSortAchieventPercent(position, entry.percent);
    setSortAchieventID(position, entry.id);
    setSortAchievementIndex(position, entry.stage);
}

void DataManager::insertAchieventSort(int achievementId, int stars) {
    if (achievementSortData_.empty()) {
        return;
    }
    AchievementSortData& total = achievementSortData_[0];
    if (total.stage < stageCount(total.id)) {
        const int allStar = getAllStar();
        total.percent = percentOf(static_cast<float>(allStar), stageValue(total.id, total.stage));
        total.value = allStar;
        setSortAchieventPercent(0, total.percent);
    } else {
        total.percent = 0;
    }

    int found = -1;
    // Stops at 1, so the total-stars entry cannot be picked as the song's achievement and moved.
    for (int i = static_cast<int>(achievementSortData_.size()) - 1; i >= 1; --i) {
        if (achievementSortData_[i].id == achievementId) {
            found = i;
            break;
        }
    }
    // Compares with the value held in the list, so equal or fewer stars neither move the entry nor
    // write to the store.
    if (found < 0 || achievementSortData_[found].value >= stars) {
        return;
    }
    // A copy, because the shifting below overwrites the entry's old slot.
    AchievementSortData entry = achievementSortData_[found];
    entry.percent = percentOf(static_cast<float>(stars), stageValue(entry.id, entry.stage));
    entry.value = stars;
    // Moves up past every entry with a lower percent, never above position 1.
    int j = found - 1;
    // With 80, 50 and 20 at positions 1 to 3, a rise of the last to 60 shifts the 50 to position 3
    // and stops at the 80, so the entry lands at position 2. Equal percents also stop the climb.
    while (j > 0 && achievementSortData_[j].percent < entry.percent) {
        achievementSortData_[j + 1] = achievementSortData_[j];
        storeAchievementPosition(j + 1);
        --j;
    }
    achievementSortData_[j + 1] = entry;
    storeAchievementPosition(j + 1);
}

bool DataManager::isFinishAchievement(int achievementId) {
    const int pos = findAchievementSort(achievementId);
    if (pos < 0) {
        // Nothing to pay: an earlier claim's stage must not be paid again.
        curAtRewardIndex_ = -1;
        return true;
    }
    // A copy, since its id is still needed after the erase below and its slot may be overwritten
    // by a shift.
    AchievementSortData entry = achievementSortData_[pos];
    const int count = stageCount(entry.id);
    if (entry.stage >= count) {
        // The finished total-stars entry: no stage to pay.
        curAtRewardIndex_ = -1;
        curAchievementSort_ = pos;
        return false;
    }
    curAtRewardIndex_ = entry.stage;
    const int next = entry.stage + 1;

    if (next >= count) {
        if (pos == 0) {
            AchievementSortData& total = achievementSortData_[0];
            total.stage = next;
            total.percent = 0;
            storeAchievementPosition(0);
            curAchievementSort_ = 0;
            return false;
        }
        achievementSortData_.erase(achievementSortData_.begin() + pos);
        const int size = static_cast<int>(achievementSortData_.size());
        // Each later entry is now one position lower, so its stored copy must follow.
        for (int p = pos; p < size; ++p) {
            storeAchievementPosition(p);
        }
        // The end marker: the next rebuild stops here.
        setSortAchieventPercent(size, 0);
        // The slot at the new size still holds the old last entry. Removing position 2 of 5
        // rewrites positions 2 and 3 and puts the marker at 4; without it a rebuild would list the
        // last entry twice. The marker's stage equals its stage count, which is what ends the
        // rebuild.
        setSortAchieventID(size, entry.id);
        setSortAchievementIndex(size, next);
        return true;
    }

    if (pos == 0) {
        AchievementSortData& total = achievementSortData_[0];
        total.percent = percentOf(static_cast<float>(getAllStar()), stageValue(total.id, next));
        total.stage = next;
        setSortAchieventPercent(0, total.percent);
        setSortAchievementIndex(0, next);
        curAchievementSort_ = 0;
        return false;
    }

    // The same stars are measured against the next target: 3 stars are 150 percent of 2 but 75
    // percent of 4.
    entry.percent = percentOf(static_cast<float>(entry.value), stageValue(entry.id, next));
    entry.stage = next;
    // Position 1 is left out because its predecessor is the total-stars entry, which takes no part
    // in the ordering.
    if (pos >= 2 && entry.percent >= achievementSortData_[pos - 1].percent) {
        achievementSortData_[pos] = entry;
        storeAchievementPosition(pos);
        curAchievementSort_ = pos;
        return false;
    }
    // Moves toward the end past every entry with a higher percent.
    const int size = static_cast<int>(achievementSortData_.size());
    int k = pos + 1;
    // An entry at position 1 falling to 75, followed by 120, 90 and 60, lets the first two move up
    // and settles at position 3. k ends one past the free slot, hence k - 1 below.
    while (k < size && achievementSortData_[k].percent > entry.percent) {
        achievementSortData_[k - 1] = achievementSortData_[k];
        storeAchievementPosition(k - 1);
        ++k;
    }
    achievementSortData_[k - 1] = entry;
    storeAchievementPosition(k - 1);
    curAchievementSort_ = k - 1;
    return false;
}

// Two positions are enough because song entries are kept in falling order of percent, so position
// 1 holds the furthest advanced one.
bool DataManager::isFinishAchievement() const {
    return isClaimableAt(0) || isClaimableAt(1);
}

bool DataManager::isCanGetAchievement(int achievementId) const {
    // An unlisted id arrives as -1, which isClaimableAt answers with false.
    return isClaimableAt(findAchievementSort(achievementId));
}

bool DataManager::isClaimableAt(int position) const {
    if (position < 0 || position >= static_cast<int>(achievementSortData_.size())) {
        return false;
    }
    const AchievementSortData& entry = achievementSortData_[position];
    return entry.stage < stageCount(entry.id) && entry.percent >= 100;
}

int DataManager::findAchievementSort(int achievementId) const {
    for (size_t i = 0; i < achievementSortData_.size(); ++i) {
        if (achievementSortData_[i].id == achievementId) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

int DataManager::getSortAchieventID(int position, int defaultId) {
    // Stored as a float and read back truncated.
    return static_cast<int>(
        kv().getFloatForKey(withId("sort_acht_id_", position), static_cast<float>(defaultId)));
}

void DataManager::setSortAchieventID(int position, int id) {
    kv().setFloatForKey(withId("sort_acht_id_", position), static_cast<float>(id));
}

int DataManager::getSortAchievementIndex(int position) {
    return kv().getIntegerForKey(withId("sort_acht_index_", position), 0);
}

void DataManager::setSortAchievementIndex(int position, int stage) {
    kv().setIntegerForKey(withId("sort_acht_index_", position), stage);
}

float DataManager::getSortAchieventPercent(int position) {
    return kv().getFloatForKey(withId("sort_acht_percent_", position), 0);
}

void DataManager::setSortAchieventPercent(int position, float percent) {
    kv().setFloatForKey(withId("sort_acht_percent_", position), percent);
}
