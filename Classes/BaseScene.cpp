/*
 * Fills a screen's top bar and keeps it current: hearts with their refill countdown, player level,
 * gold and gems. Widgets are found by tag under root_, so root_ must be set before the initHp,
 * initPlayer, initJewel and initHonor steps run. The shown numbers are kept beside the stored ones
 * in DataManager; the update methods change both, while updateData reads gold and gems afresh. In
 * the names, Jewel means gold and Honor means gems. Button taps open the shop, the heart shop or
 * the player card.
 */
#include "BaseScene.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "Base/HpCountdown.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/SaturatingAdd.h"
#include "engine/action/composite_actions.h"
#include "engine/action/progress_actions.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/platform/analytics.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/ui/text.h"
#include "meta/PlayerLayer.h"
#include "meta/ShopHp.h"
#include "meta/ShopLayer.h"

namespace {

// The keys name the two scheduled ticks, so that each can be unscheduled without touching the
// other.
const std::string kHpRestoreKey = "BaseScene::updateHpRestore";
const std::string kCountUpKey = "BaseScene::updateJewelText";
constexpr float kCountUpInterval = 1.0f / 60;
constexpr int kSlowCountUpSpeed = 90;  // gold per second for changes up to 29
constexpr int kSlowCountUpLimit = 29;

constexpr int kRewardGold = 1;
constexpr int kRewardGems = 3;
constexpr int kFirstItemReward = 201;
constexpr int kLastItemReward = 203;

const char* const kLevelRingImage = "image/Sp_QL_LvDi01.png";

}  // namespace

bool BaseScene::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    winSize_ = eng::Director::getInstance()->getWinSize();
    return true;
}

eng::ui::Widget* BaseScene::topBarWidget(int tag) const {
    // Gives null while root_ is unset, for an unknown tag and for a child that is no widget, so
    // callers must test the result.
    return root_ == nullptr ? nullptr : dynamic_cast<eng::ui::Widget*>(root_->getChildByTag(tag));
}

eng::ui::Text* BaseScene::topBarText(int tag) const {
    return dynamic_cast<eng::ui::Text*>(topBarWidget(tag));
}

void BaseScene::bindButton(int tag,
                           void (BaseScene::*handler)(eng::Ref*, eng::ui::Widget::TouchEventType)) {
    eng::ui::Widget* button = topBarWidget(tag);
    if (button == nullptr) {
        eng::log("BaseScene: the top bar has no button %d", tag);
        return;
    }
    // The listener holds a bare `this`, so the button must not deliver touches once the screen is
    // gone.
    button->addTouchEventListener(
        [this, handler](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            (this->*handler)(sender, type);
        });
}

void BaseScene::initHp() {
    hpTimeText_ = topBarText(TAG_HP_TIME_TEXT);
    hpText_ = topBarText(TAG_HP_TEXT);
    if (hpTimeText_ != nullptr && hpText_ != nullptr) {
        DataManager* data = DataManager::getInstance();
        // The call also takes secondsToNextHp_, the value from which the countdown below starts.
        shownHp_ = data->getHpNumber(secondsToNextHp_);
        hpText_->setString(std::to_string(shownHp_));
        if (shownHp_ >= data->getHpMax()) {
            hpTimeText_->setString(JsonManager::getInstance()->getTextString(kHpFullTextId));
        } else if (!data->refillsHearts()) {
            hpFull_ = false;
            hpTimeText_->setString("");  // no heart is coming: nothing to count down
        } else {
            // updateHpRestore gives up as soon as it sees hpFull_, so the flag is cleared before
            // the one-second tick is scheduled.
            hpFull_ = false;
            hpTimeText_->setString(formatHpCountdown(secondsToNextHp_));
            schedule([this](float dt) { updateHpRestore(dt); }, 1.0f, kHpRestoreKey);
        }
    }
    bindButton(TAG_HP_BUTTON, &BaseScene::onHpEvt);
}

