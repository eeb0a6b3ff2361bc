#pragma once

#include <string>
#include <vector>

// Records of the rule, economy and progression tables. JsonManager creates and
// owns every record for the whole run; callers only read them. A field whose
// column is missing or of the wrong JSON type keeps the default shown here.

// Initialize.json: one tuning constant.
struct DataInit {
    int ID = 0;
    std::string name;  // editors' label, never read by the game
    int Value = 0;
};

// Grade.json: one player level.
struct DataGrade {
    int Level = 0;
    std::string Icon;     // level badge image
    std::string Res;      // level title
    int Exp = 0;          // experience needed to leave this level
    int HP = 0;           // unused by the rules
    int Reward_type = 0;  // RewardType paid on reaching the level
    int Reward = 0;
};

// Item.json: one play item (201 slow-down, 202 experience bonus, 203 ignore a miss).
struct DataItem {
    int ItemID = 0;
    std::string Name;
    int Type = 0;
    int Value = 0;  // effect size: percent of speed, percent of experience, misses forgiven
    std::string Text;
    std::string Icon;
};

// Shop_Item.json: the offers of one play item; offer i is element i of the
// lists. A row lacking a column leaves that list one element shorter.
struct DataItemShop {
    int ItemID = 0;
    std::vector<int> Num;
    std::vector<int> Type;
    std::vector<int> Price;  // gold
    std::vector<int> Sale;   // discount in percent, 0 = none
};

// Gem.json: one real-money gem pack (id in 1000..1999).
struct DataJewelShop {
    int id = 0;
    int Gem = 0;
    int Preferential = 0;  // bonus gems
    float CNY = 0;
    float USD = 0;
    std::string Icon;
    std::string google_key;  // store product id
    int type = -1;
};

// Exchange.json: one gold offer bought with gems.
struct DataExchange {
    int id = 0;
    int diamond = 0;       // gold received
    int Preferential = 0;  // bonus gold
    int honor = 0;         // price in gems
};

// Limit_Package.json: one limited-time package; name and price come from the
// columns of the device language.
struct DataLimitPackage {
    int ID = 0;  // slot x 100 + 1 or 2
    std::string name;
    float price = 0;
    int gem = 0;
    int gold = 0;
    int item1 = 0;
    int item2 = 0;
    int item3 = 0;
    int circle = 0;       // period of the slot in seconds
    int limit_times = 0;  // purchases per period, 0 = no limit
    int daily = 0;        // not 0: reaching the limit ends the package for good
    std::string google_key;
    int storeType = -1;  // no column fills it
    int package_type = 0;
};

// Shop_Hp.json: one heart pack, keyed by its 0-based row.
struct DataShopHp {
    int rowIndex = 0;
    int Hp = 0;
    int Price = 0;  // gold
};

// Package.json: one step of the timed free-gift chain.
struct DataPackage {
    int Number = 0;
    int CD = 0;  // seconds from the start of the gift timer
    int Reward = 0;
    int Reward_type = 0;
};

// Signin.json: one day of the sign-in cycle.
struct DataSignin {
    int Day = 0;
    int Reward_type = 0;
    int Reward = 0;
};

// Task.json: one daily task.
struct DataTask {
    int TaskID = 0;
    std::string Text;
    int Reward_type = 0;
    int Reward = 0;
    int Value = 0;  // count to reach
};

// One stage of an achievement (one Achievement.json row).
struct RewardData {
    std::string Content;
    int Value = 0;  // stars to reach
    int Reward_type = 0;
    int Reward = 0;
};

// Achievement.json: consecutive rows with one Order make one achievement with
// one stage per row; icon, Type_1 and Associated_ID come from the first row.
struct DataAchievement {
    int Order = 0;
    std::string icon;
    int Type_1 = 0;
    int Associated_ID = 0;  // MusicID whose best stars the achievement counts
    std::vector<RewardData> stages;
};

// Text.json: one interface text.
struct DataText {
    int ID = 0;
    std::string Text;
};

// Headportrait.json: one player portrait.
struct DataHeadportrait {
    int ID = 0;
    std::string Icon;
};
