#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "Base/BaseWin.h"
#include "engine/ui/widget.h"

namespace eng {
class Node;
}

// The item shop window for one play item (201, 202 or 203): the item's icon
// and description line from Item.json over up to three bundles of its
// Shop_Item.json record (count, gold price, discount). A buy pays the gold
// (through the top bar on the song-selection screen), credits the bundle,
// runs the update call-back, reports the purchase to analytics and closes the
// window with a pop; with too little gold it opens the gold shop above it
// instead (ShopLayer::openOnShortage, z-order kGoldShopZOrder). The window
// also closes from its close button or a tap outside its panel. The opener
// adds it under TAG_ITEM_SHOP.
class ShopItem : public BaseWin {
  public:
    static constexpr int TAG_ITEM_SHOP = 102;
    // The layout's panel, and its direct children the window fills.
    static constexpr int TAG_PANEL = 801;
    static constexpr int TAG_ICON = 201;
    static constexpr int TAG_TEXT = 401;
    static constexpr int TAG_FIRST_BUNDLE = 101;  // bundles 101, 102, 103
    static constexpr int kBundleSlots = 3;
    // Inside a bundle.
    static constexpr int TAG_BUNDLE_ICON = 101;
    static constexpr int TAG_BUNDLE_BADGE = 102;  // its child TAG_BADGE_TEXT shows "-10%"
    static constexpr int TAG_BADGE_TEXT = 401;
    static constexpr int TAG_BUNDLE_COUNT = 401;
    static constexpr int TAG_BUNDLE_BUY = 701;
    static constexpr int kPriceFontSize = 28;
    static constexpr int kGoldShopZOrder = 20000;
    // After a buy the panel grows, then shrinks, then the window goes.
    static constexpr float kBoughtGrowSeconds = 0.15f;
    static constexpr float kBoughtShrinkSeconds = 0.2f;

    // Null (after deleting it) when init fails: the item has no Item.json or
    // no Shop_Item.json record, or the layout is missing (all logged).
    static ShopItem* create(int itemId);
    using BaseWin::init;
    bool init(int itemId);

    // Run after each purchase, once the bundle is credited; kept as a copy.
    void setUpdateFunction(const std::function<void()>& fn) { updateFunction_ = fn; }

    // A bundle's buy button; acts when the touch ends.
    void onBuyEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int itemId, int count,
                  int price);

  private:
    // Fills bundle node `bundle` from element `index` of the record's lists,
    // or hides it when the lists lack that element, its count is not positive
    // (no unit price to report) or its price is negative (a buy would pay).
    void fillBundle(eng::Node* bundle, int itemId, size_t index, const std::string& icon);

    std::function<void()> updateFunction_;
};
