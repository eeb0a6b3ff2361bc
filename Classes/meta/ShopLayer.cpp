// The shop's frame: backdrop, back button, the two tabs with their purses,
// the list, the shortage tip, and the way every opener adds the shop.
#include "meta/ShopLayer.h"

#include <string>

#include "Base/CListView.h"
#include "Base/FitWidth.h"
#include "BaseScene.h"
#include "BridgeAd.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "engine/action/composite_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/scale9_sprite.h"
#include "engine/ui/text.h"
#include "meta/LimitPackageCarousel.h"

namespace {

const char* const kBackImage = "style_classic_res/Bt_QL_zt_f03.png";
const char* const kTabImage = "style_classic_res/Sp_QL_SCDi04.png";
const char* const kShownTabImage = "style_classic_res/Sp_QL_SCDi03.png";
const char* const kGemIcon = "style_classic_res/Sp_QL_HuoBi01.png";
const char* const kGoldIcon = "style_classic_res/Sp_QL_HuoBi02.png";
const eng::Color3B kBackdropColor(34, 37, 46);
// Taken from the carousel's own kTop, so the back button, the tabs and the list height in init all
// move with it when it changes.
constexpr float kTabsHeight = LimitPackageCarousel::kTop;  // tabs and back button
constexpr float kCountFontSize = 26;
constexpr float kPressZoom = 0.01f;

constexpr int kGemTipText = 180;
constexpr int kGoldTipText = 179;
constexpr float kTipBandHeight = 120;
constexpr uint8_t kTipBandOpacity = 220;
constexpr float kTipFontSize = 54;
constexpr float kTipMargin = 20;  // a long text is scaled down to keep this clear
constexpr float kTipHold = 0.5f;
constexpr float kTipFade = 0.3f;
const std::string kDeleteTipsKey = "ShopLayer::onDeleteTips";

constexpr int kSceneSelect = 2;
constexpr int kSceneAchievement = 5;

// Starts the fade only; the node stays a child at zero opacity until onDeleteTips removes it.
void fadeAfterHold(eng::Node* node) {
    node->runAction(
        eng::Sequence::create({eng::DelayTime::create(kTipHold), eng::FadeOut::create(kTipFade)}));
}

}  // namespace

// Works in a fixed order: the cheap refusals first, then the build, the tip and the call-back, and
// addChild last, so a shop that failed to build never reaches the screen. The tip needs a finished
// init because createTips measures list_.
ShopLayer* ShopLayer::openUnlessThere(eng::Node* parent, ShopType type, int tag, int zOrder,
                                      bool withTip, const std::function<void()>& back) {
    if (parent == nullptr) {
        eng::log("ShopLayer: no screen to open the shop on");
        return nullptr;
    }
    // A second tap while the shop is up ends here without a log line, so a null result alone does
    // not tell a caller that something failed.
    if (parent->getChildByTag(tag) != nullptr) {
        return nullptr;
    }
    ShopLayer* shop = create(type);
    if (shop == nullptr) {
        eng::log("ShopLayer: the shop could not be built");
        return nullptr;
    }
    if (withTip) {
        shop->createTips(type);
    }
    shop->setBackCallback(back);
    parent->addChild(shop, zOrder, tag);
    return shop;
}

// Chooses only the parent and the back call-back and leaves the rest to openUnlessThere. With no
// current screen layer the null goes through and is logged there, and the lambda holding it is
// dropped unused. On other scene keys the call-back stays empty, which onBack allows for.
ShopLayer* ShopLayer::openOnShortage(ShopType type, int tag, int zOrder) {
    SceneManager* scenes = SceneManager::getInstance();
    eng::Layer* screen = scenes->getCurSceneLayer();
    std::function<void()> refreshTopBar;
    const int key = scenes->getCurSceneType();
    if (key == kSceneSelect || key == kSceneAchievement) {
        // The shop is the screen's child, so the screen outlives the call.
        refreshTopBar = [screen] {
            if (auto* bar = dynamic_cast<BaseScene*>(screen)) {
                bar->updateData();
            }
        };
    }
    return openUnlessThere(screen, type, tag, zOrder, true, refreshTopBar);
}

ShopLayer* ShopLayer::create(ShopType type) {
    return eng::createAutoreleased<ShopLayer>([type](ShopLayer& shop) { return shop.init(type); });
}

// The call-back set in init holds a bare `this`, so leaving it registered would let a later credit
// call into a destroyed shop. This also runs when init failed before registering.
ShopLayer::~ShopLayer() {
    DataManager::getInstance()->setShopCallback(nullptr);
}

