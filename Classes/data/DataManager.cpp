/*
 * Keeps settings, purses, hearts, level and items in the key-value store, which the getters and
 * setters here access directly. Only values taken from the language and the design tables at
 * creation are held in members. Hearts come back without a timer: each read works out from the
 * stored start time how many are due. Experience can raise the level, which unlocks songs and pays
 * rewards back into the purses and items through rewardWithType().
 */
#include "data/DataManager.h"

#include <algorithm>
#include <cstdint>

#include "data/DataManagerStore.h"
#include "data/JsonManager.h"
#include "data/SaturatingAdd.h"
#include "engine/base/clock.h"
#include "engine/platform/analytics.h"
#include "engine/platform/audio_engine.h"
#include "engine/platform/device.h"

using playerstore::kv;
using playerstore::withId;

namespace {

DataManager* g_instance = nullptr;

constexpr int kInitHpRestore = 101;
constexpr int kInitHpMax = 102;
constexpr int kInitItemStartCount = 142;

}  // namespace

DataManager* DataManager::getInstance() {
    if (!g_instance) {
        g_instance = new DataManager();
        // init() runs after the pointer is set, so a getInstance() call from within it finds this
        // object instead of making another.
        g_instance->init();
    }
    return g_instance;
}

void DataManager::release() {
    delete g_instance;
    g_instance = nullptr;
}

void DataManager::init() {
    chinese_ = eng::Device::getLanguage() == eng::Language::Chinese;
    defaultStyle_ = chinese_ ? STYLE_FINE : STYLE_CLASSIC;
    const JsonManager* tables = JsonManager::getInstance();
    // Copied once: tables that are rebuilt later take effect only when this object is rebuilt too.
    hpRestore_ = tables->getInitValueWithID(kInitHpRestore);
    hpMax_ = tables->getInitValueWithID(kInitHpMax);
    initAchievementSort();
    initLockInstrument();
}

// --- settings ---

int DataManager::getStyle() {
    return kv().getIntegerForKey("interface_style", defaultStyle_);
}

void DataManager::setStyle(int style) {
    kv().setIntegerForKey("interface_style", style);
}

bool DataManager::getMusicSwitch() {
    return kv().getBoolForKey("music_switch", true);
}

void DataManager::setMusicSwitch(bool on) {
    // Stores the choice only; the sound changes when onMusic() or offMusic() is called.
    kv().setBoolForKey("music_switch", on);
}

void DataManager::onMusic() {
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    audio.setEffectsVolume(1.0f);
    audio.setBackgroundMusicVolume(1.0f);
}

void DataManager::offMusic() {
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    audio.setEffectsVolume(0.0f);
    audio.setBackgroundMusicVolume(0.0f);
}

bool DataManager::isStopMusic() const {
    // Asks the engine's current effect volume, not the stored switch, so the two can differ until
    // the volumes are set.
    return eng::AudioEngine::instance().getEffectsVolume() == 0;
}

int DataManager::getCurSystemTime() const {
    // Seconds in local time, not UTC. Stored times such as the heart start must come from this
    // clock too, or their differences are off by the zone.
    return static_cast<int>(eng::clock().wallSeconds() + eng::Device::timeZoneOffsetSeconds());
}

// --- purses ---

int DataManager::getJewel() {
    return kv().getIntegerForKey("jewel_number", 0);
}

void DataManager::setJewel(int gold) {
    kv().setIntegerForKey("jewel_number", gold);
}

void DataManager::addJewel(int n) {
    // A negative amount is spending and also counts for the task as a positive number: -30 on a
    // purse of 100 counts 30 and leaves 70. Widening before the negation keeps the lowest int from
    // overflowing.
    if (n < 0) {
        addTaskFinishNumber(TASK_SPEND_GOLD, clampToInt(-int64_t{n}));
    }
    setJewel(std::max(0, saturatingAdd(getJewel(), n)));
}

int DataManager::getHonor() {
    return kv().getIntegerForKey("honor_number", 0);
}

void DataManager::setHonor(int gems) {
    kv().setIntegerForKey("honor_number", gems);
    eng::Analytics::instance().itemUse("荣誉值", gems);
}

void DataManager::addGold(int n) {
    // Changes the honor purse, whatever the method's name suggests; REWARD_GOLD goes to the jewel
    // purse through addJewel().
    setHonor(std::max(0, saturatingAdd(getHonor(), n)));
}

