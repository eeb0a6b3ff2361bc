#pragma once

#include <map>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"
#include "engine/ui/widget.h"

class RowSprite;
namespace eng {
class Sprite;
}

// The title screen's main layer, shown in its own scene: every run enters the
// game's screens here. Each build hands the store its product list, runs the
// daily reset, sets the game type Classic, moves the demo list on one song and
// builds the body of the chosen interface style: in the fine style a layout
// with two rows of equaliser bars that jump with the demo song's notes; in the
// classic style a black and white checker with a toy piano that the player can
// play and that lights a key for every demo note. 1/60 s later the demo song
// starts. The sign-in window opens over it when today's sign-in is not done,
// and once per run a newcomer at level 1 or below chooses a style above it.
//
// The start button leads to the song list (a newcomer goes straight into the
// first catalogue song), the task button opens the daily tasks once. The
// bars, keys, buttons and windows are children and die with the layer; its
// actions and schedules end with its scene. Destroying it unloads the title's
// armature file. GL thread only.
class StartScene : public eng::Layer {
  public:
    static constexpr const char* kLayoutFile = "ui_file/Start_iph5.csb";
    static constexpr const char* kGuideLayoutFile = "ui_file/CStartGuide.csb";
    static constexpr const char* kArmatureFile = "Animation/yinxiangdonghua.ExportJson";

    enum Tag {
        TAG_START_BUTTON = 1001,  // in either body
        TAG_TASK_BUTTON = 701,    // a child of the body root
        TAG_TASK_BADGE = 1001,    // a child of the task button
        TAG_TITLE_ART = 802,      // the fine layout's title, kept
        TAG_TASK_LAYER = 105,     // the daily tasks window, on this layer
        TAG_GUIDE_TITLE = 401,    // in the style choice's layout
        TAG_GUIDE_HINT = 402,
        TAG_GUIDE_CLASSIC = 701,
        TAG_GUIDE_FINE = 702,
    };
    static constexpr int kBarsPerRow = 16;
    static constexpr int kWhiteKeys = 8;
    static constexpr int kBlackKeys = 4;
    // The first catalogue song, played straight away by a newcomer.
    static constexpr int kFirstSongId = 1001;

    StartScene() = default;
    ~StartScene() override;

    // Null (after deleting it) when init fails.
    static StartScene* create();
    // A new scene holding create(); the logo hands over to it.
    static eng::Scene* scene();

    // Builds the screen in the order described above; false only when the
    // layer itself fails.
    bool init() override;
    void onEnter() override;
    // Per frame, fine style only, from the demo start on: kicks the bars.
    void update(float dt) override;

    // Covers the title with the newcomer's choice of interface style.
    void createNewbieGuide();
    // Starts the demo song (unless the start button was tapped) and, in the
    // fine style, the per-frame update.
    void onDelayPlayMusic(float dt);

    // Button listeners; they act when the touch ends.
    void onStartEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onGetTaskEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Opens the daily tasks under TAG_TASK_LAYER; nothing while one is open.
    void popTaskWin();
    // The tasks window closed: the task badge goes, claimable or not.
    void onTaskCloseListener();

    // --- fine body ---
    void Wbody();
    // Two rows of 16 bars behind the layout: the lower row standing on the
    // bottom edge, the upper one hanging from the top edge.
    void infoRow();
    // When the demo played a new tile since the last look: for each of its
    // notes, five pushes to random bars of each row.
    void setRowSprite();

    // --- classic body ---
    void CWbody();
    // The keyboard base, the touch panel over it, 8 white and 4 black keys.
    void createPinaoKeyboard();
    // All piano touches: a black key wins over the white keys under it; a
    // slide plays each key it enters once; lifting unlights. The first touch
    // stops the demo song for good.
    void onPianoTouchEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Lights a random key for a demo note.
    void onMusicListener();
    void changeCurKey(bool lit);
    void changeCurWhiteKey(bool lit);
    void changeCurBlackKey(bool lit);

    // --- for the screen's readers ---
    int getStyle() const { return style_; }
    bool isDemoAllowed() const { return demoAllowed_; }
    // The node holding the body's buttons: the layout's root in the fine
    // style, this layer in the classic one.
    eng::Node* getBodyRoot() const { return bodyRoot_; }
    eng::Node* getTitleArt() const { return titleArt_; }
    // Bars by key 1..16; null for another key or in the classic style.
    RowSprite* getLowerBar(int key) const;
    RowSprite* getUpperBar(int key) const;
    const std::vector<eng::Sprite*>& getWhiteKeys() const { return whiteKeys_; }
    const std::vector<eng::Sprite*>& getBlackKeys() const { return blackKeys_; }
    // The key shown pressed, null when none.
    eng::Sprite* getLitKey() const { return litKey_; }

  private:
    void bindStartButton(eng::ui::Widget* button);
    void bindTaskButton(eng::ui::Widget* button);
    // Lights `key` (index in its list) after unlighting the key lit before.
    void lightKey(eng::Sprite* key, bool white, int index);
    void unlightKey();
    // The black key, else the white keys, under `worldPoint`: each one not
    // lit already is lit and sounds.
    void playKeysAt(const eng::Vec2& worldPoint);
    void chooseStyle(int style);

    std::vector<eng::Sprite*> whiteKeys_;  // children, left to right
    std::vector<eng::Sprite*> blackKeys_;  // children, left to right
    eng::Sprite* litKey_ = nullptr;
    int litKeyIsWhite_ = -1;  // -1 before any key is lit, then 1 white, 0 black
    int litKeyIndex_ = -1;
    bool demoAllowed_ = true;
    eng::Size winSize_;
    std::map<int, RowSprite*> lowerRow_;  // children, keys 1..16
    std::map<int, RowSprite*> upperRow_;
    eng::Node* bodyRoot_ = nullptr;  // a child, or this layer
    eng::Node* titleArt_ = nullptr;  // inside the layout
    bool lastDemoToggle_ = false;
    int style_ = 0;  // InterfaceStyle
};
