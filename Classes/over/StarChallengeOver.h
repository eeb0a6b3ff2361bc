#pragma once

#include "engine/scene/scene.h"
#include "engine/ui/widget.h"
#include "over/BaseOver.h"

namespace eng::ui {
class Button;
}

// The result screen of a StarChallenge game: the stage's song, the score,
// the stage's best from before the game or NEW BEST, the stars and the
// stars of the current cycle (DekaronDataManager's record, read once when
// the screen is built). The fine style fills kLayoutFile (the ZeroError
// result's layout); the classic one is built in code.
//
// Retry plays the stage the ladder stands at now, as the entry screen
// starts it: the next one after 3 stars or more (the fine title says which),
// else the same one again. After the tenth stage it shows the ladder-done
// box, after the mode's period the period-over box; both OKs lead back.
// Back from here names the StarChallenge screen to the challenge tab while
// the period runs.
class StarChallengeOver : public BaseOver {
  public:
    static constexpr const char* kLayoutFile = "ui_file/Over_ZE_iph5.csb";
    // Children of the fine layout's root.
    enum FineTag {
        TAG_SONG_NAME = 501,
        TAG_BEST_SCORE = 502,
        TAG_SCORE = 601,
        TAG_CYCLE_STARS = 602,
        TAG_RETRY = 701,
    };
    // Children of the classic screen.
    enum ClassicTag {
        TAG_CLASSIC_SCORE = TAG_CLASSIC_MAIN_NUMBER,
        TAG_CLASSIC_BEST = TAG_CLASSIC_BEST_LINE,
        TAG_CLASSIC_CYCLE_STARS = TAG_CLASSIC_THIRD_LINE,
        TAG_CLASSIC_RETRY = TAG_CLASSIC_RETRY_BUTTON,
    };
    static constexpr int kStages = 10;
    static constexpr int kStarsToMoveOn = 3;

    // Null (after deleting it) when init fails.
    static StarChallengeOver* create();
    bool init() override;

    // Retry, when the touch ends: the game-start sound, then the period-over
    // box, the ladder-done box or the stage's game.
    void onStartGameEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    eng::ui::Button* getRetryButton() const { return retryButton_; }

  private:
    void Wbody();
    void CWbody();

    eng::ui::Button* retryButton_ = nullptr;  // a descendant
};