void BaseScene::initPlayer() {
    bindButton(TAG_PLAYER_BUTTON, &BaseScene::onPlayerEvt);
    DataManager* data = DataManager::getInstance();
    const int level = data->getPlayerLevel();
    if (eng::ui::Text* levelText = topBarText(TAG_LEVEL_TEXT)) {
        levelText->setString(std::to_string(level));
    }
    eng::ui::Widget* playerButton = topBarWidget(TAG_PLAYER_BUTTON);
    if (playerButton == nullptr) {
        return;
    }
    levelRing_ = eng::ProgressTimer::create(eng::Sprite::create(kLevelRingImage));
    if (levelRing_ == nullptr) {
        return;
    }
    levelRing_->setType(eng::ProgressTimer::Type::kRadial);
    const eng::Size buttonSize = playerButton->getContentSize();
    levelRing_->setPosition(eng::Vec2(buttonSize.width / 2, buttonSize.height / 2));
    levelRing_->setPercentage(0);
    // The ring becomes the button's child and is centred in the button's own coordinates, so it
    // moves and goes away with the button.
    playerButton->addChild(levelRing_);

    const DataGrade* grade = JsonManager::getInstance()->getGradeWithID(level);
    const int experience = data->getExperience();
    // Without experience or a usable grade row the ring stays empty; the Exp test also keeps the
    // division below from dividing by zero.
    if (experience < 1 || grade == nullptr || grade->Exp <= 0) {
        return;
    }
    // With 150 of 300 experience, percent is 50: the ring runs to 55 in 0.5 s, then settles back
    // to 50 in 0.1 s. A fuller ring thus takes longer to fill.
    const float percent = static_cast<float>(experience) * 100.0f / static_cast<float>(grade->Exp);
    levelRing_->runAction(
        eng::Sequence::create({eng::ProgressTo::create(percent / 100, percent + 5),
                               eng::ProgressTo::create(0.1f, percent)}));
}

void BaseScene::initJewel() {
    bindButton(TAG_GOLD_BUTTON, &BaseScene::onJewelEvt);
    goldText_ = topBarText(TAG_GOLD_TEXT);
    // shownGold_ is the base for later changes, so it is read even when the bar has no gold text.
    shownGold_ = DataManager::getInstance()->getJewel();
    setJewelText(shownGold_);
}

void BaseScene::initHonor() {
    bindButton(TAG_GEMS_BUTTON, &BaseScene::onHonorEvt);
    gemsText_ = topBarText(TAG_GEMS_TEXT);
    shownGems_ = DataManager::getInstance()->getHonor();
    if (gemsText_ != nullptr) {
        gemsText_->setString(std::to_string(shownGems_));
    }
}

void BaseScene::setJewelText(int gold) {
    if (goldText_ != nullptr) {
        goldText_->setString(std::to_string(gold));
    }
}

// The stored purse changes at once by the whole delta; only the text takes time to follow.
// shownGold_ holds the final amount from the start, not the number the count-up is showing.
void BaseScene::updateJewelNumber(int delta, bool animate) {
    if (delta == 0) {
        return;
    }
    // Saved before shownGold_ moves on, since the count-up both measures its length and draws its
    // text from this start.
    countUpStart_ = shownGold_;
    shownGold_ = saturatingAdd(shownGold_, delta);
    DataManager::getInstance()->addJewel(delta);
    if (!animate) {
        // Ends a count-up still under way, whose next tick would overwrite the text set here.
        unschedule(kCountUpKey);
        setJewelText(shownGold_);
        return;
    }
    // The change the text shows: a full purse counts nothing.
    countUpTarget_ = clampToInt(std::abs(int64_t{shownGold_} - countUpStart_));
    countUpProgress_ = 0;
    // Above 29 the speed equals the amount, so any such count lasts about one second; a change of
    // 10 at 90 per second lasts about 0.11 s.
    countUpSpeed_ = countUpTarget_ > kSlowCountUpLimit ? countUpTarget_ : kSlowCountUpSpeed;
    countUpSign_ = delta < 0 ? -1 : 1;
    schedule([this](float dt) { updateJewelText(dt); }, kCountUpInterval, kCountUpKey);
}

void BaseScene::updateJewelText(float dt) {
    countUpProgress_ += static_cast<float>(countUpSpeed_) * dt;
    // Capping at the target keeps a long frame from overshooting, and the tick removes itself on
    // this last step.
    if (countUpProgress_ >= static_cast<float>(countUpTarget_)) {
        countUpProgress_ = static_cast<float>(countUpTarget_);
        unschedule(kCountUpKey);
    }
    // The int target also caps the value in double: near the int maximum the float rounds up to
    // 2147483648, which would not fit the cast. Fractions are cut: a loss of 10 from 100 has
    // progress 1.5 after 1/60 s and shows 99.
    const int counted = static_cast<int>(std::min<double>(countUpProgress_, countUpTarget_));
    setJewelText(saturatingAdd(countUpStart_, counted * countUpSign_));
}

