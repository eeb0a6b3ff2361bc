#pragma once

#include <array>
#include <string>

#include "BaseScene.h"
#include "data/SongListTab.h"
#include "engine/ui/widget.h"

namespace eng::ui {
class Armature;
enum class MovementEventType;
}  // namespace eng::ui

// The song-selection screen (scene key 2): the top bar, one of three tabs
// under it (common songs, rare songs, challenges), a pop-out more menu (title
// screen, instruments, achievements, settings) and red dots where something
// waits. It always opens on the tab SceneManager remembers and remembers every
// tab it shows.
//
// The layout's widgets are children of the root and live as long as the
// screen; the tab's content is a child of the content container, rebuilt at
// each tab change. The dots are read once when the screen is built. Buttons
// act when the touch ends, except the more menu's entries, which act when it
// begins. Destroying the screen unregisters the armature files of its style.
class SelectScene : public BaseScene {
  public:
    // The tabs under this screen's names; 0 counts as LAYER_COMMON.
    using eLayer = SongListTab;
    static constexpr eLayer LAYER_COMMON = SONG_TAB_COMMON;
    static constexpr eLayer LAYER_RARE = SONG_TAB_RARE;
    static constexpr eLayer LAYER_DEKARON = SONG_TAB_DEKARON;

    // Layout children.
    enum WidgetTag {
        TAG_MORE_PANEL = 104,
        TAG_HOME_TEXT = 501,
        TAG_INSTRUMENT_TEXT = 502,
        TAG_ACHIEVEMENT_TEXT = 503,
        TAG_SETTINGS_TEXT = 504,
        TAG_COMMON_TAB = 705,
        TAG_RARE_TAB = 706,
        TAG_CHALLENGE_TAB = 707,
        TAG_MORE_BUTTON = 708,
        TAG_POPUP_PARENT = 2001,
        TAG_CONTENT = 2002,
        TAG_MORE_ARMATURE = 3001,
        TAG_HIGHLIGHT = 3002,
        TAG_OTHER_HIGHLIGHT = 3003,
    };
    // The more panel's buttons (children of the panel).
    enum MoreEntry {
        MORE_HOME = 101,
        MORE_INSTRUMENTS = 102,
        MORE_ACHIEVEMENTS = 103,
        MORE_SETTINGS = 104,
    };
    static constexpr int TAG_BADGE = 1001;          // a red dot among its holder's children
    static constexpr int TAG_SELECT_POPUP = 10001;  // instrument or settings window, on the screen

    // What's-new markers of the instrument and settings windows.
    static constexpr const char* kInstrumentVersion = "version_0.1";
    static constexpr const char* kSettingsVersion = "version_1.0";
    // A wait for the more menu's movement gives up after this (a movement
    // that never completes must not leave the menu dead).
    static constexpr float kMoreWaitLimit = 3.0f;

    static constexpr const char* kLayoutFile = "ui_file/Select_Music_iph5.csb";
    static constexpr const char* kClassicLayoutFile = "ui_file/CSelect_Music_iph5.csb";

    // Null (after deleting it) when init fails.
    static SelectScene* create();
    ~SelectScene() override;

    // Builds the screen and shows the remembered tab.
    bool init() override;

    // Shows `tab` (0 counts as LAYER_COMMON) and remembers it in SceneManager;
    // the tab shown already does nothing. A value outside 1..3 builds no
    // content but is still recorded.
    void selectLayer(eLayer tab);
    // The tab shown; 0 before the first selectLayer.
    int getShownLayer() const { return tab_; }
    // The current tab's content; null before the first tab.
    eng::Node* getContent() const { return content_; }

    // Listeners of the tab buttons (touch ended), the more button (touch
    // ended), the more menu's entries (touch began) and the full-window
    // catcher (touch ended: closes the menu when the touch ends outside it).
    void onSelectEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, eLayer tab);
    void onMoreEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onMoreButtonEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int entry);
    void onMoreOut(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Closes the more menu when it is open and its movement has ended.
    void inMoreWidget();
    // Movement events of the more armature.
    void onAnimation(eng::ui::Armature* armature, eng::ui::MovementEventType type,
                     const std::string& movement);
    // Run by the challenge tab after a reward was collected: the tab's badge
    // goes when no reward is left.
    void onGetDekaronRewardListener();

    // The challenge window to open on the challenge tab (102 ZeroError, 103
    // StarChallenge): handed over, then cleared, by the next selectLayer of
    // that tab, shown already or not; tabs 1 and 2 reset it.
    void setShowWinType(int type) { showWinType_ = type; }
    int getShowWinType() const { return showWinType_; }
    // Holds the more button's badge; the challenge tab opens its windows here.
    eng::Node* getChildParent() const { return childParent_; }

    bool isMoreOpen() const { return moreOpen_; }
    bool isMoreReady() const { return moreReady_; }

  private:
    void Wbody();
    void initMore();
    eng::Node* buildContent(eLayer tab);
    // The layout child of that tag, or null (logged).
    eng::Node* layoutChild(int tag) const;
    eng::ui::Widget* layoutWidget(int tag) const;
    void addBadge(eng::Node* button);
    void addMoreButtonBadge();
    // Starts the more armature's movement; the menu is ready again when it
    // completes, or at once / after kMoreWaitLimit when it cannot.
    void playMoreMovement(const char* movement);
    void finishMoreMovement();
    void turnMoreButton(float degrees);
    // An entry's window under TAG_SELECT_POPUP, unless one is there.
    template <class Window>
    void openSelectPopup();
    void clearMoreDot(bool& dot, int entry);

    eng::Node* content_ = nullptr;      // child of contentParent_
    eng::Node* contentParent_ = nullptr;
    eng::Node* childParent_ = nullptr;
    int tab_ = 0;
    eng::ui::Armature* highlight_ = nullptr;
    eng::ui::Armature* otherHighlight_ = nullptr;
    std::array<float, 3> tabX_{{89, 265, 442}};
    eng::ui::Widget* moreButton_ = nullptr;
    int showWinType_ = 0;
    eng::Node* morePanel_ = nullptr;
    eng::ui::Armature* moreArmature_ = nullptr;
    bool moreOpen_ = false;
    bool moreReady_ = true;
    bool achievementDot_ = false;
    bool instrumentDot_ = false;
    bool settingsDot_ = false;
    int style_ = 0;
};
