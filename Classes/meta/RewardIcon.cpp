#include "meta/RewardIcon.h"

#include "data/JsonManager.h"
#include "data/PlayerTypes.h"

std::string rewardIconPath(int rewardType, const RewardPictures& pictures) {
    switch (rewardType) {
        case REWARD_GOLD:
            return pictures.gold;
        case REWARD_GEMS:
            return pictures.gems;
        case REWARD_EXP:
            return pictures.experience;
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
