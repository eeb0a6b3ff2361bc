/*
 * Sells extra attempts at one song of the challenge list for gold, at a price worked out attempt
 * by attempt. init loads the panel for the current style, reads the unit price and the earlier
 * buys, and starts at one attempt; the plus and minus buttons then keep count_ and total_ in step.
 * A buy checks the purse, credits the attempts, pays, refreshes the screen that opened the window,
 * reports to analytics and starts the closing animation. setParentType decides which screen is
 * refreshed and by what path the gold is taken, so it has to be called before the player can buy.
 */
#include "meta/ShopNumber.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "BaseScene.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/MusicTableRecords.h"
#include "data/PlayerTypes.h"
#include "engine/base/log.h"
#include "engine/platform/analytics.h"
#include "engine/ui/button.h"
#include "engine/ui/layout/layout_reader.h"
#include "engine/ui/text.h"
#include "meta/ShopLayer.h"
#include "select/ZeroErrorLayer.h"

namespace {
const char* const kFineLayout = "ui_file/Shop_Number.csb";
const char* const kClassicLayout = "ui_file/CShop_Number.csb";
const char* const kAnalyticsItem = "购买零错误次数";
const char* const kFineCancel = "ui/Bt_QL_cancel.png";
const char* const kFineOk = "ui/Bt_QL_ok.png";

// Null both when the tag is missing and when the node under it is no text, so one check covers
// both. `parent` itself must not be null.
eng::ui::Text* textIn(eng::Node* parent, int tag) {
    return dynamic_cast<eng::ui::Text*>(parent->getChildByTag(tag));
}
}  // namespace

ShopNumber* ShopNumber::create(int index) {
    return eng::createAutoreleased<ShopNumber>(
        [index](ShopNumber& win) { return win.init(index); });
}

bool ShopNumber::init(int index) {
    if (!BaseWin::init())
        return false;
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    // `index` is a place in the challenge list, not a song id. The negative test comes first
    // because the cast would turn -1 into a huge size; later look-ups by index rely on this check.
    if (index < 0 || static_cast<size_t>(index) >= dekaron->getAllDekaronID().size()) {
        eng::log("ShopNumber: no song %d in the challenge list", index);
        return false;
    }
    const char* layout = style_ == STYLE_CLASSIC ? kClassicLayout : kFineLayout;
    eng::Node* panel = eng::ui::LayoutReader::createNode(layout);
    if (panel == nullptr)
        return false;  // the reader logged the path
    totalText_ = textIn(panel, TAG_TOTAL);
    countText_ = textIn(panel, TAG_COUNT);
    // Only these three are required. The name, plus, minus and buy nodes may be absent, and are
    // then left out without a log line.
    if (totalText_ == nullptr || countText_ == nullptr ||
        panel->getChildByTag(TAG_CLOSE_BUTTON) == nullptr) {
        eng::log("ShopNumber: layout %s lacks the texts %d, %d or the close button", layout,
                 TAG_COUNT, TAG_TOTAL);
        return false;
    }
    panel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    panel->setPosition(eng::Vec2(winSize_.width / 2, winSize_.height / 2));
    addChild(panel);
    // Comes before bindButton and translateButtons, which search root_ for their buttons.
    setRoot(panel);

    index_ = index;
    JsonManager* json = JsonManager::getInstance();
    const DataCompetitive* row = json->getCompetitiveWithID(dekaron->getCurDekaronID(index));
    // A challenge row without a song does not stop the window: it is logged and the name is left
    // blank.
    const DataMusic* song = row != nullptr ? json->getMusicWithID(row->MusicID) : nullptr;
    if (song == nullptr)
        eng::log("ShopNumber: CompetitiveMode %d names no song", dekaron->getCurDekaronID(index));
    if (eng::ui::Text* name = textIn(panel, TAG_NAME))
        name->setString(song != nullptr ? song->Name : "");
    unit_ = json->getInitValueWithID(kUnitId);
    // Must be set, like unit_, before priceOfAttempt is first called below.
    boughtBefore_ = dekaron->getBuyNumber(index);
    count_ = 1;
    total_ = priceOfAttempt(1);
    totalText_->setString(std::to_string(total_));

    bindButton(TAG_MINUS, [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        onNumberEvt(sender, type, MINUS);
    });
    bindButton(TAG_PLUS, [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        onNumberEvt(sender, type, PLUS);
    });
    bindButton(TAG_BUY, [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        onBuyEvt(sender, type);
    });
    if (!DataManager::getInstance()->isChinese())
        translateButtons();
    createClose();
    createBeginAni();
    return true;
}

