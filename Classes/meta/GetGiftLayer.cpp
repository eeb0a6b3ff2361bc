/*
 * Pays out one step of the gift chain in two phases. init checks that the step has a record and
 * createAni starts the box. The box's completion event, a timer or createAni itself then leads to
 * onBeginAniEvt, which lets just the first of them through by way of shown_. That call reads the
 * step again, stacks the panel, flash, gift pieces and close button over the box, and does the
 * crediting between drawing the pieces and adding the button.
 */
#include "meta/GetGiftLayer.h"

#include <string>

#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/PlayerTypes.h"
#include "data/SaturatingAdd.h"
#include "engine/action/composite_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/ui/armature/armature.h"
#include "engine/ui/armature/armature_animation.h"
#include "engine/ui/armature/armature_data_manager.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"

namespace {

const char* const kArmatureFile = "Animation/libaodonghua.ExportJson";
const char* const kArmatureName = "libaodonghua";
const char* const kRaysImage = "image/Sp_rewardBg.png";
const char* const kGiftImage = "image/Sp_jewel.png";
const char* const kFont = "Arial";
constexpr float kPurseFontSize = 32;
constexpr float kTitleFontSize = 64;
constexpr int kTextGift = 175;
// The gift swings this far to either side of the centre, 50 from lowest to highest.
constexpr float kBobHeight = 25;
// Names the fallback timer so that onBeginAniEvt can cancel it when the box finishes first.
const std::string kRevealTimeoutKey = "GetGiftLayer::revealTimeout";

const eng::Color3B kFineBackground(40, 82, 139);
const eng::Color3B kClassicBackground(127, 127, 127);
const eng::Color4B kTitleColor(255, 128, 0, 255);

// The images that differ between the two styles; the rays and the gift picture are shared.
struct StyleImages {
    const char* gold;
    const char* close;
};
const StyleImages kFineImages{"image/Sp_QL_HuoBi02.png", "ui/Bt_QL_zt_fh.png"};
const StyleImages kClassicImages{"style_classic_res/Sp_QL_HuoBi02.png",
                                 "style_classic_res/Bt_QL_zt_f02.png"};

// The image, or a blank sprite when it cannot be loaded (logged), so the
// layout stays whole.
eng::Sprite* spriteOf(const std::string& path) {
    eng::Sprite* sprite = eng::Sprite::create(path);
    return sprite != nullptr ? sprite : eng::Sprite::create();
}

}  // namespace

GetGiftLayer* GetGiftLayer::create() {
    return eng::createAutoreleased<GetGiftLayer>([](GetGiftLayer& win) { return win.init(); });
}

GetGiftLayer::~GetGiftLayer() {
    // Pairs with addArmatureFileInfo in createAni, but also runs for a window whose init returned
    // false before the file was added.
    eng::ui::ArmatureDataManager::instance().removeArmatureFileInfo(kArmatureFile);
}

bool GetGiftLayer::init() {
    if (!BaseWin::init()) {
        return false;
    }
    const int step = DataManager::getInstance()->getCurGiftID();
    // Checked before createAni so that a chain with no step left plays no sound and opens no box.
    if (JsonManager::getInstance()->getPackageWithID(step) == nullptr) {
        eng::log("GetGiftLayer: gift %d has no Package.json record; no window", step);
        return false;
    }
    createAni();
    return true;
}

void GetGiftLayer::createAni() {
    MusicManager::getInstance()->playGetReward();
    eng::ui::ArmatureDataManager::instance().addArmatureFileInfo(kArmatureFile);
    box_ = eng::ui::Armature::create(kArmatureName);
    // The emptiness test must come before front(), which is undefined on an empty list. The
    // pointer stays null without an armature or without movements.
    const eng::ui::MovementData* opening =
        box_ != nullptr && !box_->getArmatureData().movements.empty()
            ? &box_->getArmatureData().movements.front()
            : nullptr;
    if (box_ != nullptr) {
        box_->setPosition(eng::Vec2(winSize_.width / 2, winSize_.height / 2));
        addChild(box_);
    }
    // onAnimation reacts to COMPLETE alone, so a looping movement would leave the player waiting
    // for the timer. A box that exists stays as a child under the panel.
    if (opening == nullptr || opening->loop) {
        eng::log(
            "GetGiftLayer: the gift box has no one-off first movement; the gift shows at once");
        onBeginAniEvt();
        return;
    }
    box_->getAnimation()->setMovementEventCallback(
        [this](eng::ui::Armature* armature, eng::ui::MovementEventType type,
               const std::string& movement) { onAnimation(armature, type, movement); });
    box_->getAnimation()->playWithIndex(0);
    // A movement that never reports its end does not keep the gift back.
    scheduleOnce([this](float) { onBeginAniEvt(); }, kRevealTimeoutSeconds, kRevealTimeoutKey);
}

void GetGiftLayer::onAnimation(eng::ui::Armature*, eng::ui::MovementEventType type,
                               const std::string&) {
    if (type == eng::ui::MovementEventType::COMPLETE) {
        onBeginAniEvt();
    }
}

