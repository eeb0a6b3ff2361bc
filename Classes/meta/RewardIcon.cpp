/*
 * Picks the picture path for a reward type, and swaps a sprite's picture while keeping it within
 * the size it was drawn at.
 */
#include "meta/RewardIcon.h"

#include <algorithm>

#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "engine/scene/sprite.h"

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

bool replaceRewardIcon(eng::Sprite& icon, const std::string& path) {
    // Measured before the swap, which can change the content size. If 40x40 at scale 1.5 shows
    // 60x60, a 120x100 picture gets min(0.5, 0.6) = 0.5 and shows 60x50.
    const eng::Size shown(icon.getContentSize().width * icon.getScaleX(),
                          icon.getContentSize().height * icon.getScaleY());
    if (!icon.setTexture(path)) {
        return false;
    }
    const eng::Size size = icon.getContentSize();
    if (size.width > 0 && size.height > 0) {
        icon.setScale(std::min(shown.width / size.width, shown.height / size.height));
    }
    return true;
}
