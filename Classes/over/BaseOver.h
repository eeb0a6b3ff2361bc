#pragma once

#include <functional>
#include <string>

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"
#include "engine/ui/widget.h"

namespace eng {
class Label;
class ParticleSystem;
}  // namespace eng
namespace eng::ui {
class Armature;
class Button;
class Text;
enum class MovementEventType;
}  // namespace eng::ui

// The base of the result screens that follow every finished game (scene key
// 3). create() picks the screen by the game type. The base makes the checks
// of every build (the interstitial once per finished game, the chosen
// instrument's notes back after a trial) and owns what the screens share:
// the way back to the song list and the way to the achievements, sharing a
// screenshot, the NEW BEST animation and both star presentations.
//
// Buttons act when the touch ends. The stars and NEW BEST animate only when
// the screen was built after a game (DataManager::isOverAni()); rebuilt from
// the achievements they show at once. The classic star armature plays either
// way. Every schedule and action ends with the screen.
class BaseOver : public eng::Layer {
  public:
    // Children of the fine layouts' root.
    static constexpr int TAG_BACK_BUTTON = 702;
    static constexpr int TAG_SHARE_SLOT = 703;  // a second button bound to sharing
    static constexpr int TAG_NEW_BEST = 301;
    static constexpr int TAG_FIRST_STAR = 101;  // stars 101..105
    static constexpr int kStarSlots = 5;
    // Children of the screen.
    static constexpr int TAG_SHARE_BUTTON = 1101;
    static constexpr int TAG_STAR_ARMATURE = 1102;
    static constexpr int TAG_INPUT_BLOCKER = 1103;
    static constexpr int TAG_STAR_PARTICLE = 1104;
    static constexpr int kStarParticleZOrder = 10010;
    // Children of a classic screen that every classic body has.
    static constexpr int TAG_CLASSIC_MAIN_NUMBER = 2001;  // the score, or the speed
    static constexpr int TAG_CLASSIC_BEST_LINE = 2002;
    static constexpr int TAG_CLASSIC_BACK_BUTTON = 2005;
    static constexpr int TAG_CLASSIC_RETRY_BUTTON = 2006;
    static constexpr int TAG_CLASSIC_THIRD_LINE = 2008;  // the completion or the cycle stars
    static constexpr int TAG_SHINE = 901;                // fine layouts: turns behind the stars
    static constexpr int TASK_NEW_BEST = 104;
    static constexpr float kShineTurnSeconds = 5;

    static constexpr const char* kShareFile = "share.jpg";
    static constexpr const char* kShareWeChatImage = "image/icon_weixin.png";
    static constexpr const char* kShareOtherImage = "image/icon_facebook.png";
    static constexpr const char* kStarParticleFile = "effect/star_hit_particle.plist";
    static constexpr const char* kStarArmatureFile = "CAnimation/jiesuan.ExportJson";
    static constexpr const char* kStarArmatureName = "jiesuan";

    // Seconds.
    static constexpr float kShareDelay = 0.3f;  // from the saved screenshot to the share request
    static constexpr float kNewBestDelay = 0.5f;
    static constexpr float kNewBestShakeDelay = 0.15f;
    static constexpr float kNewBestPulseDelay = 0.3f;
    static constexpr float kStarLanding = 0.2f;
    static constexpr float kClassicStarsDelay = 0.5f;
    static constexpr float kClassicButtonsY = 0.17f;
    static constexpr float kClassicButtonGap = 15;

    static constexpr const char* kClassicFont = "Arial";
    static constexpr const char* kClassicBackground = "style_classic_res/Sp_QLBg_JieSuan.png";
    static constexpr const char* kClassicBackImage = "style_classic_res/Bt_QL_zt_fh.png";
    static constexpr const char* kClassicReplayImage = "style_classic_res/Bt_QL_zt_cw.png";

