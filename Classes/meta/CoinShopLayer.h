#pragma once

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"

// A small pop-up shop from the layout kLayoutFile over a dimmed backdrop: the
// panel's widgets tagged 1 to kLastBuyTag ask the store for the pack of their
// tag, its widget kCloseTag removes the window at once. No screen opens it, and
// it credits nothing itself: purchases are credited by the shop screen.
class CoinShopLayer : public eng::Layer {
  public:
    static constexpr const char* kLayoutFile = "ui_file/Coin_Shop_Win.csb";
    static constexpr const char* kCloseTexture = "CloseSelected.png";
    static constexpr int TAG_PANEL = 99;  // a child of the layout's root
    static constexpr int kLastBuyTag = 6;  // children of the panel, from 1
    static constexpr int kCloseTag = 7;
    static constexpr int kBackdropOpacity = 150;
    static constexpr float kPanelRise = 50;  // above the window's middle

    // Null when the layer cannot be made.
    static CoinShopLayer* create();
    // A new scene holding create().
    static eng::Scene* scene();

    // The backdrop and the layout with its buttons bound; a layout that cannot
    // be read, or one without its panel, is logged and leaves the backdrop.
    bool init() override;
    // Drops the close button's texture from the texture cache.
    void cleanData();

  private:
    void bindButtons(eng::Node& panel);

    eng::Size winSize_;
};
