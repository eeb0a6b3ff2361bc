#pragma once

#include <functional>
#include <string>

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"
#include "engine/ui/widget.h"

class CListView;
class LimitPackageCarousel;
namespace eng {
class Node;
class Sprite;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace eng

// The full-screen shop. Two tabs at the top right, each showing its purse:
// the gems tab lists the first six gem packs of Gem.json, bought for real
// money through the platform store; the gold tab lists the first five offers
// of Exchange.json, gold bought with gems after a confirmation. The band
// between the tabs and the list holds the limited-package carousel
// (LimitPackageCarousel), whose packages are bought through the store too. The
// back button at the top left runs the back call-back, then removes the shop.
//
// Store purchases: a pack's buy button asks the store (BridgeAd), and only
// when it was asked covers the running scene with the store blocker (tag
// 999) and sends the analytics charge request. DataManager credits what the
// store reports and the global tick removes the blocker on every report; while
// it lives the shop is DataManager's shop call-back, which only refreshes the
// two tab counters. Destroying the shop clears that call-back.
//
// Open it with openUnlessThere or openOnShortage, never by hand.
class ShopLayer : public eng::Layer {
  public:
    enum ShopType {
        SHOP_DIAMOND = 0,  // gem packs for real money
        SHOP_GOLD = 1,     // gold for gems
    };
    // The shop on its screen layer; the song lists use TAG_SELECT_POPUP.
    static constexpr int TAG_SHOP_LAYER = 104;
    static constexpr int TAG_SELECT_POPUP = 10001;
    // The shortage tip band, a child of the shop.
    static constexpr int TAG_TIPS = 99;
    // On the running scene while the store works.
    static constexpr int TAG_STORE_BLOCKER = 999;
    static constexpr int TAG_BACK_BUTTON = 701;
    static constexpr int kPackRows = 6;
    static constexpr int kOfferRows = 5;
    static constexpr float kTipSeconds = 0.8f;

    // The shop-on-shortage pattern, the one way every screen and window opens
    // the shop. Unless `parent` already has a child tagged `tag`, a new shop
    // on `type`'s tab is added to it under `tag` at `zOrder`; with `withTip`
    // it shows the shortage tip of `type`; `back` (may be empty) becomes its
    // back call-back. Returns the new shop, or null when one was there, the
    // parent is null or the shop could not be built (logged).
    static ShopLayer* openUnlessThere(eng::Node* parent, ShopType type, int tag, int zOrder,
                                      bool withTip, const std::function<void()>& back);
    // What a shortage of gold (SHOP_GOLD) or gems (SHOP_DIAMOND) does, from
    // any screen or window: openUnlessThere on SceneManager's current screen
    // layer, with the tip. On the screens with the top bar (scene keys 2 and
    // 5) the back call-back refreshes the bar (BaseScene::updateData).
    static ShopLayer* openOnShortage(ShopType type, int tag, int zOrder);

    // Null (after deleting it) when init fails.
    static ShopLayer* create(ShopType type);
    bool init(ShopType type);
    ~ShopLayer() override;

    void setBackCallback(const std::function<void()>& callback) { backCallback_ = callback; }
    bool hasBackCallback() const { return static_cast<bool>(backCallback_); }

    // The shortage tip of `type` (text 180 for gems, 179 for gold) on a red
    // band over the middle of the list, fading out and gone after
    // kTipSeconds; nothing while a tip shows.
    void createTips(ShopType type);
    // Shows `type`'s tab and rebuilds the list; nothing when it shows already.
    void createShopList(ShopType type);
    // Covers the running scene with the store blocker (tag and z-order 999)
    // unless one is there; for a purchase the store was asked for only.
    static void addStoreBlocker();
    // A real-money price on a buy button: "¥6" (cut to an integer) on a
    // Chinese device, else "$0.99".
    static std::string priceTitle(float price);

    // The crediting call-back: both tab counters read the purses again.
    void updateData();
    void updateGold();
    void updateDiamond();

    // The tab shown and the list of its rows.
    ShopType getShopType() const { return shownType_; }
    CListView* getList() const { return list_; }
    // A child; null when it could not be built (logged).
    LimitPackageCarousel* getCarousel() const { return carousel_; }
    eng::ui::Button* getTab(ShopType type) const;
    eng::ui::Text* getCount(ShopType type) const;

  private:
    struct Tab {
        eng::ui::Button* button = nullptr;
        eng::Sprite* icon = nullptr;
        eng::ui::Text* count = nullptr;
    };

    Tab createTab(ShopType type, float right, const char* iconPath, int purse);
    // Icon and count side by side, 4 apart, centred on the tab.
    static void centreOnTab(const Tab& tab);
    // The limited packages under the tabs, before the list is built.
    void createLimitPackgage();
    void createDiamondList();
    void createGoldList();
    // One row of a list: its background, picture, amount, bonus and buy
    // button, which the caller titles and binds.
    eng::ui::Button* addRow(float height, const char* background, const char* picture, int amount,
                            int bonus, const char* buyImage);

    void onSelectEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, ShopType tab);
    void onDiamondBuyEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int packId);
    void onGoldBuyEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int offerId);
    // The OK of the exchange confirmation.
    void onBuySuccess(int offerId);
    void onDeleteTips(float dt);
    void onBack();

    eng::Size winSize_;
    Tab gems_;
    Tab gold_;
    ShopType shownType_ = SHOP_DIAMOND;
    bool tabShown_ = false;
    CListView* list_ = nullptr;                  // a child
    LimitPackageCarousel* carousel_ = nullptr;  // a child
    std::function<void()> backCallback_;
};