int DataManager::getBuyJewelOrderID() {
    return kv().getIntegerForKey("jewel_order_id", 100001);
}

void DataManager::setBuyJewelOrderID() {
    // Takes no id but advances the stored one: the first call moves it from 100001 to 100002.
    kv().setIntegerForKey("jewel_order_id", saturatingAdd(getBuyJewelOrderID(), 1));
}

// --- hearts ---

int DataManager::getHpNumber() {
    float ignored = 0;
    // Even this plain read can credit hearts and write to the store.
    return getHpNumber(ignored);
}

int DataManager::getHpNumber(float& secondsToNext) {
    int hearts = kv().getIntegerForKey("heart_number", hpMax_);
    // Hearts above the maximum are left as they are. This return does not write secondsToNext, so
    // callers must give it a value beforehand.
    if (hearts >= hpMax_ || !refillsHearts()) {
        return hearts;
    }
    // A clock set back brings no heart and takes none.
    const int64_t elapsed = std::max<int64_t>(0, int64_t{getCurSystemTime()} - getHpStartTime());
    // With a maximum of 5, 2 hearts and 600 s each, 1800 s fill them all. The product is taken in
    // 64 bits so that large table values do not overflow.
    if (int64_t{hpMax_ - hearts} * hpRestore_ <= elapsed) {
        kv().setIntegerForKey("heart_number", hpMax_);
        return hpMax_;
    }
    const int64_t restored = elapsed / hpRestore_;
    hearts += static_cast<int>(restored);
    // The start moves on by whole intervals only, so the time already waited is not lost. In the
    // example, 1300 s bring 2 hearts, move the start by 1200 s and leave 500 s to the next.
    setHpStartTime(getHpStartTime() + static_cast<int>(restored * hpRestore_));
    kv().setIntegerForKey("heart_number", hearts);
    secondsToNext = static_cast<float>(hpRestore_ - elapsed % hpRestore_);
    return hearts;
}

void DataManager::addHpNumber(int n) {
    // Reading through getHpNumber() credits the hearts already due before n is added. The sum is
    // kept from going below 0 but is not capped at the maximum.
    kv().setIntegerForKey("heart_number", std::max(0, saturatingAdd(getHpNumber(), n)));
}

int DataManager::getHpStartTime() {
    return kv().getIntegerForKey("heart_start_time", 0);
}

void DataManager::setHpStartTime(int localSeconds) {
    kv().setIntegerForKey("heart_start_time", localSeconds);
}

// --- experience and level ---

void DataManager::addExperience(int n) {
    // Tells afterwards whether this call raised the level, so it is cleared first.
    upGrade_ = false;
    int exp = saturatingAdd(getExperience(), n);
    int level = getPlayerLevel();
    const JsonManager* tables = JsonManager::getInstance();
    const int levelCount = static_cast<int>(tables->getGrade().size());
    for (const auto& [gradeLevel, grade] : tables->getGrade()) {
        // Skips the grades already passed. The walk relies on the table being ordered by level.
        if (gradeLevel < level) {
            continue;
        }
        // Each row holds the price of leaving its level. At level 3 with 250 points and prices
        // 100, 120 and 200 for levels 3 to 5, the player reaches level 5 with 30 left.
        if (exp < grade->Exp) {
            break;
        }
        ++level;
        // The local level is past the end here, but the break comes before the store is written,
        // so the saved level stays at the top.
        if (level > levelCount) {
            break;  // the top level is never left: experience keeps growing
        }
        upGrade_ = true;
        exp -= grade->Exp;
        kv().setIntegerForKey("game_lv", level);
        eng::Analytics::instance().setAccountLevel(level);
        for (const auto& entry : tables->getConfigure()) {
            const DataConfigure* song = entry.second;
            // The limit is compared with <=, so each step also unlocks songs of lower levels, not
            // just those of the new one.
            if (song->UnlockType == 1 && song->Limit <= level) {
                setLockMusic(false, song->MusicID);
            }
        }
        // Levels only rise, so each one pays once. Experience is not paid
        // here (it would climb again from inside the climb), nor a reward of
        // nothing or less.
        const DataGrade* reached = tables->getGradeWithID(level);
        if (reached != nullptr && reached->Reward_type != REWARD_EXP && reached->Reward > 0) {
            rewardWithType(reached->Reward_type, reached->Reward);
        }
    }
    // Written once after the climb. Experience added from inside the loop would be overwritten
    // here, another reason why such rewards are skipped above.
    setExperience(exp);
}

