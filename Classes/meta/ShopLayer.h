#pragma once

#include <functional>

#include "Base/BasePage.h"
#include "engine/scene/scene.h"

// The shop window, for now the least its openers need: it opens on the gem
// pack tab or the gold tab, can show a shortage tip, and its back button runs
// the back call-back and removes the shop. The top bar adds it under tag 104,
// the song lists under 10001.
class ShopLayer : public eng::Layer, public BasePage {
  public:
    enum ShopType {
        SHOP_DIAMOND = 0,  // gem packs for real money
        SHOP_GOLD = 1,     // gold for gems
    };
    static constexpr int TAG_BACK_BUTTON = 701;
    static constexpr int TAG_TIPS = 99;

    // Null (after deleting it) when init fails.
    static ShopLayer* create(ShopType type);
    bool init(ShopType type);

    void setBackCallback(const std::function<void()>& callback) { backCallback_ = callback; }
    // The shortage tip of an opener that found the purse short: a red band
    // saying gems (SHOP_DIAMOND) or gold are short, which fades out and goes
    // after 0.8 s. Nothing while a tip shows.
    void createTips(ShopType type);
    ShopType getShopType() const { return type_; }

  private:
    // The button sound, the back call-back when set, then the shop goes.
    void onBack();

    ShopType type_ = SHOP_DIAMOND;
    std::function<void()> backCallback_;
};
