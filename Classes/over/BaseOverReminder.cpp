// The reminder rows of both styles: the first row's offer, the free-gift
// chain of the second row, the fine rows' build and entry, the bag shakes
// and the daily tasks window.
#include <algorithm>
#include <cstdio>
#include <string>

#include "Base/FallOffShake.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "engine/action/composite_actions.h"
#include "engine/action/ease_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "meta/GetGiftLayer.h"
#include "meta/TaskLayer.h"
#include "over/BaseOver.h"

namespace {

constexpr float kBagShakeSeconds = 0.5f;
constexpr float kBagShakeStrength = 5;
constexpr float kBagRestMin = 1.0f;  // seconds between shakes
constexpr float kBagRestMax = 2.4f;

const std::string& text(int id) {
    return JsonManager::getInstance()->getTextString(id);
}

// The CD of a gift step; false when Package.json has no such step.
bool giftWait(int step, int& seconds) {
    const DataPackage* record = JsonManager::getInstance()->getPackageWithID(step);
    if (record == nullptr)
        return false;
    // Written only when the record exists, so a caller's starting value survives a missing step.
    seconds = record->CD;
    return true;
}

}  // namespace

// Rows are numbered from 1, so row 2 is rows_[1]. Other numbers give null, which showOffer,
// bindOffer, showRowDone, hideRow and the text helpers do not check: they have to be called with 1
// or 2.
BaseOver::ReminderRow* BaseOver::rowAt(int row) {
    return row == 1 || row == 2 ? &rows_[row - 1] : nullptr;
}

eng::ui::Widget* BaseOver::getRow(int row) const {
    return row == 1 || row == 2 ? rows_[row - 1].panel : nullptr;
}

eng::ui::Text* BaseOver::getRowText(int row) const {
    return row == 1 || row == 2 ? rows_[row - 1].text : nullptr;
}

eng::ui::Button* BaseOver::getRowButton(int row) const {
    return row == 1 || row == 2 ? rows_[row - 1].button : nullptr;
}

// showOffer and showGiftReady raise this flag in the classic style only, so an offer in a fine row
// does not count as blinking.
bool BaseOver::isRowBlinking(int row) const {
    return (row == 1 || row == 2) && rows_[row - 1].blinks;
}

// Collects both rows from the layout, fills them and then slides them in. The day's data is
// brought up to date first, so that setUpGiftRow reads the gift step and its waiting time after a
// change of day and not before it.
void BaseOver::createReminder() {
    DataManager::getInstance()->updateCurDayData();
    vedioRow_ = 0;
    for (int row : {1, 2}) {
        auto* panel = dynamic_cast<eng::ui::Widget*>(
            layoutRoot_ != nullptr
                ? layoutRoot_->getChildByTag(row == 1 ? TAG_FIRST_ROW : TAG_SECOND_ROW)
                : nullptr);
        auto* text =
            panel ? dynamic_cast<eng::ui::Text*>(panel->getChildByTag(TAG_ROW_TEXT)) : nullptr;
        auto* button =
            panel ? dynamic_cast<eng::ui::Button*>(panel->getChildByTag(TAG_ROW_BUTTON)) : nullptr;
        if (text == nullptr || button == nullptr) {
            eng::log("BaseOver: the layout has no reminder row %d; no rows", row);
            // One missing row gives up both, so later code does not meet a pair that is half
            // filled.
            rows_[0] = rows_[1] = ReminderRow();
            return;
        }
        // The text's place in the layout is kept because the countdown moves the text to the
        // middle of the row; showGiftReady puts it back here.
        rows_[row - 1] = ReminderRow{panel, text, button, false, text->getPosition()};
        if (eng::Node* bag = button->getChildByTag(TAG_ROW_BAG))
            createBagAni(bag);
    }
    if (!offerOnFirstRow())
        hideRow(1);
    // Off until there is something to tap: showGiftReady and a video offer switch it on again,
    // while a countdown leaves it off.
    rows_[1].button->setTouchEnabled(false);
    setUpGiftRow();
    createGetAni();
    createMsgAni();
}

