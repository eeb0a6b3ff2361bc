/*
 * Shows the result of a HandSpeed game and offers another try. init() runs BaseOver::init() first,
 * notes the mode in showWinType_ and builds the body for the current style, taking the speeds from
 * the hand-over record and the reward from DekaronDataManager. Both bodies lead their retry button
 * to onStartGameEvt(), which opens the entry window on top of this screen unless the period is
 * over or a window is already there.
 */
#include "over/HandSpeedOver.h"

#include <cstdio>
#include <string>

#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/ui/text.h"
#include "select/HandSpeedLayer.h"

namespace {

// The same number serves as the window type for going back, as the key of the reward total and as
// the mode whose period is checked before a retry.
constexpr int kMode = static_cast<int>(GameType::HandSpeed);
constexpr int kTextBest = 114;
constexpr int kTextReward = 149;
const eng::Color4B kSpeedShadow(232, 150, 0, 255);
constexpr float kSpeedFontSize = 150;
constexpr float kBestFontSize = 38;
constexpr float kRewardFontSize = 48;
// Shares of the window and gaps in points.
constexpr float kSpeedY = 0.785f;
constexpr float kBestRightOfSpeed = 100;
constexpr float kRewardBelowBest = 50;
constexpr float kRewardGap = 10;
constexpr float kGemScale = 1.2f;

// " %.2f/s", the way every speed shows.
std::string speedText(float speed) {
    // Even the largest float fits: a blank, a sign, 39 digits, the point with two decimals, "/s"
    // and the terminator take 47 bytes. A speed of 7.456 becomes " 7.46/s".
    char text[48];
    std::snprintf(text, sizeof text, " %.2f/s", speed);
    return text;
}

}  // namespace

HandSpeedOver* HandSpeedOver::create() {
    return eng::createAutoreleased<HandSpeedOver>(
        [](HandSpeedOver& layer) { return layer.init(); });
}

bool HandSpeedOver::init() {
    if (!BaseOver::init())
        return false;
    showWinType_ = kMode;
    if (style_ == STYLE_CLASSIC)
        CWbody();
    else
        Wbody();
    return true;
}

void HandSpeedOver::Wbody() {
    if (!initWidget(kLayoutFile))
        return;
    // Taken as a copy, so the speed, the best speed and the record flag shown belong to the same
    // game.
    const HandOverData record = DekaronDataManager::getInstance()->getHandOverData();
    const JsonManager* tables = JsonManager::getInstance();
    setLayoutText(TAG_SPEED, speedText(record.speed));
    // The shadow needs the text widget itself, so it is looked up again by tag; a missing child or
    // one of another type just goes without. The shadow falls 2 to the right and 2 down, without
    // blur.
    if (auto* speed = dynamic_cast<eng::ui::Text*>(layoutRoot_->getChildByTag(TAG_SPEED)))
        speed->enableShadow(kSpeedShadow, eng::Size(2, -2), 0);
    setLayoutText(TAG_REWARD_CAPTION, tables->getTextString(kTextReward));
    // The blank that speedText() puts in front separates the caption from the number.
    setLayoutText(TAG_BEST_SPEED, tables->getTextString(kTextBest) + speedText(record.bestSpeed));
    showFineNewBest(record.isNewBest);
    setLayoutText(
        TAG_REWARD,
        " " + std::to_string(DekaronDataManager::getInstance()->getCurRewardWithID(kMode)));
    createReminder();
    if (auto* retry = dynamic_cast<eng::ui::Widget*>(layoutRoot_->getChildByTag(TAG_RETRY))) {
        retry->addTouchEventListener(
            [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                onStartGameEvt(sender, type);
            });
    }
}

// Each element is placed from the one before: speed, best line, caption, gem, amount. Moving the
// speed moves all of them vertically, and each label needs its final text before its height is
// used for the next.
void HandSpeedOver::CWbody() {
    const float w = winSize_.width;
    addClassicBackdrop(false);
    const HandOverData record = DekaronDataManager::getInstance()->getHandOverData();

    eng::Label* speed = addClassicLabel(speedText(record.speed), kSpeedFontSize, TAG_CLASSIC_SPEED);
    speed->setPosition(eng::Vec2(0.5f * w, kSpeedY * winSize_.height));

    // On a record these words replace the number, and only this branch offers sharing and counts
    // the record. Otherwise the earlier best speed is shown.
    std::string bestLine = "NEW BEST";
    if (record.isNewBest) {
        createShare();
        countNewBest();
    } else {
        bestLine = speedText(record.bestSpeed);
    }
    eng::Label* best = addClassicLabel(bestLine, kBestFontSize, TAG_CLASSIC_BEST);
    // The anchor at the top centre makes y the upper edge, so the line hangs directly under the
    // speed. In a window 1000 high the speed is centred at 785; if it is 160 high, the best line
    // starts at 705.
    best->setAnchorPoint(eng::Vec2(0.5f, 1));
    best->setPosition(eng::Vec2(speed->getPositionX() + kBestRightOfSpeed,
                                speed->getPositionY() - speed->getContentSize().height / 2));

    eng::Label* caption = addClassicLabel(JsonManager::getInstance()->getTextString(kTextReward),
                                          kRewardFontSize, TAG_CLASSIC_REWARD_CAPTION);
    caption->setAnchorPoint(eng::Vec2(1, 0.5f));
    caption->setPosition(eng::Vec2(0.5f * w - kRewardGap,
                                   best->getPositionY() - best->getContentSize().height / 2 -
                                       caption->getContentSize().height / 2 - kRewardBelowBest));
    // The amount takes the gem's place when the picture is missing. In a window 640 wide that is x
    // 330; a gem 40 wide moves the amount to 330 + 40 + 10 = 380, while the gem drawn at 1.2 times
    // its size reaches to 378.
    float amountX = 0.5f * w + kRewardGap;
    if (eng::Sprite* gem = eng::Sprite::create(kClassicGemImage)) {
        gem->setAnchorPoint(eng::Vec2(0, 0.5f));
        gem->setPosition(eng::Vec2(amountX, caption->getPositionY()));
        gem->setScale(kGemScale);
        addChild(gem);
        // The unscaled width: the scaled gem reaches a little into the gap.
        amountX = gem->getPositionX() + gem->getContentSize().width + kRewardGap;
    }
    eng::Label* reward = addClassicLabel(
        std::to_string(DekaronDataManager::getInstance()->getCurRewardWithID(kMode)),
        kRewardFontSize, TAG_CLASSIC_REWARD);
    reward->setAnchorPoint(eng::Vec2(0, 0.5f));
    reward->setPosition(eng::Vec2(amountX, caption->getPositionY()));

    createReminder2();
    // The retry button is made with the back button at hand, so the back button has to be created
    // first.
    addClassicRetryButton(*addClassicBackButton(),
                          [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                              onStartGameEvt(sender, type);
                          });
}

void HandSpeedOver::onStartGameEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    // The tag lookup keeps a second tap from stacking another entry window on the open one. It
    // works because the window is added below under this same tag.
    if (type != eng::ui::Widget::TouchEventType::Ended ||
        getChildByTag(TAG_CHALLENGE_WIN) != nullptr)
        return;
    // A true result means the tap has been dealt with, so no entry window may open after it.
    if (refuseRetryWhenPeriodOver(kMode))
        return;
    if (HandSpeedLayer* window = HandSpeedLayer::create())
        addChild(window, 0, TAG_CHALLENGE_WIN);
}
