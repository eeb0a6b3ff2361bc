/*
 * Builds the daily task rows from the task table and the player's stored progress, then pays out
 * claims. init picks the layout by style, fills the task rows while counting those that are done,
 * and feeds that count to the bonus row as its progress. fillRow puts each row into one of three
 * looks: taken, claimable or in progress. Only a claimable row gets a listener, which leads to
 * onGetEvt; there the reward is paid and the rows remembered in rows_ are switched to taken.
 */
#include "meta/TaskLayer.h"

#include <cassert>

#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "data/PlayerTypes.h"
#include "engine/action/progress_actions.h"
#include "engine/base/log.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/ui/image_view.h"
#include "engine/ui/text.h"
#include "meta/RewardIcon.h"
#include "meta/UpGradeLayer.h"

namespace {

// Applied to the ring in the fine style only; the classic ring image is shown untinted.
const eng::Color3B kRingTint(166, 166, 166);

// Percent of the target reached; a target of 0 or less is reached at once.
float percentOf(int progress, int target) {
    // Multiplying by 100.0f first keeps the division in floating point: 2 of 3 gives about 66.7,
    // where whole numbers would cut it to 66. Progress beyond the target gives more than 100.
    return target > 0 ? progress * 100.0f / target : 100.0f;
}

// Looks among the row's direct children only. The result is null when the child is missing or is
// no Text, so callers test it and a layout may leave parts out.
eng::ui::Text* textIn(eng::Node* row, int tag) {
    return dynamic_cast<eng::ui::Text*>(row->getChildByTag(tag));
}

eng::ui::ImageView* buttonOf(eng::Node* row) {
    return dynamic_cast<eng::ui::ImageView*>(row->getChildByTag(TaskLayer::TAG_ROW_BUTTON));
}

}  // namespace

TaskLayer* TaskLayer::create() {
    return eng::createAutoreleased<TaskLayer>([](TaskLayer& win) { return win.init(); });
}

bool TaskLayer::init() {
    if (!BaseWin::init()) {
        return false;
    }
    DataManager* data = DataManager::getInstance();
    data->updateCurDayData();

    const bool classic = style_ == STYLE_CLASSIC;
    const char* layout = classic ? kClassicLayout : kFineLayout;
    eng::Node* panel = addClosableLayoutPanel(layout, TAG_PANEL);
    if (panel == nullptr) {
        return false;
    }
    // Has to be set before the first fillRow, because setRowIcon builds its paths from it.
    iconFolder_ = classic ? "style_classic_res/" : "ui/";
    if (!classic && !data->isChinese()) {
        if (auto* title = dynamic_cast<eng::Sprite*>(panel->getChildByTag(TAG_TITLE))) {
            title->setTexture(kEnglishTitle);
        }
    }

    const JsonManager* tables = JsonManager::getInstance();
    auto task = tables->getTask().begin();
    int done = 0;
    for (int slot = 0; slot < kTaskRows; ++slot) {
        eng::Node* row = panel->getChildByTag(TAG_FIRST_ROW + slot);
        if (row == nullptr) {
            // The task iterator does not move here, so a row missing from the layout costs no
            // task: the next row found shows it.
            continue;
        }
        if (task == tables->getTask().end()) {
            row->setVisible(false);  // no task for it
            continue;
        }
        const int taskId = task->first;
        // A claimable task already counts as done, so claiming it later in this window does not
        // make the bonus row's count wrong.
        if (fillRow(row, taskId, data->getTaskFinshNumber(taskId), task->second->Value)) {
            ++done;
        }
        ++task;
    }
    if (eng::Node* bonus = panel->getChildByTag(TAG_BONUS_ROW)) {
        const DataTask* allDone = tables->getTaskWithID(TASK_ALL_DONE);
        if (allDone == nullptr) {
            bonus->setVisible(false);
        } else {
            // Runs after the loop because the bonus progress is the finished count. With a target
            // of 5 and 3 rows done, the bonus row stands at 60 percent and shows 3.
            fillRow(bonus, TASK_ALL_DONE, done, allDone->Value);
        }
    }

    createClose();
    createBeginAni();

    addOutsideTapClose();
    return true;
}

// Expects an id that is in the task table, since the record is used without a further test. Text
// and icon parts that the row lacks are skipped.
bool TaskLayer::fillRow(eng::Node* row, int taskId, int progress, int target) {
    const DataTask* task = JsonManager::getInstance()->getTaskWithID(taskId);
    assert(task != nullptr && "rows are filled from Task.json's own ids");
    if (eng::ui::Text* text = textIn(row, TAG_ROW_TEXT)) {
        text->setString(task->Text);
    }
    if (eng::ui::Text* amount = textIn(row, TAG_ROW_AMOUNT)) {
        amount->setString("+" + std::to_string(task->Reward));
    }
    setRowIcon(row, task->Reward_type);
    if (eng::ui::ImageView* button = buttonOf(row)) {
        // Lets the button take the size of whichever image is loaded later, so the claim, wait and
        // taken pictures are not stretched to one size.
        button->ignoreContentAdaptWithSize(true);
    }
    // Every filled row is remembered, whatever its state, so that a claim can find all rows of the
    // same task id. The node pointers stay usable because the panel owns the rows.
    rows_.push_back({row, taskId});

    const float percent = percentOf(progress, target);
    // Tested before the percentage: a claimed task normally still has its target reached and would
    // otherwise be offered again.
    if (DataManager::getInstance()->isFinshTaskWithID(taskId)) {
        showTaken(row);
        return true;
    }
    if (percent >= 100) {
        showClaimable(row, taskId);
        return true;
    }
    showInProgress(row, percent, progress);
    return false;
}

