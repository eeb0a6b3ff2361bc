#pragma once

#include "Base/BaseWin.h"
#include "engine/ui/widget.h"

struct DataSignin;

// The sign-in window: the seven days of Signin.json with their rewards, the
// days already taken marked and the chain position's day ("sign_in_id")
// claimable once a day. A claim pays that day's reward, moves the chain on
// (after the seventh day back to the first, whatever the table's length),
// marks today as signed in and closes the window with a bounce. Days the
// table lacks show nothing; a chain position past them has nothing to claim.
// The close button closes it without a claim. The title screen adds it when
// today's sign-in is not done.
class DailyCheckLayer : public BaseWin {
  public:
    // The layout's panel and its direct children.
    static constexpr int TAG_PANEL = 801;
    static constexpr int TAG_TEXT = 401;
    static constexpr int TAG_TITLE = 101;
    static constexpr int TAG_FIRST_DAY = 201;  // 201..207 the day cells
    // The children of a day cell.
    static constexpr int TAG_DAY_ICON = 101;
    static constexpr int TAG_DAY_AMOUNT = 401;
    static constexpr int TAG_DAY_BUTTON = 701;
    static constexpr int kText = 125;
    static constexpr float kTakenGrowSeconds = 0.1f;
    static constexpr float kBounceGrowSeconds = 0.1f;
    static constexpr float kBounceShrinkSeconds = 0.2f;

    static constexpr const char* kFineLayout = "ui_file/Daily_Reward_Win.csb";
    static constexpr const char* kClassicLayout = "ui_file/CDaily_Reward_Win.csb";
    static constexpr const char* kEnglishTitle = "image/Sp_QL_jl_en.png";
    static constexpr const char* kFineReachedCell = "image/Sp_QL_JldiB.png";
    static constexpr const char* kFineClaimImage = "image/Bt_QL_getB.png";
    static constexpr const char* kFineTakenImage = "ui/Sp_QL_Jllq.png";
    static constexpr const char* kClassicClaimImage = "style_classic_res/Bt_QL_getG.png";
    static constexpr const char* kClassicTakenImage = "style_classic_res/Bt_QL_getF.png";
    static constexpr const char* kClassicFutureImage = "style_classic_res/Bt_QL_getI.png";

    // Null (after deleting it) when init fails (the layout or its panel is missing).
    static DailyCheckLayer* create();
    bool init() override;

    // The claimable day's button; acts when the touch ends.
    void onGetEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int day);
    // Pays the reward shown for that chain day: the day-th record of Signin.json
    // in ascending Day order (nothing past the table's end).
    void onReward(int day);
    // The whole window grows to 1.2, shrinks away and closes.
    void onCreateEndAni();

    int getDays() const { return days_; }

  private:
    // `day` is the cell's place in the chain (1..7), `reward` the table's record walked to it.
    void fillDay(eng::Node* cell, int day, const DataSignin& reward, int chainDay);

    int days_ = 0;  // the chain's length: where it wraps
};