// The order matters: winSize_ feeds every position, both tabs must exist before getTab is used,
// and list_ must exist before createShopList fills it.
bool ShopLayer::init(ShopType type) {
    if (!eng::Layer::init()) {
        return false;
    }
    BridgeAd::createIOSiAPBridge();
    winSize_ = eng::Director::getInstance()->getWinSize();

    // Swallows every touch meant for the screen below.
    eng::ui::Layout* backdrop = eng::ui::Layout::create();
    backdrop->setContentSize(winSize_);
    backdrop->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::Solid);
    backdrop->setBackgroundColor(kBackdropColor);
    backdrop->setTouchEnabled(true);
    addChild(backdrop);

    eng::ui::Button* back = eng::ui::Button::create(kBackImage);
    back->setTag(TAG_BACK_BUTTON);
    back->setAnchorPoint(eng::Vec2(0, 0.5f));
    back->setPosition(eng::Vec2(0, winSize_.height - kTabsHeight / 2));
    back->setPressedActionEnabled(true);
    back->setZoomScale(kPressZoom);
    back->addClickEventListener([this](eng::Ref*) { onBack(); });
    addChild(back);

    DataManager* data = DataManager::getInstance();
    // Gold comes first because the gems tab ends where the gold tab begins: in a 640 wide window
    // with a 200 wide gold button, the gems tab's right edge is at 440. The accessor names are
    // crossed: getJewel reads the gold purse and getHonor the gem purse.
    gold_ = createTab(SHOP_GOLD, winSize_.width, kGoldIcon, data->getJewel());
    gems_ = createTab(SHOP_DIAMOND, winSize_.width - gold_.button->getContentSize().width, kGemIcon,
                      data->getHonor());

    createLimitPackgage();
    // The carousel's height is given for a 640 wide window and grows with the width, so a 1280
    // wide window doubles it. The list gets what remains below the tabs and this band, even when
    // the carousel could not be built.
    const float carouselHeight = LimitPackageCarousel::kHeight * winSize_.width / 640;
    list_ = CListView::create();
    list_->setContentSize(
        eng::Size(winSize_.width, winSize_.height - kTabsHeight - carouselHeight));
    list_->setAnchorPoint(eng::Vec2(0, 0));
    list_->setBounceEnabled(true);
    addChild(list_);

    createShopList(type);
    // Registered last, since updateData writes to both tabs' counters and needs them built.
    data->setShopCallback([this] { updateData(); });
    return true;
}

// A missing carousel is not fatal: the shop opens without it and carousel_ stays null, so users of
// getCarousel must check.
void ShopLayer::createLimitPackgage() {
    carousel_ = LimitPackageCarousel::create(winSize_);
    if (carousel_ == nullptr) {
        eng::log("ShopLayer: the limited packages could not be built");
        return;
    }
    addChild(carousel_);
}

// `right` is the x of the tab's right edge, as the button is anchored at its bottom right corner.
// The returned Tab holds plain pointers to nodes owned by the node tree.
ShopLayer::Tab ShopLayer::createTab(ShopType type, float right, const char* iconPath, int purse) {
    Tab tab;
    tab.button = eng::ui::Button::create(kTabImage);
    tab.button->setAnchorPoint(eng::Vec2(1, 0));
    tab.button->setPosition(eng::Vec2(right, winSize_.height - kTabsHeight));
    tab.button->setPressedActionEnabled(true);
    tab.button->setZoomScale(kPressZoom);
    tab.button->addTouchEventListener(
        [this, type](eng::Ref* sender, eng::ui::Widget::TouchEventType touch) {
            onSelectEvt(sender, touch, type);
        });
    addChild(tab.button);

    // On the renderer, so they zoom with the tab.
    eng::Node* face = tab.button->getRendererNormal();
    tab.icon = eng::Sprite::create(iconPath);
    // A missing picture leaves icon null; centreOnTab then counts its width as 0.
    if (tab.icon != nullptr) {
        tab.icon->setAnchorPoint(eng::Vec2(0, 0.5f));
        face->addChild(tab.icon);
    }
    tab.count = eng::ui::Text::create(std::to_string(purse), "Arial", kCountFontSize);
    tab.count->setAnchorPoint(eng::Vec2(1, 0.5f));
    face->addChild(tab.count);
    centreOnTab(tab);
    return tab;
}

