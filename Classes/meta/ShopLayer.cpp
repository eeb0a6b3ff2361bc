#include "meta/ShopLayer.h"

#include "BridgeAd.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "engine/action/composite_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/core/director.h"
#include "engine/scene/label.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"

namespace {
constexpr int kGoldShortText = 179;  // Text.json
constexpr int kGemsShortText = 180;
constexpr float kTipsHold = 0.5f;
constexpr float kTipsFade = 0.3f;
constexpr float kTipsY = 345;  // the middle of the shop's list
}  // namespace

ShopLayer* ShopLayer::create(ShopType type) {
    return eng::createAutoreleased<ShopLayer>([type](ShopLayer& shop) { return shop.init(type); });
}

bool ShopLayer::init(ShopType type) {
    if (!eng::Layer::init()) {
        return false;
    }
    type_ = type;
    BridgeAd::createIOSiAPBridge();
    const eng::Size winSize = eng::Director::getInstance()->getWinSize();
    eng::ui::Layout* backdrop = eng::ui::Layout::create();
    backdrop->setContentSize(winSize);
    backdrop->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::Solid);
    backdrop->setBackgroundColor(eng::Color3B(30, 30, 40));
    backdrop->setTouchEnabled(true);
    addChild(backdrop);

    eng::ui::Button* back = eng::ui::Button::create("CloseSelected.png");
    back->setTag(TAG_BACK_BUTTON);
    back->setPosition(eng::Vec2(60, winSize.height - 60));
    back->addClickEventListener([this](eng::Ref*) { onBack(); });
    addChild(back);
    return true;
}

void ShopLayer::onBack() {
    MusicManager::getInstance()->playButton();
    if (backCallback_) {
        backCallback_();
    }
    removeFromParentAndCleanup(true);
}

void ShopLayer::createTips(ShopType type) {
    if (getChildByTag(TAG_TIPS) != nullptr) {
        return;
    }
    const eng::Size winSize = eng::Director::getInstance()->getWinSize();
    eng::ui::Layout* band = eng::ui::Layout::create();
    band->setContentSize(eng::Size(winSize.width, 120));
    band->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    band->setPosition(eng::Vec2(winSize.width / 2, kTipsY));
    band->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::Solid);
    band->setBackgroundColor(eng::Color3B(255, 0, 0));
    band->setBackgroundColorOpacity(220);
    addChild(band, 99, TAG_TIPS);
    const int text = type == SHOP_DIAMOND ? kGemsShortText : kGoldShortText;
    if (eng::Label* label = eng::Label::createWithSystemFont(
            JsonManager::getInstance()->getTextString(text), "Arial", 30)) {
        label->setPosition(eng::Vec2(winSize.width / 2, 60));
        band->addChild(label);
        label->runAction(eng::Sequence::create(
            {eng::DelayTime::create(kTipsHold), eng::FadeOut::create(kTipsFade)}));
    }
    band->runAction(eng::Sequence::create(
        {eng::DelayTime::create(kTipsHold), eng::FadeOut::create(kTipsFade)}));
    scheduleOnce([this](float) { removeChildByTag(TAG_TIPS); }, kTipsHold + kTipsFade, "shop_tips");
}
