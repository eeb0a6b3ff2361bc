#pragma once

#include <string>

#include "Base/BaseWin.h"

namespace eng::ui {
class Armature;
class Button;
class Layout;
enum class MovementEventType;
}  // namespace eng::ui

// The free gift window: a gift box opens, then the current step of the
// free-gift chain ("package_id", a Package.json record) is shown on a
// full-window panel, credited, and the chain moves on to the next step.
//
// The window has no layout, no opening animation and no close button until
// the gift is shown; its backdrop takes every touch before that. The gift is
// shown when the box's first movement completes, at once when the armature
// or that movement is missing or loops, and kRevealTimeoutSeconds after the
// build at the latest. Crediting happens then, once: a window closed or
// destroyed before it pays nothing. The button removes the window at once.
//
// The opener (the result screen's gift row) counts the gift task and restarts
// the gift timer, and adds the window to its own screen.
class GetGiftLayer : public BaseWin {
  public:
    static constexpr float kRevealTimeoutSeconds = 3.0f;
    static constexpr float kRaysDegreesPerSecond = 45;

    // Null (after deleting it) when init fails, and when the current step has
    // no Package.json record (logged): there is nothing to give.
    static GetGiftLayer* create();
    // Drops the box's armature file from the armature data manager.
    ~GetGiftLayer() override;

    // BaseWin's init (false ends here), the record check, then createAni().
    bool init() override;
    // The reward sound and the gift box opening.
    void createAni();
    // The box's movement events: a completed movement shows the gift.
    void onAnimation(eng::ui::Armature* armature, eng::ui::MovementEventType type,
                     const std::string& movement);
    // Shows and credits the current step and advances the chain; only the
    // first call does anything.
    void onBeginAniEvt();

    bool isShown() const { return shown_; }
    // Children of the window, alive as long as it is; null before they exist
    // (the box: without an armature; the panel and button: before the gift
    // is shown).
    eng::ui::Armature* getBox() const { return box_; }
    eng::ui::Layout* getRewardPanel() const { return rewardPanel_; }
    eng::ui::Button* getCloseButton() const { return closeButton_; }

  private:
    void addRewardPanel();
    void addFlash();
    // The purse at the top right, the title, the rays and the bobbing gift.
    void addGiftPieces(int amount);
    void addCloseButton();

    bool shown_ = false;
    eng::ui::Armature* box_ = nullptr;  // children of the window
    eng::ui::Layout* rewardPanel_ = nullptr;
    eng::ui::Button* closeButton_ = nullptr;
};
