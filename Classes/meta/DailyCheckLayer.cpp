/*
 * Shows a seven-day sign-in chain and pays the day the player has reached. init() loads the panel
 * for the current style, reads the stored chain day and has fillDay dress each cell as taken,
 * claimable or still to come. A tap on the claimable cell goes to onGetEvt, which pays through
 * onReward, stores the next chain day and marks today as signed in. The window then plays its
 * closing bounce and closes itself. Rewards are matched to days by their place in the sign-in
 * table, both when shown and when paid.
 */
#include "meta/DailyCheckLayer.h"

#include <string>

#include "Base/TouchBlocker.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "meta/RewardIcon.h"

namespace {

constexpr int kChainDays = 7;
constexpr float kBouncePeakScale = 1.2f;
constexpr float kBounceEndScale = 0.01f;
constexpr float kTakenStartScale = 0.01f;

}  // namespace

DailyCheckLayer* DailyCheckLayer::create() {
    return eng::createAutoreleased<DailyCheckLayer>(
        [](DailyCheckLayer& win) { return win.init(); });
}

bool DailyCheckLayer::init() {
    if (!BaseWin::init()) {
        return false;
    }
    days_ = kChainDays;
    const bool classic = style_ == STYLE_CLASSIC;
    const char* layout = classic ? kClassicLayout : kFineLayout;
    eng::Node* panel = addClosableLayoutPanel(layout, TAG_PANEL);
    if (panel == nullptr) {
        return false;
    }

    DataManager* data = DataManager::getInstance();
    if (auto* text = dynamic_cast<eng::ui::Text*>(panel->getChildByTag(TAG_TEXT))) {
        text->setString(JsonManager::getInstance()->getTextString(kText));
    }
    if (!classic && !data->isChinese()) {
        if (auto* title = dynamic_cast<eng::Sprite*>(panel->getChildByTag(TAG_TITLE))) {
            title->setTexture(kEnglishTitle);
        }
    }

    int chainDay = data->getCurSignInID();
    if (chainDay < 1 || chainDay > days_) {
        // A stored position outside the chain could never be claimed again.
        eng::log("DailyCheckLayer: sign-in day %d is outside 1..%d; day 1 is offered", chainDay,
                 days_);
        // Only this window's copy changes; the stored day stays as it was until a claim writes day
        // 2.
        chainDay = 1;
    }
    const auto& table = JsonManager::getInstance()->getSignin();
    auto record = table.begin();
    for (int day = 1; day <= days_; ++day) {
        // The table advances on every pass, even when the panel lacks the cell, so day n keeps the
        // nth record. onReward counts the same way, which keeps the reward shown and the reward
        // paid the same.
        const DataSignin* reward = record == table.end() ? nullptr : (record++)->second;
        eng::Node* cell = panel->getChildByTag(TAG_FIRST_DAY + day - 1);
        if (cell == nullptr) {
            continue;
        }
        if (reward == nullptr) {
            cell->setVisible(false);  // the table has no such day
            continue;
        }
        fillDay(cell, day, *reward, chainDay);
    }
    createClose();
    createBeginAni();
    return true;
}

// The cell's state follows from comparing `day` with `chainDay`: with chain day 3, days 1 and 2
// are taken, day 3 can be claimed and days 4 to 7 are still to come. Each part of the cell is
// optional and is skipped when the layout lacks it.
void DailyCheckLayer::fillDay(eng::Node* cell, int day, const DataSignin& reward, int chainDay) {
    const bool classic = style_ == STYLE_CLASSIC;
    if (auto* icon = dynamic_cast<eng::Sprite*>(cell->getChildByTag(TAG_DAY_ICON))) {
        const std::string folder = classic ? "style_classic_res/" : "ui/";
        const std::string path = rewardIconPath(
            reward.Reward_type, {"", folder + "Sp_QL_HuoBi01.png", folder + "Sp_QL_EXP.png"});
        // With no path for the type, the icon keeps the picture the layout gave it.
        if (!path.empty()) {
            replaceRewardIcon(*icon, path);
        }
    }
    if (auto* amount = dynamic_cast<eng::ui::Text*>(cell->getChildByTag(TAG_DAY_AMOUNT))) {
        amount->setString("+" + std::to_string(reward.Reward));
    }
    auto* button = dynamic_cast<eng::ui::ImageView*>(cell->getChildByTag(TAG_DAY_BUTTON));
    if (day > chainDay) {
        if (button != nullptr) {
            if (classic) {
                button->loadTexture(kClassicFutureImage);
            } else {
                button->setVisible(false);
            }
        }
        return;
    }
    if (!classic) {
        if (auto* face = dynamic_cast<eng::Sprite*>(cell)) {
            face->setTexture(kFineReachedCell);
        }
    }
    if (button == nullptr) {
        return;
    }
    if (day < chainDay) {
        if (classic) {
            button->loadTexture(kClassicTakenImage);
        }
        return;  // the fine layout's button is the taken mark
    }
    button->setTouchEnabled(true);
    // Lets the widget take the size of the picture loaded next instead of the size set in the
    // layout.
    button->ignoreContentAdaptWithSize(true);
    button->loadTexture(classic ? kClassicClaimImage : kFineClaimImage);
    button->addTouchEventListener(
        [this, day](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onGetEvt(sender, type, day);
        });
}

void DailyCheckLayer::onGetEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int day) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    DataManager* data = DataManager::getInstance();
    // Another window may have taken today's reward since this one was built.
    if (!data->isCurDaySignIn()) {
        onReward(day);
        // The chain wraps: after day 7 the next would be 8, so day 1 is stored.
        data->setCurSignInID(day + 1 > days_ ? 1 : day + 1);
        data->setCurDaySignIn(true);
    }
    auto* button = static_cast<eng::ui::ImageView*>(sender);
    button->setTouchEnabled(false);
    // Nothing more is taken while the window bounces away.
    addChild(createTouchBlocker(winSize_));
    if (style_ == STYLE_CLASSIC) {
        button->loadTexture(kClassicTakenImage);
        onCreateEndAni();
        return;
    }
    button->loadTexture(kFineTakenImage);
    button->setScale(kTakenStartScale);
    // The bounce starts from the end of this sequence, so the taken mark reaches full size before
    // the window begins to leave. The classic style has no such step and bounces at once.
    button->runAction(eng::Sequence::create({eng::ScaleTo::create(kTakenGrowSeconds, 1.0f),
                                             eng::CallFunc::create([this] { onCreateEndAni(); })}));
}

// `day` is a place counted from 1, not a key of the table. A day beyond the table's end pays
// nothing.
void DailyCheckLayer::onReward(int day) {
    int place = 1;
    for (const auto& entry : JsonManager::getInstance()->getSignin()) {
        if (place++ == day) {
            const DataSignin* reward = entry.second;
            DataManager::getInstance()->rewardWithType(reward->Reward_type, reward->Reward);
            return;
        }
    }
}

void DailyCheckLayer::onCreateEndAni() {
    // close() has to be the last step, so that the window stays through both scalings: up to 1.2,
    // then down to 0.01.
    runAction(eng::Sequence::create({eng::ScaleTo::create(kBounceGrowSeconds, kBouncePeakScale),
                                     eng::ScaleTo::create(kBounceShrinkSeconds, kBounceEndScale),
                                     eng::CallFunc::create([this] { close(); })}));
}
