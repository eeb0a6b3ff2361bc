#pragma once

#include <string>

#include "Base/BaseWin.h"

namespace eng {
class Node;
class Sprite;
}  // namespace eng
namespace eng::ui {
class LoadingBar;
class Text;
}  // namespace eng::ui

// The player card: level, badge and title, the level's experience as a text
// and a bar that fills 5 percent a frame once the card opens, the next
// level's reward and up to three songs it opens (or, at the top level, a
// single text), the portrait and the name. The top bar adds it under tag 107.
//
// Its name button adds the name window on it (tag 1001, z-order 99) unless
// one is open; its portrait button opens the portrait window (tag 1002,
// z-order 99, 150 below the centre) or removes an open one at once. Both
// windows live as children of the card and go with it. A touch ending
// outside the panel closes the card.
//
// What a missing Grade.json row would fill stays hidden: the level, badge,
// title and experience for the player's level; the reward panel for the next
// level below the top.
class PlayerLayer : public BaseWin {
  public:
    static constexpr int TAG_PANEL = 801;
    static constexpr int TAG_NAME_WINDOW = 1001;  // among the card's children
    static constexpr int TAG_HEAD_WINDOW = 1002;
    static constexpr int kChildWindowZOrder = 99;
    static constexpr float kPercentStep = 5.0f;

    // Null (after deleting it) when init fails.
    static PlayerLayer* create();

    // False when BaseWin's init fails or the layout cannot be read.
    bool init() override;

    // The experience text becomes "experience/needed".
    void setExpText(int experience);
    // One frame of the bar: grows the shown percent by the step up to the
    // target; once it is reached, unschedules itself and changes nothing.
    void updateLoadingBar(float dt);
    // Shows portrait `imageId` of Headportrait.json; an id without a row
    // leaves the portrait as it is.
    void setHeadSp(int imageId);
    void setUserName(const std::string& name);

    // Called by the name window: shows the stored name.
    virtual void updateUserName();
    // Called by the portrait window: shows portrait `imageId`, stored or not.
    virtual void updateUserHead(int imageId);

    // Children of the panel, alive as long as the card; null when the layout
    // lacks them.
    eng::ui::Text* getExpText() const { return expText_; }
    eng::ui::LoadingBar* getExpBar() const { return expBar_; }
    eng::Sprite* getHeadSprite() const { return headSprite_; }
    eng::ui::Text* getNameText() const { return nameText_; }
    float getShownPercent() const { return shownPercent_; }

  private:
    void showLevel(int level);
    void showTitle(const std::string& title);
    void showExperience(int neededExperience);
    void showNextLevel(int level);
    void showNextReward(eng::Node& rewardPanel, int nextLevel);
    void showNextSongs(eng::Node& rewardPanel, int nextLevel);
    void bindButtons();
    void onNameEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onHeadEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    eng::ui::Text* expText_ = nullptr;  // children of the panel
    eng::ui::LoadingBar* expBar_ = nullptr;
    int neededExperience_ = 0;
    int currentExperience_ = 0;
    float targetPercent_ = 0.0f;
    float percentStep_ = kPercentStep;
    float shownPercent_ = 0.0f;
    eng::Sprite* headSprite_ = nullptr;
    eng::ui::Text* nameText_ = nullptr;
};
