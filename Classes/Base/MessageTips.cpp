/*
 * Builds message layers of several kinds: a notice with one button, a yes/no question, a passing
 * band of text, and a purchase receipt. Each init stores the window size and the call-backs,
 * builds its children, and attaches the layer to the running scene itself through show, so callers
 * need not add it. Button taps all end in answer, which runs the chosen call-back once and
 * schedules the removal; the band has no buttons and removes the layer at the end of its own fade.
 */
#include "Base/MessageTips.h"

#include <cstdio>

#include "data/DataManager.h"
#include "data/PlayerTypes.h"
#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/ref.h"
#include "engine/core/director.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"

namespace {

using eng::ui::Layout;
using eng::ui::Widget;

const eng::Color3B kBlack(0, 0, 0);
const eng::Color4B kBlackText(0, 0, 0, 255);
constexpr uint8_t kDimOpacity = 150;
const char* const kRemoveKey = "MessageTips.remove";

bool chinese() {
    return DataManager::getInstance()->isChinese();
}

// The format must hold exactly one %d. A result longer than 127 bytes is cut off but still
// terminated.
std::string formatNumber(const char* format, int value) {
    char text[128];
    std::snprintf(text, sizeof(text), format, value);
    return text;
}

// A black system-font text centred at `position` of `parent`.
eng::Label* addBlackText(eng::Node* parent, const std::string& text, float size,
                         const eng::Vec2& position) {
    eng::Label* label = eng::Label::createWithSystemFont(text, "Arial", size);
    if (!label)
        return nullptr;
    label->setTextColor(kBlackText);
    label->setPosition(position);
    parent->addChild(label);
    return label;
}

// Makes an invisible touch target and returns it, so that the caller can put a caption inside; the
// caption's position is then relative to the area.
Layout* addTouchArea(eng::Node* parent, const eng::Size& size, const eng::Vec2& position,
                     Widget::TouchEventCallback listener) {
    Layout* area = Layout::create();
    area->setContentSize(size);
    area->setPosition(position);
    area->setTouchEnabled(true);
    area->addTouchEventListener(std::move(listener));
    parent->addChild(area);
    return area;
}

// Gives null when the picture cannot be loaded, which callers test before adding anything to it.
eng::Sprite* addCentredSprite(eng::Node* parent, const char* path, const eng::Size& winSize) {
    eng::Sprite* sprite = eng::Sprite::create(path);
    if (!sprite)
        return nullptr;
    sprite->setPosition(winSize.width / 2, winSize.height / 2);
    parent->addChild(sprite);
    return sprite;
}

}  // namespace

MessageTips* MessageTips::create(const std::string& message, const std::string& second,
                                 const Callback& ok) {
    return eng::createAutoreleased<MessageTips>(
        [&](MessageTips& tips) { return tips.init(message, second, ok); });
}

MessageTips* MessageTips::create(const std::string& message, const Callback& ok,
                                 const Callback& cancel) {
    return eng::createAutoreleased<MessageTips>(
        [&](MessageTips& tips) { return tips.init(message, ok, cancel); });
}

MessageTips* MessageTips::createBuyMusic(int price, const Callback& ok, const Callback& cancel) {
    return eng::createAutoreleased<MessageTips>(
        [&](MessageTips& tips) { return tips.initBuyMusic(price, ok, cancel); });
}

MessageTips* MessageTips::create(int amount) {
    return eng::createAutoreleased<MessageTips>(
        [amount](MessageTips& tips) { return tips.init(amount); });
}

bool MessageTips::init(const std::string& message, const std::string& /*second*/,
                       const Callback& ok) {
    if (!Layer::init())
        return false;
    winSize_ = eng::Director::getInstance()->getWinSize();
    ok_ = ok;
    // Added before the box so that it lies behind it. Being touch-enabled, it also keeps taps from
    // reaching the scene underneath.
    addDimmingPanel();
    if (eng::Sprite* background = addCentredSprite(this, "test/TipsBg_01.png", winSize_)) {
        if (eng::Label* label = eng::Label::createWithSystemFont(message, "Helvetica", 36)) {
            label->setColor(kBlack);
            label->setPosition(277, 153);
            background->addChild(label);
        }
        // The whole bottom strip of the box, 90 high, acts as the button; the caption sits in its
        // middle at y 45.
        Layout* area = addTouchArea(
            background, eng::Size(background->getContentSize().width, 90), eng::Vec2(0, 0),
            [this](eng::Ref* sender, Widget::TouchEventType type) { onOkEvt(sender, type); });
        addBlackText(area, chinese() ? "确定" : "Ok", 36,
                     eng::Vec2(area->getContentSize().width / 2, 45));
    }
    show();
    return true;
}

