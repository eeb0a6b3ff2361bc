#pragma once

#include "Base/BaseWin.h"
#include "engine/ui/widget.h"

// The portrait window of the player card, which adds it on itself under tag
// 1002 at z-order 99. It neither dims nor blocks the card: touches its own
// widgets do not take reach the card. A tap on a portrait shows it on the
// card (the parent, when it is a PlayerLayer) and makes it the chosen one; OK
// stores the chosen portrait, cancel puts the stored one back on the card. A
// cell whose id has no portrait record shows its empty frame and takes no
// tap, so only known ids are stored. A missing layout or list fails init.
class UserHeadLayer : public BaseWin {
  public:
    static constexpr int TAG_CANCEL = 701;
    static constexpr int TAG_OK = 702;
    static constexpr int TAG_LIST = 30000;
    static constexpr int kFirstPortrait = 101;
    static constexpr int kRows = 2;
    static constexpr int kCellsPerRow = 3;
    static constexpr float kPortraitScale = 0.8f;

    // Null (after deleting it) when init fails.
    static UserHeadLayer* create();
    bool init() override;

    int getChosenImageId() const { return chosenImageId_; }

  private:
    void onCancelEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onOkEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onPortraitEvt(int imageId, eng::ui::Widget::TouchEventType type);
    void buildGrid(eng::Node* list);
    void showOnCard(int imageId);

    int chosenImageId_ = kFirstPortrait;
};
