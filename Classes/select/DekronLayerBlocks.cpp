// The challenge tab's blocks: each mode's phase, texts and buttons.
#include "select/DekronLayer.h"

#include <cstdint>
#include <cstdio>

#include "data/DataManager.h"
#include "data/DekaronCycle.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "engine/base/log.h"
#include "engine/scene/sprite.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"

namespace {

constexpr int kHandSpeed = static_cast<int>(GameType::HandSpeed);
constexpr int kZeroError = static_cast<int>(GameType::ZeroError);
constexpr int kStarChallenge = static_cast<int>(GameType::StarChallenge);

constexpr int kTextOpen = 137;
constexpr int kTextWaiting = 138;
constexpr int kTextClosed = 139;
constexpr int kTextNeedsLevel = 140;
constexpr int kTextSpeedRecord = 146;
constexpr int kTextZeroErrorRecord = 147;
constexpr int kTextStarRecord = 157;

// Button titles of the layouts, which are English.
struct ChineseTitle {
    int tag;
    const char* title;
};
constexpr ChineseTitle kChineseTitles[] = {
    {DekronLayer::TAG_CHALLENGE, "挑战"},
    {DekronLayer::TAG_EXPLAIN, "奖励"},
};
// The collect button shows its caption in a Text child and not as its title, so it is set apart
// from the table above.
constexpr const char* kChineseCollect = "领取";

const std::string& text(int id) {
    return JsonManager::getInstance()->getTextString(id);
}

// Fractions are dropped and negative values count as 0. Hours run past 24: 90061 seconds give
// 25:01:01.
std::string clockText(float seconds) {
    const int64_t whole = seconds > 0 ? static_cast<int64_t>(seconds) : 0;
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d:%02d", static_cast<int>(whole / 3600),
                  static_cast<int>(whole / 60 % 60), static_cast<int>(whole % 60));
    return buffer;
}

// Gives null for a null block, a missing child or a child of another type, so callers can pass
// getBlock's result on unchecked and skip what a layout lacks.
eng::ui::Text* textChild(eng::Node* block, int tag) {
    return block ? dynamic_cast<eng::ui::Text*>(block->getChildByTag(tag)) : nullptr;
}

eng::ui::Widget* widgetChild(eng::Node* block, int tag) {
    return block ? dynamic_cast<eng::ui::Widget*>(block->getChildByTag(tag)) : nullptr;
}

// Visibility and touch are switched together, so a button that is not shown does not react either.
void showButton(eng::ui::Widget* button, bool shown) {
    if (button != nullptr) {
        button->setVisible(shown);
        button->setTouchEnabled(shown);
    }
}

void showStatus(eng::Node* block, bool shown, const std::string& message = {}) {
    if (eng::ui::Text* status = textChild(block, DekronLayer::TAG_STATUS)) {
        status->setVisible(shown);
        // A hidden label keeps its old message; the text is written only when it will be seen.
        if (shown) {
            status->setString(message);
        }
    }
}

}  // namespace

// The text is read back from the label, so it is whatever showState wrote last. A mode without an
// entry in timeLists_ gives an empty string even if its label exists.
std::string DekronLayer::getOffString(int mode) const {
    eng::ui::Text* state = textChild(getBlock(mode), TAG_STATE);
    return getTimeList(mode) && state ? state->getString() : std::string();
}

bool DekronLayer::isLocked(int mode) const {
    const DataDekaronMode* row = JsonManager::getInstance()->getDekaronModeWithID(mode);
    // A player exactly at the required level is let in, and a mode without a row counts as
    // unlocked. True therefore implies that the row exists, which showButtons relies on when it
    // reads the level.
    return row != nullptr && playerLevel_ < row->level;
}

// With a circle of 86400 and an interval of 72000, a first drawing 72000 seconds into the cycle is
// still open with 0 left. The tick at that same second closes the mode with 86400 - 72000 = 14400
// left until the next cycle.
DataTimeList DekronLayer::phaseAt(const DataDekaronMode& row, int now, bool firstDrawing,
                                  bool* inCycle) const {
    DataTimeList list;
    list.mode = row.ID;
    list.circle = row.circle;
    list.interval = row.interval;
    list.state = STATE_CLOSED;
    const DekaronCycle cycle = dekaronCycleAt(row, now);
    *inCycle = cycle.exists;
    // Without a cycle, cycleStart stays 0 and `inCycle` is false, which keeps callers from passing
    // that 0 to the data manager as a start.
    if (!cycle.exists) {
        // Closed until begin_time; a mode without a positive circle never opens.
        const bool waitsForBegin = row.circle > 0 && now < row.begin_time;
        // Widened to 64 bits so the difference cannot overflow int. The countdown then runs to the
        // first opening; a mode that will never open shows 0.
        list.remaining = waitsForBegin ? static_cast<float>(int64_t{row.begin_time} - now) : 0;
        return list;
    }
    const int intoCycle = cycle.elapsed;
    const bool open = firstDrawing ? intoCycle <= row.interval : intoCycle < row.interval;
    list.cycleStart = cycle.start;
    list.state = open ? STATE_OPEN : STATE_CLOSED;
    list.remaining = static_cast<float>(open ? row.interval - intoCycle : row.circle - intoCycle);
    return list;
}

