#pragma once

#include <string>

#include "Base/BaseWin.h"
#include "engine/ui/widget.h"

namespace eng::ui {
class Button;
}

// The HandSpeed challenge's entry window: the mode's four rule lines and one
// start button on a panel. While free plays are left the start is free;
// after that it costs Initialize.json 140 times the plays bought in the cycle
// plus one (at most ten times). The price and the cycle start are read once,
// when the window is built.
//
// A start is refused with the period-over message from `interval` seconds
// after the cycle start on; with too little gold it opens the gold shop over
// the current screen and the window stays. Otherwise the first song of the
// HandSpeed sequence is parsed and the play screen built; only once it was
// built is the price taken (also 0), the purchase reported and a bought play
// counted. The free play itself is taken by the play screen.
//
// The opener adds it under TAG_CHALLENGE_WIN. It closes from its close
// button, a touch that ends outside its panel or the period-over OK.
class HandSpeedLayer : public BaseWin {
  public:
    static constexpr int kMode = 101;
    static constexpr int TAG_CHALLENGE_WIN = 301;
    static constexpr int TAG_GOLD_SHOP = 104;
    static constexpr int kPriceUnitId = 140;   // Initialize.json
    static constexpr int kMaxPriceSteps = 10;  // the 10th bought play and later cost the same
    static constexpr int kPlayText = 155;      // Text.json

    // Null (after deleting it) when DekaronMode.json has no HandSpeed row
    // (logged) or the window cannot be built.
    static HandSpeedLayer* create();
    bool init() override;

    // The gold price of the next start, 0 while free plays are left.
    int getPrice() const { return price_; }
    eng::ui::Button* getStartButton() const { return startButton_; }

    void onStartEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void startGame();

  private:
    static int priceOfNextStart();
    void addRuleLines();
    void addStartButton();
    // The price, or the free start, on the button's face in the window's style.
    void dressStartButton();

    int price_ = 0;
    int cycleStart_ = 0;
    eng::ui::Button* startButton_ = nullptr;  // a descendant
};
