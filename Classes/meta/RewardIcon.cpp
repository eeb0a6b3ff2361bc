#include "meta/RewardIcon.h"

#include "data/JsonManager.h"
#include "data/PlayerTypes.h"

std::string rewardIconPath(int rewardType, const std::string& folder) {
    switch (rewardType) {
        case REWARD_EXP:
            return folder + "Sp_QL_EXP.png";
        case REWARD_GEMS:
            return folder + "Sp_QL_HuoBi01.png";
        case ITEM_SLOW_DOWN:
        case ITEM_EXP_BONUS:
        case ITEM_IGNORE_MISS:
            if (const DataItem* item = JsonManager::getInstance()->getItemID(rewardType)) {
                return item->Icon;
            }
            return "";
        default:
            return "";
    }
}
