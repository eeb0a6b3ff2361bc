#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/ui/layout.h"

namespace eng {

class Touch;

namespace ui {

// A clipped panel (the view) that shows part of a larger inner container and
// lets a finger drag it, with a fling (inertia that decelerates) after a fast
// release and a bounce back when the content was pulled past an end.
//
// Geometry: the inner container is a Layout at least as large as the view,
// its bottom-left corner at getInnerContainerPosition() in view space. Along
// each axis the position ranges from (view - inner) to 0: y = view height -
// inner height shows the top of the content, y = 0 its bottom; x = 0 shows the
// left end. Scrolled content goes into getInnerContainer(); addChild() on the
// view itself adds a child that stays fixed over the content (an indicator).
// Move the content with setInnerContainerPosition / jumpTo / scrollTo, never
// with the inner container's own setPosition, so listeners and subclasses hear
// of every move.
//
// Touches: the view takes touches that begin on it; a touch that begins on an
// item widget (which passes its phases up, see Widget::interceptTouchEvent)
// becomes a drag once it has moved kDragThreshold points, and the item then
// yields it (Widget::yieldTouch) so it gets no click. One touch is followed at
// a time; other fingers are ignored until it ends. A drag stops a running
// fling or bounce. The view's getTouch*Position report the followed touch,
// whether it landed on the view or on an item.
//
// The scroll view runs its fling, bounce and slide timing in update(), which
// it schedules when it enters the scene. GL thread only.
class ScrollView : public Layout {
  public:
    enum class Direction { None, Vertical, Horizontal, Both };
    // ScrollTo*: the content reached that end. Bounce*: a bounce back from
    // that end starts. Scrolling: the content moved.
    enum class EventType {
        ScrollToTop,
        ScrollToBottom,
        ScrollToLeft,
        ScrollToRight,
        Scrolling,
        BounceTop,
        BounceBottom,
        BounceLeft,
        BounceRight,
    };
    // `sender` is the scroll view.
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    // Distance a touch that began on an item travels before it drags the view.
    static constexpr float kDragThreshold = 10;
    // A release after at most this much dragging time is a tap: no fling.
    static constexpr float kMinSlideTime = 0.016f;
    // Fling: starting speed (capped) and constant deceleration.
    static constexpr float kMaxFlingSpeed = 4000;      // points per second
    static constexpr float kFlingDeceleration = 2500;  // points per second²
    // Past an end the content follows ever more slowly, never further than
    // this share of the view's size along that axis.
    static constexpr float kOvershootLimit = 0.25f;
    // Seconds a bounce back to the end takes.
    static constexpr float kBounceDuration = 0.3f;

    // Prefer create(). Touch-enabled, clipping, vertical, bounce off, inertia on.
    ScrollView();
    static ScrollView* create();
    ~ScrollView() override;
    bool init() override;

    // --- Content ----------------------------------------------------------
    Layout* getInnerContainer() const { return innerContainer_.get(); }
    // Grown to at least the view's size. Keeps the distance scrolled from the
    // top and from the left, limited to the new range.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    // Not limited to the range; a position past an end stays there until a
    // touch or a bounce check moves it.
    void setInnerContainerPosition(const Vec2& position);
    const Vec2& getInnerContainerPosition() const;

    // --- Behaviour --------------------------------------------------------
    // Subclasses that lay out along it override; overrides call the base.
    virtual void setDirection(Direction direction) { direction_ = direction; }
    Direction getDirection() const { return direction_; }
    // Off: the content stops at its ends. On: it can be pulled past them and
    // bounces back.
    void setBounceEnabled(bool enabled) { bounceEnabled_ = enabled; }
    bool isBounceEnabled() const { return bounceEnabled_; }
    // The fling after a fast release.
    void setInertiaScrollEnabled(bool enabled) { inertiaScrollEnabled_ = enabled; }
    bool isInertiaScrollEnabled() const { return inertiaScrollEnabled_; }

