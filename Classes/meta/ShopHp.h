#pragma once

#include "Base/BaseWin.h"
#include "engine/ui/widget.h"

namespace eng::ui {
class Text;
}

// The heart shop window: the hearts now, the countdown to the next refilled
// heart (text 132 when full, "00:00" when hearts never refill), and up to
// three heart packs of Shop_Hp.json bought with gold. A buy pays and credits
// at once: through the top bar on the song-selection screen (animated), on
// any other screen straight in DataManager. Too little gold opens the gold
// shop over it instead (ShopLayer::openOnShortage, z-order kGoldShopZOrder).
// The window closes from its close button, a tap outside its panel or the end
// of a purchase. The opener adds it under TAG_SHOP_HP.
class ShopHp : public BaseWin {
  public:
    static constexpr int TAG_SHOP_HP = 103;
    // The layout's panel, and its direct children the window fills.
    static constexpr int TAG_PANEL = 801;
    static constexpr int TAG_HEARTS_TEXT = 401;
    static constexpr int TAG_COUNTDOWN_TEXT = 402;
    static constexpr int TAG_HINT_TEXT = 403;
    static constexpr int TAG_FIRST_PACK_TEXT = 501;   // packs 501, 502, 503
    static constexpr int TAG_FIRST_BUY_BUTTON = 701;  // 701, 702, 703
    static constexpr int kPackSlots = 3;
    static constexpr int kGoldShopZOrder = 20000;
    static constexpr float kBoughtGrowSeconds = 0.15f;
    static constexpr float kBoughtShrinkSeconds = 0.2f;

    // Null (after deleting it) when init fails (the layout is missing).
    static ShopHp* create();
    bool init() override;

    // Reads the hearts and the seconds to the next one and starts the 1-s
    // countdown while they are below the cap and hearts refill.
    void createHpTime();
    // One countdown step: at 0 the window counts one heart more itself (the
    // store catches up on its next read) and stops at the cap.
    void updateHpRestore(float dt);
    // The seconds to the next heart as "mm:ss".
    void setHpTimeTxt();
    // A pack's buy button; acts when the touch ends.
    void onBuyEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int hearts, int price);

    int getShownHearts() const { return hearts_; }
    bool isCountingDown() const;

  private:
    void showFull();

    int hearts_ = 0;
    float secondsToNextHp_ = 0;
    eng::ui::Text* countdownText_ = nullptr;  // in the panel
    eng::ui::Text* heartsText_ = nullptr;     // in the panel
};
