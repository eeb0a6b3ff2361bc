#pragma once

#include "Base/BaseWin.h"

namespace eng {
class Sprite;
}

// The window asking the player to rate the game, opened by the result screens
// (BaseOver::PingFenON). Pictures only, in the device language; it keeps
// BaseWin's overlay, so nothing under it takes a touch until it is answered.
// Yes stores "GAME_ISPINGFEN" true and opens the store's rating page once; no
// stores it false. Either answer removes the window at once, without a sound.
class RateLayer : public BaseWin {
  public:
    static constexpr int kBackgroundZOrder = 68;
    static constexpr float kBackgroundRise = 100;  // above the window's middle
    static constexpr float kButtonOffsetX = 130;   // from the background's middle
    static constexpr float kButtonsY = 0.17f;      // of the background's height

    static constexpr const char* kAcceptedKey = "GAME_ISPINGFEN";

    // Null when the window cannot be built (a picture missing, logged).
    static RateLayer* create();

    bool init() override;
    // The background picture with the yes and no buttons on it; on a missing
    // picture nothing stays and getBackground() is null.
    void PingFen();
    void yesButton_callback();
    void noButton_callback();

    // A child; null before PingFen().
    eng::Sprite* getBackground() const { return background_; }

  private:
    eng::Sprite* background_ = nullptr;
};
