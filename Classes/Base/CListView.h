#pragma once

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/ui/list_view.h"

namespace eng {
class Sprite;
}

// The engine's list view with four additions:
// - its own fling: a released drag replays the last drag step, shrinking it
//   by 5 % a frame, unless the content must bounce back, the drag was a tap
//   or the finger rested (kStillFramesForFling frames) before letting go;
// - a thin scroll indicator at the right edge (initProgress), shown while
//   the list is touched or scrolling, fading out over 0.5 s afterwards;
// - an animated removal of one row (0.6 s) and an animated replacement of one
//   row's content (0.48 s). While one runs canTouch() is false and another
//   removal or replacement asked for is ignored. The list still scrolls and
//   delivers row touches meanwhile: owners test canTouch() in row handlers.
//   A replacement whose row leaves the list (removed, or the list emptied)
//   ends there, and canTouch() is true again from the next frame.
// Rows and indicator sprites belong to the list's node tree. GL thread only.
class CListView : public eng::ui::ListView {
  public:
    static constexpr float kSlideOutTime = 0.3f;
    static constexpr float kCloseUpTime = 0.1f;
    static constexpr float kDeleteDelay = 0.3f;
    static constexpr float kFlingDecay = 0.95f;
    static constexpr int kStillFramesForFling = 19;
    static constexpr uint8_t kTrackOpacity = 77;
    static constexpr uint8_t kBarOpacity = 60;
    static constexpr float kIndicatorFade = 0.5f;
    static constexpr int kIndicatorFadeTag = 1;

    static CListView* create();
    bool init() override;

    // Builds the indicator, `size` large, from "image/Sp_QL_huadongtiao.png"
    // tinted with the colours' red, green and blue (alpha is not used). Call
    // it once the list has its size; a missing picture leaves no indicator.
    void initProgress(const eng::Size& size, const eng::Color4B& trackColor,
                      const eng::Color4B& barColor);

    // The row slides out to the left, the rows below close up, and it leaves
    // the list. Nothing for an index with no row, or while an animation runs.
    void actRemoveItemByIndex(int index);
    // `content` (not null, without a parent) goes over the row at `index`,
    // which slides out to the left and back in from the right showing it.
    // Nothing for an index with no row, or while an animation runs.
    void actChangeItemByIndex(int index, eng::ui::Widget* content);

    bool canTouch() const { return canTouch_; }
    void setIsCanTouch(bool canTouch) { canTouch_ = canTouch; }

    // Null until initProgress.
    eng::Sprite* getIndicatorTrack() const { return track_; }
    eng::Sprite* getIndicatorBar() const { return bar_; }

    void update(float dt) override;
    bool onTouchBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchEnded(eng::Touch* touch, eng::Event* event) override;
    void onTouchCancelled(eng::Touch* touch, eng::Event* event) override;
    void interceptTouchEvent(TouchEventType type, eng::ui::Widget* sender,
                             eng::Touch* touch) override;

  protected:
    void endRecordSlidAction() override;

  private:
    // Steps of the animations.
    void actOtherItemMove(int index);
    void deleteItem(float dt);
    void newItemOut(eng::ui::Widget* row, eng::ui::Widget* content);
    void endReplacement();
    // True while `row` is one of the list's rows.
    bool holdsRow(const eng::ui::Widget& row) const;
    // Per frame.
    void updateIndicator();
    void updateProgress();
    void updateStillCount();
    void autoScrollContainer(float dt);
    // A touch began on the list or one of its rows.
    void beginTouch();
    // The touch's step, limited to the list's direction.
    eng::Vec2 dragStep(const eng::Touch* touch) const;

    eng::Vec2 lastPosition_;
    int stillCount_ = 0;
    int pendingRemoval_ = -1;
    float rememberedX_ = 0;
    // The row a replacement runs on, until the replacement ends.
    eng::RefPtr<eng::ui::Widget> replacedRow_;
    bool canTouch_ = true;
    eng::Sprite* bar_ = nullptr;    // a child of the track
    eng::Sprite* track_ = nullptr;  // a child of the list
    bool touching_ = false;
    eng::Vec2 lastDragStep_;
};
