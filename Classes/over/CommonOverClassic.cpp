// The classic style's result body, built in code.
#include <cstdio>
#include <string>

#include "data/DataManager.h"
#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/scene/label.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "over/CommonOver.h"

namespace {

const eng::Color4B kBackdrop(34, 37, 46, 242);
constexpr const char* kFont = "Arial";
constexpr float kScoreFontSize = 150;
constexpr float kBestFontSize = 38;
constexpr float kRewardFontSize = 32;
// Shares of the window and gaps in points.
constexpr float kBackgroundY = 0.596f;
constexpr float kScoreY = 0.66f;
constexpr float kButtonsY = 0.17f;
constexpr float kBestBelowScore = 76.5f;
constexpr float kGoldBelowBest = 35;
constexpr float kExpBelowGold = 45;
constexpr float kIconLeftOfMiddle = 32;
constexpr float kAmountRightOfMiddle = 7;
constexpr float kButtonGap = 15;

std::string plus(int amount) {
    return "+" + std::to_string(amount);
}

eng::Label* addLabel(eng::Node* parent, const std::string& text, float size, int tag) {
    eng::Label* label = eng::Label::createWithSystemFont(text, kFont, size);
    parent->addChild(label, 0, tag);
    return label;
}

}  // namespace

void CommonOver::CWody() {
    const float w = winSize_.width;
    const float h = winSize_.height;
    eng::LayerColor* backdrop = eng::LayerColor::create(kBackdrop, w, h);
    addChild(backdrop);
    layoutRoot_ = backdrop;
    if (eng::Sprite* background = eng::Sprite::create(kClassicBackground)) {
        background->setPosition(eng::Vec2(0.5f * w, kBackgroundY * h));
        addChild(background);
    }
    result_ = *DataManager::getInstance()->getGameOverData();
    const int stars = result_.stars;
    runAction(eng::Sequence::create({
        eng::DelayTime::create(kClassicStarsDelay),
        eng::CallFunc::create([this, stars] { createStar2(stars); }),
    }));

    eng::Label* score =
        addLabel(this, std::to_string(result_.score), kScoreFontSize, TAG_CLASSIC_SCORE);
    score->setPosition(eng::Vec2(0.5f * w, kScoreY * h));

    std::string best;
    if (result_.isNewBest) {
        createShare();
        countNewBest();
        best = "NEW BEST";
    } else {
        char text[48];
        std::snprintf(text, sizeof text, "BestScore:%d", result_.bestScore);
        best = text;
    }
    eng::Label* bestLabel = addLabel(this, best, kBestFontSize, TAG_CLASSIC_BEST);
    bestLabel->setAnchorPoint(eng::Vec2(0.5f, 1));
    bestLabel->setPosition(eng::Vec2(0.5f * w, score->getPositionY() - kBestBelowScore));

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
        if (eng::Sprite* icon = eng::Sprite::create(reward.image)) {
            icon->setPosition(eng::Vec2(0.5f * w - kIconLeftOfMiddle, reward.y));
            addChild(icon);
        }
        eng::Label* amount = addLabel(this, plus(reward.amount), kRewardFontSize, reward.tag);
        amount->setAnchorPoint(eng::Vec2(0, 0.5f));
        amount->setPosition(eng::Vec2(0.5f * w + kAmountRightOfMiddle, reward.y));
    }

    createReminder2();

    eng::ui::Button* back = eng::ui::Button::create(kClassicBackImage);
    const float buttonWidth = back->getContentSize().width;
    const float buttonsY = kButtonsY * h;
    back->setPosition(eng::Vec2(0.5f * w - buttonWidth - kButtonGap, buttonsY));
    back->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        onBackEvt(sender, type);
    });
    addChild(back, 0, TAG_CLASSIC_BACK);

    eng::ui::Button* replay = eng::ui::Button::create(kClassicReplayImage);
    replay->setPosition(eng::Vec2(0.5f * w, buttonsY));
    addChild(replay, 0, TAG_CLASSIC_REPLAY);
    bindStartButton(replay, result_.configureId, true);

    eng::ui::Button* next = eng::ui::Button::create(kClassicNextImage, "", kClassicNextDimmedImage);
    next->setPosition(eng::Vec2(0.5f * w + buttonWidth + kButtonGap, buttonsY));
    addChild(next, 0, TAG_CLASSIC_NEXT);
    bindStartButton(next, result_.configureId + 1, result_.isNextOpen);
}