    // --- Scrolling by code ------------------------------------------------
    // Percent: 0 is the top (left) end, 100 the bottom (right) end; values
    // outside are clamped. The jumps move at once; the scrolls take `seconds`
    // (at once when not positive), decelerating when `attenuated`. Each acts
    // along its own axis only, whatever the direction.
    void jumpToTop();
    void jumpToBottom();
    void jumpToLeft();
    void jumpToRight();
    void jumpToPercentVertical(float percent);
    void jumpToPercentHorizontal(float percent);
    void scrollToTop(float seconds, bool attenuated);
    void scrollToBottom(float seconds, bool attenuated);
    void scrollToLeft(float seconds, bool attenuated);
    void scrollToRight(float seconds, bool attenuated);
    void scrollToPercentVertical(float percent, float seconds, bool attenuated);
    void scrollToPercentHorizontal(float percent, float seconds, bool attenuated);
    // Where the content stands in the same percent; 0 when it cannot scroll.
    float getScrolledPercentVertical() const;
    float getScrolledPercentHorizontal() const;

    // One listener; a new one replaces the old, empty removes it. It may
    // remove the view.
    void addEventListener(EventCallback callback) { eventCallback_ = std::move(callback); }

    bool isAutoScrolling() const { return autoScroll_.running; }
    bool isBouncing() const { return bounce_.running; }

    // --- Touch hooks (Widget) ---------------------------------------------
    // Each calls the widget's handling, then the press / move / release logic
    // below. Overrides call the base.
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    // A touch that began on an item: press at Began, drag once past
    // kDragThreshold (`sender` yields the touch), release at Ended /
    // Cancelled. Not passed further up.
    void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) override;

    // Per frame: the auto-scroll step, the bounce step, the slide timing.
    void update(float dt) override;
    void onEnter() override;

  protected:
    // A running scroll that no touch drives: a fling or a scroll by code.
    struct AutoScroll {
        bool running = false;
        bool attenuated = false;  // speed falls by `acceleration` each second
        Vec2 direction;           // unit vector of the motion
        float originalSpeed = 0;  // points per second at the start
        float acceleration = 0;   // points per second², negative to slow down
        float elapsed = 0;        // seconds since the start
        // A scroll by code ends exactly at `destination` (an inner container
        // position) after `duration` seconds.
        bool checkDestination = false;
        Vec2 destination;
        float duration = 0;
    };
    // A bounce back to the nearest end.
    struct Bounce {
        bool running = false;
        Vec2 from;
        Vec2 to;
        float elapsed = 0;
    };

    // --- Press, move, release ---------------------------------------------
    // Each records the touch's positions first (getTouch*Position).
    // Press: starts the slide timing.
    virtual void handlePressLogic(Touch* touch);
    // Move: scrolls the content by the touch's step (scrollChildren).
    virtual void handleMoveLogic(Touch* touch);
    // Release: ends the slide timing (endRecordSlidAction).
    virtual void handleReleaseLogic(Touch* touch);

    // --- Slide timing -----------------------------------------------------
    // Start of a drag: stops a fling or bounce, zeroes slidTime_.
    virtual void startRecordSlidAction();
    // End of a drag: bounces back when the content is past an end, else (with
    // inertia, after more than kMinSlideTime) flings at the drag's average
    // speed, the drag distance over slidTime_.
    virtual void endRecordSlidAction();
    // Adds dt to slidTime_ while a drag is held.
    void recordSlidTime(float dt);

    // --- Moving the content -----------------------------------------------
    // Drag step: the offset limited to the direction, damped past an end
    // (bounce on) or stopped at the end (bounce off). Returns whether the
    // content moved.
    virtual bool scrollChildren(const Vec2& offset);
    // Every move of the content goes through here: moves the inner container
    // by `delta` and tells the listener. Overrides call the base.
    virtual void moveInnerContainer(const Vec2& delta);
    // The lowest inner container position on each axis (the highest is 0).
    Vec2 getMinInnerContainerPosition() const;