bool MessageTips::init(const std::string& message, const Callback& ok, const Callback& cancel) {
    if (!Layer::init())
        return false;
    winSize_ = eng::Director::getInstance()->getWinSize();
    ok_ = ok;
    cancel_ = cancel;
    // One call-back is enough to make this a question that waits for an answer. With neither,
    // there is nothing to ask and the message becomes a band that goes away by itself.
    if (ok || cancel) {
        addDimmingPanel();
        // An empty message stands for the standard question about paying with diamonds.
        addConfirmationBox(message.empty() ? (chinese() ? "确定使用钻石购买" : "Cost Diamond!")
                                           : message);
        show();
        return true;
    }
    Layout* band = Layout::create();
    band->setContentSize(eng::Size(winSize_.width, 120));
    band->setBackgroundColorType(Layout::BackgroundColorType::Solid);
    band->setBackgroundColor(eng::Color3B(255, 0, 0));
    band->setBackgroundColorOpacity(220);
    band->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    band->setPosition(winSize_.width / 2, winSize_.height / 2);
    addChild(band, 0, TAG_TOAST_BAND);
    if (eng::Label* label = eng::Label::createWithSystemFont(message, "Arial", 38)) {
        label->setPosition(winSize_.width / 2, 60);
        band->addChild(label);
        // The label fades by an action of its own, with the same hold and fade times as the band,
        // so that text and background disappear together.
        label->runAction(eng::Sequence::create(
            {eng::DelayTime::create(kToastHold), eng::FadeOut::create(kToastFade)}));
    }
    // The removal is the last step of the band's sequence, so the layer goes only after the fade
    // is complete. The band is a child of this layer, which is why its action can use the bare
    // pointer.
    band->runAction(
        eng::Sequence::create({eng::DelayTime::create(kToastHold), eng::FadeOut::create(kToastFade),
                               eng::CallFunc::create([this] { removeMessage(0); })}));
    show();
    return true;
}

bool MessageTips::initBuyMusic(int price, const Callback& ok, const Callback& cancel) {
    if (!Layer::init())
        return false;
    winSize_ = eng::Director::getInstance()->getWinSize();
    ok_ = ok;
    cancel_ = cancel;
    addDimmingPanel();
    // Only this kind of message stores its box, because only here does a tap beside the box count
    // as an answer.
    dialogBox_ = addConfirmationBox(
        formatNumber(chinese() ? "使用%d金币解锁音乐" : "Unlock music %d golds", price));
    show();
    Layout* outside = addTouchArea(
        this, winSize_, eng::Vec2(0, 0),
        [this](eng::Ref* sender, Widget::TouchEventType type) { onOutSideEvt(sender, type); });
    // The area covers the whole window, box included, so it must pass touches on, or the two
    // buttons would not get theirs.
    outside->setSwallowTouches(false);
    outside->setLocalZOrder(kZOrder);
    return true;
}

bool MessageTips::init(int amount) {
    if (!Layer::init())
        return false;
    winSize_ = eng::Director::getInstance()->getWinSize();
    // The receipt takes no call-back from the caller: confirming it removes the store's blocker
    // from the scene, after which answer closes the receipt as usual.
    ok_ = [this] { removeBuyLayout(); };
    style_ = DataManager::getInstance()->getStyle();
    const bool classic = style_ == STYLE_CLASSIC;
    eng::Sprite* background = addCentredSprite(
        this, classic ? "style_classic_ui/Sp_QL_tcDiC.png" : "ui/Sp_QL_tcDiC.png", winSize_);
    if (background) {
        // Both texts contain one %d for the amount. The second pair breaks into two lines, which
        // is why it is set smaller and lower, leaving room for the picture above.
        const char* format = nullptr;
        if (classic)
            format = chinese() ? "您已获得%d宝石" : "You have got %d gems";
        else
            format = chinese() ? "您已获得%d钻石,\n感谢您的惠顾!"
                               : "You get %d diamonds,\nThanks for your patronage!";
        if (!classic) {
            if (eng::Sprite* picture = eng::Sprite::create("image/Sp_QL_czcg.png")) {
                picture->setPosition(240, 249);
                background->addChild(picture);
            }
        }
        if (eng::Label* text = eng::Label::createWithSystemFont(formatNumber(format, amount),
                                                                "Helvetica", classic ? 34 : 30)) {
            text->setVerticalAlignment(eng::TextVAlignment::Center);
            text->setPosition(240, classic ? 194 : 157);
            background->addChild(text);
        }
        // The classic button is one picture for both languages and gets its title in code;
        // otherwise the language decides which picture is used and no title is set.
        const char* buttonImage = classic     ? "style_classic_ui/Bt_QL_xitongdi.png"
                                  : chinese() ? "ui/Bt_QL_ok_cn.png"
                                              : "ui/Bt_QL_ok.png";
        eng::ui::Button* button = eng::ui::Button::create(buttonImage);
        if (classic) {
            button->setTitleFontSize(36);
            button->setTitleText(chinese() ? "确定" : "Ok");
        }
        button->setPosition(eng::Vec2(240, classic ? 75 : 73));
        button->setTouchEnabled(true);
        button->addTouchEventListener(
            [this](eng::Ref* sender, Widget::TouchEventType type) { onOkEvt(sender, type); });
        background->addChild(button);
    }
    show();
    return true;
}

