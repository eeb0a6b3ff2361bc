// The pieces the result bodies share: texts of a fine layout, NEW BEST and
// the shine, and the classic backdrop, score, best line and back button.
#include <cstdio>
#include <string>

#include "Base/MessageTips.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicTableRecords.h"
#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/scene/label.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "over/BaseOver.h"
#include "select/ChallengeStart.h"

namespace {

// Alpha 242 of 255 makes the backdrop about 95 percent opaque, so what is drawn behind it still
// shows faintly.
const eng::Color4B kBackdrop(34, 37, 46, 242);
constexpr float kScoreFontSize = 150;
constexpr float kBestFontSize = 38;
// Shares of the window and gaps in points.
constexpr float kBackgroundY = 0.596f;
constexpr float kScoreY = 0.66f;
// Measured from the score label's position down to the top edge of the best line, whose anchor is
// its top middle.
constexpr float kBestBelowScore = 76.5f;
constexpr float kThirdLineFontSize = 32;
// Starts at the top edge of the best line, so the height of that 38-point line is part of these 80
// points.
constexpr float kThirdLineBelowBest = 80;

}  // namespace

// createStar2 sets the flag when it registers the armature file, so a screen that showed no
// classic stars removes nothing here.
BaseOver::~BaseOver() {
    if (starArmatureRegistered_)
        eng::ui::ArmatureDataManager::instance().removeArmatureFileInfo(kStarArmatureFile);
}

// No layout, no child with this tag and a child of another type all end the same way: one log
// line, and the screen stays as it was.
void BaseOver::setLayoutText(int tag, const std::string& text) {
    auto* label = layoutRoot_ != nullptr
                      ? dynamic_cast<eng::ui::Text*>(layoutRoot_->getChildByTag(tag))
                      : nullptr;
    if (label == nullptr) {
        eng::log("BaseOver: the layout has no text %d", tag);
        return;
    }
    label->setString(text);
}

// Both styles count a record through here. A result shown without its entry animation (overAni_
// false) does not add to the task.
void BaseOver::countNewBest() {
    if (overAni_)
        DataManager::getInstance()->addTaskFinishNumber(TASK_NEW_BEST, 1);
}

// Needs layoutRoot_ to be set. The share part and the task count come before the check of the
// node, so a layout without the mark still gets both.
void BaseOver::showFineNewBest(bool isNewBest) {
    newBestNode_ = layoutRoot_->getChildByTag(TAG_NEW_BEST);
    if (!isNewBest) {
        if (newBestNode_ != nullptr)
            newBestNode_->setVisible(false);
        newBestNode_ = nullptr;
        return;
    }
    createShare();
    countNewBest();
    if (newBestNode_ == nullptr)
        return;
    // With the animation the mark stays hidden until createBreakRecordAni shows it at its large
    // start scale; without it the mark stands there at once.
    newBestNode_->setVisible(!overAni_);
    if (overAni_)
        scheduleOnce([this](float dt) { createBreakRecordAni(dt); }, kNewBestDelay, "newBest");
}

// A full 360 degrees ends where it began, so the repeats join without a jump.
void BaseOver::turnShine() {
    if (eng::Node* shine = layoutRoot_->getChildByTag(TAG_SHINE))
        shine->runAction(eng::RepeatForever::create(eng::RotateBy::create(kShineTurnSeconds, 360)));
}

// Call this before the other classic parts: they are added to the screen with z-order 0 too, and a
// backdrop added after them would cover them. Those parts are children of the screen and not of
// layoutRoot_, so a tag lookup on layoutRoot_ does not find them.
void BaseOver::addClassicBackdrop(bool withPanel) {
    eng::LayerColor* backdrop = eng::LayerColor::create(kBackdrop, winSize_.width, winSize_.height);
    addChild(backdrop);
    layoutRoot_ = backdrop;
    if (!withPanel)
        return;
    if (eng::Sprite* panel = eng::Sprite::create(kClassicBackground)) {
        panel->setPosition(eng::Vec2(0.5f * winSize_.width, kBackgroundY * winSize_.height));
        addChild(panel);
    }
}

void BaseOver::showClassicStarsLater(int stars) {
    runAction(eng::Sequence::create({
        eng::DelayTime::create(kClassicStarsDelay),
        eng::CallFunc::create([this, stars] { createStar2(stars); }),
    }));
}

eng::Label* BaseOver::addClassicLabel(const std::string& text, float fontSize, int tag) {
    eng::Label* label = eng::Label::createWithSystemFont(text, kClassicFont, fontSize);
    addChild(label, 0, tag);
    return label;
}

