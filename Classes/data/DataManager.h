#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/PlayerTypes.h"

// The single store of the player's state outside the challenge modes. Every
// piece of it is one key of the engine's key-value store, read with a default
// (never written back) and written at once when it changes: there is no cache
// and no save step, so a read right after a write sees the write. A few flags
// of the current run live only in memory.
//
// Rules come from the design tables (JsonManager, loaded by the first use of
// this class). "Now" is getCurSystemTime(): local wall-clock seconds, so days
// end at local midnight. Purses and counters stop at the int limits instead of
// wrapping (saturatingAdd). GL thread only.
class DataManager {
  public:
    // The instance; the first call creates it and runs init().
    static DataManager* getInstance();
    // Deletes the instance; the next getInstance() builds a fresh one (tests).
    static void release();

    // Reads the device language, the heart constants, the achievement order
    // and the instruments that can be offered for a trial.
    void init();

    // --- settings ---
    bool isChinese() const { return chinese_; }
    int getStyle();  // InterfaceStyle; default STYLE_FINE in Chinese, else STYLE_CLASSIC
    void setStyle(int style);
    bool getMusicSwitch();
    void setMusicSwitch(bool on);
    // The stored switch and the audio volumes are separate: whoever applies the
    // switch calls onMusic() or offMusic().
    void onMusic();            // effects, then music volume to 1
    void offMusic();           // both to 0
    bool isStopMusic() const;  // the effects volume is 0

    // Local wall-clock seconds: UTC seconds plus the local offset.
    int getCurSystemTime() const;

    // --- purses ---
    int getJewel();           // gold
    void setJewel(int gold);  // no floor
    // A negative n first counts |n| on TASK_SPEND_GOLD; the purse never goes below 0.
    void addJewel(int n);
    int getHonor();  // gems
    // Writes the gems and reports the new total to analytics.
    void setHonor(int gems);
    // Adds to the GEM purse (floor 0), whatever its name says.
    void addGold(int n);
    int getBuyJewelOrderID();   // order number of the next gem-pack analytics charge
    void setBuyJewelOrderID();  // advances it by 1

    // --- hearts ---
    int getHpRestore() const { return hpRestore_; }  // seconds per heart
    int getHpMax() const { return hpMax_; }          // the refill stops there
    // Whether hearts come back with time at all: not without positive seconds
    // per heart. Whoever shows or announces a refill asks this first.
    bool refillsHearts() const { return hpRestore_ > 0; }
    // Hearts now, refilled lazily from the heart clock (the refill is stored).
    // Below the cap, secondsToNext gets the seconds until the next heart; at or
    // above the cap (bought hearts may exceed it) it is left alone. Nothing
    // refills while the seconds per heart are not positive.
    int getHpNumber(float& secondsToNext);
    int getHpNumber();
    void addHpNumber(int n);  // no cap; never below 0
    int getHpStartTime();
    void setHpStartTime(int localSeconds);

    // --- experience and level ---
    // Adds experience and climbs Grade.json: each level left costs its Exp;
    // each level reached is stored, reported, opens the songs it unlocks and
    // pays its Grade.json reward (rewardWithType; an experience reward pays
    // nothing). At the last level experience only accumulates.
    void addExperience(int n);
    int getExperience();
    void setExperience(int exp);
    int getPlayerLevel();
    bool isUpGrade() const { return upGrade_; }  // the last addExperience raised the level
    void setUpGrade(bool up) { upGrade_ = up; }

    // --- play items (ItemID) ---
    int getItemNumberWithItemID(int itemId);          // default Initialize 142
    void addItemNumberWithItemID(int itemId, int n);  // no floor
    // Consumes one item when one is owned (counted, reported); disarms the item
    // when none is left afterwards or there was none.
    void reduceItemNumberWithItemID(int itemId);
    // Consumes each armed item once, then counts them on TASK_USE_ITEMS.
    void reduceItemNumber();
    int getItemTotalUseNumber(int itemId);
    void setItemTotalUseNumber(int itemId, int n);
    bool isUsingItemWithItemID(int itemId);  // armed: consumed at each game start
    void setUsingItemWithItemID(int itemId, bool armed);

