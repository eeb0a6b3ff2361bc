// The shop's two lists and what their buy buttons do: gem packs through the
// store, gold for gems after a confirmation.
#include <cstdio>
#include <string>

#include "Base/CListView.h"
#include "Base/MessageTips.h"
#include "BridgeAd.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/SaturatingAdd.h"
#include "engine/core/director.h"
#include "engine/platform/analytics.h"
#include "engine/scene/label.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "meta/ShopLayer.h"

namespace {

constexpr float kPackRowHeight = 115;
constexpr float kOfferRowHeight = 138;
const char* const kPackRowImage = "style_classic_res/Sp_QL_SCDi07.png";
const char* const kOfferRowImage = "style_classic_res/Sp_QL_SCDi08.png";
const char* const kPackBuyImage = "style_classic_res/Bt_QL_zsgm02.png";
const char* const kOfferBuyImage = "style_classic_res/Bt_QL_zsgm04.png";
// By row: one picture per size of pack or offer.
const char* const kPackPictures[ShopLayer::kPackRows] = {
    "style_classic_res/Sp_QL_SCDi09.png", "style_classic_res/Sp_QL_SCDi10.png",
    "style_classic_res/Sp_QL_SCDi11.png", "style_classic_res/Sp_QL_SCDi11.png",
    "style_classic_res/Sp_QL_SCDi11.png", "style_classic_res/Sp_QL_SCDi12.png"};
const char* const kOfferPictures[ShopLayer::kOfferRows] = {
    "style_classic_res/Sp_QL_SCDi13.png", "style_classic_res/Sp_QL_SCDi14.png",
    "style_classic_res/Sp_QL_SCDi15.png", "style_classic_res/Sp_QL_SCDi15.png",
    "style_classic_res/Sp_QL_SCDi16.png"};

// x on a row's background.
constexpr float kPictureX = 50;
// Amount and bonus share the stretch from here to the buy button's left edge less
// kButtonClearance; addRow shrinks them when they need more.
constexpr float kAmountX = 256;
constexpr float kBonusGap = 5;
constexpr float kButtonClearance = 8;
constexpr float kBuyX = 522;
constexpr float kOfferTitleX = 81;  // right of the gem drawn on the button
constexpr float kAmountFontSize = 34;
constexpr float kBuyTitleSize = 30;
const eng::Color4B kBonusColor(57, 255, 105, 255);

constexpr uint8_t kBlockerOpacity = 150;

}  // namespace

// The yuan price drops its fraction instead of rounding, so 5.99 reads ¥5, while the dollar price
// keeps two decimals. The caller must pass the price in the currency that isChinese selects, as
// nothing is converted here.
std::string ShopLayer::priceTitle(float price) {
    char text[32];
    if (DataManager::getInstance()->isChinese()) {
        std::snprintf(text, sizeof text, "\xC2\xA5%d", static_cast<int>(price));
    } else {
        std::snprintf(text, sizeof text, "$%.2f", static_cast<double>(price));
    }
    return text;
}

// The global tick removes it when the store answers.
void ShopLayer::addStoreBlocker() {
    eng::Scene* running = eng::Director::getInstance()->getRunningScene();
    // The tag makes the call repeatable: a second request while a blocker is up adds no second
    // layer, which would need a second removal, and does not reach addToProgressBar again.
    if (running == nullptr || running->getChildByTag(TAG_STORE_BLOCKER) != nullptr) {
        return;
    }
    eng::ui::Layout* blocker = eng::ui::Layout::create();
    blocker->setContentSize(eng::Director::getInstance()->getWinSize());
    blocker->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::Solid);
    blocker->setBackgroundColor(eng::Color3B(0, 0, 0));
    blocker->setBackgroundColorOpacity(kBlockerOpacity);
    // Enabled touch is what makes the cover hold back taps on the shop's buttons; the dimming
    // alone would not.
    blocker->setTouchEnabled(true);
    running->addChild(blocker, TAG_STORE_BLOCKER, TAG_STORE_BLOCKER);
    BridgeAd::addToProgressBar();
}