void TaskLayer::setRowIcon(eng::Node* row, int rewardType) {
    auto* icon = dynamic_cast<eng::Sprite*>(row->getChildByTag(TAG_ROW_ICON));
    if (icon == nullptr) {
        return;
    }
    const std::string path = rewardIconPath(
        rewardType, {"", iconFolder_ + "Sp_QL_HuoBi01.png", iconFolder_ + "Sp_QL_EXP.png"});
    if (path.empty()) {
        return;  // gold and unknown rewards keep the layout's icon
    }
    replaceRewardIcon(*icon, path);
}

// Works from either other state and may run twice on a row: each part is looked up again and
// skipped if an earlier call removed it.
void TaskLayer::showTaken(eng::Node* row) {
    const bool classic = style_ == STYLE_CLASSIC;
    if (eng::Node* count = row->getChildByTag(TAG_ROW_COUNT)) {
        if (classic) {
            count->removeFromParent();
        } else {
            count->setVisible(false);
        }
    }
    row->removeChildByTag(TAG_ROW_RING);
    if (eng::ui::ImageView* button = buttonOf(row)) {
        button->loadTexture(classic ? kClassicTakenImage : kFineTakenImage);
        button->setColor(eng::Color3B::white());
        // With touch off and the listener gone, this row cannot start another claim.
        button->setTouchEnabled(false);
        button->addTouchEventListener(nullptr);
    }
}

void TaskLayer::showClaimable(eng::Node* row, int taskId) {
    const bool classic = style_ == STYLE_CLASSIC;
    if (eng::Node* count = row->getChildByTag(TAG_ROW_COUNT)) {
        if (classic) {
            count->removeFromParent();
        } else {
            count->setVisible(false);
        }
    }
    eng::ui::ImageView* button = buttonOf(row);
    if (button == nullptr) {
        return;
    }
    button->loadTexture(classic ? kClassicClaimImage : kFineClaimImage);
    if (!classic) {
        button->setColor(eng::Color3B::white());
    }
    button->addTouchEventListener(
        [this, taskId](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onGetEvt(sender, type, taskId);
        });
}

// Gets a percentage below 100, as fillRow has sent finished tasks elsewhere. The ring needs the
// button for its place, so a row without a button shows only the count.
void TaskLayer::showInProgress(eng::Node* row, float percent, int progress) {
    const bool classic = style_ == STYLE_CLASSIC;
    eng::ui::ImageView* button = buttonOf(row);
    if (button != nullptr) {
        if (classic) {
            button->loadTexture(kClassicWaitImage);
        }
        eng::ProgressTimer* ring = eng::ProgressTimer::create(
            eng::Sprite::create(classic ? kClassicRingImage : kFineRingImage));
        if (ring != nullptr) {
            if (!classic) {
                ring->setColor(kRingTint);
            }
            ring->setPosition(button->getPosition());
            row->addChild(ring, button->getLocalZOrder() + 1, TAG_ROW_RING);
            // At zero or below the ring stays empty and no action is started. For 2 of 3 it fills
            // to about 66.7 percent within kRingSeconds.
            if (percent > 0) {
                ring->runAction(eng::ProgressTo::create(kRingSeconds, percent));
            }
        }
    }
    if (eng::ui::Text* count = textIn(row, TAG_ROW_COUNT)) {
        count->setString(std::to_string(progress));
    }
}

void TaskLayer::onGetEvt(eng::Ref*, eng::ui::Widget::TouchEventType type, int taskId) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    DataManager* data = DataManager::getInstance();
    // Every row of the task shows the taken mark: task 201 may fill a task row and the bonus row.
    for (const Row& row : rows_) {
        if (row.taskId == taskId) {
            showTaken(row.node);
        }
    }
    // Keeps the payment to once a day even when two rows share the id and both were claimable: the
    // rows are marked above, but nothing more is paid.
    if (data->isFinshTaskWithID(taskId)) {
        return;  // taken already today
    }
    const DataTask* task = JsonManager::getInstance()->getTaskWithID(taskId);
    if (task == nullptr) {
        return;
    }
    data->rewardWithType(task->Reward_type, task->Reward);
    data->setFinshTaskWithID(taskId, true);
    data->setCanGetTaskWithID(taskId, false);
    // Asked only after the payment, because that payment is what can raise the level. The flag is
    // cleared even if the level-up window could not be made, so it does not linger for a later
    // check.
    if (task->Reward_type == REWARD_EXP && data->isUpGrade()) {
        if (UpGradeLayer* levelUp = UpGradeLayer::create()) {
            addChild(levelUp);
        }
        data->setUpGrade(false);
    }
}

void TaskLayer::close() {
    // Taken out first: the call-back may reach this window again.
    std::function<void()> onClose = std::move(onClose_);
    onClose_ = nullptr;
    if (onClose) {
        onClose();
    }
    BaseWin::close();
}
