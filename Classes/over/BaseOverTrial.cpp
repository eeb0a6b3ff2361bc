// The instrument trial banner of the classic result screens: the free trial
// offer, and after a game with the trial instrument its sale for gems.
#include <string>

#include "Base/MessageTips.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/MusicOpern.h"
#include "data/PlayerTypes.h"
#include "engine/action/ease_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/scale9_sprite.h"
#include "meta/ShopLayer.h"
#include "over/BaseOver.h"
#include "select/SelectScene.h"

namespace {

// The instrument type this banner can sell; onTryEvt ignores a purchase tap for other types.
constexpr int kSoldForGems = 3;
const eng::Color3B kTrialColour(255, 100, 133);
const eng::Color3B kPurchaseColour(217, 77, 185);
// From the banner's middle.
constexpr float kBannerY = 0.28f;  // of the window height, where the classic rows stand
// In a window 720 wide the picture stands at 360 - 190 = 170 and the button at 360 + 150 = 510.
constexpr float kPictureOffsetX = -190;
constexpr float kButtonOffsetX = 150;
constexpr float kNameGap = 30;
constexpr float kNameFontSize = 32;
// A height above the banner's lower edge and not an offset from its middle. kHintY counts the same
// way, which puts the hint 52 points below the button.
constexpr float kTryButtonY = 113;
constexpr float kTryTitleSize = 32;
constexpr float kHintY = 61;
constexpr float kHintFontSize = 26;
constexpr float kPriceTitleSize = 36;
// From the button's left edge, where the price text begins; the gem's middle at 62 stands before
// it.
constexpr float kPriceTitleX = 100;
constexpr float kGemX = 62;
constexpr float kGemScale = 0.8f;

// The banner's picture of an instrument; null for one that has none.
const char* bannerPicture(int instrumentId, bool purchase) {
    // An instrument without a picture still gets its banner: the name then moves to the picture's
    // place.
    switch (instrumentId) {
        case INSTRUMENT_CHIPTUNE:
            return purchase ? "image/Sp_QL_TS02.png" : "image/Sp_QL_TS01.png";
        case INSTRUMENT_OCARINA:
            return purchase ? "image/Sp_QL_TS04.png" : "image/Sp_QL_TS03.png";
        default:
            return nullptr;
    }
}

}  // namespace

// Fills the place under the score with either the trial banner or the two classic rows. The rows
// are the fallback for each case in which there is no trial, no instrument to name, or an
// instrument the player already owns.
void BaseOver::createReminder2() {
    DataManager* data = DataManager::getInstance();
    if (!data->isCanTryInstrument()) {
        createCommonReminder();
        return;
    }
    // After at least one counted trial the banner turns from the free offer into the sale.
    const bool purchase = data->getTryInstrumentNumber() >= 1;
    // The sale names the instrument that was tried, the offer a locked one drawn for the occasion.
    // An id of 0 stands for none and is not looked up.
    const int instrumentId =
        purchase ? data->getTryInstrumentID() : data->getRandInstrumentLocked();
    const DataInstrument* instrument =
        instrumentId == 0 ? nullptr : JsonManager::getInstance()->getInstrumentWithID(instrumentId);
    // Nothing left to offer, or nothing left to sell: the rows keep the place.
    if (instrument == nullptr || data->isBuyInstrument(instrumentId)) {
        // Separates the ordinary case of nothing to offer, id 0, from an id that the tables do not
        // know; the latter is logged.
        if (instrumentId != 0 && instrument == nullptr)
            eng::log("BaseOver: instrument %d has no record; no trial banner", instrumentId);
        createCommonReminder();
        return;
    }

    eng::ui::Layout* banner = eng::ui::Layout::create();
    const eng::Size size(winSize_.width, kBannerHeight);
    banner->setContentSize(size);
    banner->setAnchorPoint(eng::Vec2(0.5f, 0));
    // With the anchor in the middle of the width, this puts the banner just outside the left edge.
    // At a width of 720 it starts at -360, and the slide of 720 at the end brings it to 360.
    banner->setPosition(eng::Vec2(-size.width / 2, kBannerY * winSize_.height));
    banner->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::Solid);
    banner->setBackgroundColor(purchase ? kPurchaseColour : kTrialColour);
    banner->setTouchEnabled(true);
    addChild(banner, 0, TAG_TRIAL_BANNER);

    const eng::Vec2 middle(size.width / 2, size.height / 2);
    const float pictureX = middle.x + kPictureOffsetX;
    float nameX = pictureX;
    if (const char* path = bannerPicture(instrumentId, purchase)) {
        if (eng::Sprite* picture = eng::Sprite::create(path)) {
            picture->setPosition(eng::Vec2(pictureX, middle.y));
            banner->addChild(picture, 0, TAG_BANNER_PICTURE);
            // The name starts after the picture's right edge: a picture 100 wide at 170 gives 170
            // + 50 + 30 = 250. The left anchor below lets longer names grow to the right.
            nameX = pictureX + picture->getContentSize().width / 2 + kNameGap;
        }
    }
    if (eng::Label* name =
            eng::Label::createWithSystemFont(instrument->name, kClassicFont, kNameFontSize)) {
        name->setAnchorPoint(eng::Vec2(0, 0.5f));
        name->setPosition(eng::Vec2(nameX, middle.y));
        banner->addChild(name, 0, TAG_BANNER_NAME);
    }

    eng::ui::Button* button = eng::ui::Button::create(kBannerButtonImage);
    button->setTouchEnabled(true);
    banner->addChild(button, 0, TAG_BANNER_BUTTON);
    const float buttonX = middle.x + kButtonOffsetX;
    const TrialAction action = purchase ? TRIAL_BUY : TRIAL_TRY;
    if (purchase) {
        button->setPosition(eng::Vec2(buttonX, middle.y));
        const float buttonMiddle = button->getContentSize().height / 2;
        button->setTitleFontSize(kPriceTitleSize);
        // The fraction is cut off here as in onTryEvt, so the number on the button is the one that
        // is charged.
        button->setTitleText(std::to_string(static_cast<int>(instrument->price)));
        if (eng::Label* title = button->getTitleLabel()) {
            title->setAnchorPoint(eng::Vec2(0, 0.5f));
            title->setPosition(eng::Vec2(kPriceTitleX, buttonMiddle));
        }
        if (eng::Sprite* gem = eng::Sprite::create(kBannerGemImage)) {
            gem->setScale(kGemScale);
            gem->setPosition(eng::Vec2(kGemX, buttonMiddle));
            button->getRendererNormal()->addChild(gem);
        }
    } else {
        button->setPosition(eng::Vec2(buttonX, kTryButtonY));
        button->setTitleFontSize(kTryTitleSize);
        button->setTitleText(JsonManager::getInstance()->getTextString(kTrialTextTry));
        if (eng::Label* hint = eng::Label::createWithSystemFont(
                JsonManager::getInstance()->getTextString(kTrialTextOneGame), kClassicFont,
                kHintFontSize)) {
            hint->setPosition(eng::Vec2(buttonX, kHintY));
            banner->addChild(hint, 0, TAG_BANNER_HINT);
        }
    }
    // The action and the id are copied into the listener, so a tap acts on the instrument the
    // banner shows even if the trial data has changed since.
    button->addTouchEventListener(
        [this, action, instrumentId](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onTryEvt(sender, type, action, instrumentId);
        });

    banner->runAction(eng::EaseSineOut::create(eng::MoveBy::create(
        kBannerSlideSeconds, eng::Vec2(size.width / 2 + winSize_.width / 2, 0))));
}

