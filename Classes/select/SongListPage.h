#pragma once

#include <string>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"
#include "engine/ui/armature/armature_animation.h"
#include "engine/ui/table_view.h"
#include "engine/ui/widget.h"
#include "select/SongListVariant.h"

struct DataConfigure;
namespace eng {
class Sprite;
namespace ui {
class Armature;
class Button;
class Layout;
}  // namespace ui
}  // namespace eng

// One song list of the song-selection screen: a page holding a vertical table
// of catalogue songs (its data source and delegate), a thin scroll indicator
// over it and, on the very first common list, the newcomer's unlock
// animation. What the four pages differ in is their SongListVariant.
//
// A row shows the song's place, name, author, difficulty, best stars and New
// badge, and either a start button or the controls that open it, decided from
// the store each time the row is built. Rows whose catalogue song has no
// Music.json record are left out. Cells the table sets aside are taken back
// and built afresh, so scrolling keeps the number of cells bounded.
//
// The page reaches the screen it lies on through
// SceneManager::getCurSceneLayer(): shops open there, and a BaseScene's top
// bar follows the purses. The list's scroll position is kept in DataManager
// for the run: saved when the page goes, restored when the list shows again.
// GL thread only.
class SongListPage : public eng::Layer,
                     public eng::ui::TableViewDataSource,
                     public eng::ui::TableViewDelegate {
  public:
    // Tags in a row; all but the background are children of the background.
    static constexpr int TAG_ROW_BACKGROUND = 801;
    static constexpr int TAG_NUMBER = 401;
    static constexpr int TAG_NAME = 402;
    static constexpr int TAG_AUTHOR = 403;
    static constexpr int TAG_LEVEL_TEXT = 101;
    static constexpr int TAG_UNLOCK = 102;
    static constexpr int TAG_PRICE = 103;     // classic rare rows
    static constexpr int TAG_GEM_ICON = 104;  // classic rare rows
    // On the page.
    static constexpr int TAG_NEWCOMER_BLOCKER = 2000;
    static constexpr int kNewcomerZOrder = 100;
    // The thumb's fade-out.
    static constexpr int ACTION_THUMB_FADE = 101;
    // On the current screen layer: the shop opened on a shortage.
    static constexpr int TAG_SELECT_POPUP = 10001;

    static constexpr float kTableHeight = 920;
    static constexpr float kTableY = 115;
    static constexpr float kIndicatorWidth = 11;
    static constexpr uint8_t kThumbOpacity = 60;  // while a touch is on the list
    static constexpr uint8_t kTrackOpacity = 77;
    static constexpr float kThumbFade = 0.6f;
    static constexpr float kTrackFade = 0.8f;  // classic
    // The newcomer animation gives up on a movement that never completes.
    static constexpr float kNewcomerWaitLimit = 3;

    explicit SongListPage(const SongListVariant& variant) : variant_(variant) {}
    // Saves the list's scroll position, limited to the list.
    ~SongListPage() override;

    bool init() override;

    const SongListVariant& getVariant() const { return variant_; }
    eng::ui::TableView* getTableView() const { return tableView_; }
    // The songs shown, in order; JsonManager owns them.
    const std::vector<const DataConfigure*>& getSongs() const { return songs_; }
    float getMinOffset() const { return minOffset_; }
    eng::Sprite* getScrollTrack() const { return scrollTrack_; }
    eng::Sprite* getScrollThumb() const { return scrollThumb_; }

    // --- table ---
    long numberOfCellsInTableView(eng::ui::TableView* table) override;
    eng::Size tableCellSizeForIndex(eng::ui::TableView* table, long idx) override;
    eng::ui::TableViewCell* tableCellAtIndex(eng::ui::TableView* table, long idx) override;
    void scrollViewDidScroll(eng::ui::ScrollView* view) override;

    // The transparent panel over the table: shows and fades the indicator.
    void onTouchEvent(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // --- buttons; each acts when the touch ends, after the button sound ---
    void onStartGameEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int configureId);
    // Common lists: the gold confirmation, whose YES runs onBuySuccess.
    void onBuyUseJewelEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int configureId);
    // Rare lists: with gems enough the confirmation, else the gem shop.
    void onBuyUseHonorEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type, int configureId);
    // The confirmation's YES: pays (gold is checked here, gems were checked
    // before), stores the song unlocked and rebuilds every shown row of it.
    void onBuySuccess(int configureId);

    // The newcomer animation's movement call-back: a completed (or looping)
    // movement ends the animation.
    void onAnimationEnd(eng::ui::Armature* armature, eng::ui::MovementEventType type,
                        const std::string& movementId);

  private:
    void addScrollIndicator(eng::ui::Layout* panel);
    void addTable();
    void restoreScrollPosition();
    void startNewcomerAnimation();
    void endNewcomerAnimation();

    // Empties `cell` and builds row `idx` in it.
    void fillRow(eng::ui::TableViewCell& cell, long idx);
    void buildFineRow(eng::Sprite& background, const DataConfigure& song, long idx,
                      SongRowLock lock);
    void buildClassicRow(eng::Sprite& background, const DataConfigure& song, long idx,
                         SongRowLock lock);
    void addStartButton(eng::Sprite& background, int configureId);
    // The unlock control (tag TAG_UNLOCK) of the page's payment.
    eng::ui::Button* addUnlockButton(eng::Node& parent, const std::string& image,
                                     eng::Vec2 position, eng::Vec2 anchor, int configureId);
    void rebuildShownRows(int configureId);

    const SongListVariant& variant_;
    eng::Size winSize_;
    eng::Size cellSize_;
    eng::ui::TableView* tableView_ = nullptr;  // a child
    std::vector<const DataConfigure*> songs_;
    int playerLevel_ = 0;  // common lists, read once
    float minOffset_ = 0;
    float contentHeight_ = 0;
    eng::Sprite* scrollTrack_ = nullptr;  // children of the touch panel
    eng::Sprite* scrollThumb_ = nullptr;
    bool indicatorShown_ = false;  // the rows overflow the table
    float thumbRatio_ = 0;
    bool touchMoved_ = false;
    // The armature file registered while the newcomer animation holds the page.
    const char* newcomerArmatureFile_ = nullptr;
    eng::ui::Armature* newcomerArmature_ = nullptr;  // a child while set
};
