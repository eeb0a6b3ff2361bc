#pragma once

#include <string>
#include <vector>

class DekronLayer;

// The kind of game about to be played. 101..103 are also the challenge mode ids
// of DekaronMode.json and the mode number in the per-mode store keys.
enum class GameType : int {
    Classic = 100,
    HandSpeed = 101,
    ZeroError = 102,
    StarChallenge = 103,
};

// The last HandSpeed game: speeds are the handed-over values / 100.
struct HandOverData {
    float speed = 0;
    float bestSpeed = 0;  // the stored best before this game
    bool isNewBest = false;
};

// The last ZeroError game.
struct ZeroOverData {
    int songIndex = 0;  // 0..2 among the cycle's songs
    int competitiveId = 0;
    int score = 0;
    int bestScore = 0;  // the song's best in this cycle before this game
    float percent = 0;  // cycle score x 100 / the cycle's total, 0 without a total
    bool isNewBest = false;
    int stars = 0;
};

// The last StarChallenge game.
struct StarOverData {
    int songIndex = 0;  // stage 0..9
    int competitiveId = 0;
    int score = 0;
    int bestScore = 0;
    bool isNewBest = false;
    int stars = 0;
    int totalStars = 0;  // the cycle's star total after this game
};

// The single store of the three challenge modes: the game type about to be
// played, the challenge song lists that the table loader registers, the song
// chosen for the next challenge game, and in the key-value store each mode's
// cycle, plays, records and reward plus the player's ranking profile.
//
// A mode is open for the first `interval` seconds of each cycle of `circle`
// seconds counted from its `begin_time` (local seconds); a mode without a
// positive circle, or before its begin_time, is never open. A new cycle resets
// that mode's cycle state. Time is DataManager::getCurSystemTime(). Counts,
// records and totals stop at the int limits instead of wrapping. GL thread only.
class DekaronDataManager {
  public:
    // The store, created on first use (normally while the tables load).
    static DekaronDataManager* getInstance();
    // Deletes the store; the next getInstance() starts empty. Used by tests.
    static void release();

    bool init() { return true; }

    // --- game type and the chosen challenge song ---
    void setGameType(const GameType& type) { gameType_ = type; }
    const GameType& getGameType() const { return gameType_; }
    // Makes a mode's songs current: HandSpeed all its songs, ZeroError the
    // cycle's three (restored or drawn first when none yet), StarChallenge the
    // ladder. Any other type leaves the list as it is.
    void setCurIDWithType(const GameType& type);
    void setCurDekaronID(const std::vector<int>& ids) { curDekaronIDs_ = ids; }
    const std::vector<int>& getAllDekaronID() const { return curDekaronIDs_; }
    // Entry i of the current list; asserts on an index outside it (then 0).
    int getCurDekaronID(int i) const;
    int getCompetitiveIDWithIndex(int i) const { return getCurDekaronID(i); }
    // Walks the current list endlessly: an index at or past its end is set back
    // to 0 first. -1 when the list is empty (the index is left alone then).
    int getDearonWithIndex(int& i) const;
    void setCurCompetitiveID(int id) { curCompetitiveID_ = id; }
    int getCurCompetitiveID() const { return curCompetitiveID_; }
    void setIdx(int idx) { idx_ = idx; }
    int getIdx() const { return idx_; }
    // The challenge tab while it exists (not owned; it clears itself on exit).
    void setDekaronLayer(DekronLayer* layer) { dekaronLayer_ = layer; }
    DekronLayer* getDekaronLayer() const { return dekaronLayer_; }

    // --- song registration (the CompetitiveMode.json reader), file order ---
    void addHandSpeedID(int id) { handSpeedIDs_.push_back(id); }
    // difficulty 1..3; any other is ignored.
    void addZeroErrorDifficultID(int id, int difficulty);
    void addStarChallengeID(int id) { starChallengeIDs_.push_back(id); }
    const std::vector<int>& getHandSpeedIDs() const { return handSpeedIDs_; }
    // Songs of one ZeroError difficulty (1..3); empty for any other.
    const std::vector<int>& getZeroErrorIDs(int difficulty) const;
    const std::vector<int>& getStarChallengeIDs() const { return starChallengeIDs_; }
    // The MaxPoint sum of the cycle's three ZeroError songs; 0 until drawn or restored.
    int getZeroErrorTotalScore() const { return zeroErrorTotalScore_; }

    // --- cycles ---
    int getDekaronStartTimeWithID(int mode);
    void setDekaronStartTimeWithID(int mode, int cycleStart);
    // Resets the mode for a new cycle when cycleStart is later than the stored
    // start, then stores it; an equal or older start changes nothing.
    void updateDekaronData(int mode, int cycleStart);
    // The mode's new-cycle reset (its reward, score, plays, records and stars).
    void updateDekaronDataWithID(int mode);
    // True when now - the stored cycle start >= interval, or the mode is never
    // open (no row, circle not positive, before begin_time).
    bool isEndActiveWithID(int mode);