// One handler for both banners: TRIAL_TRY starts the free game, and the other kind checks the
// price and asks for confirmation before the purchase.
void BaseOver::onTryEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int kind,
                        int instrumentId) {
    if (type != eng::ui::Widget::TouchEventType::Ended || instrumentId == 0)
        return;
    DataManager* data = DataManager::getInstance();
    if (kind == TRIAL_TRY) {
        MusicOpern::GetInstance()->loadingInstrumentWithID(instrumentId);
        eng::log("================试用乐器:%d================", instrumentId);
        // The id and the flag are stored before the select scene is requested, so they are already
        // in place when it is built. Leaving comes last because it gives up this screen.
        data->setTryInstrumentID(instrumentId);
        data->setTryInstrument(true);
        leaveFor(SceneManager::getInstance()->getScene(SceneManager::SCENE_SELECT, true), true);
        return;
    }
    MusicManager::getInstance()->playButton();
    const DataInstrument* instrument = JsonManager::getInstance()->getInstrumentWithID(instrumentId);
    // A missing record or an instrument of another type ends the tap without a message.
    if (instrument == nullptr || instrument->type != kSoldForGems)
        return;
    // Owning exactly the price is enough: 30 against 30 goes on to the confirmation, 29 opens the
    // shop.
    if (static_cast<float>(data->getHonor()) < instrument->price) {
        // The banner stays under the shop.
        ShopLayer::openOnShortage(ShopLayer::SHOP_DIAMOND, ShopLayer::TAG_SHOP_LAYER, 0);
        return;
    }
    // The box keeps the screen and the button alive for its call-back.
    eng::RefPtr<BaseOver> screen(this);
    eng::RefPtr<eng::Ref> button(sender);
    // Fixed before the box opens, so the callback charges the amount that held at the tap.
    const int price = static_cast<int>(instrument->price);
    MessageTips::create(
        JsonManager::getInstance()->getTextString(kTrialTextConfirm),
        [screen, button, instrumentId, price] {
            screen->onBuySuccess(button.get(), instrumentId, price);
        },
        nullptr);
}

// Finishes a confirmed purchase: removes the banner, pays unless the instrument is owned already,
// and ends the trial.
void BaseOver::onBuySuccess(eng::Ref* sender, int instrumentId, int price) {
    // The button's parent is the banner, which is how it is found without a stored pointer. With a
    // null sender the banner stays, but the purchase still goes through.
    auto* button = dynamic_cast<eng::Node*>(sender);
    if (eng::Node* banner = button != nullptr ? button->getParent() : nullptr)
        banner->removeFromParentAndCleanup(true);
    DataManager* data = DataManager::getInstance();
    // Bought in the instrument window during the trial: it is not paid twice.
    if (!data->isBuyInstrument(instrumentId)) {
        data->buyInstrument(instrumentId);
        data->addGold(-price);
    }
    // From here on the steps run for a purchase made just now and for an instrument that was
    // already owned, since the trial is over in both cases.
    data->removeLockInstrumentWithID(instrumentId);
    data->setTryInstrument(false);
    // Together with the flag, the id and the interval count this clears the trial state, so
    // createReminder2 falls back to the common rows as long as the trial stays switched off.
    data->setCanTryInstrument(false);
    data->setTryInstrumentID(0);
    data->setTryIntervalNumber(0);
    // The bought instrument is also selected at once.
    data->setInstrument(instrumentId);
    // Not the marker the song list compares with: its instrument entry shows new again.
    data->setUdateInstrumentversion(std::string(SelectScene::kInstrumentVersion) + "0");
}