void BaseScene::updateHpNumber(int delta) {
    DataManager* data = DataManager::getInstance();
    data->addHpNumber(delta);
    // The shown count stops at zero but not at the maximum, so a gift of hearts can take it above
    // getHpMax.
    shownHp_ = std::max(0, saturatingAdd(shownHp_, delta));
    if (hpText_ != nullptr) {
        hpText_->setString(std::to_string(shownHp_));
    }
    if (shownHp_ >= data->getHpMax()) {
        if (hpTimeText_ != nullptr) {
            hpTimeText_->setString(JsonManager::getInstance()->getTextString(kHpFullTextId));
        }
        // The flag ends a running countdown: the next updateHpRestore sees it and unschedules
        // itself before it can write over the full text.
        hpFull_ = true;
    }
}

void BaseScene::updateHonorNumber(int delta) {
    // From the stored purse, so a stale shown value is never written back.
    DataManager* data = DataManager::getInstance();
    shownGems_ = saturatingAdd(data->getHonor(), delta);
    // Spending more than there is empties the purse: 5 gems less 8 stores and shows 0.
    if (shownGems_ < 0) {
        shownGems_ = 0;
    }
    data->setHonor(shownGems_);
    if (gemsText_ != nullptr) {
        gemsText_->setString(std::to_string(shownGems_));
    }
}

// Gold counts up on the bar and is reported to analytics, gems change at once, and types 201 to
// 203 go to the item store under their own number. Other types do nothing.
void BaseScene::updateReward(int type, int amount) {
    if (type == kRewardGold) {
        updateJewelNumber(amount, true);
        eng::Analytics::instance().currencyReward(amount, "成就奖励");
    } else if (type == kRewardGems) {
        updateHonorNumber(amount);
    } else if (type >= kFirstItemReward && type <= kLastItemReward) {
        DataManager::getInstance()->addItemNumberWithItemID(type, amount);
    }
}

// Catches up with purses changed elsewhere; openShop hands it to the shop as a call-back. Hearts
// are not read again here.
void BaseScene::updateData() {
    DataManager* data = DataManager::getInstance();
    shownGold_ = data->getJewel();
    shownGems_ = data->getHonor();
    setJewelText(shownGold_);
    if (gemsText_ != nullptr) {
        gemsText_->setString(std::to_string(shownGems_));
    }
}

void BaseScene::updateHpRestore(float dt) {
    if (hpFull_) {
        unschedule(kHpRestoreKey);
        return;
    }
    DataManager* data = DataManager::getInstance();
    // A true result means that a heart has arrived. Only the shown count rises here; nothing is
    // added to DataManager.
    if (stepHpCountdown(secondsToNextHp_, dt, data->getHpRestore())) {
        ++shownHp_;
        if (hpText_ != nullptr) {
            hpText_->setString(std::to_string(shownHp_));
        }
        if (shownHp_ >= data->getHpMax()) {
            if (hpTimeText_ != nullptr) {
                hpTimeText_->setString(JsonManager::getInstance()->getTextString(kHpFullTextId));
            }
            unschedule(kHpRestoreKey);
            // Returning here keeps the countdown text below from replacing the full text.
            return;
        }
    }
    if (hpTimeText_ != nullptr) {
        hpTimeText_->setString(formatHpCountdown(secondsToNextHp_));
    }
}

// The shop gets the current scene layer, not this one. `shopType` is cast unchecked, so it must be
// a ShopLayer::ShopType value, and the call-back needs this screen to be alive when it runs.
void BaseScene::openShop(int shopType) {
    // No tip: the player asked for the shop. The bar is the one to refresh.
    ShopLayer::openUnlessThere(SceneManager::getInstance()->getCurSceneLayer(),
                               static_cast<ShopLayer::ShopType>(shopType), TAG_SHOP, 0, false,
                               [this] { updateData(); });
}

void BaseScene::onJewelEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    // The listener hears each phase of a touch; acting on Ended alone makes one tap open the shop
    // once, when the finger lifts.
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    openShop(ShopLayer::SHOP_GOLD);
}

void BaseScene::onHonorEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    openShop(ShopLayer::SHOP_DIAMOND);
}

void BaseScene::onHpEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    // While the heart shop is open, another tap plays the sound but adds no second one; once that
    // child is gone, a tap builds a new shop.
    if (getChildByTag(TAG_HP_SHOP) != nullptr) {
        return;
    }
    if (ShopHp* shop = ShopHp::create()) {
        shop->setTag(TAG_HP_SHOP);
        addChild(shop);
    }
}

void BaseScene::onPlayerEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    // The tag set below is what this test finds, so at most one card is a child at a time.
    if (getChildByTag(TAG_PLAYER_CARD) != nullptr) {
        return;
    }
    if (PlayerLayer* card = PlayerLayer::create()) {
        card->setTag(TAG_PLAYER_CARD);
        addChild(card);
    }
}
