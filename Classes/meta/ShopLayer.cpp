#include "meta/ShopLayer.h"

#include "BridgeAd.h"
#include "data/MusicManager.h"
#include "engine/core/director.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"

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
