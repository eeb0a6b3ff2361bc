#pragma once

#include <functional>

#include "Base/BasePage.h"
#include "engine/scene/scene.h"

// The shop window, for now the least the top bar needs: it opens on the gem
// pack tab or the gold tab and its back button runs the back call-back and
// removes the shop. The opener adds it under tag 104.
class ShopLayer : public eng::Layer, public BasePage {
  public:
    enum ShopType {
        SHOP_DIAMOND = 0,  // gem packs for real money
        SHOP_GOLD = 1,     // gold for gems
    };
    static constexpr int TAG_BACK_BUTTON = 701;

    // Null (after deleting it) when init fails.
    static ShopLayer* create(ShopType type);
    bool init(ShopType type);

    void setBackCallback(const std::function<void()>& callback) { backCallback_ = callback; }
    ShopType getShopType() const { return type_; }

  private:
    // The button sound, the back call-back when set, then the shop goes.
    void onBack();

    ShopType type_ = SHOP_DIAMOND;
    std::function<void()> backCallback_;
};
