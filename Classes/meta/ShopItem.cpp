/*
 * Sells one play item in several bundle sizes for gold. init refuses an item that lacks either its
 * item record or its shop record, then fills the panel and passes each bundle node to fillBundle,
 * which checks the table's figures and ties them to the buy button. onBuyEvt relies on those
 * checks: it compares the gold, pays, adds the items, tells the opener through updateFunction_ and
 * closes the window with an animation.
 */
#include "meta/ShopItem.h"

#include <string>

#include "Base/TouchBlocker.h"
#include "BaseScene.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "data/RuleTableRecords.h"
#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/platform/analytics.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "meta/ShopLayer.h"

namespace {

const char* const kClassicLayout = "ui_file/CItem_Shop.csb";
const char* const kFineLayout = "ui_file/Item_Shop.csb";
constexpr float kBoughtPeakScale = 1.2f;
constexpr float kBoughtEndScale = 0.01f;

// A child that is missing or of another type is skipped without a log, so a layout may leave out
// any of these texts.
void setText(eng::Node* parent, int tag, const std::string& text) {
    if (auto* label = dynamic_cast<eng::ui::Text*>(parent->getChildByTag(tag)))
        label->setString(text);
}

void setPicture(eng::Node* parent, int tag, const std::string& path) {
    if (auto* sprite = dynamic_cast<eng::Sprite*>(parent->getChildByTag(tag)))
        sprite->setTexture(path);
}

}  // namespace

ShopItem* ShopItem::create(int itemId) {
    return eng::createAutoreleased<ShopItem>([itemId](ShopItem& win) { return win.init(itemId); });
}

bool ShopItem::init(int itemId) {
    if (!BaseWin::init())
        return false;
    JsonManager* tables = JsonManager::getInstance();
    const DataItem* item = tables->getItemID(itemId);
    if (item == nullptr) {
        eng::log("ShopItem: no Item.json record for item %d", itemId);
        return false;
    }
    // fillBundle fetches this record again and uses it without a null check, so the window must
    // not be built without it.
    if (tables->getItemShopWithID(itemId) == nullptr) {
        eng::log("ShopItem: no Shop_Item.json record for item %d", itemId);
        return false;
    }
    const char* layout = style_ == STYLE_CLASSIC ? kClassicLayout : kFineLayout;
    eng::Node* panel = addClosableLayoutPanel(layout, TAG_PANEL);
    if (panel == nullptr)
        return false;

    setPicture(panel, TAG_ICON, item->Icon);
    setText(panel, TAG_TEXT, item->Text);
    for (int slot = 0; slot < kBundleSlots; ++slot) {
        // A bundle the layout lacks is skipped, and the slot number still matches the table index
        // for the ones after it.
        if (eng::Node* bundle = panel->getChildByTag(TAG_FIRST_BUNDLE + slot))
            fillBundle(bundle, itemId, static_cast<size_t>(slot), item->Icon);
    }

    createClose();
    createBeginAni();
    addOutsideTapClose();
    return true;
}

void ShopItem::fillBundle(eng::Node* bundle, int itemId, size_t index, const std::string& icon) {
    const DataItemShop* record = JsonManager::getInstance()->getItemShopWithID(itemId);
    // Num, Price and Sale are parallel lists, so a bundle counts as listed when all three reach
    // its index. With 3 counts, 3 prices and 2 sales, index 2 is unlisted and its node is hidden
    // without a log.
    const bool listed =
        index < record->Num.size() && index < record->Price.size() && index < record->Sale.size();
    // The test for listed comes first, so the lists are not read past their ends. The count must
    // be above zero because onBuyEvt divides by it; a price of 0 is accepted.
    if (!listed || record->Num[index] <= 0 || record->Price[index] < 0) {
        // A free-gold or empty bundle is a table error; nothing to sell.
        if (listed)
            eng::log("ShopItem: item %d bundle %zu has count %d and price %d", itemId, index,
                     record->Num[index], record->Price[index]);
        bundle->setVisible(false);
        return;
    }
    const int count = record->Num[index];
    const int price = record->Price[index];
    const int sale = record->Sale[index];

    setPicture(bundle, TAG_BUNDLE_ICON, icon);
    if (eng::Node* badge = bundle->getChildByTag(TAG_BUNDLE_BADGE)) {
        // The sale figure is for display: 20 shows "-20%", 0 hides the badge, and the amount
        // charged is the listed price with nothing taken off.
        badge->setVisible(sale != 0);
        if (sale != 0)
            setText(badge, TAG_BADGE_TEXT, "-" + std::to_string(sale) + "%");
    }
    setText(bundle, TAG_BUNDLE_COUNT, "x" + std::to_string(count));
    if (auto* buy = dynamic_cast<eng::ui::Button*>(bundle->getChildByTag(TAG_BUNDLE_BUY))) {
        // The price starts at the middle, right of the coin on the button.
        buy->setTitleFontSize(kPriceFontSize);
        if (eng::Label* title = buy->getTitleLabel()) {
            title->setAnchorPoint(eng::Vec2(0, 0.5f));
            title->setPosition(
                eng::Vec2(buy->getContentSize().width / 2, buy->getContentSize().height / 2));
        }
        buy->setTitleText(std::to_string(price));
        // The listener keeps copies of the id, count and price, so a tap needs no further table
        // lookup and charges what the button shows.
        buy->addTouchEventListener(
            [this, itemId, count, price](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
                onBuyEvt(sender, type, itemId, count, price);
            });
    }
}

void ShopItem::onBuyEvt(eng::Ref*, eng::ui::Widget::TouchEventType type, int itemId, int count,
                        int price) {
    if (type != eng::ui::Widget::TouchEventType::Ended)
        return;
    DataManager* data = DataManager::getInstance();
    // Returns before anything is changed, so a shortage costs no gold and adds no items. Gold
    // equal to the price is enough.
    if (data->getJewel() < price) {
        // The item shop stays open beneath.
        ShopLayer::openOnShortage(ShopLayer::SHOP_GOLD, ShopLayer::TAG_SHOP_LAYER, kGoldShopZOrder);
        return;
    }
    SceneManager* scenes = SceneManager::getInstance();
    // The top bar is used on the song-selection scene when its layer is a BaseScene; in every
    // other case the pointer is null and the gold is taken directly in DataManager.
    auto* topBar = scenes->getCurSceneType() == SceneManager::SCENE_SELECT
                       ? dynamic_cast<BaseScene*>(scenes->getCurSceneLayer())
                       : nullptr;
    if (topBar != nullptr)
        topBar->updateJewelNumber(-price, true);
    else
        data->addJewel(-price);
    data->addItemNumberWithItemID(itemId, count);
    // The callback is optional. It runs after both the payment and the new items are recorded, so
    // an opener that redraws its counts here reads the new values.
    if (updateFunction_)
        updateFunction_();

    // One purchase per window: it closes with a pop.
    addChild(createTouchBlocker(winSize_));
    // Grows for 0.15 s, shrinks for 0.2 s, then closes. The close comes last in the sequence
    // because the animation runs on the window's own root. The blocker above keeps a second
    // purchase from starting meanwhile.
    root_->runAction(
        eng::Sequence::create({eng::ScaleTo::create(kBoughtGrowSeconds, kBoughtPeakScale),
                               eng::ScaleTo::create(kBoughtShrinkSeconds, kBoughtEndScale),
                               eng::CallFunc::create([this] { close(); })}));

    // An item with an empty analytics name is bought as usual but not reported.
    const std::string name = itemAnalyticsName(itemId);
    if (!name.empty())
        eng::Analytics::instance().itemPurchase(name, count, price / count);
}
