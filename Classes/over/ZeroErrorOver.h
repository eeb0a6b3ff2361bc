#pragma once

#include "engine/scene/scene.h"
#include "engine/ui/widget.h"
#include "over/BaseOver.h"

namespace eng::ui {
class Button;
}

// The result screen of a ZeroError game: the song, the score, the song's
// best from before the game or NEW BEST, the stars and the cycle's
// completion (DekaronDataManager's record, read once when the screen is
// built). The fine style fills kLayoutFile; the classic one is built in code.
//
// Retry starts the same song again as the entry screen does, its score
// parsed afresh, while attempts are left for it; with none it opens the
// attempts shop on this screen under TAG_CHALLENGE_WIN (once), which
// refreshes the retry button after a purchase; after the mode's period it
// shows the period-over box, whose OK leads back. Back from here names the
// ZeroError screen to the challenge tab while the period runs.
class ZeroErrorOver : public BaseOver {
  public:
    static constexpr const char* kLayoutFile = "ui_file/Over_ZE_iph5.csb";
    // Children of the fine layout's root.
    enum FineTag {
        TAG_SONG_NAME = 501,
        TAG_BEST_SCORE = 502,
        TAG_SCORE = 601,
        TAG_COMPLETION = 602,
        TAG_RETRY = 701,
    };
    // Children of the classic screen; the badge is a child of the retry
    // button's picture.
    enum ClassicTag {
        TAG_CLASSIC_SCORE = TAG_CLASSIC_MAIN_NUMBER,
        TAG_CLASSIC_BEST = TAG_CLASSIC_BEST_LINE,
        TAG_CLASSIC_COMPLETION = TAG_CLASSIC_THIRD_LINE,
        TAG_CLASSIC_RETRY = TAG_CLASSIC_RETRY_BUTTON,
        TAG_ATTEMPTS_BADGE = 401,
    };
    static constexpr int TAG_CHALLENGE_WIN = 301;

    // Null (after deleting it) when init fails.
    static ZeroErrorOver* create();
    bool init() override;

    // The attempts left for the song, on the retry button: the fine title
    // ("Play(3)", or the bare caption at 0), the classic badge (hidden below 1).
    void updateNumber() override;
    // Retry, when the touch ends: the game-start sound, then the period-over
    // box, the game or the attempts shop.
    void onStartGameEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    int getAttemptsLeft() const { return attemptsLeft_; }
    eng::ui::Button* getRetryButton() const { return retryButton_; }

  private:
    void Wbody();
    void CWbody();
    void openAttemptsShop();

    int songIndex_ = 0;
    eng::ui::Button* retryButton_ = nullptr;  // a descendant
    int attemptsLeft_ = 0;
};