    // Pays one table reward (RewardType or a play item id); any other type pays nothing.
    void rewardWithType(int type, int amount);

    // --- classic game ---
    void setGameStartData(const GameStartData& data) { gameStartData_ = data; }
    const GameStartData* getGameStartData() const { return &gameStartData_; }
    // Charges a classic game at its first tap: task 101, the hearts (restarting
    // the heart clock when the count drops below the cap) and the armed items,
    // keeping which items it consumed for the game's end.
    void startGame();
    // Runs a game's start charge and returns the play items it consumed (an
    // armed item with none left is not consumed): what that game runs with.
    std::vector<int> itemsConsumedBy(const std::function<void()>& charge);
    // Accounts the end of a classic game into getGameOverData() and credits
    // its experience and gold; the experience bonus is paid when the last
    // startGame consumed item 202. The song must be in the tables.
    void setGameOverData(const GameOverData& data);
    const GameOverResult* getGameOverData() const { return &gameOverData_; }
    int getBestScore(int musicId);
    void saveBestScore(int musicId, int score);  // unconditional
    // Keeps the best stars of a song and raises the total by the gain.
    void setStarWithGameID(int stars, int musicId);
    int getStarWithGameID(int musicId);
    int getAllStar();
    bool isLockMusic(int musicId);  // default locked
    void setLockMusic(bool locked, int musicId);

    // --- daily cycle ---
    // Starts a new day once now reaches the stored day start + 86400: gift 1
    // with its timer restarting, tasks cleared, sign-in open. True when it did.
    bool updateCurDayData();
    int getPreDaysTime();
    void setPreDaysTime(int dayStart);
    // Advances a task; a claimed task, one already at its target or one not in
    // Task.json is left alone. Reaching the target makes it claimable.
    void addTaskFinishNumber(int taskId, int n);
    // Whether any Task.json task is claimable.
    bool isFinishTask();
    int getTaskFinshNumber(int taskId);
    void setTaskFinshNumber(int taskId, int n);
    bool isCanGetTaskWithID(int taskId);
    void setCanGetTaskWithID(int taskId, bool claimable);
    bool isFinshTaskWithID(int taskId);  // claimed today
    void setFinshTaskWithID(int taskId, bool claimed);
    bool isCurDaySignIn();
    void setCurDaySignIn(bool signedIn);
    int getCurSignInID();  // Signin.json Day claimed next, 1..7
    void setCurSignInID(int day);
    int getCurGiftID();  // Package.json Number of the next free gift
    void setCurGiftID(int number);
    bool isStartGift();
    void setStartGift(bool restart);
    int getStartGiftTime();
    void setStartGiftTime(int localSeconds);
    // Seconds the gift timer has run; the first read after a reset starts it (0).
    int getGiftIntervalTime();

