#pragma once

#include <functional>

#include "Base/BaseWin.h"
#include "engine/ui/widget.h"

namespace eng::ui {
class Text;
}

// The attempts shop for one song (index 0..2) of the ZeroError cycle: the
// player picks a count of attempts with - and + (at least 1) and buys them
// for gold. The first attempt costs Initialize.json 141 times the attempts
// already bought for the song in the cycle plus one; the n-th of this
// purchase costs n times the unit; both stop at ten times.
//
// A purchase adds the attempts (bought and left), pays and refreshes the
// parent, reports the purchase and closes the window. Its parent is the
// ZeroErrorLayer that opened it (its card shows the new attempts, the current
// screen's top bar counts the gold down), or, after setParentType(true), a
// result screen, which pays without animation and is refreshed by the
// call-back it gave. With too little gold the gold shop opens over the
// current screen layer and the window stays. The opener adds it under tag 301
// as its direct child; the close button closes it.
class ShopNumber : public BaseWin {
  public:
    static constexpr int TAG_NAME = 401;
    static constexpr int TAG_COUNT_CAPTION = 402;
    static constexpr int TAG_COUNT = 403;
    static constexpr int TAG_TOTAL = 405;
    static constexpr int TAG_MINUS = 701;
    static constexpr int TAG_PLUS = 702;
    static constexpr int TAG_BUY = 704;
    static constexpr int TAG_GOLD_SHOP = 104;
    static constexpr int kGoldShopZOrder = 9999;
    static constexpr int kUnitId = 141;  // Initialize.json
    static constexpr int kMaxSteps = 10;
    enum Which { MINUS = 1, PLUS = 2 };

    // Null (after deleting it) when the song is not in the cycle's list or
    // the layout cannot be loaded (both logged).
    static ShopNumber* create(int index);
    using BaseWin::init;
    bool init(int index);

    // With a result-screen parent the gold is taken without animation and
    // `refreshResult` (may be empty) runs after a purchase.
    void setParentType(bool isResultScreen, std::function<void()> refreshResult = {});

    int getCount() const { return count_; }
    int getTotal() const { return total_; }

    void onNumberEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int which);
    void onBuyEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

  private:
    // The price of the n-th attempt of this purchase (n from 1).
    int priceOfAttempt(int n) const;
    void showCountAndTotal();
    void bindButton(
        int tag, const std::function<void(eng::Ref*, eng::ui::Widget::TouchEventType)>& listener);
    void translateButtons();
    void buy();
    void payAndRefresh();

    int count_ = 1;
    int index_ = 0;
    int total_ = 0;
    int unit_ = 0;
    int boughtBefore_ = 0;
    eng::ui::Text* totalText_ = nullptr;  // descendants of the root
    eng::ui::Text* countText_ = nullptr;
    bool parentIsResult_ = false;
    std::function<void()> refreshResult_;
};