    // --- Auto-scroll ------------------------------------------------------
    // A scroll at `speed` points per second along the unit `direction`. It
    // ends when an attenuated speed reaches 0, at an end of the content
    // (bounce off) or once past an end its damped step dies out (bounce on).
    void startAutoScroll(const Vec2& direction, float speed, bool attenuated, float acceleration);
    // A scroll that reaches `destination` in `seconds`, decelerating to a
    // stop when `attenuated`. Moves at once when `seconds` is not positive.
    void startAutoScrollToDestination(const Vec2& destination, float seconds, bool attenuated);
    virtual void stopAutoScroll();
    // One frame of the running auto-scroll; stops it (and runs the bounce
    // check) when it is done.
    virtual void autoScrollStep(float dt);

    // --- Bounce -----------------------------------------------------------
    // With bounce on and the content past an end, starts the bounce back and
    // returns true; otherwise returns false.
    virtual bool checkNeedBounce();
    // Starts a bounce from the current position to the nearest position in
    // range; does nothing when it is in range.
    virtual void startBounce();
    virtual void stopBounce();
    // One frame of the running bounce (ease-out over kBounceDuration).
    virtual void bounceStep(float dt);

    void onSizeChanged() override;

    // --- Lists of content (items, pages) ------------------------------------
    // The entry at `index`; null when there is none.
    template <typename T>
    static T* entryAt(const std::vector<RefPtr<T>>& entries, long index) {
        if (index < 0 || index >= static_cast<long>(entries.size()))
            return nullptr;
        return entries[index].get();
    }
    // Empties the list, then takes its entries out of the inner container
    // (a cleanup may reach back into the view).
    template <typename T>
    void removeAllContent(std::vector<RefPtr<T>>& entries) {
        std::vector<RefPtr<T>> removed;
        removed.swap(entries);
        for (const RefPtr<T>& entry : removed)
            innerContainer_->removeChild(entry.get());
    }

    AutoScroll autoScroll_;
    Bounce bounce_;
    // Seconds the current drag has been held; read at release.
    float slidTime_ = 0;

  private:
    // The offset with the parts the direction does not scroll set to 0.
    Vec2 limitToDirection(const Vec2& offset) const;
    // The position clamped into the range.
    Vec2 clampToRange(const Vec2& position) const;
    // One axis of a move, with overshoot damping or clamping at the ends.
    float stepAlongAxis(float position, float delta, float low, float limit) const;
    void jumpTo(const Vec2& position) { setInnerContainerPosition(position); }
    void dispatchEvent(EventType type);
    Vec2 percentPosition(float verticalPercent, float horizontalPercent) const;
    // The ends (k*End bits) the content stands at or past at `position`.
    unsigned endsAt(const Vec2& position) const;
    // Whether a touch phase belongs to the drag the view follows.
    bool isFollowing(const Touch* touch, const Widget* sender) const;
    // The followed touch ended: forgets it, then runs the release logic.
    void releaseFollowedTouch(Touch* touch);

    RefPtr<Layout> innerContainer_;  // also a child of the view
    // The view height the inner container was last placed for.
    float laidOutViewHeight_ = 0;
    Direction direction_ = Direction::Vertical;
    bool bounceEnabled_ = false;
    bool inertiaScrollEnabled_ = true;
    EventCallback eventCallback_;
    static constexpr unsigned kTopEnd = 1, kBottomEnd = 2, kLeftEnd = 4, kRightEnd = 8;
    // Where the content stood after its last move; a small view is at all four.
    unsigned endsReached_ = kTopEnd | kBottomEnd | kLeftEnd | kRightEnd;

    // The followed touch: its id and the widget that reports it (this view or
    // an item); compared, never dereferenced.
    static constexpr int kNoTouch = -1;
    int dragTouchId_ = kNoTouch;
    const Widget* dragSender_ = nullptr;
    bool dragTakenOver_ = false;  // an item's touch has passed kDragThreshold
    bool pressed_ = false;        // a drag is held: slide time runs
};

}  // namespace ui
}  // namespace eng
