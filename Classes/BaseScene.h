#pragma once

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"
#include "engine/ui/widget.h"

namespace eng {
class ProgressTimer;
namespace ui {
class Text;
}
}  // namespace eng

// The base of the full screens that show the top bar: level with its
// experience ring, gems, hearts with their refill countdown, and gold. Its
// buttons open the player card, the shop on the gem or gold tab and the heart
// shop, each at most once. Windows opened over such a screen change the
// purses through the four virtual operations, which also update the bar.
//
// The subclass's init calls BaseScene::init first, sets the root (the layout
// whose direct children are the tagged top-bar widgets), then initHp,
// initPlayer, initJewel and initHonor. The texts are children of the root and
// live as long as it does. The heart countdown runs only while hearts are
// missing and the store brings them back (DataManager::refillsHearts); the
// shown purses stop at the int limits as the stored ones do.
class BaseScene : public eng::Layer {
  public:
    enum TopBarTag {
        TAG_LEVEL_TEXT = 401,
        TAG_GEMS_TEXT = 402,
        TAG_HP_TEXT = 403,
        TAG_HP_TIME_TEXT = 404,
        TAG_GOLD_TEXT = 405,
        TAG_PLAYER_BUTTON = 701,
        TAG_GEMS_BUTTON = 702,
        TAG_HP_BUTTON = 703,
        TAG_GOLD_BUTTON = 704,
    };
    // Tags of the windows the buttons open.
    static constexpr int TAG_HP_SHOP = 103;
    static constexpr int TAG_SHOP = 104;  // on the current scene layer
    static constexpr int TAG_PLAYER_CARD = 107;

    BaseScene() = default;
    ~BaseScene() override = default;

    // The layer's init, the window size, everything else zero except the
    // hearts-full flag.
    bool init() override;

    void initHp();
    void initPlayer();
    void initJewel();
    void initHonor();

    void setJewelText(int gold);

    // Gold: shown and stored purse change by `delta` (0 does nothing); with
    // `animate` the text counts towards the new value.
    virtual void updateJewelNumber(int delta, bool animate);
    // Hearts: stored and shown change by `delta`, no cap, never below 0.
    virtual void updateHpNumber(int delta);
    // Gems: stored gems change by `delta`, never below 0, and are shown.
    virtual void updateHonorNumber(int delta);
    // Pays a reward of a table's RewardType: 1 gold, 3 gems, 201..203 play
    // items; anything else changes nothing.
    virtual void updateReward(int type, int amount);

    // Reads both purses from the store again (a shop's back call-back).
    void updateData();

    // Top-bar button listeners; each acts when the touch ends.
    void onJewelEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onHonorEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onHpEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onPlayerEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // One step of the heart countdown (scheduled every second).
    void updateHpRestore(float dt);
    // One step of the gold count-up (scheduled every 1/60 s).
    void updateJewelText(float dt);

    int getShownGold() const { return shownGold_; }
    int getShownGems() const { return shownGems_; }
    int getShownHp() const { return shownHp_; }
    eng::ProgressTimer* getLevelRing() const { return levelRing_; }

  protected:
    eng::Node* root_ = nullptr;  // a child, set by the subclass
    eng::Size winSize_;
    float secondsToNextHp_ = 0;
    int shownHp_ = 0;
    eng::ui::Text* hpTimeText_ = nullptr;
    eng::ui::Text* hpText_ = nullptr;
    bool hpFull_ = true;
    eng::ui::Text* goldText_ = nullptr;
    int countUpStart_ = 0;
    int shownGold_ = 0;
    int countUpTarget_ = 0;
    float countUpProgress_ = 0;
    int countUpSpeed_ = 0;  // gold per second
    int countUpSign_ = 1;
    eng::ProgressTimer* levelRing_ = nullptr;  // a child of button 701
    eng::ui::Text* gemsText_ = nullptr;
    int shownGems_ = 0;

  private:
    void openShop(int shopType);
    eng::ui::Widget* topBarWidget(int tag) const;
    eng::ui::Text* topBarText(int tag) const;
    void bindButton(int tag,
                    void (BaseScene::*handler)(eng::Ref*, eng::ui::Widget::TouchEventType));
};
