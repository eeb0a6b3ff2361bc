#pragma once

// Vocabulary of the player's state shared by DataManager and the screens:
// the codes the design tables use and the records a classic game hands over.

// Play items; the ids of Item.json.
enum ItemID {
    ITEM_SLOW_DOWN = 201,
    ITEM_EXP_BONUS = 202,
    ITEM_IGNORE_MISS = 203,
};

// A play item's name in the analytics reports of its use and purchase; ""
// for any other id.
const char* itemAnalyticsName(int itemId);

// Reward codes of the tables; a play item id (201..203) pays that item.
enum RewardType {
    REWARD_GOLD = 1,
    REWARD_GEMS = 3,
    REWARD_EXP = 4,
};

// Daily tasks; the TaskIDs of Task.json.
enum TaskID {
    TASK_PLAY_GAME = 101,
    TASK_TAKE_GIFT = 102,
    TASK_SPEND_GOLD = 103,
    TASK_NEW_BEST = 104,
    TASK_USE_ITEMS = 106,
    TASK_ALL_DONE = 201,
};

enum InterfaceStyle {
    STYLE_FINE = 1001,
    STYLE_CLASSIC = 1002,
};

// Instruments; the IDs of Musical_Instruments.json.
enum InstrumentID {
    INSTRUMENT_PIANO = 101,
    INSTRUMENT_CHIPTUNE = 102,
    INSTRUMENT_OCARINA = 103,
};

// The catalogue song about to be played (a Configure.json ID).
struct GameStartData {
    int configureId = 0;
};

// What the play screen hands over at the end of a classic game: the final
// score, full-combo bonus included.
struct GameOverData {
    int score = 0;
};

// The accounting of the last classic game; gold and experience are already
// credited when the result screen reads it.
struct GameOverResult {
    int configureId = 0;  // the song played; "next" plays configureId + 1
    int goldReward = 0;
    int expReward = 0;
    int stars = 0;  // 0..5
    int score = 0;
    int bestScore = 0;        // the song's best before this game
    bool isNewBest = false;   // score > bestScore; the new best is stored
    bool isNextOpen = false;  // Configure.json has configureId + 1 and it is playable
};

// One entry of the achievement list in display order.
struct AchievementSortData {
    int id = 0;         // Achievement.json Order
    float percent = 0;  // toward the current stage's Value; >= 100 is claimable
    int stage = 0;      // index into the achievement's stages
    int value = 0;      // position 0: all best stars; else the song's best stars
};