// Puts an empty row into the list and hangs all pieces on the background sprite, so the fixed x
// values count from the background's left edge whatever the window's width. The button is made
// before the labels are scaled because its width sets their room.
eng::ui::Button* ShopLayer::addRow(float height, const char* background, const char* picture,
                                   int amount, int bonus, const char* buyImage) {
    eng::ui::Layout* row = eng::ui::Layout::create();
    row->setContentSize(eng::Size(winSize_.width, height));
    list_->pushBackCustomItem(row);

    eng::Sprite* face = eng::Sprite::create(background);
    if (face == nullptr) {
        face = eng::Sprite::create();  // keeps the row's pieces where they belong
        face->setContentSize(eng::Size(winSize_.width, height));
    }
    face->setPosition(eng::Vec2(winSize_.width / 2, height / 2));
    row->addChild(face);
    // Half the background's own height, not the row's, since the pieces are its children and the
    // picture may differ in height from the row.
    const float middle = face->getContentSize().height / 2;

    if (eng::Sprite* image = eng::Sprite::create(picture)) {
        image->setAnchorPoint(eng::Vec2(0, 0.5f));
        image->setPosition(eng::Vec2(kPictureX, middle));
        face->addChild(image);
    }
    eng::ui::Button* buy = eng::ui::Button::create(buyImage);
    buy->setPosition(eng::Vec2(kBuyX, middle));
    buy->setTouchEnabled(true);
    buy->setTitleFontSize(kBuyTitleSize);

    eng::Label* amountLabel =
        eng::Label::createWithSystemFont(std::to_string(amount), "Arial", kAmountFontSize);
    amountLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
    amountLabel->setPosition(eng::Vec2(kAmountX, middle));
    face->addChild(amountLabel);
    // Collects the unscaled width of the whole text, amount plus gap plus bonus, to compare with
    // the room. A bonus of 0 or less adds no label and no gap.
    float width = amountLabel->getContentSize().width;
    eng::Label* bonusLabel = nullptr;
    if (bonus > 0) {
        bonusLabel =
            eng::Label::createWithSystemFont("+" + std::to_string(bonus), "Arial", kAmountFontSize);
        bonusLabel->setAnchorPoint(eng::Vec2(0, 0.5f));
        bonusLabel->setTextColor(kBonusColor);
        face->addChild(bonusLabel);
        width += kBonusGap + bonusLabel->getContentSize().width;
    }
    // Large amounts with a bonus would run under the button: they shrink to fit.
    const float room = kBuyX - buy->getContentSize().width / 2 - kButtonClearance - kAmountX;
    // With a 140 wide button the room is 522 - 70 - 8 - 256 = 188. An amount of 150 and a bonus of
    // 85 need 240 with the gap, so both shrink to about 0.78. Text that fits keeps scale 1 and is
    // never enlarged.
    const float scale = width > room ? room / width : 1;
    amountLabel->setScale(scale);
    if (bonusLabel != nullptr) {
        bonusLabel->setScale(scale);
        // The content width is the unscaled one, so it is multiplied by the scale along with the
        // gap. In the example above the bonus starts at about 377 and ends at 444, just at the
        // clearance before the button.
        bonusLabel->setPosition(eng::Vec2(
            kAmountX + (amountLabel->getContentSize().width + kBonusGap) * scale, middle));
    }
    face->addChild(buy);
    return buy;
}

// Clears whichever tab's rows were there, then adds packs in the table's own order. The picture
// goes by row and not by pack id, and a table with fewer packs simply gives a shorter list.
void ShopLayer::createDiamondList() {
    list_->removeAllItems();
    int row = 0;
    for (const auto& [id, pack] : JsonManager::getInstance()->getJewelshop()) {
        // Also guards the picture array: row 6 would read past the end of kPackPictures.
        if (row == kPackRows) {
            break;
        }
        eng::ui::Button* buy = addRow(kPackRowHeight, kPackRowImage, kPackPictures[row], pack->Gem,
                                      pack->Preferential, kPackBuyImage);
        buy->setTitleText(
            priceTitle(DataManager::getInstance()->isChinese() ? pack->CNY : pack->USD));
        // A plain copy, because C++17 does not let a lambda capture a structured binding. Keeping
        // the id and not the record makes the handler look the pack up afresh.
        const int packId = id;
        buy->addTouchEventListener(
            [this, packId](eng::Ref* sender, eng::ui::Widget::TouchEventType touch) {
                onDiamondBuyEvt(sender, touch, packId);
            });
        ++row;
    }
}