    // --- plays left and bought ---
    int getNumberHandSpeed();
    void setNumberHandSpeed(int n);
    void addNumberHandSpeed(int n);  // floor 0
    int getBuyHandSpeedNumber();
    void setBuyHandSpeedNumber(int n);
    void addBuyHandSpeedNumber(int n);
    int getNumberWithID(int index);
    void setNumberWithID(int index, int n);
    void addNumberWithID(int index, int n);  // floor 0
    int getBuyNumber(int index);
    void setBuyNumber(int index, int n);
    void addBuyNumber(int index, int n);  // also adds n to the plays left (floor 0)
    int getCurPlayedZeroErroNumber();     // of song idx
    void addCurPlayedZeroErrorNumber();   // of song idx
    void clearPlayedZeroErrorNumber(int index);
    // Draws the cycle's three ZeroError songs (one per difficulty; none from an
    // empty difficulty) and stores them with their MaxPoint sum.
    void randZeroErrorID();
    // Restores the stored cycle songs (replacing the list), or draws them when never drawn.
    void initRandZeroErroID();

    // --- profile ---
    // The stored name; a random "Player%06d" / "玩家%06d" is made and stored once.
    std::string getUserName();
    void setUserName(const std::string& name);
    std::string getRandUserName();
    int getHeadImageID();
    void setHeadImageID(int id);
    std::string getHeadImageIDString();
    std::string getGameTypeString() const;  // "101".."103", else ""
    std::string getRoomNumberWithID(int mode);
    void setRoomNumberWithID(int mode, const std::string& room);

    // --- games, records and rewards ---
    // Charges a challenge game at its first tap (task, plays, armed items).
    void startGameData();
    // Ends a challenge game: value is the HandSpeed speed x 100, else the score.
    void endGameData(int value);
    const HandOverData& getHandOverData() const { return handOverData_; }
    const ZeroOverData& getZeroOverData() const { return zeroOverData_; }
    const StarOverData& getStarOverData() const { return starOverData_; }
    std::string getCurScoreString() const { return std::to_string(lastScore_); }

    // 0..5 by the star thresholds; 0 when maxPoint is not positive.
    int getStarNumberWithScore(int score, int maxPoint);
    int getRewardZeroError(int cycleScore);  // the lowest tier without a total
    int getRewardHandSpeed(int value);       // never below 0
    int getRewardStarChallenge(int totalStars);
    // The red dot of the challenge tab: a closed mode (below the player's level)
    // with an unclaimed reward above 0. Rolls such modes to their current cycle.
    bool isCanGetDekaronReward();

    int getTotalScoreWithID(int mode);
    void setTotalScoreWithID(int mode, int score);
    int getCurRewardWithID(int mode);
    void setCurRewardWithID(int mode, int reward);
    bool isCanGetReward(int mode);
    void setGetRewardStatus(int mode, bool unclaimed);
    int getHandSpeedScore();
    void setHandSpeedScore(int value);
    int getZeroErrorScoreWithID(int index);
    void setZeroErrorScoreWithID(int index, int score);
    int getZeroErrorStarWithID(int index);
    // Raises the song's best stars (never lowers) and the total by the gain.
    void setZeroErrorStarWithID(int index, int stars);
    void clearZeroErrorStarWithID(int index);
    int getZeroErrorTotalStar();
    void setZeroErrorTotalStar(int stars);
    void addZeroErrorTotalStar(int stars);
    int getStarChallengeScoreWithID(int stage);
    void setStarChallengeScoreWithID(int stage, int score);
    int getStarChallenegeStarWithID(int stage);
    // Opens the next stage at 3 stars or more; raises the stage's best stars and
    // returns the new cycle total, or 0 when the stars did not rise.
    int setStarChallenegeStarWithID(int stage, int stars);
    void clearStarChallengegeStarWithID(int stage);
    int getStarChallenegeTotalStar();
    void setStarChallenegeTotalStar(int stars);
    void addStarChallenegeTotalStar(int stars);
    int getCurStarChallengeID();
    void setCurStarChallengeID(int stage);
    int getStarChallengeBoxID();
    // Stores the first box (ascending id) whose Stars reach the total; unchanged when none.
    void setStarChallengeBoxID(int totalStars);

    DekaronDataManager(const DekaronDataManager&) = delete;
    DekaronDataManager& operator=(const DekaronDataManager&) = delete;

  private:
    DekaronDataManager() = default;

    GameType gameType_ = GameType::Classic;
    std::vector<int> curDekaronIDs_;
    int curCompetitiveID_ = 0;
    int idx_ = -1;
    DekronLayer* dekaronLayer_ = nullptr;
    std::vector<int> handSpeedIDs_;
    std::vector<int> zeroErrorIDs1_;
    std::vector<int> zeroErrorIDs2_;
    std::vector<int> zeroErrorIDs3_;
    std::vector<int> starChallengeIDs_;
    std::vector<int> zeroErrorCycleIDs_;
    int zeroErrorTotalScore_ = 0;
    int lastScore_ = 0;
    ZeroOverData zeroOverData_;
    HandOverData handOverData_;
    StarOverData starOverData_;
};
