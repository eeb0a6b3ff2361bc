/*
 * Asks the player for a rating with a picture box that holds a yes and a no button. PingFen()
 * builds the box and leaves background_ null when a picture is missing; init() turns that into a
 * failure, so create() hands out no half-built window. Either answer is stored under kAcceptedKey
 * and removes the window, and yes also calls BridgeAd::rate().
 */
#include "over/RateLayer.h"

#include "BridgeAd.h"
#include "engine/platform/device.h"
#include "engine/platform/key_value_store.h"
#include "engine/scene/sprite.h"
#include "engine/ui/menu.h"
#include "engine/ui/menu_item.h"

namespace {

// The two tables below fill these fields by position. All are plain strings, so a changed order
// would still compile and show the wrong pictures.
struct RatePictures {
    const char* background;
    const char* yes;
    const char* yesPressed;
    const char* no;
    const char* noPressed;
};

constexpr RatePictures kChinesePictures = {
    "image/pinfenBgCN_1.png", "image/button_yesCN_1.png", "image/button_yesCN_P_1.png",
    "image/button_noCN_1.png", "image/button_noCN_P_1.png"};
constexpr RatePictures kOtherPictures = {
    "image/pinfenBg_1.png", "image/button_yes_1.png", "image/button_yes_P_1.png",
    "image/button_no_1.png", "image/button_no_P_1.png"};

// The device's language decides here, not DataManager::isChinese(), which the video offers use.
// The reference points to a constant of this namespace and stays valid for the whole run.
const RatePictures& picturesForLanguage() {
    return eng::Device::getLanguage() == eng::Language::Chinese ? kChinesePictures
                                                                : kOtherPictures;
}

}  // namespace

RateLayer* RateLayer::create() {
    return eng::createAutoreleased<RateLayer>([](RateLayer& win) { return win.init(); });
}

bool RateLayer::init() {
    if (!BaseWin::init())
        return false;
    PingFen();
    return background_ != nullptr;  // without its pictures the overlay would only trap the player
}

void RateLayer::PingFen() {
    const RatePictures& pictures = picturesForLanguage();
    background_ = eng::Sprite::create(pictures.background);
    if (background_ == nullptr)
        return;  // the texture cache logged the path
    background_->setPosition(
        eng::Vec2(winSize_.width / 2, winSize_.height / 2 + kBackgroundRise));
    addChild(background_, kBackgroundZOrder);

    const eng::Size size = background_->getContentSize();
    // The buttons become children of the background, so they are placed in its coordinates, from
    // its lower left corner. A background 500 wide has its middle at 250, with yes to the right of
    // it and no equally far to the left.
    const float buttonsY = kButtonsY * size.height;
    auto* yes = eng::ui::MenuItemImage::create(pictures.yes, pictures.yesPressed,
                                               [this](eng::Ref*) { yesButton_callback(); });
    auto* no = eng::ui::MenuItemImage::create(pictures.no, pictures.noPressed,
                                              [this](eng::Ref*) { noButton_callback(); });
    // One missing button is enough to give up the whole box. The background is already attached by
    // now, so it has to be taken off again, and the null pointer is what tells init() about the
    // failure.
    if (yes == nullptr || no == nullptr) {
        background_->removeFromParent();
        background_ = nullptr;
        return;  // the menu item logged the path
    }
    yes->setPosition(eng::Vec2(size.width / 2 + kButtonOffsetX, buttonsY));
    no->setPosition(eng::Vec2(size.width / 2 - kButtonOffsetX, buttonsY));
    auto* menu = eng::ui::Menu::create({yes, no});
    // With position and anchor at the origin, the menu adds no offset of its own to the places
    // given to the buttons.
    menu->setPosition(eng::Vec2(0, 0));
    menu->setAnchorPoint(eng::Vec2(0, 0));
    background_->addChild(menu, 2);
}

// The removal comes last: it may delete the window.
void RateLayer::yesButton_callback() {
    // The answer is stored before the rating is opened, so it does not depend on what that call
    // leads to.
    eng::KeyValueStore::instance().setBoolForKey(kAcceptedKey, true);
    BridgeAd::rate();
    removeFromParentAndCleanup(true);
}

// A refusal is written as false, which also overwrites an earlier yes. As with yes, nothing may
// touch the window after its removal.
void RateLayer::noButton_callback() {
    eng::KeyValueStore::instance().setBoolForKey(kAcceptedKey, false);
    removeFromParentAndCleanup(true);
}
