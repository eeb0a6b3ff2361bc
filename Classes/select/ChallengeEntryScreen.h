#pragma once

#include <string>

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"

struct DataDekaronMode;
namespace eng::ui {
class Text;
}

// The frame shared by the ZeroError and StarChallenge entry screens: a
// full-window layout (its root takes every touch, so nothing reaches the
// song-selection screen beneath), the mode's title picture on Chinese
// devices, its four rule lines, the state label with the countdown of the
// challenge tab beside it (refreshed every second while a tab is
// registered), the slide in from above and out again, and the period test
// against the cycle start read when the screen is built.
class ChallengeEntryScreen : public eng::Layer {
  public:
    // Direct children of the layout's root.
    static constexpr int TAG_TITLE = 101;
    static constexpr int TAG_STATE = 502;
    static constexpr int TAG_COUNTDOWN = 503;
    static constexpr int TAG_REWARD_CAPTION = 505;
    static constexpr int TAG_FIRST_RULE = 601;  // 601..604
    static constexpr int TAG_FIRST_CARD = 201;  // 201..203
    static constexpr int TAG_RETURN = 801;
    // Children of a card (or of its text) that both screens use.
    static constexpr int TAG_FIRST_STAR = 101;  // 101..105
    static constexpr int TAG_BEST = 404;
    static constexpr int TAG_START = 702;
    static constexpr int kStars = 5;
    static constexpr int kCountdownGap = 10;
    static constexpr float kSlideSeconds = 0.1f;
    // Text.json: the caption of the reward.
    static constexpr int kRewardCaptionText = 149;

    // The per-second refresh: countdown and state label from the registered
    // challenge tab; nothing without one.
    void updateTime(float dt);
    // Slides the screen out, then close().
    void onEndCallBack();
    // Removes the screen from its parent with clean-up.
    void close();

    eng::Node* getRoot() const { return root_; }

  protected:
    explicit ChallengeEntryScreen(int mode) : mode_(mode) {}

    // The layer's init, the layout of the style (logged and false when it
    // cannot be loaded), the title picture, the rule lines and the countdown.
    bool initFrame(const char* fineLayout, const char* classicLayout);
    // Reads the cycle start, slides the root in and schedules updateTime.
    void startFrame();
    // True, with the period-over box whose OK slides the screen out, when a
    // start is refused.
    bool refuseWhenPeriodOver();
    // The lit-star picture on the first `count` marks 101.. of `holder`.
    void lightStars(eng::Node* holder, int count) const;
    const DataDekaronMode& modeRecord() const { return *mode(); }
    // The tab's countdown (when a tab is registered), 10 px right of the
    // state label.
    void showCountdown();

    static eng::ui::Text* textIn(eng::Node* parent, int tag);
    static void setText(eng::Node* parent, int tag, const std::string& text);

    const int mode_;
    eng::Node* root_ = nullptr;  // a child
    eng::Size winSize_;
    int style_ = 0;

  private:
    const DataDekaronMode* mode() const;

    eng::ui::Text* stateText_ = nullptr;  // descendants of the root
    eng::ui::Text* countdownText_ = nullptr;
    int cycleStart_ = 0;
};