void GetGiftLayer::onBeginAniEvt() {
    if (shown_) {
        return;
    }
    // Set before the record check, so a later event or timer does nothing even when there turns
    // out to be no gift.
    shown_ = true;
    unschedule(kRevealTimeoutKey);
    if (box_ != nullptr) {
        box_->getAnimation()->setMovementEventCallback(nullptr);
    }
    DataManager* data = DataManager::getInstance();
    const int step = data->getCurGiftID();
    const DataPackage* gift = JsonManager::getInstance()->getPackageWithID(step);
    if (gift == nullptr) {
        // Another window has moved the chain on meanwhile.
        eng::log("GetGiftLayer: gift %d has no Package.json record; nothing given", step);
        // The removal can drop the last reference to the window, so nothing may touch its members
        // after this.
        removeFromParentAndCleanup(true);
        return;
    }
    // Siblings are drawn in the order they are added. The panel hides the box, the flash whitens
    // the panel, and the pieces and button added later stand clear of the flash.
    addRewardPanel();
    addFlash();
    eng::log("领取礼物id====%d====", step);
    // The chain moves on before the payment, while gift still points to the old step's record: at
    // step 4 the window stores 5 and pays record 4.
    data->setCurGiftID(step + 1);
    // Must run before rewardWithType, because it adds the amount to the purse itself. With 100 in
    // the purse and a gift of 20 it writes 120; after a payment into that purse it would write
    // 140.
    addGiftPieces(gift->Reward);
    data->rewardWithType(gift->Reward_type, gift->Reward);
    addCloseButton();
}

void GetGiftLayer::addRewardPanel() {
    rewardPanel_ = eng::ui::Layout::create();
    rewardPanel_->setContentSize(winSize_);
    rewardPanel_->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::Solid);
    rewardPanel_->setBackgroundColor(style_ == STYLE_CLASSIC ? kClassicBackground
                                                             : kFineBackground);
    // The panel takes taps that miss the close button.
    rewardPanel_->setTouchEnabled(true);
    addChild(rewardPanel_);
}

void GetGiftLayer::addFlash() {
    auto* flash = eng::ui::Layout::create();
    // The flash is centred on the window's origin because no position is set, so it needs twice
    // the size. For a 640 by 960 window it spans -640..640 and -960..960, which just covers the
    // window; at single size it would reach only 320 by 480.
    flash->setContentSize(eng::Size(winSize_.width * 2, winSize_.height * 2));
    flash->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    flash->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::Solid);
    flash->setBackgroundColor(eng::Color3B(255, 255, 255));
    flash->setBackgroundColorOpacity(255);
    addChild(flash);
    flash->runAction(eng::FadeTo::create(0.5f, 0));
}

void GetGiftLayer::addGiftPieces(int amount) {
    const StyleImages& images = style_ == STYLE_CLASSIC ? kClassicImages : kFineImages;
    const float w = winSize_.width;
    const float h = winSize_.height;
    const eng::Vec2 centre(w / 2, h / 2);

    // The gold purse as it will stand, whatever the gift is.
    eng::Label* purse = eng::Label::createWithSystemFont(
        std::to_string(saturatingAdd(DataManager::getInstance()->getJewel(), amount)), kFont,
        kPurseFontSize);
    const eng::Size purseSize = purse->getContentSize();
    // Leaves 30 to the right edge and 10 to the top. In a 640 wide window a label 100 wide is
    // centred at 560 and ends at 610.
    purse->setPosition(eng::Vec2(w - purseSize.width / 2 - 30, h - purseSize.height / 2 - 10));
    addChild(purse);
    eng::Sprite* coin = spriteOf(images.gold);
    // Keeps a gap of 10 between coin and number, however long the number is.
    coin->setPosition(purse->getPosition() -
                      eng::Vec2(purseSize.width / 2 + coin->getContentSize().width / 2 + 10, 0));
    addChild(coin);

    eng::Label* title = eng::Label::createWithSystemFont(
        JsonManager::getInstance()->getTextString(kTextGift) + ":x" + std::to_string(amount), kFont,
        kTitleFontSize);
    title->setTextColor(kTitleColor);
    title->setPosition(eng::Vec2(w / 2, 0.75f * h));
    addChild(title);

    eng::Sprite* rays = spriteOf(kRaysImage);
    rays->setPosition(centre);
    rays->setScale(2.0f);
    addChild(rays);
    // At 45 degrees a second a full turn takes 8 seconds.
    rays->runAction(eng::RepeatForever::create(eng::RotateBy::create(1.0f, kRaysDegreesPerSecond)));

    eng::Sprite* gift = spriteOf(kGiftImage);
    gift->setPosition(centre);
    addChild(gift);
    // The four moves add up to zero (0, 25, 0, -25, 0), so the endless repeat does not drift. One
    // round takes 4 seconds.
    gift->runAction(eng::RepeatForever::create(
        eng::Sequence::create({eng::MoveBy::create(1.0f, eng::Vec2(0, kBobHeight)),
                               eng::MoveBy::create(1.0f, eng::Vec2(0, -kBobHeight)),
                               eng::MoveBy::create(1.0f, eng::Vec2(0, -kBobHeight)),
                               eng::MoveBy::create(1.0f, eng::Vec2(0, kBobHeight))})));
}

void GetGiftLayer::addCloseButton() {
    const StyleImages& images = style_ == STYLE_CLASSIC ? kClassicImages : kFineImages;
    closeButton_ = eng::ui::Button::create(images.close);
    // The button's lower edge sits 50 above the window's bottom: a button 80 high is centred at
    // 90.
    closeButton_->setPosition(
        eng::Vec2(winSize_.width / 2, closeButton_->getContentSize().height / 2 + 50));
    closeButton_->addClickEventListener([this](eng::Ref*) { removeFromParentAndCleanup(true); });
    addChild(closeButton_);
}