int DataManager::getExperience() {
    return kv().getIntegerForKey("game_experience", 0);
}

void DataManager::setExperience(int exp) {
    kv().setIntegerForKey("game_experience", exp);
}

int DataManager::getPlayerLevel() {
    return kv().getIntegerForKey("game_lv", 1);
}

// --- play items ---

int DataManager::getItemNumberWithItemID(int itemId) {
    // An item never stored counts as the table's starting number, so the first addition builds on
    // it: a start of 3 plus 2 stores 5.
    return kv().getIntegerForKey(
        withId("item_number_", itemId),
        JsonManager::getInstance()->getInitValueWithID(kInitItemStartCount));
}

void DataManager::addItemNumberWithItemID(int itemId, int n) {
    kv().setIntegerForKey(withId("item_number_", itemId),
                          saturatingAdd(getItemNumberWithItemID(itemId), n));
}

void DataManager::reduceItemNumberWithItemID(int itemId) {
    const int left = saturatingAdd(getItemNumberWithItemID(itemId), -1);
    // With none in stock `left` is -1: nothing is stored or counted as used, the item is only
    // disarmed. Using the last one gives 0, which is stored, counted and disarmed as well.
    if (left >= 0) {
        kv().setIntegerForKey(withId("item_number_", itemId), left);
        setItemTotalUseNumber(itemId, saturatingAdd(getItemTotalUseNumber(itemId), 1));
        eng::Analytics::instance().itemUse(itemAnalyticsName(itemId), 1);
    }
    if (left <= 0) {
        setUsingItemWithItemID(itemId, false);
    }
}

void DataManager::reduceItemNumber() {
    int armed = 0;
    for (int itemId : {ITEM_SLOW_DOWN, ITEM_EXP_BONUS, ITEM_IGNORE_MISS}) {
        if (isUsingItemWithItemID(itemId)) {
            reduceItemNumberWithItemID(itemId);
            ++armed;
        }
    }
    // Counts the kinds that were armed, not the pieces in stock: two armed kinds add 2.
    addTaskFinishNumber(TASK_USE_ITEMS, armed);
}

int DataManager::getItemTotalUseNumber(int itemId) {
    return kv().getIntegerForKey(withId("item_use_number_", itemId), 0);
}

void DataManager::setItemTotalUseNumber(int itemId, int n) {
    kv().setIntegerForKey(withId("item_use_number_", itemId), n);
}

bool DataManager::isUsingItemWithItemID(int itemId) {
    return kv().getBoolForKey(withId("is_using_item_", itemId), false);
}

void DataManager::setUsingItemWithItemID(int itemId, bool armed) {
    kv().setBoolForKey(withId("is_using_item_", itemId), armed);
}

void DataManager::rewardWithType(int type, int amount) {
    // Reward kinds and item ids share one range of numbers, so for items the type is itself the
    // item id. A new kind must not reuse a number; unknown types pay nothing.
    switch (type) {
        case REWARD_GOLD:
            addJewel(amount);
            break;
        case REWARD_GEMS:
            setHonor(saturatingAdd(getHonor(), amount));
            break;
        case REWARD_EXP:
            // addExperience() can call back into this method for level rewards. That ends because
            // it never pays REWARD_EXP itself.
            addExperience(amount);
            break;
        case ITEM_SLOW_DOWN:
        case ITEM_EXP_BONUS:
        case ITEM_IGNORE_MISS:
            addItemNumberWithItemID(type, amount);
            break;
        default:
            break;
    }
}

// --- flags ---

bool DataManager::isFinishNewbieGuide() {
    return kv().getBoolForKey("is_finish_newbie_guide", false);
}

void DataManager::setFinishNewbieGuide(bool finished) {
    kv().setBoolForKey("is_finish_newbie_guide", finished);
}

std::string DataManager::getIdentifyByDevice() {
    return kv().getStringForKey("identify_device", "");
}

void DataManager::setIdentifyByDevice(const std::string& id) {
    kv().setStringForKey("identify_device", id);
}

const char* itemAnalyticsName(int itemId) {
    switch (itemId) {
        case ITEM_SLOW_DOWN:
            return "减速";
        case ITEM_EXP_BONUS:
            return "经验加成";
        case ITEM_IGNORE_MISS:
            return "忽略MISS";
        default:
            // An unknown id gives an empty string, not null, so the result can be used without a
            // check.
            return "";
    }
}