    // --- achievements ---
    // The unfinished achievements in display order; position 0 is always the
    // total-stars achievement.
    const std::vector<AchievementSortData>& getAchievementSortData() const {
        return achievementSortData_;
    }
    // Progress after a classic game: refreshes position 0 and moves the song's
    // achievement up (never above position 1) when its stars rose.
    void insertAchieventSort(int achievementId, int stars);
    // Claims the current stage: true when the entry left the list (or was not
    // in it), false when it moved on to its next stage. getCurAtRewardIndex()
    // then names the stage to pay, getCurAchievementSort() the entry's new
    // position. The total-stars entry never leaves: after its last stage it
    // stays at position 0 with stage == its stage count and 0 %; claiming it
    // again changes nothing and names stage -1, so nothing is paid twice.
    // The claim does not check the target: ask isCanGetAchievement first.
    bool isFinishAchievement(int achievementId);
    // The red dot: position 0 or 1 claimable.
    bool isFinishAchievement() const;
    // Whether the achievement's current stage can be claimed: it is listed,
    // has a stage left and has reached that stage's target.
    bool isCanGetAchievement(int achievementId) const;
    // Stage the last claim paid; -1 when it had nothing to pay.
    int getCurAtRewardIndex() const { return curAtRewardIndex_; }
    int getCurAchievementSort() const { return curAchievementSort_; }  // its position after it
    int findAchievementSort(int achievementId) const;                  // -1 when absent
    int getSortAchieventID(int position, int defaultId);
    void setSortAchieventID(int position, int id);
    int getSortAchievementIndex(int position);
    void setSortAchievementIndex(int position, int stage);
    float getSortAchieventPercent(int position);
    void setSortAchieventPercent(int position, float percent);

    // --- instruments and the free trial ---
    int getInstrument();  // InstrumentID chosen, default piano
    void setInstrument(int instrumentId);
    bool isBuyInstrument(int instrumentId);
    void buyInstrument(int instrumentId);
    // A random instrument that may be offered for a trial; 0 when none.
    int getRandInstrumentLocked() const;
    void removeLockInstrumentWithID(int instrumentId);  // first occurrence, if any
    // One game start of the trial rotation: every fifth start makes an offer,
    // a taken trial lasts one game, an offer not taken is withdrawn.
    void addTryIntervalNumber();
    int getTryIntervalNumber();
    void setTryIntervalNumber(int n);
    bool isCanTryInstrument();
    void setCanTryInstrument(bool offered);
    bool isTryInstrument();
    void setTryInstrument(bool onTrial);
    int getTryInstrumentNumber();
    void setTryInstrumentNumber(int n);
    int getTryInstrumentID();
    void setTryInstrumentID(int instrumentId);

    // --- "new" markers of the song-selection menu ---
    bool isUpdateInstrumentVersion(const std::string& version);  // stored marker differs
    void setUdateInstrumentversion(const std::string& version);
    bool isUpdateSetVersion(const std::string& version);
    void setUpdateSetVersion(const std::string& version);

    // --- limited packages: slots 1..4, each alternating between slot x 100 + 1
    // and + 2. A slot whose package has no record or no positive period is
    // empty. ---
    // Rotates every slot whose period is over and lists the shown packages.
    void updateLimitPackageID(std::vector<int>& out);
    void updateLimitPackageIDWithIndex(int slot);
    // Hides `id` and puts the slot's next buyable package on sale with a fresh
    // period (the other one first, then `id` again); 0 when none, the slot empty.
    int getNextLimitPackageIDWithID(int id);
    int getCurLimitPackageIDWithIndex(int slot);  // 0: empty
    void setCurLimitPackageIDWithIndex(int slot, int id);
    // Start of the package's period; when not begun, the current period's start
    // is stored and returned (0 without a positive period).
    int getBeganTimeLimitPackageWithID(int id);
    void setBeganTimeLimitPackageWithID(int id, int localSeconds);
    bool isShowLimitPackageID(int id);
    void setShowLimitPackageID(int id, bool shown);
    bool isCanBuyLimitPackageWithID(int id);
    void setCanBuyLimitPackageWithID(int id, bool buyable);
    int getLimitPackageBuyNumberWithID(int id);
    void setLimitPackageBuyNumberWithID(int id, int n);