    // The result screen of DekaronDataManager's game type (classic or one of
    // the three challenges); null for another type or a failed build.
    static BaseOver* create();
    // Unregisters the classic star armature's file when this screen registered it.
    ~BaseOver() override;

    // The checks of every build; the subclass then builds its body. False only
    // when the layer cannot be made.
    bool init() override;

    // Refreshes the screen's counters after a purchase made over it; nothing here.
    virtual void updateNumber() {}
    // The back button: the button sound, no interstitial due, back().
    virtual void onBackEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Leaves for the song list (sliding in from the left) on the remembered
    // tab, naming the challenge window to reopen there. A panel on top
    // swallows every touch from then on; when no song list can be built it
    // goes again and the screen stays usable.
    virtual void back();
    // Saves the running scene as kShareFile in the writable path and asks
    // the platform to share it kShareDelay later; a failed save is logged
    // and shares nothing.
    virtual void onShareEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // The way to the achievements (a reminder row leads here): the button
    // sound, no interstitial due, the achievements sliding in from the right;
    // the same touch panel as back().
    void goToAchievements();

    // Loads the fine layout as the layout root and binds its back and share
    // buttons. False (logged) when the file cannot be loaded.
    bool initWidget(const std::string& layoutFile);
    // The share button sliding in from the right edge (on a new record).
    void createShare();
    // NEW BEST: the picture drops in from a large scale with the new-record
    // sound; the screen shakes kNewBestShakeDelay later and the picture
    // pulses for ever from kNewBestPulseDelay on.
    void createBreakRecordAni(float dt);
    // Fine stars 101..105 of the layout root: with the animation flag they
    // land one per kStarLanding, each with the star sound, a burst and a
    // short shake; without it only the stars past `stars` are hidden.
    void createStar(int stars);
    // Classic stars: the star armature, playing one movement per star (0 to
    // stars - 1), each ending with the star sound, a burst and a shake.
    void createStar2(int stars);

    // --- rating prompt ---
    // Counts this screen in "GAME_RETRYNUM" (kept in getRatingCount()) while
    // the player has not accepted ("GAME_ISPINGFEN"); at kRatingEvery or more
    // the count goes back to 0 and RateLayer opens on the screen at
    // kRateLayerZOrder, above everything the screen builds later. A screen
    // rebuilt from the achievements counts too. Runs once, from init().
    static constexpr int TAG_RATE_LAYER = 1109;
    static constexpr int kRateLayerZOrder = 9999;
    static constexpr int kRatingEvery = 8;
    static constexpr const char* kRatingCountKey = "GAME_RETRYNUM";
    void PingFenON();
    int getRatingCount() const { return ratingCount_; }