void DekronLayer::fillBlock(int mode, const DataDekaronMode& row, int now) {
    eng::Node* block = getBlock(mode);
    bool inCycle = false;
    // Stored first because the helpers below look the mode up with operator[], which would quietly
    // create an empty entry with state 0 and draw it as closed.
    timeLists_[mode] = phaseAt(row, now, true, &inCycle);
    if (inCycle) {
        // Brings the manager to the current cycle before showRecord and showButtons read the
        // record and the reward from it.
        DekaronDataManager::getInstance()->updateDekaronData(mode, timeLists_[mode].cycleStart);
    }
    if (DataManager::getInstance()->isChinese()) {
        const char* prefix = style_ == STYLE_CLASSIC ? "style_classic_res/" : "Icon/";
        if (auto* title = dynamic_cast<eng::Sprite*>(block->getChildByTag(TAG_TITLE))) {
            title->setTexture(prefix + row.icon);
        }
        for (const ChineseTitle& entry : kChineseTitles) {
            if (auto* button = dynamic_cast<eng::ui::Button*>(block->getChildByTag(entry.tag))) {
                button->setTitleText(entry.title);
            }
        }
        // A layout without the collect button is covered too: textChild accepts the null child and
        // the label is skipped.
        if (eng::ui::Text* label =
                textChild(block->getChildByTag(TAG_COLLECT), TAG_COLLECT_LABEL)) {
            label->setString(kChineseCollect);
        }
    }
    showState(mode);
    if (style_ == STYLE_CLASSIC) {
        placeCountdownBesideState(mode);
    }
    showCountdown(mode);
    showRecord(mode);
    // The handlers are bound once for all three buttons, even on a locked or closed block. From
    // then on showButtons alone decides which of them can be touched, so a change of phase needs
    // no new binding.
    bindButton(block, TAG_CHALLENGE, &DekronLayer::onChallengeEvt, mode);
    bindButton(block, TAG_COLLECT, &DekronLayer::onGetRewardEvt, mode);
    bindButton(block, TAG_EXPLAIN, &DekronLayer::onRewardEvt, mode);
    showButtons(mode);
}

void DekronLayer::bindButton(eng::Node* block, int tag,
                             void (DekronLayer::*handler)(eng::Ref*,
                                                          eng::ui::Widget::TouchEventType, int),
                             int mode) {
    eng::ui::Widget* button = widgetChild(block, tag);
    if (button == nullptr) {
        eng::log("DekronLayer: block %d has no button %d", mode, tag);
        return;
    }
    // The three blocks share their handlers, so each listener carries the mode of its block. It
    // holds a plain `this`, which relies on the button staying inside this tab's own tree.
    button->addTouchEventListener(
        [this, handler, mode](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            (this->*handler)(sender, type, mode);
        });
}

void DekronLayer::showState(int mode) {
    if (eng::ui::Text* state = textChild(getBlock(mode), TAG_STATE)) {
        state->setString(text(timeLists_[mode].state == STATE_OPEN ? kTextOpen : kTextClosed));
    }
}

void DekronLayer::placeCountdownBesideState(int mode) {
    eng::Node* block = getBlock(mode);
    eng::ui::Text* state = textChild(block, TAG_STATE);
    eng::ui::Text* countdown = textChild(block, TAG_COUNTDOWN);
    // Has to run after showState, because the label's width depends on the text just set. A label
    // at x = 100 that is 60 wide puts the countdown at 170.
    if (state != nullptr && countdown != nullptr) {
        countdown->setPositionX(state->getPositionX() + state->getContentSize().width +
                                kCountdownGap);
    }
}

