#pragma once

#include <string>
#include <vector>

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

// The StarChallenge reward box: a chest that shakes, flashes open under
// turning rays and shows the cycle's gem reward (plus a random bonus of the
// box the cycle's stars reached) and the play items drawn from that box.
//
// Everything it shows is worked out and credited while it is built (gems
// through the current screen's top bar, items in DataManager), so the caller
// marks the reward collected as soon as create() returned a window; a window
// never created pays nothing. The contents stay hidden until the chest is
// open, which is when "kaixiang" completes, or at once when the armature or
// that movement is missing or loops, or kOpeningTimeoutSeconds after it
// started at the latest. Only the close button, hidden until then, closes
// the window; the backdrop takes every other touch. The challenge tab adds it
// to the current screen layer under tag 301.
class RewardWin : public BaseWin {
  public:
    static constexpr int kModeId = 103;  // the StarChallenge mode
    static constexpr int kFirstItem = 201;
    static constexpr int kItemKinds = 3;  // 201, 202, 203
    static constexpr float kShakeSeconds = 1.89f;
    static constexpr float kOpeningTimeoutSeconds = 3.0f;
    static constexpr float kRaysDegreesPerSecond = 45;

    // One kind of item drawn, with how many times.
    struct ItemCount {
        int itemId = 0;
        int count = 0;
    };

    // Null (after deleting it) when init fails.
    static RewardWin* create();
    ~RewardWin() override;

    // Builds the window and credits its contents; false only when BaseWin's
    // init fails.
    bool init() override;
    // Starts the chest's shaking; onBeginAniEvt follows kShakeSeconds later.
    void createAni();
    // The end of the shaking: flash, gold counter, rays, the chest opening.
    void onBeginAniEvt();
    // The chest's movement events: "kaixiang" completing opens the box.
    void onAnimation(eng::ui::Armature* armature, eng::ui::MovementEventType type,
                     const std::string& movement);

    // What the box held: gems credited, and the item kinds in the order of
    // their first draw.
    int getGemAmount() const { return gemAmount_; }
    const std::vector<ItemCount>& getItems() const { return items_; }
    // The contents are shown and the close button can be used.
    bool isOpen() const { return open_; }
    // Children of the window, alive as long as it is (null: no armature).
    eng::ui::Armature* getChest() const { return chest_; }
    eng::Sprite* getCurrencyIcon() const { return currencyIcon_; }
    // One sprite per entry of getItems(), in that order.
    const std::vector<eng::Sprite*>& getItemSprites() const { return itemSprites_; }
    eng::ui::Button* getCloseButton() const { return closeButton_; }

  private:
    void drawContents();
    void addContents();
    void creditGems();
    void addCloseButton();
    // Shows the contents and loops the chest; once.
    void openBox();
    // Adds a hidden child that openBox shows.
    void addRevealed(eng::Node* node);

    int gemAmount_ = 0;
    std::vector<ItemCount> items_;
    bool open_ = false;
    eng::ui::Layout* background_ = nullptr;  // children of the window
    eng::ui::Armature* chest_ = nullptr;
    eng::Sprite* rays_ = nullptr;
    eng::Sprite* currencyIcon_ = nullptr;
    std::vector<eng::Sprite*> itemSprites_;
    eng::ui::Button* closeButton_ = nullptr;
    std::vector<eng::Node*> revealed_;  // children, hidden until the box is open
};