    // --- store purchases ---
    // The design table a store pack is a record of.
    enum class PackTable { GemPack, LimitedPackage };
    // Remembers a purchase being started, with the table its pack comes from:
    // ids 1000..9999 are Gem.json packs, any other id a Limit_Package.json
    // package. Returns its product id; empty (logged, nothing remembered) when
    // that table has no such record or the record no product. In memory only.
    std::string startPurchase(int packId);
    // A product the store reported bought or owned: credits one started
    // purchase of that product from the table it was started from (gems, or
    // the package's gold, gems and items, counted against its limit), turns
    // ads off, then lets the open shop refresh. A report matching no started purchase credits nothing and
    // logs. True when it credited.
    bool updateShopData(const std::string& productId);
    // The store reported a purchase failed. The report names no product and
    // the shop lets one purchase wait at a time (its store blocker), so every
    // purchase still waiting is forgotten: a late report of it credits nothing.
    void purchaseFailed();
    // The open shop's refresh; an empty function when no shop is open.
    void setShopCallback(const std::function<void()>& callback) { shopCallback_ = callback; }
    bool isRemoveAds();
    void setRemoveAds(bool removed);

    // --- flags ---
    bool isFinishNewbieGuide();
    void setFinishNewbieGuide(bool finished);
    bool isAds() const { return adsDue_; }  // an interstitial is due
    void setIsAds(bool due) { adsDue_ = due; }
    bool isPlayingVedio() const { return playingVedio_; }
    void setPlayingVedio(bool playing) { playingVedio_ = playing; }
    bool isOverAni() const { return overAni_; }
    void setOverAni(bool animate) { overAni_ = animate; }
    bool isShowNewbieGuide() const { return showNewbieGuide_; }
    void setShowNewbieGuide(bool show) { showNewbieGuide_ = show; }
    bool isFirstScrollCommonMusic() const { return firstScrollCommonMusic_; }
    void setFirstScrollCommonMusic(bool first) { firstScrollCommonMusic_ = first; }
    bool isFirstScrollRaremusic() const { return firstScrollRaremusic_; }
    void setFirstScrollRaremusic(bool first) { firstScrollRaremusic_ = first; }
    float getCommonMusicOffset() const { return commonMusicOffset_; }
    void setCommonMusicOffset(float offset) { commonMusicOffset_ = offset; }
    float getRareMusicOffset() const { return rareMusicOffset_; }
    void setRareMusicOffset(float offset) { rareMusicOffset_ = offset; }
    // The player's id for the ranking server; nothing in the game writes it.
    std::string getIdentifyByDevice();
    void setIdentifyByDevice(const std::string& id);

    DataManager(const DataManager&) = delete;
    DataManager& operator=(const DataManager&) = delete;

  private:
    struct StartedPurchase {
        int packId = 0;
        PackTable table = PackTable::GemPack;
        std::string productId;
    };

    DataManager() = default;

    void initAchievementSort();
    void storeAchievementPosition(int position);
    int stageValue(int achievementId, int stage) const;
    int stageCount(int achievementId) const;
    bool isClaimableAt(int position) const;  // false for a position outside the list
    void initLockInstrument();
    void creditPurchase(const StartedPurchase& purchase);
    // One bought package against its "limit_times" per period: reaching it
    // takes the package off sale, for good when it is "daily".
    void countLimitPackagePurchase(int packageId);

    bool firstScrollCommonMusic_ = true;
    bool firstScrollRaremusic_ = true;
    int hpRestore_ = 0;
    int hpMax_ = 0;
    bool chinese_ = false;
    bool upGrade_ = false;
    std::vector<AchievementSortData> achievementSortData_;
    int curAtRewardIndex_ = 0;
    int curAchievementSort_ = -1;
    GameStartData gameStartData_;
    std::vector<int> itemsConsumedAtStart_;  // by the last startGame
    GameOverResult gameOverData_;
    bool playingVedio_ = false;
    float commonMusicOffset_ = 0;
    float rareMusicOffset_ = 0;
    bool overAni_ = false;
    int defaultStyle_ = STYLE_CLASSIC;
    std::vector<int> lockedInstruments_;
    bool showNewbieGuide_ = true;
    std::function<void()> shopCallback_;
    bool adsDue_ = false;
    std::vector<StartedPurchase> startedPurchases_;
};
