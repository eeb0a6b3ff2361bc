#pragma once

#include "engine/scene/scene.h"
#include "engine/ui/widget.h"
#include "over/BaseOver.h"

// The result screen of a HandSpeed game: the speed reached, the best speed
// from before the game or NEW BEST, and the gems the current cycle has
// earned so far (DekaronDataManager's record, read once when the screen is
// built). The fine style fills kLayoutFile; the classic one is built in code.
//
// Retry opens the HandSpeed entry window on this screen under
// TAG_CHALLENGE_WIN (it takes the price and starts the game); after the
// mode's period it shows the period-over box, whose OK leads back. Back from
// here names the HandSpeed window to the challenge tab.
class HandSpeedOver : public BaseOver {
  public:
    static constexpr const char* kLayoutFile = "ui_file/Over_HS_iph5.csb";
    // Children of the fine layout's root.
    enum FineTag {
        TAG_SPEED = 401,
        TAG_BEST_SPEED = 402,
        TAG_REWARD_CAPTION = 403,
        TAG_REWARD = 404,
        TAG_RETRY = 701,
    };
    // Children of the classic screen.
    enum ClassicTag {
        TAG_CLASSIC_SPEED = TAG_CLASSIC_MAIN_NUMBER,
        TAG_CLASSIC_BEST = TAG_CLASSIC_BEST_LINE,
        TAG_CLASSIC_REWARD_CAPTION = 2003,
        TAG_CLASSIC_REWARD = 2004,
        TAG_CLASSIC_RETRY = TAG_CLASSIC_RETRY_BUTTON,
    };
    static constexpr int TAG_CHALLENGE_WIN = 301;
    static constexpr const char* kClassicGemImage = "style_classic_res/Sp_QL_HuoBi01.png";

    // Null (after deleting it) when init fails.
    static HandSpeedOver* create();
    bool init() override;

    // Retry, when the touch ends: nothing while a window is open under
    // TAG_CHALLENGE_WIN, else the period-over box or the entry window.
    void onStartGameEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

  private:
    void Wbody();
    void CWbody();
};
