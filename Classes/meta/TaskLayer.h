#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Base/BaseWin.h"
#include "engine/ui/widget.h"

// The daily tasks window: the first five tasks of Task.json (ascending id)
// with their progress, and a bonus row for task TASK_ALL_DONE whose count is
// the number of shown tasks reached or claimed when the window was built.
// Each row is claimed today, claimable (its button pays once) or in progress
// (a ring filling to its percent and the progress count). The window runs the
// daily reset first, so a new day starts afresh.
//
// A claim pays the task's reward only while the task is not yet claimed
// today, records it, and shows the taken mark on every row of that id. An
// experience claim that raised the level opens the level-up window inside
// this one. Rows without a task, and the bonus row without task 201, are
// hidden. The opener adds it under TAG_TASK_LAYER; it closes from its close
// button or a tap outside its panel, running the close call-back once.
class TaskLayer : public BaseWin {
  public:
    static constexpr int TAG_TASK_LAYER = 105;
    // The layout's panel and its direct children.
    static constexpr int TAG_PANEL = 801;
    static constexpr int TAG_TITLE = 101;
    static constexpr int TAG_FIRST_ROW = 301;  // 301..305 the task rows
    static constexpr int kTaskRows = 5;
    static constexpr int TAG_BONUS_ROW = 306;
    // The children of a row.
    static constexpr int TAG_ROW_TEXT = 401;
    static constexpr int TAG_ROW_ICON = 101;
    static constexpr int TAG_ROW_AMOUNT = 402;
    static constexpr int TAG_ROW_BUTTON = 701;
    static constexpr int TAG_ROW_COUNT = 403;
    // The ring of a row in progress, added to the row above its button.
    static constexpr int TAG_ROW_RING = 702;
    static constexpr float kRingSeconds = 0.8f;

    static constexpr const char* kFineLayout = "ui_file/Daily_Task_Win.csb";
    static constexpr const char* kClassicLayout = "ui_file/CDaily_Task_Win.csb";
    static constexpr const char* kEnglishTitle = "image/Sp_QL_rw_en.png";
    static constexpr const char* kFineClaimImage = "image/Bt_QL_getB.png";
    static constexpr const char* kFineTakenImage = "ui/Sp_QL_Jllq.png";
    static constexpr const char* kFineRingImage = "ui/Sp_QL_cjjd.png";
    static constexpr const char* kClassicClaimImage = "style_classic_res/Bt_QL_getG.png";
    static constexpr const char* kClassicTakenImage = "style_classic_res/Bt_QL_getF.png";
    static constexpr const char* kClassicWaitImage = "style_classic_res/Bt_QL_getE.png";
    static constexpr const char* kClassicRingImage = "style_classic_res/Bt_QL_getH.png";

    // Null (after deleting it) when init fails (the layout or its panel is missing).
    static TaskLayer* create();
    bool init() override;

    // Replaces any earlier call-back; run once, by close(), before the window goes.
    void setCloseFunction(std::function<void()> onClose) { onClose_ = std::move(onClose); }
    // A claimable row's button; acts when the touch ends.
    void onGetEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int taskId);
    // Runs the close call-back (once), then removes the window.
    void close() override;

    // The prefix of the experience and gem icons: "ui/" or "style_classic_res/".
    const std::string& getIconFolder() const { return iconFolder_; }

  private:
    // A shown row and the task it stands for; rows are children of the panel.
    struct Row {
        eng::Node* node;
        int taskId;
    };

    // Fills a row's text, amount, icon and button; true when the task counts
    // as done for the bonus row (reached or claimed today).
    bool fillRow(eng::Node* row, int taskId, int progress, int target);
    void setRowIcon(eng::Node* row, int rewardType);
    void showTaken(eng::Node* row);
    void showClaimable(eng::Node* row, int taskId);
    void showInProgress(eng::Node* row, float percent, int progress);

    std::function<void()> onClose_;
    std::string iconFolder_;
    std::vector<Row> rows_;
};
