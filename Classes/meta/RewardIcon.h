#pragma once

#include <string>

namespace eng {
class Sprite;
}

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

// Gives a layout's reward icon the picture at `path`, drawn no larger than
// the icon was, since item pictures are larger than the purse icons. False,
// the icon unchanged, when the picture cannot be loaded.
bool replaceRewardIcon(eng::Sprite& icon, const std::string& path);