// Takes its size from winSize_, so each init must set that first.
void MessageTips::addDimmingPanel() {
    Layout* panel = Layout::create();
    panel->setContentSize(winSize_);
    panel->setBackgroundColorType(Layout::BackgroundColorType::Solid);
    panel->setBackgroundColor(kBlack);
    panel->setBackgroundColorOpacity(kDimOpacity);
    panel->setTouchEnabled(true);
    addChild(panel);
}

eng::Sprite* MessageTips::addConfirmationBox(const std::string& title) {
    eng::Sprite* box = addCentredSprite(this, "image/dialogBg.png", winSize_);
    if (!box)
        return nullptr;
    if (eng::Label* label = addBlackText(box, title, 38, eng::Vec2(274, 163))) {
        // Wraps long questions at 80% of the box width, which leaves a margin on both sides.
        label->setMaxLineWidth(box->getContentSize().width * 0.8f);
        // Words stay whole; Chinese text may break between any two characters anyway.
        label->setHorizontalAlignment(eng::TextHAlignment::Center);
    }
    const bool zh = chinese();
    // The two answers lie side by side along the bottom of the box, 274 wide each: OK from x 0 to
    // 274, cancel from 274 to 548. Each caption is centred in its half at (137, 46).
    Layout* ok = addTouchArea(
        box, eng::Size(274, 92), eng::Vec2(0, 0),
        [this](eng::Ref* sender, Widget::TouchEventType type) { onOkEvt(sender, type); });
    addBlackText(ok, zh ? "确定" : "YES", 35, eng::Vec2(137, 46));
    Layout* cancel = addTouchArea(
        box, eng::Size(274, 92), eng::Vec2(274, 0),
        [this](eng::Ref* sender, Widget::TouchEventType type) { onCancell(sender, type); });
    addBlackText(cancel, zh ? "取消" : "NO", 35, eng::Vec2(137, 46));
    return box;
}

// Allows one message per scene at a time: if one with this tag is already up, the new one is not
// attached and never appears. Without a running scene nothing is attached either. The scene's
// reference is what keeps the layer alive after creation.
void MessageTips::show() {
    eng::Scene* scene = eng::Director::getInstance()->getRunningScene();
    if (!scene || scene->getChildByTag(TAG_MESSAGE_TIPS))
        return;
    scene->addChild(this, kZOrder, TAG_MESSAGE_TIPS);
}

// Finds the blocker by tag in the scene running at the time of the tap. If there is no scene or no
// blocker, nothing happens.
void MessageTips::removeBuyLayout() {
    if (eng::Scene* scene = eng::Director::getInstance()->getRunningScene())
        scene->removeChildByTag(TAG_STORE_BLOCKER, true);
}

// Shared by the band's fade and the delayed close, which explains the ignored time argument. The
// scene may have held the last reference, so callers do nothing with the layer afterwards.
void MessageTips::removeMessage(float /*dt*/) {
    removeFromParentAndCleanup(true);
}

void MessageTips::answer(const Callback& callback) {
    // The box stays up for kCloseDelay; a second tap then must not pay twice.
    if (answered_)
        return;
    // Set before the call-back runs, so that a call-back which leads back here cannot answer
    // again.
    answered_ = true;
    if (callback)
        callback();
    // Closing is left to the scheduler, so the layer is still there while the call-back and the
    // touch handler finish. An empty call-back only closes the box.
    scheduleOnce([this](float dt) { removeMessage(dt); }, kCloseDelay, kRemoveKey);
}

// A touch reports several stages; acting only on the end makes one tap one answer and ignores a
// cancelled touch.
void MessageTips::onOkEvt(eng::Ref* /*sender*/, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::Ended)
        answer(ok_);
}

void MessageTips::onCancell(eng::Ref* /*sender*/, Widget::TouchEventType type) {
    if (type == Widget::TouchEventType::Ended)
        answer(cancel_);
}

// Sees taps on the box too, since its area covers the window, and leaves those to the buttons.
void MessageTips::onOutSideEvt(eng::Ref* sender, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::Ended || !dialogBox_)
        return;
    // The sender is the full-window area, which is a widget, so the cast holds. The end point is
    // compared directly with the box's bounds in this layer, which relies on the layer staying at
    // the scene's origin.
    const eng::Vec2 end = static_cast<Widget*>(sender)->getTouchEndPosition();
    // The empty call-back closes the question without running either ok_ or cancel_, so the caller
    // is not told of a tap outside.
    if (!dialogBox_->getBoundingBox().containsPoint(end))
        answer(Callback());
}
