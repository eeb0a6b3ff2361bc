#pragma once

#include <functional>

#include "Base/BaseWin.h"

namespace eng {
class Node;
}

// The item shop window for one play item (201, 202 or 203): the item's name
// and icon from Item.json and up to three offers of its Shop_Item.json
// record (count, gold price, discount). A buy credits the item at once; with
// too little gold it opens the gold shop instead. The window closes from its
// close button or a touch outside its panel. The opener sets the tag and adds
// it. The gold shop opens as on every shortage (ShopLayer::openOnShortage).
class ShopItem : public BaseWin {
  public:
    // Tags in the layout: the panel's direct children.
    static constexpr int TAG_NAME = 401;
    static constexpr int TAG_ICON = 501;
    static constexpr int TAG_FIRST_OFFER = 301;  // offers 301, 302, 303
    static constexpr int kOfferSlots = 3;
    // Inside an offer.
    static constexpr int TAG_OFFER_COUNT = 401;
    static constexpr int TAG_OFFER_PRICE = 402;
    static constexpr int TAG_OFFER_SALE = 403;
    static constexpr int TAG_OFFER_BUY = 701;
    // The gold shop it opens on the current screen layer.
    static constexpr int TAG_GOLD_SHOP = 104;
    static constexpr int kGoldShopZOrder = 20000;
    // The tick shown over a bought offer.
    static constexpr int TAG_BOUGHT_MARK = 801;

    // Null (after deleting it) when the item has no Item.json row or the
    // layout cannot be loaded (both logged).
    static ShopItem* create(int itemId);
    using BaseWin::init;
    bool init(int itemId);

    // Called after each successful purchase, once the item is credited.
    void setUpdateFunction(const std::function<void()>& fn) { updateFunction_ = fn; }

    int getItemId() const { return itemId_; }

  private:
    // Fills offer node `slot` from offer `index` of the record, or hides it.
    void fillOffer(eng::Node* offer, int index);
    // Buy button of offer `index`; acts when the touch ends.
    void onBuy(int index);
    void openGoldShop();
    // A short tick over the bought offer that removes itself.
    void showBought(eng::Node* offer);

    int itemId_ = 0;
    std::function<void()> updateFunction_;
};