void ShopNumber::bindButton(
    int tag, const std::function<void(eng::Ref*, eng::ui::Widget::TouchEventType)>& listener) {
    if (auto* button = dynamic_cast<eng::ui::Widget*>(root_->getChildByTag(tag)))
        button->addTouchEventListener(listener);
}

// The classic layout's buttons take a text title, while the other style's captions are part of the
// picture, so the whole picture is swapped.
void ShopNumber::translateButtons() {
    if (eng::ui::Text* caption = textIn(root_, TAG_COUNT_CAPTION))
        caption->setString("Times");
    auto* cancel = dynamic_cast<eng::ui::Button*>(root_->getChildByTag(TAG_CLOSE_BUTTON));
    auto* ok = dynamic_cast<eng::ui::Button*>(root_->getChildByTag(TAG_BUY));
    if (style_ == STYLE_CLASSIC) {
        if (cancel != nullptr)
            cancel->setTitleText("Cancel");
        if (ok != nullptr)
            ok->setTitleText("Ok");
        return;
    }
    if (cancel != nullptr)
        cancel->loadTextureNormal(kFineCancel);
    if (ok != nullptr)
        ok->loadTextureNormal(kFineOk);
}

void ShopNumber::setParentType(bool isResultScreen, std::function<void()> refreshResult) {
    parentIsResult_ = isResultScreen;
    refreshResult_ = std::move(refreshResult);
}

// Earlier buys raise the first attempt only: with a unit of 10 and three earlier buys it takes
// place 4 and costs 40, while the second takes place 2 and costs 20. Places above kMaxSteps cost
// the same as kMaxSteps.
int ShopNumber::priceOfAttempt(int n) const {
    const int place = n == 1 ? boughtBefore_ + 1 : n;
    return unit_ * std::min(place, kMaxSteps);
}

void ShopNumber::showCountAndTotal() {
    countText_->setString(std::to_string(count_));
    totalText_->setString(std::to_string(total_));
}

void ShopNumber::onNumberEvt(eng::Ref*, eng::ui::Widget::TouchEventType type, int which) {
    if (type != eng::ui::Widget::TouchEventType::Ended)
        return;
    MusicManager::getInstance()->playButton();
    if (which == PLUS) {
        // Plus raises the count before pricing and minus prices before lowering it, so both use
        // the same attempt number and cancel out. With a unit of 10 and no earlier buys, 10
        // becomes 30 and returns to 10.
        ++count_;
        total_ += priceOfAttempt(count_);
    } else {
        // At least one attempt is sold.
        if (count_ <= 1)
            return;
        total_ -= priceOfAttempt(count_);
        --count_;
    }
    showCountAndTotal();
}

void ShopNumber::onBuyEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended)
        return;
    MusicManager::getInstance()->playButton();
    buy();
}

void ShopNumber::buy() {
    // Gold equal to the total is enough. On a shortage the window stays open with its count, and
    // nothing is credited or paid.
    if (DataManager::getInstance()->getJewel() < total_) {
        ShopLayer::openOnShortage(ShopLayer::SHOP_GOLD, TAG_GOLD_SHOP, kGoldShopZOrder);
        return;
    }
    // Credited before payAndRefresh, so that the refreshes it triggers can already see the new
    // attempts.
    DekaronDataManager::getInstance()->addBuyNumber(index_, count_);
    payAndRefresh();
    // Reports the average price, as attempts can differ in cost: 50 gold for 3 attempts gives
    // about 16.67, the cast keeping the fraction. count_ never falls below 1, so the division is
    // defined.
    eng::Analytics::instance().itemPurchase(kAnalyticsItem, count_,
                                            static_cast<double>(total_) / count_);
    createCloseAni();
}

// The gold is taken on exactly one of three paths: directly for the result screen, through the top
// bar, or directly when the current screen has none. A new path must keep to one payment.
void ShopNumber::payAndRefresh() {
    if (parentIsResult_) {
        // Paid before refreshResult_ runs, so the result screen reads the purse after the
        // purchase.
        DataManager::getInstance()->addJewel(-total_);
        if (refreshResult_)
            refreshResult_();
        return;
    }
    // The cast gives null for any other parent, or for none, and the entry window's refresh is
    // then skipped.
    if (auto* entry = dynamic_cast<ZeroErrorLayer*>(getParent()))
        entry->updateNumber(index_);
    // The song-selection screen beneath pays through its top bar.
    if (auto* screen = dynamic_cast<BaseScene*>(SceneManager::getInstance()->getCurSceneLayer()))
        screen->updateJewelNumber(-total_, true);
    else
        DataManager::getInstance()->addJewel(-total_);
}
