#pragma once

#include <functional>
#include <map>
#include <string>
#include <utility>

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"
#include "engine/ui/widget.h"

class CListView;
struct DataDekaronMode;

// The open or closed state of one challenge mode on the challenge tab.
struct DataTimeList {
    int mode = 0;
    float remaining = 0;  // seconds left in the current phase
    int circle = 0;       // cycle length, seconds
    int interval = 0;     // open part at the start of each cycle, seconds
    int cycleStart = 0;   // local second at which the current cycle began
    int state = 0;        // STATE_OPEN, STATE_CLOSED, or 0 while not filled
};

// The song-selection screen's challenge tab: one block per challenge mode
// (101 HandSpeed, 102 ZeroError, 103 StarChallenge) showing whether the mode
// is open or closed in its cycle with a countdown to the change, the record of
// the current cycle, a level lock, and the buttons that open the mode's entry
// window, collect the cycle's reward once the mode has closed, and show the
// reward tables.
//
// A block whose mode has no DekaronMode.json row is hidden. Phases come from
// the data layer's cycle rule (before begin_time or without a positive circle
// a mode is closed). The first drawing counts a mode as open while the time
// into its cycle is at most the interval; every later second recomputes the
// phase from the clock and closes it from the interval on, so a tab left in
// the background never lags the clock. The player's level is read once, when
// the tab is built: a locked block stays locked for the tab's life.
//
// While it exists the tab is registered with DekaronDataManager (the entry
// screens read its countdowns); its destruction unregisters it and removes a
// message box from the running scene. Entry windows go under
// TAG_CHALLENGE_WIN on the song-selection screen's pop-up parent, the reward
// box and the reward tables on the current scene layer. GL thread only.
class DekronLayer : public eng::Layer {
  public:
    static constexpr int STATE_OPEN = 1;
    static constexpr int STATE_CLOSED = 2;

    // A block's children (a block is the layout root's child tagged with its mode).
    enum BlockTag {
        TAG_TITLE = 101,
        TAG_STATE = 401,
        TAG_COUNTDOWN = 402,
        TAG_STATUS = 404,
        TAG_RECORD = 501,
        TAG_CHALLENGE = 701,
        TAG_COLLECT = 702,
        TAG_EXPLAIN = 802,
    };
    // Children of the collect button.
    static constexpr int TAG_COLLECT_AMOUNT = 401;  // the gems of 101 and 102
    static constexpr int TAG_COLLECT_BOX = 101;     // the box of 103
    static constexpr int TAG_COLLECT_LABEL = 403;

    static constexpr int TAG_CHALLENGE_WIN = 301;
    static constexpr int TAG_MESSAGE_TIPS = 100;

    static constexpr const char* kLayoutFile = "ui_file/Dekaron_Select_Layer.csb";
    static constexpr const char* kClassicLayoutFile = "ui_file/CDekaron_Select_Layer.csb";
    static constexpr float kListHeight = 920;
    static constexpr float kListY = 115;
    static constexpr float kCountdownGap = 10;

    // Null (after deleting it) when init fails.
    static DekronLayer* create();
    ~DekronLayer() override;

    bool init() override;
    // Opens a window handed over by showWinWithType once the tab is on screen.
    void onEnter() override;

    // Fills the three blocks from the clock and starts the per-second count.
    void createDekaronMode();
    // The per-second count: phases and countdowns from the clock.
    void updateTime(float dt);

    // The block buttons 701, 702 and 802; each acts when the touch ends.
    void onChallengeEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int mode);
    void onGetRewardEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int mode);
    void onRewardEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int mode);

    // Opens the entry window of 102 or 103 (as the challenge button does,
    // without its sound), at once when the tab is on screen, else when it
    // enters; any other value does nothing.
    void showWinWithType(int type);

    // Run after a challenge reward was collected; a new one replaces the old.
    void addGetRewardListener(std::function<void()> listener) {
        rewardListener_ = std::move(listener);
    }
    const std::function<void()>& getRewardListener() const { return rewardListener_; }

    // The remaining seconds of the mode's current phase; 0 for a mode without a block.
    float getTimeWithID(int mode) const;
    // The text the mode's state label shows (text 137 or 139); empty without a block.
    std::string getOffString(int mode) const;

    // The mode's state, or null for a hidden block.
    const DataTimeList* getTimeList(int mode) const;
    // The mode's block in the layout (null when the layout lacks it).
    eng::Node* getBlock(int mode) const;
    CListView* getListView() const { return listView_; }

  private:
    void fillBlock(int mode, const DataDekaronMode& row, int now);
    // The mode's phase at `now`; `firstDrawing` keeps the mode open at exactly
    // the interval. `inCycle` tells whether the mode has a cycle at all.
    DataTimeList phaseAt(const DataDekaronMode& row, int now, bool firstDrawing,
                         bool* inCycle) const;
    // Buttons and status of a block by its state (a locked block keeps its lock).
    void showButtons(int mode);
    void showState(int mode);
    // Text 138 and no button: the reward was collected.
    void showWaiting(int mode);
    void showCountdown(int mode);
    void showRecord(int mode);
    void placeCountdownBesideState(int mode);
    bool isLocked(int mode) const;
    void bindButton(eng::Node* block, int tag,
                    void (DekronLayer::*handler)(eng::Ref*, eng::ui::Widget::TouchEventType, int),
                    int mode);
    // The entry window of `mode` under TAG_CHALLENGE_WIN on the pop-up parent, unless one is there.
    void openEntryWindow(int mode);
    void openPendingWindow();
    eng::Node* popupParent() const;

    std::map<int, DataTimeList> timeLists_;
    eng::Size winSize_;
    CListView* listView_ = nullptr;  // a child
    eng::Node* root_ = nullptr;      // the layout, inside the list
    float listHeight_ = kListHeight;
    int playerLevel_ = 0;
    std::function<void()> rewardListener_;
    int style_ = 0;
    int pendingWinType_ = 0;
};