    // --- reminder rows (under the body of every result screen) ---
    // The first row offers, in this order, a claimable daily task (the daily
    // tasks window), a claimable achievement stage (goToAchievements) or the
    // rewarded video; with nothing to offer it is hidden. The second row runs
    // the day's free-gift chain of Package.json: a countdown, then the claim
    // (GetGiftLayer); while it counts down, or once the chain is used up (a
    // step past the last record, or one without its record), it offers the
    // video instead when the first row did not take it, else it is hidden. At
    // most one row offers the video. The rows slide in; classic rows blink
    // while they offer something. Every schedule ends with the screen.
    static constexpr int TAG_FIRST_ROW = 201;  // fine layout: row panels, children of the root
    static constexpr int TAG_SECOND_ROW = 202;
    static constexpr int TAG_ROW_TEXT = 401;  // children of a row panel
    static constexpr int TAG_ROW_BUTTON = 701;
    static constexpr int TAG_ROW_BAG = 101;             // child of a row's button
    static constexpr int TAG_CLASSIC_FIRST_ROW = 1001;  // classic buttons; 1003 / 1004 while lit
    static constexpr int TAG_CLASSIC_SECOND_ROW = 1002;
    static constexpr int TAG_CLASSIC_FIRST_ROW_LIT = 1003;
    static constexpr int TAG_CLASSIC_SECOND_ROW_LIT = 1004;
    static constexpr int TAG_CLASSIC_ROWS = 1105;   // the classic rows' container, on the screen
    static constexpr int TAG_VIDEO_BLOCKER = 1106;  // takes every touch while a video plays
    static constexpr int TAG_VIDEO_BURST = 1107;
    static constexpr int TAG_TASK_LAYER = 105;
    static constexpr int kTaskLayerZOrder = 100;
    static constexpr int TASK_GIFT = 102;
    static constexpr int kVideoGoldInit = 127;  // Initialize.json: gold a watched video pays
    static constexpr int kTextAchievementOffer = 128;
    static constexpr int kTextTaskOffer = 129;
    static constexpr int kTextGiftReady = 130;
    static constexpr int kTextGiftCountdown = 131;
    static constexpr int kTextVideoOffer = 135;
    static constexpr int kTextVideoPaid = 136;
    static constexpr const char* kVideoReason = "视频奖励";
    static constexpr const char* kClassicRowImage = "style_classic_res/Sp_QL_JLtA.png";
    static constexpr const char* kClassicRowLitImage = "style_classic_res/Sp_QL_JLtB.png";
    static constexpr const char* kClassicRowIdleImage = "style_classic_res/Sp_QL_JLtC.png";
    static constexpr const char* kVideoBurstFile = "effect/LogoParticle.plist";
    static constexpr const char* kVungle = "Vungle";
    static constexpr const char* kUnityAds = "UnityAds";
    // Seconds.
    static constexpr float kGiftTick = 1;
    static constexpr float kVideoCheckInterval = 1.0f / 60;
    static constexpr float kBlinkInterval = 0.3f;
    static constexpr float kRowSlideSeconds = 0.15f;
    static constexpr float kRowFadeSeconds = 0.12f;
    static constexpr float kSecondClassicRowDelay = 0.5f;

    // What a row's offer button does.
    enum OfferKind { OFFER_ACHIEVEMENTS = 1, OFFER_TASKS = 2, OFFER_VIDEO = 3 };

    // Fine rows: rows 201 and 202 of the layout root (logged and skipped when
    // the layout lacks them).
    void createReminder();
    // Classic rows: built in code as two buttons in a container on the screen.
    void createCommonReminder();

    // --- instrument trial banner (classic bodies) ---
    // While the player state offers a trial, a banner slides in from the left
    // where the classic rows would be: before a trial it offers a random
    // unbought instrument for free, after a game with it it sells that
    // instrument for gems. With no instrument to offer, one without its
    // record, or one bought already, the classic rows come instead. The
    // banner swallows the touches on it.
    static constexpr int TAG_TRIAL_BANNER = 1108;  // on the screen
    static constexpr int TAG_BANNER_PICTURE = 501;  // children of the banner
    static constexpr int TAG_BANNER_NAME = 401;
    static constexpr int TAG_BANNER_BUTTON = 701;
    static constexpr int TAG_BANNER_HINT = 402;
    static constexpr int kTrialTextTry = 182;
    static constexpr int kTrialTextOneGame = 183;
    static constexpr int kTrialTextConfirm = 118;
    static constexpr float kBannerHeight = 180;
    static constexpr float kBannerSlideSeconds = 0.15f;
    static constexpr const char* kBannerButtonImage = "image/Sp_QL_TS05.png";
    static constexpr const char* kBannerGemImage = "image/Sp_QL_HuoBi01.png";
    enum TrialAction { TRIAL_TRY = 0, TRIAL_BUY = 1 };

