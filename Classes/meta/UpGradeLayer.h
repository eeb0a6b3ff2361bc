#pragma once

#include <string>

#include "Base/BaseWin.h"

namespace eng {
class Sprite;
}
namespace eng::ui {
class Armature;
class Button;
class Layout;
enum class MovementEventType;
}  // namespace eng::ui

// The level-up window: the level-up sound, a banner in the device language
// ("ruhua" coming in, then "xunhuan" for as long as the window lives), the
// reward of the new level (its Grade.json row; DataManager has paid it) and
// up to three catalogue songs whose Limit is that level, lowest catalogue id
// first. It shows at once and goes at once; the panel takes every touch but
// the close button's.
//
// The openers read and clear DataManager's level-up flag; the window never
// touches it. Closing while the newcomer guide is unfinished replaces the
// running scene with the song list (sliding in from the left, no sound);
// otherwise the button sound plays and the window removes itself.
class UpGradeLayer : public BaseWin {
  public:
    static constexpr int kMaxSongs = 3;

    // Null (after deleting it) when init fails.
    static UpGradeLayer* create();
    // Drops the banner's armature file from the armature data manager.
    ~UpGradeLayer() override;

    // Builds everything; false only when BaseWin's init fails.
    bool init() override;
    // The close button's listener; acts when the touch ends, once.
    void onCloseEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type) override;
    // The banner's movement events: "ruhua" completing starts "xunhuan" and
    // stops listening.
    void onAnimation(eng::ui::Armature* armature, eng::ui::MovementEventType type,
                     const std::string& movement);

    // Children of the window, alive as long as it is. The banner is null when
    // its armature could not be made, the reward icon when the level has no
    // reward to show.
    eng::ui::Armature* getBanner() const { return banner_; }
    eng::ui::Button* getCloseButton() const { return closeButton_; }
    eng::ui::Layout* getRewardPanel() const { return rewardPanel_; }
    eng::Sprite* getRewardIcon() const { return rewardIcon_; }

  private:
    void addCloseButton();
    void addBanner();
    void addRewardPanel();
    void addRewardLine(int level);
    void addSongs(int level);

    std::string armatureFile_;  // registered by addBanner
    bool closing_ = false;
    eng::ui::Armature* banner_ = nullptr;  // children of the window
    eng::ui::Button* closeButton_ = nullptr;
    eng::ui::Layout* rewardPanel_ = nullptr;
    eng::Sprite* rewardIcon_ = nullptr;  // a child of the reward panel
};
