#include "meta/ShopItem.h"

#include <string>

#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "data/RuleTableRecords.h"
#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/platform/analytics.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/image_view.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout/layout_reader.h"
#include "engine/ui/text.h"
#include "meta/ShopLayer.h"

namespace {

const char* const kClassicLayout = "ui_file/CItem_Shop.csb";
const char* const kFineLayout = "ui_file/Item_Shop.csb";
const char* const kBoughtPicture = "image/Sp_QL_czcg.png";

void setText(eng::Node* parent, int tag, const std::string& text) {
    if (auto* label = dynamic_cast<eng::ui::Text*>(parent->getChildByTag(tag)))
        label->setString(text);
}

}  // namespace

ShopItem* ShopItem::create(int itemId) {
    return eng::createAutoreleased<ShopItem>([itemId](ShopItem& win) { return win.init(itemId); });
}

bool ShopItem::init(int itemId) {
    if (!BaseWin::init())
        return false;
    itemId_ = itemId;
    const DataItem* item = JsonManager::getInstance()->getItemID(itemId);
    if (item == nullptr) {
        eng::log("ShopItem: no Item.json row for item %d", itemId);
        return false;
    }
    const char* layout = style_ == STYLE_CLASSIC ? kClassicLayout : kFineLayout;
    eng::Node* panel = eng::ui::LayoutReader::createNode(layout);
    if (panel == nullptr)
        return false;  // the reader logged the path
    panel->setPosition(eng::Vec2(winSize_.width / 2, winSize_.height / 2));
    addChild(panel);
    setRoot(panel);

    setText(panel, TAG_NAME, item->Name);
    if (auto* icon = dynamic_cast<eng::ui::ImageView*>(panel->getChildByTag(TAG_ICON)))
        icon->loadTexture(item->Icon);
    if (JsonManager::getInstance()->getItemShopWithID(itemId) == nullptr)
        eng::log("ShopItem: no Shop_Item.json offers for item %d", itemId);
    for (int index = 0; index < kOfferSlots; ++index) {
        if (eng::Node* offer = panel->getChildByTag(TAG_FIRST_OFFER + index))
            fillOffer(offer, index);
    }

    // A touch that ends outside the panel closes the window; the panel
    // swallows the touches on itself.
    overlay_->addTouchEventListener([this](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::Ended)
            createCloseAni();
    });
    if (panel->getChildByTag(TAG_CLOSE_BUTTON) != nullptr)
        createClose();
    else
        eng::log("ShopItem: layout %s has no close button %d", layout, TAG_CLOSE_BUTTON);
    createBeginAni();
    return true;
}

void ShopItem::fillOffer(eng::Node* offer, int index) {
    const DataItemShop* shop = JsonManager::getInstance()->getItemShopWithID(itemId_);
    const size_t i = static_cast<size_t>(index);
    if (shop == nullptr || i >= shop->Num.size() || i >= shop->Price.size()) {
        offer->setVisible(false);
        return;
    }
    setText(offer, TAG_OFFER_COUNT, "x" + std::to_string(shop->Num[i]));
    setText(offer, TAG_OFFER_PRICE, std::to_string(shop->Price[i]));
    const int sale = i < shop->Sale.size() ? shop->Sale[i] : 0;
    if (eng::Node* saleText = offer->getChildByTag(TAG_OFFER_SALE)) {
        saleText->setVisible(sale != 0);
        setText(offer, TAG_OFFER_SALE, "-" + std::to_string(sale) + "%");
    }
    if (auto* buy = dynamic_cast<eng::ui::Widget*>(offer->getChildByTag(TAG_OFFER_BUY))) {
        buy->addTouchEventListener([this, index](eng::Ref*, eng::ui::Widget::TouchEventType type) {
            if (type == eng::ui::Widget::TouchEventType::Ended)
                onBuy(index);
        });
    }
}

void ShopItem::onBuy(int index) {
    const DataItemShop* shop = JsonManager::getInstance()->getItemShopWithID(itemId_);
    if (shop == nullptr)
        return;
    const size_t i = static_cast<size_t>(index);
    const int count = shop->Num[i];
    const int price = shop->Price[i];
    DataManager* data = DataManager::getInstance();
    if (data->getJewel() < price) {
        openGoldShop();
        return;
    }
    data->addJewel(-price);
    data->addItemNumberWithItemID(itemId_, count);
    if (updateFunction_)
        updateFunction_();
    showBought(root_->getChildByTag(TAG_FIRST_OFFER + index));
    const double unitPrice = count != 0 ? static_cast<double>(price) / count : price;
    eng::Analytics::instance().itemPurchase(itemAnalyticsName(itemId_), count, unitPrice);
}

void ShopItem::openGoldShop() {
    ShopLayer::openOnShortage(ShopLayer::SHOP_GOLD, TAG_GOLD_SHOP, kGoldShopZOrder);
}

void ShopItem::showBought(eng::Node* offer) {
    if (offer == nullptr)
        return;
    offer->removeChildByTag(TAG_BOUGHT_MARK);
    eng::Sprite* mark = eng::Sprite::create(kBoughtPicture);
    if (mark == nullptr)
        return;
    const eng::Size size = offer->getContentSize();
    mark->setPosition(eng::Vec2(size.width / 2, size.height / 2));
    mark->setScale(0.5f);
    offer->addChild(mark, 1, TAG_BOUGHT_MARK);
    mark->runAction(eng::Sequence::create({eng::ScaleTo::create(0.15f, 1.0f),
                                           eng::FadeOut::create(0.3f), eng::RemoveSelf::create()}));
}