    void createReminder2();
    // The banner's button, on touch end. Try: the instrument's notes are
    // loaded, the trial is stored and the song list slides in from the left
    // (no click). Buy: the click, then the confirmation, or the gem shop when
    // gems are short; only an instrument sold for gems is sold.
    void onTryEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int kind,
                  int instrumentId);
    // The confirmation's OK: the banner (the sender's parent) goes, the gems
    // are paid (nothing for an instrument bought already), the trial ends and
    // the instrument is chosen; the more menu marks its instrument entry new.
    void onBuySuccess(eng::Ref* sender, int instrumentId, int price);

    // The row (1 or 2) whose offer is the video; 0 when none.
    int getVideoRow() const { return vedioRow_; }
    // The text, button and panel of row 1 or 2 (the classic button is its own
    // panel); null before the rows are built or for another row.
    eng::ui::Text* getRowText(int row) const;
    eng::ui::Button* getRowButton(int row) const;
    eng::ui::Widget* getRow(int row) const;
    // Whether the classic row blinks.
    bool isRowBlinking(int row) const;

    // The network to play: in list order the first whose priority for the
    // device language reads 1 or more and whose video is ready; empty when none.
    std::string getVedioKey() const;
    // Whether `network` ("Vungle" or "UnityAds") has a video ready; any
    // other name never has.
    static bool isGetVedio(const std::string& network);

    bool isOverAni() const { return overAni_; }
    eng::Node* getLayoutRoot() const { return layoutRoot_; }

  protected:
    // --- reminder rows ---
    struct ReminderRow {
        eng::ui::Widget* panel = nullptr;  // a child: the layout's panel, or the classic button
        eng::ui::Text* text = nullptr;
        eng::ui::Button* button = nullptr;
        bool blinks = false;          // classic only
        eng::Vec2 offerTextPosition;  // fine: where the layout puts the text beside the button
    };
    ReminderRow* rowAt(int row);
    // The first row's offer, the first that applies; false when none does.
    bool offerOnFirstRow();
    // The gift state of a new screen: the step, the count and the second
    // row's offer (ready, counting or the video; hidden without either).
    void setUpGiftRow();
    // `row` offers `kind` with `textId`; classic rows then blink.
    void showOffer(int row, int textId, OfferKind kind);
    // Makes the offer button act; `kind` chooses what it does.
    void bindOffer(int row, OfferKind kind);
    // The row is done offering: `text` stands alone, the button takes no touch.
    void showRowDone(int row, const std::string& text);
    void setRowBlinking(int row, bool blinks);
    void hideRow(int row);
    // The gift countdown on the second row, from giftSecondsLeft_.
    void showGiftCountdown();
    void showGiftReady();
    std::string giftCountdownText() const;
    // Fine rows: the text in the middle of its panel.
    void centreRowText(int row);
    // Classic rows: the text's x for an offer, or for a row that is done.
    float classicOfferTextX(int row);
    float classicIdleTextX(int row);

    void createGetAni();
    void createMsgAni();
    // Shakes `bag` now and again, for as long as the screen lives.
    void createBagAni(eng::Node* bag);
    void createReminderAni(int row);
    void updateColor(float dt);
    void onFirstEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int kind);
    void taskCloseFunc();
    void onGetGiftEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void updateGiftTime(float dt);

    // Offers the video on `row` when no row offers it yet and a network is ready.
    bool playVedio(int row);
    // The video tap: the network must still be ready; the screen then takes
    // no touch until the video has ended.
    void onVideoTapped();
    // Pauses the director and starts `network`'s video; false (nothing
    // paused) for a network this game cannot play.
    bool playVedio(const std::string& network);
    // Waits for the video's end, then pays once when it was watched or
    // offers it again when it was given up.
    void updateCheckVedio(float dt);
    void payVideo();

    // --- pieces of the bodies ---
    // The layout root's text of `tag` gets `text`; a missing text is logged.
    void setLayoutText(int tag, const std::string& text);
    // Fine NEW BEST (node 301 of the layout root): with a record the share
    // button, the task count (countNewBest) and the picture, at once or, when
    // the screen animates, dropping in kNewBestDelay later; without one the
    // picture is hidden.
    void showFineNewBest(bool isNewBest);
    // A new record counts on the daily task once per game: only when the
    // screen animates, so the rebuild from the achievements counts nothing.
    void countNewBest();
    // The fine layout's shine (TAG_SHINE) turns for as long as the screen lives.
    void turnShine();
    // Classic: the full-window colour layer that serves as the layout root,
    // with the result panel above it when asked.
    void addClassicBackdrop(bool withPanel);
    // Classic: the star armature for `stars`, kClassicStarsDelay from now.
    void showClassicStarsLater(int stars);
    eng::Label* addClassicLabel(const std::string& text, float fontSize, int tag);
    // Classic: the score in large figures and under it NEW BEST (with the
    // share button and the task count) or "BestScore:%d" of `best`. Returns
    // the best line.
    eng::Label* addClassicScore(int score, int best, bool isNewBest);
    // Classic: the back button, its width plus a gap left of the middle of
    // the buttons' row (kClassicButtonsY of the window height).
    eng::ui::Button* addClassicBackButton();
    // Classic: the retry button (kClassicReplayImage) as far right of the
    // middle as `back` is left of it, bound to `onRetry`.
    eng::ui::Button* addClassicRetryButton(
        const eng::ui::Button& back,
        const std::function<void(eng::Ref*, eng::ui::Widget::TouchEventType)>& onRetry);
    // Classic ZeroError and StarChallenge: panel, stars, score and best line
    // (as addClassicScore), `thirdLine` under them, the reminder rows, back
    // and the retry button, right of the middle as far as back is left of
    // it, bound to `onRetry`. Returns the retry button.
    eng::ui::Button* addClassicChallengeBody(
        int score, int best, bool isNewBest, int stars, const std::string& thirdLine,
        const std::function<void(eng::Ref*, eng::ui::Widget::TouchEventType)>& onRetry);
    // The name of the song of a CompetitiveMode.json id; empty (logged) when
    // the row or its song has no record.
    static std::string challengeSongName(int competitiveId);
    // A challenge retry after the mode's period: the period-over box, whose
    // OK leads back(). True when the retry is refused so.
    bool refuseRetryWhenPeriodOver(int mode);

    // Sends the share request of the device language.
    void onSharePicture(float dt);
    void onNewBestAni1(float dt);
    void onNewBestAni2(float dt);
    void createStarAni(int tag, int endTag);
    // A star landed at `position` (in the screen's space).
    void onStarAni(const eng::Vec2& position);
    void onStarEnd(eng::ui::Armature* armature, eng::ui::MovementEventType type,
                   const std::string& movement);
    // The burst of a landing star, on the screen at z-order 0; null (logged)
    // when the particle file cannot be read.
    eng::ParticleSystem* addStarBurst(const eng::Vec2& position);
    // Replaces the running scene by `scene`, sliding in from the left or the
    // right; without a scene it takes away the touch panel the caller laid
    // and the screen stays. True when the change is on its way.
    bool leaveFor(eng::Scene* scene, bool fromTheLeft);

    eng::Size winSize_;
    eng::Node* layoutRoot_ = nullptr;  // a child: the fine layout, or the classic backdrop
    eng::Node* newBestNode_ = nullptr;
    int showWinType_ = 0;  // 0, or the challenge window 101..103 to reopen
    bool overAni_ = false;
    int style_ = 0;
    eng::ui::Armature* starArmature_ = nullptr;  // a child
    int starsShown_ = 0;
    int starsToShow_ = 0;
    bool starArmatureRegistered_ = false;
    int ratingCount_ = 0;

    ReminderRow rows_[2];
    float giftSecondsLeft_ = 0;
    int giftStep_ = 1;
    int giftStepCount_ = 0;
    bool giftReady_ = false;
    std::string vedioKey_;
    int vedioRow_ = 0;
};
