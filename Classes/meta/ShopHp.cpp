/*
 * Shows the heart count with its countdown and sells heart packs for gold. init finds the two
 * heart texts, lets createHpTime fill them and start the one-second timer if a heart is due, then
 * fills the pack slots and the closing controls. The timer works on hearts_ and secondsToNextHp_,
 * the window's own copies of what DataManager reported at the start. A buy button leads to
 * onBuyEvt, which either opens the gold shop or pays, credits the hearts and plays the closing
 * pop.
 */
#include "meta/ShopHp.h"

#include <string>

#include "Base/HpCountdown.h"
#include "Base/TouchBlocker.h"
#include "BaseScene.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/platform/analytics.h"
#include "engine/scene/label.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "meta/ShopLayer.h"

namespace {

const char* const kClassicLayout = "ui_file/CHp_Shop.csb";
const char* const kFineLayout = "ui_file/Hp_Shop.csb";
// Names the timer for schedule, unschedule and isScheduled; all three must use the same key, or
// the countdown could not be stopped or queried.
const std::string kRestoreKey = "ShopHp::updateHpRestore";
constexpr int kHintText = 113;
constexpr int kSceneSelect = 2;
constexpr float kBoughtPeakScale = 1.2f;
constexpr float kBoughtEndScale = 0.01f;

eng::ui::Text* textIn(eng::Node* parent, int tag) {
    return dynamic_cast<eng::ui::Text*>(parent->getChildByTag(tag));
}

}  // namespace

ShopHp* ShopHp::create() {
    return eng::createAutoreleased<ShopHp>([](ShopHp& win) { return win.init(); });
}

bool ShopHp::init() {
    if (!BaseWin::init()) {
        return false;
    }
    const char* layout = style_ == STYLE_CLASSIC ? kClassicLayout : kFineLayout;
    eng::Node* panel = addLayoutPanel(layout, TAG_PANEL);
    if (panel == nullptr) {
        return false;
    }
    countdownText_ = textIn(panel, TAG_COUNTDOWN_TEXT);
    heartsText_ = textIn(panel, TAG_HEARTS_TEXT);
    // Both texts are required because createHpTime and the timer write to them without a null
    // check.
    if (countdownText_ == nullptr || heartsText_ == nullptr) {
        eng::log("ShopHp: layout %s lacks the heart texts %d and %d", layout, TAG_HEARTS_TEXT,
                 TAG_COUNTDOWN_TEXT);
        return false;
    }
    createHpTime();
    if (eng::ui::Text* hint = textIn(panel, TAG_HINT_TEXT)) {
        hint->setString(JsonManager::getInstance()->getTextString(kHintText));
    }

    // Packs beyond the table's rows keep what the layout shows, with no handler.
    int slot = 0;
    // The slot counts rows in table order and the row key plays no part: the first record fills
    // tags 501 and 701, the third 503 and 703, and a fourth is not shown.
    for (const auto& [row, pack] : JsonManager::getInstance()->getShopHp()) {
        if (slot == kPackSlots) {
            break;
        }
        if (eng::ui::Text* amount = textIn(panel, TAG_FIRST_PACK_TEXT + slot)) {
            amount->setString("x" + std::to_string(pack->Hp));
        }
        if (auto* buy =
                dynamic_cast<eng::ui::Button*>(panel->getChildByTag(TAG_FIRST_BUY_BUTTON + slot))) {
            // The price starts at the middle, right of the coin on the button.
            if (eng::Label* title = buy->getTitleLabel()) {
                // Anchoring at the left edge makes the price grow to the right, so a longer number
                // does not run back over the coin.
                title->setAnchorPoint(eng::Vec2(0, 0.5f));
                title->setPosition(
                    eng::Vec2(buy->getContentSize().width / 2, buy->getContentSize().height / 2));
            }
            buy->setTitleText(std::to_string(pack->Price));
            // Copied out so that the listener holds plain numbers and charges the same price that
            // the button shows.
            const int hearts = pack->Hp;
            const int price = pack->Price;
            buy->addTouchEventListener(
                [this, hearts, price](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                    onBuyEvt(sender, type, hearts, price);
                });
        }
        ++slot;
    }
    if (panel->getChildByTag(TAG_CLOSE_BUTTON) == nullptr) {
        eng::log("ShopHp: layout %s has no close button %d", layout, TAG_CLOSE_BUTTON);
        return false;
    }
    createClose();
    createBeginAni();

    addOutsideTapClose();
    return true;
}