// The first match wins: finished tasks, then achievements, then a video. playVedio is therefore
// asked only when neither reward is waiting. On false the caller hides the row.
bool BaseOver::offerOnFirstRow() {
    DataManager* data = DataManager::getInstance();
    if (data->isFinishTask()) {
        showOffer(1, kTextTaskOffer, OFFER_TASKS);
        return true;
    }
    if (data->isFinishAchievement()) {
        showOffer(1, kTextAchievementOffer, OFFER_ACHIEVEMENTS);
        return true;
    }
    if (playVedio(1)) {
        showOffer(1, kTextVideoOffer, OFFER_VIDEO);
        return true;
    }
    return false;
}

// Puts the second row into one of its states: gift ready, countdown, video offer or hidden. With a
// wait of 300 seconds and 120 elapsed, 180 are left and the row starts at 00:03:00; from 300
// elapsed on, the gift is ready at once.
void BaseOver::setUpGiftRow() {
    ReminderRow& gift = rows_[1];
    // The listener can be attached before the row's state is known, because onGetGiftEvt ignores
    // taps while giftReady_ is false.
    gift.button->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onGetGiftEvt(sender, type);
        });
    DataManager* data = DataManager::getInstance();
    // Steps count from 1, so a stored 0 means the first gift.
    giftStep_ = std::max(1, data->getCurGiftID());
    giftStepCount_ = static_cast<int>(JsonManager::getInstance()->getPackage().size());
    int needed = 0;
    // A step past the count marks the finished chain: with 5 records that is step 6.
    // updateGiftTime and onGetGiftEvt use the same mark.
    if (giftStep_ <= giftStepCount_ && giftWait(giftStep_, needed)) {
        eng::log("当天还可以领取礼物！！！！");
        const int elapsed = data->getGiftIntervalTime();
        if (elapsed >= needed) {
            showGiftReady();
            // The timer also runs while a gift is ready, because its tick is what notices a new
            // day.
            schedule([this](float dt) { updateGiftTime(dt); }, kGiftTick, "giftTime");
            return;
        }
        // A video takes the place of the countdown. No gift timer is started on this path, so no
        // tick can write over the offer's text.
        if (playVedio(2)) {
            showOffer(2, kTextVideoOffer, OFFER_VIDEO);
            return;
        }
        giftSecondsLeft_ = static_cast<float>(needed - elapsed);
        showGiftCountdown();
        schedule([this](float dt) { updateGiftTime(dt); }, kGiftTick, "giftTime");
        return;
    }
    // A step without its record ends the chain as the last claim does.
    giftStep_ = giftStepCount_ + 1;
    eng::log("今天礼物已经领取完，请明天再来！！！");
    if (playVedio(2))
        showOffer(2, kTextVideoOffer, OFFER_VIDEO);
    else
        hideRow(2);
}

// A classic row becomes tappable and blinks for each kind of offer. In the fine style only a video
// switches the button on, which the second row needs after createReminder turned it off; the other
// kinds keep the touch state the button already has.
void BaseOver::showOffer(int row, int textId, OfferKind kind) {
    ReminderRow& target = *rowAt(row);
    target.text->setString(text(textId));
    bindOffer(row, kind);
    if (style_ == STYLE_CLASSIC) {
        target.button->setTouchEnabled(true);
        setRowBlinking(row, true);
    } else if (kind == OFFER_VIDEO) {
        target.button->setTouchEnabled(true);
    }
}

void BaseOver::bindOffer(int row, OfferKind kind) {
    rowAt(row)->button->addTouchEventListener(
        [this, kind](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onFirstEvt(sender, type, kind);
        });
}

// A fine row loses its button and centres the text. In a classic row the button is the row itself,
// so it stays visible and only stops blinking and moves its text.
void BaseOver::showRowDone(int row, const std::string& line) {
    ReminderRow& target = *rowAt(row);
    target.text->setString(line);
    target.button->setTouchEnabled(false);
    if (style_ == STYLE_CLASSIC) {
        setRowBlinking(row, false);
        target.text->setPositionX(classicIdleTextX(row));
    } else {
        centreRowText(row);
        target.button->setVisible(false);
    }
}

