#pragma once

#include "data/PlayerTypes.h"
#include "over/BaseOver.h"

// The result screen of a classic game: the song, the score, the best score
// from before the game or NEW BEST, the stars, the gold and experience won
// (DataManager::getGameOverData(), read once when the screen is built), and
// back, replay and the next catalogue song. The fine style fills the layout
// kLayoutFile; the classic one is built in code. A game that raised the
// player's level opens the level-up window kUpGradeDelay after the build.
//
// Replay and next start the game as the song lists do (ClassicGameStart);
// with too few hearts they open the heart shop over the screen instead, once.
// The next song's button is dimmed and takes no touch when that song is not
// open.
class CommonOver : public BaseOver {
  public:
    static constexpr const char* kLayoutFile = "ui_file/Over_Common_iph5.csb";
    // Children of the fine layout's root.
    enum FineTag {
        TAG_REWARDS_TITLE = 403,
        TAG_SONG_NAME = 501,
        TAG_BEST_SCORE = 502,
        TAG_SCORE = 601,
        TAG_EXPERIENCE = 602,
        TAG_GOLD = 603,
        TAG_REPLAY = 701,
        TAG_NEXT = 704,
    };
    // Children of the classic screen.
    enum ClassicTag {
        TAG_CLASSIC_SCORE = TAG_CLASSIC_MAIN_NUMBER,
        TAG_CLASSIC_BEST = TAG_CLASSIC_BEST_LINE,
        TAG_CLASSIC_GOLD = 2003,
        TAG_CLASSIC_EXPERIENCE = 2004,
        TAG_CLASSIC_BACK = TAG_CLASSIC_BACK_BUTTON,
        TAG_CLASSIC_REPLAY = TAG_CLASSIC_RETRY_BUTTON,
        TAG_CLASSIC_NEXT = 2007,
    };
    static constexpr int TAG_SHOP_HP = 103;
    static constexpr int kUpGradeZOrder = 100;
    static constexpr float kUpGradeDelay = 1.0f / 60;
    static constexpr const char* kClassicGoldImage = "style_classic_res/Sp_QL_HuoBi02.png";
    static constexpr const char* kClassicExpImage = "style_classic_res/Sp_QL_EXP.png";
    static constexpr const char* kClassicNextImage = "style_classic_res/Bt_QL_Next.png";
    static constexpr const char* kClassicNextDimmedImage = "style_classic_res/Bt_QL_Next_hui.png";

    // Null (after deleting it) when init fails.
    static CommonOver* create();
    bool init() override;

    // Replay (`configureId` of the game) or next song (+ 1), when the touch
    // ends: the game-start sound, then the game or the heart shop.
    void onStartGameEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int configureId);
    void onUpGradeWin(float dt);

  private:
    void Wbody();
    void CWody();
    void bindStartButton(eng::ui::Widget* button, int configureId, bool open);

    GameOverResult result_;
};
