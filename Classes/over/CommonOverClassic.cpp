// The classic style's result body, built in code.
#include <string>

#include "data/DataManager.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "over/CommonOver.h"

namespace {

constexpr float kRewardFontSize = 32;
// Gaps in points.
constexpr float kGoldBelowBest = 35;
constexpr float kExpBelowGold = 45;
constexpr float kIconLeftOfMiddle = 32;
constexpr float kAmountRightOfMiddle = 7;

std::string plus(int amount) {
    return "+" + std::to_string(amount);
}

}  // namespace

// The positions are chained: the best line sets the height of the rewards, and the back button
// sets the height and spacing of the other buttons. Those two must therefore be placed before
// anything that is measured from them.
void CommonOver::CWody() {
    const float w = winSize_.width;
    addClassicBackdrop(true);
    result_ = *DataManager::getInstance()->getGameOverData();
    showClassicStarsLater(result_.stars);
    eng::Label* bestLabel = addClassicScore(result_.score, result_.bestScore, result_.isNewBest);

    // With the best line at y 600 and 40 high, the gold row lands at 600 - 40 - 35 = 525 and the
    // experience row 45 lower, at 480.
    const float goldY =
        bestLabel->getPositionY() - bestLabel->getContentSize().height - kGoldBelowBest;
    const struct {
        const char* image;
        int amount;
        int tag;
        float y;
    } rewards[] = {
        {kClassicGoldImage, result_.goldReward, TAG_CLASSIC_GOLD, goldY},
        {kClassicExpImage, result_.expReward, TAG_CLASSIC_EXPERIENCE, goldY - kExpBelowGold},
    };
    for (const auto& reward : rewards) {
        // If the picture cannot be loaded, the amount is still shown, at the same place.
        if (eng::Sprite* icon = eng::Sprite::create(reward.image)) {
            icon->setPosition(eng::Vec2(0.5f * w - kIconLeftOfMiddle, reward.y));
            addChild(icon);
        }
        eng::Label* amount = addClassicLabel(plus(reward.amount), kRewardFontSize, reward.tag);
        // Anchoring at the left edge makes both amounts start at the same x however many digits
        // they have. In a window 640 wide the icons are centred at 288 and the amounts start at
        // 327.
        amount->setAnchorPoint(eng::Vec2(0, 0.5f));
        amount->setPosition(eng::Vec2(0.5f * w + kAmountRightOfMiddle, reward.y));
    }

    createReminder2();

    eng::ui::Button* back = addClassicBackButton();
    // Replay and next take their height from the back button, and next is set off by that button's
    // width plus the gap. The gap comes out exact only while replay and next are as wide as back.
    const float buttonWidth = back->getContentSize().width;
    const float buttonsY = back->getPositionY();

    eng::ui::Button* replay = eng::ui::Button::create(kClassicReplayImage);
    replay->setPosition(eng::Vec2(0.5f * w, buttonsY));
    addChild(replay, 0, TAG_CLASSIC_REPLAY);
    bindStartButton(replay, result_.configureId, true);

    // The third picture is the disabled look, which bindStartButton() brings up through
    // setBright(false) when the next song is not open.
    eng::ui::Button* next = eng::ui::Button::create(kClassicNextImage, "", kClassicNextDimmedImage);
    next->setPosition(eng::Vec2(0.5f * w + buttonWidth + kClassicButtonGap, buttonsY));
    addChild(next, 0, TAG_CLASSIC_NEXT);
    bindStartButton(next, result_.configureId + 1, result_.isNextOpen);
}
