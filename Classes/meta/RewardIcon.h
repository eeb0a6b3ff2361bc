#pragma once

#include <string>

// The icon the daily windows show for a table reward (RewardType or a play
// item id): `folder` + "Sp_QL_EXP.png" for experience, `folder` +
// "Sp_QL_HuoBi01.png" for gems, the item's Item.json icon for a play item.
// Empty for gold, for an item without a record and for any other type: the
// layout's own icon stays.
std::string rewardIconPath(int rewardType, const std::string& folder);