// Must run again after every change of the count, because its width moves both pieces. With a 200
// wide tab, a 40 wide icon and a 56 wide count the pair is 100: the icon's left edge goes to 50
// and the count's right edge to 150, leaving 90 to 94 as the gap.
void ShopLayer::centreOnTab(const Tab& tab) {
    const eng::Size size = tab.button->getContentSize();
    const float iconWidth = tab.icon != nullptr ? tab.icon->getContentSize().width : 0;
    const float pair = tab.count->getContentSize().width + iconWidth + 4;
    if (tab.icon != nullptr) {
        tab.icon->setPosition(eng::Vec2(size.width / 2 - pair / 2, size.height / 2));
    }
    tab.count->setPosition(eng::Vec2(size.width / 2 + pair / 2, size.height / 2));
}

eng::ui::Button* ShopLayer::getTab(ShopType type) const {
    return type == SHOP_GOLD ? gold_.button : gems_.button;
}

eng::ui::Text* ShopLayer::getCount(ShopType type) const {
    return type == SHOP_GOLD ? gold_.count : gems_.count;
}

void ShopLayer::onSelectEvt(eng::Ref*, eng::ui::Widget::TouchEventType touch, ShopType tab) {
    if (touch != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    createShopList(tab);
}

void ShopLayer::createShopList(ShopType type) {
    // tabShown_ is needed because shownType_ starts as SHOP_DIAMOND: without it the first call for
    // the gems tab would return here and leave the list empty.
    if (tabShown_ && type == shownType_) {
        return;
    }
    // The old tab gets its plain picture back before shownType_ is overwritten, as that is the
    // only record of which tab was lit.
    if (tabShown_) {
        getTab(shownType_)->loadTextureNormal(kTabImage);
    }
    tabShown_ = true;
    shownType_ = type;
    getTab(type)->loadTextureNormal(kShownTabImage);
    if (type == SHOP_GOLD) {
        createGoldList();
    } else {
        createDiamondList();
    }
}

void ShopLayer::updateData() {
    updateGold();
    updateDiamond();
}

void ShopLayer::updateGold() {
    gold_.count->setString(std::to_string(DataManager::getInstance()->getJewel()));
    centreOnTab(gold_);
}

void ShopLayer::updateDiamond() {
    gems_.count->setString(std::to_string(DataManager::getInstance()->getHonor()));
    centreOnTab(gems_);
}

// A tip already on show keeps its text, even when the new call is for the other type.
void ShopLayer::createTips(ShopType type) {
    if (getChildByTag(TAG_TIPS) != nullptr) {
        return;
    }
    eng::ui::Layout* band = eng::ui::Layout::create();
    band->setContentSize(eng::Size(winSize_.width, kTipBandHeight));
    band->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    band->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::Solid);
    band->setBackgroundColor(eng::Color3B(255, 0, 0));
    band->setBackgroundColorOpacity(kTipBandOpacity);
    // The list is anchored at its bottom left corner, so half its height above its y is the
    // middle: a 600 high list at y 0 puts the band's centre at 300.
    const float listMiddle = list_->getPositionY() + list_->getContentSize().height / 2;
    band->setPosition(eng::Vec2(winSize_.width / 2, listMiddle));
    addChild(band, TAG_TIPS, TAG_TIPS);

    const int textId = type == SHOP_DIAMOND ? kGemTipText : kGoldTipText;
    eng::ui::Text* label = eng::ui::Text::create(JsonManager::getInstance()->getTextString(textId),
                                                 "Arial", kTipFontSize);
    // The texts run wider than the window at this size in both languages.
    fitWidth(label, winSize_.width - 2 * kTipMargin);
    label->setPosition(eng::Vec2(winSize_.width / 2, kTipBandHeight / 2));
    band->addChild(label);

    fadeAfterHold(band);
    fadeAfterHold(label);
    // The key lets the scheduler tell this one-shot timer from others on the shop.
    scheduleOnce([this](float dt) { onDeleteTips(dt); }, kTipSeconds, kDeleteTipsKey);
}

void ShopLayer::onDeleteTips(float) {
    removeChildByTag(TAG_TIPS, true);
}

// The call-back runs while the shop is still on its parent; removal comes last because it may
// destroy the shop, after which no member may be touched.
void ShopLayer::onBack() {
    MusicManager::getInstance()->playButton();
    if (backCallback_) {
        // A copy: the call-back may reach this shop.
        const std::function<void()> back = backCallback_;
        back();
    }
    removeFromParentAndCleanup(true);
}