// Blinking ends first, so updateColor leaves the hidden row alone.
void BaseOver::hideRow(int row) {
    ReminderRow& target = *rowAt(row);
    setRowBlinking(row, false);
    target.button->setTouchEnabled(false);
    target.panel->setVisible(false);
}

void BaseOver::centreRowText(int row) {
    ReminderRow& target = *rowAt(row);
    const eng::Size size = target.panel->getContentSize();
    target.text->setPosition(eng::Vec2(size.width / 2, size.height / 2));
}

// Fractions are cut off and a negative rest counts as 0. For example 3725.9 seconds become 3725,
// which is 1 hour, 2 minutes and 5 seconds: 01:02:05. The space after the clock parts it from the
// text that follows.
std::string BaseOver::giftCountdownText() const {
    const int seconds = std::max(0, static_cast<int>(giftSecondsLeft_));
    char clock[32];
    std::snprintf(clock, sizeof clock, "%02d:%02d:%02d ", seconds / 3600, seconds / 60 % 60,
                  seconds % 60);
    return clock + text(kTextGiftCountdown);
}

// Set giftSecondsLeft_ before calling this, since the first line shown is made from it. Clearing
// giftReady_ lets updateGiftTime count again and makes onGetGiftEvt ignore taps.
void BaseOver::showGiftCountdown() {
    giftReady_ = false;
    ReminderRow& gift = rows_[1];
    gift.text->setString(giftCountdownText());
    gift.text->setVisible(true);
    gift.button->setTouchEnabled(false);
    if (style_ == STYLE_CLASSIC) {
        setRowBlinking(2, false);
        gift.text->setPositionX(classicIdleTextX(2));
    } else {
        centreRowText(2);
        gift.button->setVisible(false);
    }
}

// Takes back what showGiftCountdown changed: visibility, touch, blinking and the place of the
// text.
void BaseOver::showGiftReady() {
    giftReady_ = true;
    ReminderRow& gift = rows_[1];
    gift.text->setString(text(kTextGiftReady));
    gift.button->setVisible(true);
    gift.button->setTouchEnabled(true);
    if (style_ == STYLE_CLASSIC) {
        setRowBlinking(2, true);
        gift.text->setPositionX(classicOfferTextX(2));
    } else {
        gift.text->setPosition(gift.offerTextPosition);
    }
}

void BaseOver::updateGiftTime(float dt) {
    if (giftStep_ > giftStepCount_) {
        unschedule("giftTime");
        return;
    }
    // Checked before giftReady_, so a gift left unclaimed over the change of day also gives way to
    // the countdown of step 1.
    if (DataManager::getInstance()->updateCurDayData()) {
        // A new day starts the chain again: the first gift after its own wait.
        giftStep_ = 1;
        int needed = 0;
        if (!giftWait(giftStep_, needed)) {
            giftStep_ = giftStepCount_ + 1;
            hideRow(2);
            unschedule("giftTime");
            return;
        }
        giftSecondsLeft_ = static_cast<float>(needed);
        showGiftCountdown();
        return;
    }
    // The value goes on falling after the gift is ready. That does no harm, as the next line
    // returns before it is used and a new countdown sets it afresh.
    giftSecondsLeft_ -= dt;
    if (giftReady_)
        return;
    if (giftSecondsLeft_ <= 0) {
        showGiftReady();
        return;
    }
    rows_[1].text->setString(giftCountdownText());
}