void DekronLayer::showCountdown(int mode) {
    if (eng::ui::Text* countdown = textChild(getBlock(mode), TAG_COUNTDOWN)) {
        countdown->setString(clockText(timeLists_[mode].remaining));
    }
}

void DekronLayer::showRecord(int mode) {
    eng::ui::Text* record = textChild(getBlock(mode), TAG_RECORD);
    if (record == nullptr) {
        return;
    }
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    // snprintf cuts a longer caption off at 255 bytes, so a long translation shortens the line
    // instead of overrunning the buffer.
    char line[256];
    switch (mode) {
        case kHandSpeed:
            // The total is kept in hundredths: 1234 is shown as 12.34/s.
            std::snprintf(line, sizeof line, "%s %.2f/s", text(kTextSpeedRecord).c_str(),
                          dekaron->getTotalScoreWithID(mode) / 100.0);
            break;
        case kZeroError: {
            // After a restart the cycle's songs (and so their total) are known
            // only once restored from the store.
            if (dekaron->getZeroErrorTotalScore() == 0) {
                dekaron->initRandZeroErroID();
            }
            const int total = dekaron->getZeroErrorTotalScore();
            // The total can still be 0 after the restore, and the test avoids a division by zero.
            // The factor 100.0 makes the division a floating-point one: a score of 450 out of 600
            // gives 75.00%.
            const double rate =
                total == 0 ? 0.0 : dekaron->getTotalScoreWithID(mode) * 100.0 / total;
            std::snprintf(line, sizeof line, "%s %.2f%%", text(kTextZeroErrorRecord).c_str(), rate);
            break;
        }
        default:
            std::snprintf(line, sizeof line, "%s %d", text(kTextStarRecord).c_str(),
                          dekaron->getStarChallenegeTotalStar());
            break;
    }
    record->setString(line);
}

// The order of the tests decides what wins: the lock comes before the phase, so a locked block
// shows the needed level even when a reward waits, and an open mode shows the challenge button
// without asking for a reward. Each way out sets the status and both buttons, so nothing is left
// over from the previous phase.
void DekronLayer::showButtons(int mode) {
    eng::Node* block = getBlock(mode);
    eng::ui::Widget* challenge = widgetChild(block, TAG_CHALLENGE);
    eng::ui::Widget* collect = widgetChild(block, TAG_COLLECT);
    if (isLocked(mode)) {
        const DataDekaronMode* row = JsonManager::getInstance()->getDekaronModeWithID(mode);
        showStatus(block, true, text(kTextNeedsLevel) + " Lv" + std::to_string(row->level));
        showButton(challenge, false);
        showButton(collect, false);
        return;
    }
    if (timeLists_[mode].state == STATE_OPEN) {
        showStatus(block, false);
        showButton(challenge, true);
        showButton(collect, false);
        return;
    }
    DekaronDataManager* dekaron = DekaronDataManager::getInstance();
    const int reward = dekaron->getCurRewardWithID(mode);
    showButton(challenge, false);
    // Both are needed: a claim that is still open but worth 0 shows the waiting text rather than a
    // button that pays nothing.
    if (!dekaron->isCanGetReward(mode) || reward <= 0) {
        showStatus(block, true, text(kTextWaiting));
        showButton(collect, false);
        return;
    }
    showStatus(block, false);
    showButton(collect, true);
    if (collect == nullptr) {
        return;
    }
    if (mode == kStarChallenge) {
        auto* box = dynamic_cast<eng::Sprite*>(collect->getChildByTag(TAG_COLLECT_BOX));
        const DataRewardBox* record =
            JsonManager::getInstance()->getBoxWithID(dekaron->getStarChallengeBoxID());
        // The null test comes first, so the picture is loaded only from an existing record. If
        // setTexture reports failure the box is hidden and does not keep an earlier picture.
        if (box != nullptr) {
            box->setVisible(record != nullptr && box->setTexture(record->Icon));
        }
    } else if (eng::ui::Text* amount = textChild(collect, TAG_COLLECT_AMOUNT)) {
        amount->setString(std::to_string(reward));
    }
}

// Draws the collected state directly, without asking the manager again. It lasts because
// updateTime leaves the buttons alone until the state or the cycle changes, and showButtons then
// decides afresh. A locked block does not get here by touch, since its collect button is switched
// off.
void DekronLayer::showWaiting(int mode) {
    eng::Node* block = getBlock(mode);
    showStatus(block, true, text(kTextWaiting));
    showButton(widgetChild(block, TAG_CHALLENGE), false);
    showButton(widgetChild(block, TAG_COLLECT), false);
}
