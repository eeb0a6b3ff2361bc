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

    // Hooks filled by the rating prompt, the reminder rows and the classic
    // instrument banner; nothing yet.
    void PingFenON() {}
    void createReminder() {}
    void createReminder2() {}

    bool isOverAni() const { return overAni_; }
    eng::Node* getLayoutRoot() const { return layoutRoot_; }

  protected:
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
};