// The record's field names mislead: `diamond` is the gold handed out, `Preferential` the bonus
// gold and `honor` the price in gems shown on the button.
void ShopLayer::createGoldList() {
    list_->removeAllItems();
    int row = 0;
    for (const auto& [id, offer] : JsonManager::getInstance()->getExchange()) {
        // Stops before row 5, which kOfferPictures does not have.
        if (row == kOfferRows) {
            break;
        }
        eng::ui::Button* buy = addRow(kOfferRowHeight, kOfferRowImage, kOfferPictures[row],
                                      offer->diamond, offer->Preferential, kOfferBuyImage);
        buy->setTitleText(std::to_string(offer->honor));
        if (eng::Label* title = buy->getTitleLabel()) {
            // Anchored at its left edge so that a longer price grows to the right, away from the
            // gem picture.
            title->setAnchorPoint(eng::Vec2(0, 0.5f));
            title->setPositionX(kOfferTitleX);
        }
        const int offerId = id;
        buy->addTouchEventListener(
            [this, offerId](eng::Ref* sender, eng::ui::Widget::TouchEventType touch) {
                onGoldBuyEvt(sender, touch, offerId);
            });
        ++row;
    }
}

// Credits nothing itself; it only starts the purchase, and the gems arrive later through
// DataManager. The pack is looked up first so that an unknown id never reaches the store.
void ShopLayer::onDiamondBuyEvt(eng::Ref*, eng::ui::Widget::TouchEventType touch, int packId) {
    if (touch != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    const DataJewelShop* pack = JsonManager::getInstance()->getJewelShopWithID(packId);
    // A pack the store was not asked for gets no report: the screen stays usable.
    if (pack == nullptr || !BridgeAd::sendRequestProducts(packId)) {
        return;
    }
    addStoreBlocker();
    DataManager* data = DataManager::getInstance();
    // Read once so that the price and the currency code in the report belong together.
    const bool chinese = data->isChinese();
    eng::Analytics::instance().chargeRequest(std::to_string(data->getBuyJewelOrderID()), "钻石",
                                             chinese ? pack->CNY : pack->USD,
                                             chinese ? "CNY" : "USD", pack->Gem, "IOS");
}

// Only checks and asks; no purse changes until onBuySuccess runs from the OK button.
void ShopLayer::onGoldBuyEvt(eng::Ref*, eng::ui::Widget::TouchEventType touch, int offerId) {
    if (touch != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    const DataExchange* offer = JsonManager::getInstance()->getExchangeWithID(offerId);
    if (offer == nullptr) {
        return;
    }
    // Gems equal to the cost are not enough.
    if (DataManager::getInstance()->getHonor() <= offer->honor) {
        // Switching tabs empties the list, including the row whose button is being handled, so
        // nothing of that row may be used after this call. The tip then appears over the gem
        // packs.
        createShopList(SHOP_DIAMOND);
        createTips(SHOP_DIAMOND);
        return;
    }
    char text[96];
    std::snprintf(
        text, sizeof text,
        DataManager::getInstance()->isChinese() ? "花费%d宝石获得金币" : "Spend %d gems for gold",
        offer->honor);
    // The lambda carries the id and not `offer`, as it runs later, when the player confirms. The
    // empty call-back means that cancelling does nothing further here.
    MessageTips::create(
        text, [this, offerId] { onBuySuccess(offerId); }, MessageTips::Callback());
}

void ShopLayer::onBuySuccess(int offerId) {
    const DataExchange* offer = JsonManager::getInstance()->getExchangeWithID(offerId);
    if (offer == nullptr) {
        return;
    }
    DataManager* data = DataManager::getInstance();
    // Offer and bonus are added with saturation, so a huge pair stops at the limit instead of
    // wrapping to a negative credit. Ordinary values simply add: 1000 with a bonus of 100 credits
    // 1100 gold through addJewel.
    data->addJewel(saturatingAdd(offer->diamond, offer->Preferential));
    // The price leaves as a negative amount, so an offer of 50 gems passes -50.
    data->addGold(-offer->honor);
    // Both counters read the purses again, so they must come after both changes.
    updateGold();
    updateDiamond();
}