// Returns the best line so that a caller can hang a further line below it. In a window 1000 points
// high the score stands at 660, the top of the best line at 583.5 and the third line of a
// challenge at 503.5.
eng::Label* BaseOver::addClassicScore(int score, int best, bool isNewBest) {
    eng::Label* scoreLabel =
        addClassicLabel(std::to_string(score), kScoreFontSize, TAG_CLASSIC_MAIN_NUMBER);
    scoreLabel->setPosition(eng::Vec2(0.5f * winSize_.width, kScoreY * winSize_.height));
    std::string line = "NEW BEST";
    if (isNewBest) {
        createShare();
        countNewBest();
    } else {
        // The prefix takes 10 characters and a 32-bit number at most 11, so the text fits with its
        // closing zero.
        char text[48];
        std::snprintf(text, sizeof text, "BestScore:%d", best);
        line = text;
    }
    eng::Label* bestLabel = addClassicLabel(line, kBestFontSize, TAG_CLASSIC_BEST_LINE);
    bestLabel->setAnchorPoint(eng::Vec2(0.5f, 1));
    bestLabel->setPosition(
        eng::Vec2(0.5f * winSize_.width, scoreLabel->getPositionY() - kBestBelowScore));
    return bestLabel;
}

// The button stands its own width plus the gap left of the window's middle. addClassicRetryButton
// mirrors that distance to the right.
eng::ui::Button* BaseOver::addClassicBackButton() {
    eng::ui::Button* back = eng::ui::Button::create(kClassicBackImage);
    back->setPosition(
        eng::Vec2(0.5f * winSize_.width - back->getContentSize().width - kClassicButtonGap,
                  kClassicButtonsY * winSize_.height));
    back->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        onBackEvt(sender, type);
    });
    addChild(back, 0, TAG_CLASSIC_BACK_BUTTON);
    return back;
}

// True means that the retry is refused and a box leading to back() is already up, so the caller
// has to stop there. False leaves the screen untouched.
bool BaseOver::refuseRetryWhenPeriodOver(int mode) {
    if (!DekaronDataManager::getInstance()->isEndActiveWithID(mode))
        return false;
    MessageTips::create(JsonManager::getInstance()->getTextString(ChallengeStart::kPeriodOverText),
                        "", [this] { back(); });
    return true;
}

// Goes from the challenge row to its MusicID and from there to the song. A break at either step is
// logged and gives an empty name.
std::string BaseOver::challengeSongName(int competitiveId) {
    const JsonManager* tables = JsonManager::getInstance();
    const DataCompetitive* row = tables->getCompetitiveWithID(competitiveId);
    const DataMusic* song = row != nullptr ? tables->getMusicWithID(row->MusicID) : nullptr;
    if (song == nullptr) {
        eng::log("BaseOver: CompetitiveMode %d names no song", competitiveId);
        return {};
    }
    return song->Name;
}

// The order matters: the backdrop goes under the rest, the third line needs the position of the
// best line, and the retry button needs the size and height of the back button.
eng::ui::Button* BaseOver::addClassicChallengeBody(
    int score, int best, bool isNewBest, int stars, const std::string& thirdLine,
    const std::function<void(eng::Ref*, eng::ui::Widget::TouchEventType)>& onRetry) {
    addClassicBackdrop(true);
    showClassicStarsLater(stars);
    eng::Label* bestLabel = addClassicScore(score, best, isNewBest);
    eng::Label* third = addClassicLabel(thirdLine, kThirdLineFontSize, TAG_CLASSIC_THIRD_LINE);
    third->setPosition(
        eng::Vec2(0.5f * winSize_.width, bestLabel->getPositionY() - kThirdLineBelowBest));
    createReminder2();
    return addClassicRetryButton(*addClassicBackButton(), onRetry);
}

eng::ui::Button* BaseOver::addClassicRetryButton(
    const eng::ui::Button& back,
    const std::function<void(eng::Ref*, eng::ui::Widget::TouchEventType)>& onRetry) {
    eng::ui::Button* retry = eng::ui::Button::create(kClassicReplayImage);
    retry->setTouchEnabled(true);
    retry->setPosition(
        eng::Vec2(0.5f * winSize_.width + back.getContentSize().width + kClassicButtonGap,
                  back.getPositionY()));
    // The listener also receives the touch phase, so onRetry itself has to pick the one that
    // starts the retry.
    retry->addTouchEventListener(onRetry);
    addChild(retry, 0, TAG_CLASSIC_RETRY_BUTTON);
    return retry;
}
