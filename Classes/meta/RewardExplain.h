#pragma once

#include "Base/BaseWin.h"
#include "engine/ui/widget.h"

// What a challenge mode pays at the end of its cycle, as a table of ranking
// ranges and rewards from DekaronReward.json, one layout per mode. The
// challenge tab adds it to the current screen layer. The HandSpeed rows show
// ids 101 to 106 and the ZeroError rows 201 to 208 with their amounts; the
// StarChallenge rows show ids 301 to 306 with a box each, the best box (106)
// on the first row down to box 101 on the last. Holding a box shows its
// tooltip above and to the left of the finger until that touch ends or is
// cancelled; one tooltip at a time.
//
// The window's root is the loaded layout. An id the tables lack leaves its
// row as the layout has it; a missing layout or close button fails the build
// (logged). Closed by its close button or a touch that ends outside the root.
class RewardExplain : public BaseWin {
  public:
    static constexpr int TAG_TITLE = 401;  // among the root's children
    static constexpr int TAG_FIRST_ROW = 101;
    static constexpr int TAG_RANK = 401;  // among a row's children
    static constexpr int TAG_REWARD = 402;
    static constexpr int TAG_BOX = 701;
    static constexpr int TAG_TIPS = 10001;  // the tooltip, among the root's children
    static constexpr int kTitleText = 154;  // Text.json
    static constexpr int kBestBox = 106;    // Box.json id of the first StarChallenge row
    // The tooltip's centre from the finger, less half its size.
    static constexpr float kTipsLeft = 20;
    static constexpr float kTipsUp = 30;

    // Null (after deleting it) when the init routine fails.
    static RewardExplain* createExplainSpeed();
    static RewardExplain* createExplainError();
    static RewardExplain* createExplainStar();

    bool initExplainSpeed();
    bool initExplainError();
    bool initExplainStar();

    // Listener of a StarChallenge box button: the tooltip of `boxId` when a
    // touch begins and none is shown, removed when a touch ends or is
    // cancelled. No sound.
    void onExplainEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int boxId);

  private:
    enum class RowContent { Amount, Box };
    bool initTable(const char* fineLayout, const char* classicLayout, int rows, int firstId,
                   RowContent content);
    void showBox(eng::Node* row, int boxId);
};
