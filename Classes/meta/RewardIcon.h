#pragma once

#include <string>

// The pictures a window shows for the purse rewards (RewardType); an empty
// path means the window shows no picture of its own for that type.
struct RewardPictures {
    std::string gold;
    std::string gems;
    std::string experience;
};

// The icon of a table reward (RewardType or a play item id): the window's
// picture for gold, gems and experience, the item's Item.json icon for a play
// item. Empty for an item without a record (or icon) and for any other type.
std::string rewardIconPath(int rewardType, const RewardPictures& pictures);