// Claims the ready gift and moves the chain one step on. giftReady_ is cleared before the window
// opens, so a second tap falls through at the first check.
void BaseOver::onGetGiftEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended || !giftReady_)
        return;
    MusicManager::getInstance()->playButton();
    DataManager* data = DataManager::getInstance();
    giftStep_ = std::max(1, data->getCurGiftID());
    ReminderRow& gift = rows_[1];
    gift.button->setTouchEnabled(false);
    if (style_ == STYLE_CLASSIC)
        setRowBlinking(2, false);
    else
        gift.button->setVisible(false);
    giftReady_ = false;
    GetGiftLayer* window = GetGiftLayer::create();
    if (window == nullptr) {
        eng::log("BaseOver: gift %d has no window; the day's chain ends", giftStep_);
        // With the step past the count, the next updateGiftTime tick stops the timer.
        giftStep_ = giftStepCount_ + 1;
        hideRow(2);
        return;
    }
    // Counted only once the window exists: a failed window neither adds to the task nor restarts
    // the waiting time.
    data->addTaskFinishNumber(TASK_GIFT, 1);
    addChild(window);
    ++giftStep_;
    // The next gift's wait runs from this claim, to match the full wait put into giftSecondsLeft_
    // below.
    data->setStartGiftTime(data->getCurSystemTime());
    int needed = 0;
    // After the last claim, say step 5 of 5, the step is 6 and the first test ends the chain
    // without a lookup. A gap in the records ends it as well.
    if (giftStep_ > giftStepCount_ || !giftWait(giftStep_, needed)) {
        giftStep_ = giftStepCount_ + 1;
        hideRow(2);
        eng::log("今天礼物已经领取完，请明天再来！！！");
        return;
    }
    giftSecondsLeft_ = static_cast<float>(needed);
    showGiftCountdown();
}

void BaseOver::createGetAni() {
    for (ReminderRow& target : rows_)
        target.panel->setPositionX(target.panel->getContentSize().width / 2);
}

// The rows enter from opposite sides. With a window of 720 and a first row of 600 they start at x
// -300 and 1020 and both stop at 360. The second start also uses the first row's width.
void BaseOver::createMsgAni() {
    const float firstWidth = rows_[0].panel->getContentSize().width;
    const float starts[] = {-firstWidth / 2, firstWidth / 2 + winSize_.width};
    for (int i = 0; i < 2; ++i) {
        eng::ui::Widget* panel = rows_[i].panel;
        panel->setPositionX(starts[i]);
        // Flat and transparent before the actions start, since the scaling and the fade grow from
        // these values while the row slides.
        panel->setScaleY(0);
        panel->setOpacity(0);
        panel->runAction(eng::Spawn::create({
            eng::EaseSineOut::create(eng::MoveTo::create(
                kRowSlideSeconds, eng::Vec2(winSize_.width / 2, panel->getPositionY()))),
            eng::ScaleTo::create(kRowSlideSeconds, 1.0f),
            eng::FadeIn::create(kRowFadeSeconds),
        }));
    }
}

// Starts itself again at the end instead of repeating one action, so that each round draws a new
// rest. A draw of 0.5 gives 1.0 + 1.4 * 0.5 = 1.7 seconds, and the two bags drift out of step.
void BaseOver::createBagAni(eng::Node* bag) {
    const float rest =
        kBagRestMin + (kBagRestMax - kBagRestMin) * static_cast<float>(eng::random().real01());
    bag->runAction(eng::Sequence::create({
        FallOffShake::create(kBagShakeSeconds, kBagShakeStrength),
        eng::DelayTime::create(rest),
        eng::CallFunc::create([this, bag] { createBagAni(bag); }),
    }));
}

// Shared by the offers of both rows; the kind bound in bindOffer decides where the tap leads.
void BaseOver::onFirstEvt(eng::Ref*, eng::ui::Widget::TouchEventType type, int kind) {
    if (type != eng::ui::Widget::TouchEventType::Ended)
        return;
    switch (kind) {
        case OFFER_ACHIEVEMENTS:
            goToAchievements();
            return;
        case OFFER_TASKS: {
            MusicManager::getInstance()->playButton();
            // A further tap while the tasks window is open must not stack a second one on it.
            if (getChildByTag(TAG_TASK_LAYER) != nullptr)
                return;
            TaskLayer* tasks = TaskLayer::create();
            if (tasks == nullptr)
                return;
            tasks->setCloseFunction([this] { taskCloseFunc(); });
            addChild(tasks, kTaskLayerZOrder, TAG_TASK_LAYER);
            return;
        }
        case OFFER_VIDEO:
            onVideoTapped();
            return;
    }
}

// Runs when the tasks window closes. The row stays as long as a finished task is still waiting;
// otherwise it is hidden and not given to another offer.
void BaseOver::taskCloseFunc() {
    if (!DataManager::getInstance()->isFinishTask())
        hideRow(1);
}