void ShopHp::createHpTime() {
    DataManager* data = DataManager::getInstance();
    // Returns the heart count and fills secondsToNextHp_ through its argument, so both come from
    // one read.
    hearts_ = data->getHpNumber(secondsToNextHp_);
    heartsText_->setString(std::to_string(hearts_));
    // A count above the cap is treated as full too, and no timer is started for it.
    if (hearts_ >= data->getHpMax()) {
        showFull();
        return;
    }
    if (!data->refillsHearts()) {
        // No heart is coming: nothing to count down.
        countdownText_->setString(formatHpCountdown(0));
        return;
    }
    setHpTimeTxt();
    schedule([this](float dt) { updateHpRestore(dt); }, 1.0f, kRestoreKey);
}

void ShopHp::updateHpRestore(float dt) {
    DataManager* data = DataManager::getInstance();
    // Takes dt off the seconds and reports when a heart falls due; the refill interval is passed
    // in for starting the next wait.
    if (stepHpCountdown(secondsToNextHp_, dt, data->getHpRestore())) {
        ++hearts_;
        heartsText_->setString(std::to_string(hearts_));
        if (hearts_ >= data->getHpMax()) {
            showFull();
            unschedule(kRestoreKey);
            // Returns before setHpTimeTxt, which would overwrite the full text with a time.
            return;
        }
    }
    setHpTimeTxt();
}

void ShopHp::setHpTimeTxt() {
    countdownText_->setString(formatHpCountdown(secondsToNextHp_));
}

bool ShopHp::isCountingDown() const {
    return isScheduled(kRestoreKey);
}

void ShopHp::showFull() {
    countdownText_->setString(JsonManager::getInstance()->getTextString(kHpFullTextId));
}

void ShopHp::onBuyEvt(eng::Ref*, eng::ui::Widget::TouchEventType type, int hearts, int price) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    DataManager* data = DataManager::getInstance();
    // Gold equal to the price is enough: 300 buys a pack at 300, while 299 opens the gold shop and
    // charges nothing.
    if (data->getJewel() < price) {
        // The heart shop stays open beneath.
        ShopLayer::openOnShortage(ShopLayer::SHOP_GOLD, ShopLayer::TAG_SHOP_LAYER, kGoldShopZOrder);
        return;
    }
    SceneManager* scenes = SceneManager::getInstance();
    // The cast can give null even on this scene, and the purchase then takes the DataManager path
    // below. Just one of the two paths runs, so the pack is paid for and credited once.
    auto* topBar = scenes->getCurSceneType() == kSceneSelect
                       ? dynamic_cast<BaseScene*>(scenes->getCurSceneLayer())
                       : nullptr;
    if (topBar != nullptr) {
        topBar->updateJewelNumber(-price, true);
        topBar->updateHpNumber(hearts);
    } else {
        data->addHpNumber(hearts);
        data->addJewel(-price);
    }
    eng::Analytics::instance().itemPurchase("体力x" + std::to_string(hearts), 1, price);

    // One purchase per window: it closes with a pop.
    addChild(createTouchBlocker(winSize_));
    // The panel grows to 1.2 in 0.15 s and shrinks to 0.01 in 0.2 s, so close() runs about 0.35 s
    // after the tap. The blocker added above covers that time, in which a second tap could
    // otherwise buy again.
    root_->runAction(
        eng::Sequence::create({eng::ScaleTo::create(kBoughtGrowSeconds, kBoughtPeakScale),
                               eng::ScaleTo::create(kBoughtShrinkSeconds, kBoughtEndScale),
                               eng::CallFunc::create([this] { close(); })}));
}
