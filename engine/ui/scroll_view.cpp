/*
 * Turns touches, code-driven scrolls and frame ticks into positions of an inner container clipped
 * by the view. A press stops running motion and starts a timer, moves shift the content by the
 * finger's step, and the release picks a bounce, a fling or nothing. update() then advances that
 * motion frame by frame from the state in autoScroll_ and bounce_. All these paths end in
 * moveInnerContainer(), which sets the position, updates endsReached_ and calls the listener.
 * Since that listener may start another scroll or drop the view, state is settled before events go
 * out and the view is kept alive around them.
 */
#include "engine/ui/scroll_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/touch.h"

namespace eng::ui {

namespace {
// A fling past an end stops once its damped step is this short.
constexpr float kMinOvershootStep = 0.5f;
// Frame times add up with rounding: a scroll ends on the frame that reaches its time.
constexpr float kTimeEpsilon = 1e-4f;

float easeOutCubic(float t) {
    const float rest = 1 - t;
    return 1 - rest * rest * rest;
}
}  // namespace

ScrollView::ScrollView() = default;
ScrollView::~ScrollView() = default;

ScrollView* ScrollView::create() {
    return createAutoreleased<ScrollView>([](ScrollView& v) { return v.init(); });
}

bool ScrollView::init() {
    if (!Layout::init())
        return false;
    // The container must exist before setInnerContainerSize() or any position query runs, as those
    // dereference it without a check.
    innerContainer_.reset(Layout::create());
    addChild(innerContainer_.get());
    setClippingEnabled(true);
    setTouchEnabled(true);
    return true;
}

void ScrollView::onEnter() {
    Layout::onEnter();
    // A cleanup drops the schedule; entering again brings it back.
    scheduleUpdate();
}

// --- Content -------------------------------------------------------------------

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    // Computed before the container is resized, because `size` may refer to the container's own
    // size, as it does when onSizeChanged() calls this.
    const Size grown(std::max(size.width, view.width), std::max(size.height, view.height));
    const Vec2 position = getInnerContainerPosition();
    // How far the content's top edge stands above the view's top edge.
    const float scrolledFromTop =
        position.y + innerContainer_->getContentSize().height - laidOutViewHeight_;
    // The old view height is used above because the view may already have its new size here. With
    // an inner height of 1000 at y = -600 in a view that grew from 400 to 600, the distance from
    // the top is -600 + 1000 - 400 = 0, so the new y is 600 - 1000 = -400, still the top.
    innerContainer_->setContentSize(grown);
    laidOutViewHeight_ = view.height;
    const Vec2 kept = clampToRange(Vec2(position.x, view.height + scrolledFromTop - grown.height));
    // A resize that keeps the content where it was reaches no end.
    endsReached_ = endsAt(kept);
    // endsReached_ already holds the ends of the new position, so this move sends Scrolling but no
    // ScrollTo* event. When the position is unchanged the call returns at once, which is why the
    // ends cannot be left to it.
    moveInnerContainer(kept - position);
}

const Size& ScrollView::getInnerContainerSize() const {
    return innerContainer_->getContentSize();
}

void ScrollView::setInnerContainerPosition(const Vec2& position) {
    moveInnerContainer(position - getInnerContainerPosition());
}

const Vec2& ScrollView::getInnerContainerPosition() const {
    return innerContainer_->getPosition();
}

void ScrollView::onSizeChanged() {
    Layout::onSizeChanged();
    // The size can change before init() has created the container. Afterwards, passing the
    // container's current size makes it grow with the view, while a shrinking view leaves its size
    // alone and only the position is worked out again.
    if (innerContainer_)
        setInnerContainerSize(innerContainer_->getContentSize());
}

Vec2 ScrollView::getMinInnerContainerPosition() const {
    const Size& view = getContentSize();
    const Size& inner = getInnerContainerSize();
    // A view 400 high over content 1000 high gives -600. The cap at 0 covers content smaller than
    // the view and keeps low <= 0, which std::clamp in clampToRange() needs.
    return Vec2(std::min(0.0f, view.width - inner.width),
                std::min(0.0f, view.height - inner.height));
}

Vec2 ScrollView::clampToRange(const Vec2& position) const {
    const Vec2 low = getMinInnerContainerPosition();
    return Vec2(std::clamp(position.x, low.x, 0.0f), std::clamp(position.y, low.y, 0.0f));
}

Vec2 ScrollView::limitToDirection(const Vec2& offset) const {
    switch (direction_) {
        case Direction::None:
            return Vec2();
        case Direction::Vertical:
            return Vec2(0, offset.y);
        case Direction::Horizontal:
            return Vec2(offset.x, 0);
        case Direction::Both:
            return offset;
    }
    // Reached only by a value outside the enumerators; it scrolls nothing.
    return Vec2();
}

// --- Scrolling by code -----------------------------------------------------------

Vec2 ScrollView::percentPosition(float verticalPercent, float horizontalPercent) const {
    // The vertical percent runs against y, since the top is the lowest position: with low.y =
    // -600, 0 gives -600, 25 gives -450 and 100 gives 0. Horizontally, low.x = -800 and 25 give
    // -200. Callers use one component and pass 0 for the other.
    const Vec2 low = getMinInnerContainerPosition();
    const float vertical = std::clamp(verticalPercent, 0.0f, 100.0f) / 100;
    const float horizontal = std::clamp(horizontalPercent, 0.0f, 100.0f) / 100;
    return Vec2(low.x * horizontal, low.y * (1 - vertical));
}

void ScrollView::jumpToTop() {
    jumpToPercentVertical(0);
}
void ScrollView::jumpToBottom() {
    jumpToPercentVertical(100);
}
void ScrollView::jumpToLeft() {
    jumpToPercentHorizontal(0);
}
void ScrollView::jumpToRight() {
    jumpToPercentHorizontal(100);
}

void ScrollView::jumpToPercentVertical(float percent) {
    jumpTo(Vec2(getInnerContainerPosition().x, percentPosition(percent, 0).y));
}

void ScrollView::jumpToPercentHorizontal(float percent) {
    jumpTo(Vec2(percentPosition(0, percent).x, getInnerContainerPosition().y));
}

void ScrollView::scrollToTop(float seconds, bool attenuated) {
    scrollToPercentVertical(0, seconds, attenuated);
}
void ScrollView::scrollToBottom(float seconds, bool attenuated) {
    scrollToPercentVertical(100, seconds, attenuated);
}
void ScrollView::scrollToLeft(float seconds, bool attenuated) {
    scrollToPercentHorizontal(0, seconds, attenuated);
}
void ScrollView::scrollToRight(float seconds, bool attenuated) {
    scrollToPercentHorizontal(100, seconds, attenuated);
}

void ScrollView::scrollToPercentVertical(float percent, float seconds, bool attenuated) {
    // Keeping the current x makes the distance along the other axis 0, so the scroll runs straight
    // up or down.
    const Vec2 destination(getInnerContainerPosition().x, percentPosition(percent, 0).y);
    startAutoScrollToDestination(destination, seconds, attenuated);
}

void ScrollView::scrollToPercentHorizontal(float percent, float seconds, bool attenuated) {
    const Vec2 destination(percentPosition(0, percent).x, getInnerContainerPosition().y);
    startAutoScrollToDestination(destination, seconds, attenuated);
}

float ScrollView::getScrolledPercentVertical() const {
    // Inverse of percentPosition(), but not clamped: with low = -600, y = -450 gives 25, and
    // content pulled past the top to y = -630 gives -5. The check for 0 avoids dividing by an
    // empty range.
    const float low = getMinInnerContainerPosition().y;
    if (low == 0)
        return 0;
    return (1 - getInnerContainerPosition().y / low) * 100;
}

float ScrollView::getScrolledPercentHorizontal() const {
    const float low = getMinInnerContainerPosition().x;
    if (low == 0)
        return 0;
    return getInnerContainerPosition().x / low * 100;
}

// --- Touches -------------------------------------------------------------------

bool ScrollView::isFollowing(const Touch* touch, const Widget* sender) const {
    // Both must match, so a phase with the followed id that comes from a different widget is
    // ignored.
    return dragTouchId_ == touch->getId() && dragSender_ == sender;
}

bool ScrollView::onTouchBegan(Touch* touch, Event* event) {
    const bool taken = Layout::onTouchBegan(touch, event);
    // A second finger is still reported as taken to the caller, but it does not become the
    // followed touch. The drag counts as taken over from the start, as there is no item that has
    // to yield.
    if (taken && dragTouchId_ == kNoTouch) {
        dragTouchId_ = touch->getId();
        dragSender_ = this;
        dragTakenOver_ = true;
        handlePressLogic(touch);
    }
    return taken;
}

void ScrollView::onTouchMoved(Touch* touch, Event* event) {
    Layout::onTouchMoved(touch, event);
    if (isFollowing(touch, this))
        handleMoveLogic(touch);
}

void ScrollView::onTouchEnded(Touch* touch, Event* event) {
    Layout::onTouchEnded(touch, event);
    if (isFollowing(touch, this))
        releaseFollowedTouch(touch);
}

void ScrollView::onTouchCancelled(Touch* touch, Event* event) {
    Layout::onTouchCancelled(touch, event);
    if (isFollowing(touch, this))
        releaseFollowedTouch(touch);
}

void ScrollView::releaseFollowedTouch(Touch* touch) {
    // Cleared before the release logic, which may start a bounce and so call the listener; by then
    // the view is free to follow a new touch.
    dragTouchId_ = kNoTouch;
    dragSender_ = nullptr;
    handleReleaseLogic(touch);
}

void ScrollView::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    switch (type) {
        case TouchEventType::Began:
            if (dragTouchId_ != kNoTouch)
                return;
            dragTouchId_ = touch->getId();
            dragSender_ = sender;
            dragTakenOver_ = false;
            handlePressLogic(touch);
            return;
        case TouchEventType::Moved:
            if (!isFollowing(touch, sender))
                return;
            // The distance is measured from where the touch began, not summed over its path.
            // Content then moves by the latest step only: with moves to 4, 8 and 12 points, the
            // third passes the threshold and scrolls by 4, so the content does not jump by the
            // whole 12.
            if (!dragTakenOver_ &&
                touch->getLocation().distance(touch->getStartLocation()) > kDragThreshold) {
                dragTakenOver_ = true;
                sender->yieldTouch();
            }
            if (!dragTakenOver_) {
                // Below the threshold the position is recorded but the content stays put, and the
                // item keeps its touch.
                recordTouchPosition(TouchEventType::Moved, touch->getLocation());
                return;
            }
            handleMoveLogic(touch);
            return;
        case TouchEventType::Ended:
        case TouchEventType::Cancelled:
            if (isFollowing(touch, sender))
                releaseFollowedTouch(touch);
            return;
    }
}

void ScrollView::handlePressLogic(Touch* touch) {
    recordTouchPosition(TouchEventType::Began, touch->getLocation());
    // Recorded as a move as well, so that the move position starts at this press instead of
    // staying at an earlier touch's.
    recordTouchPosition(TouchEventType::Moved, touch->getLocation());
    startRecordSlidAction();
    pressed_ = true;
}

void ScrollView::handleMoveLogic(Touch* touch) {
    recordTouchPosition(TouchEventType::Moved, touch->getLocation());
    scrollChildren(touch->getLocation() - touch->getPreviousLocation());
}

void ScrollView::handleReleaseLogic(Touch* touch) {
    // Both ends of the followed touch, whatever another finger on the view
    // recorded meanwhile.
    recordTouchPosition(TouchEventType::Began, touch->getStartLocation());
    // endRecordSlidAction() reads both recorded positions, so they must be in place before it
    // runs.
    recordTouchPosition(TouchEventType::Ended, touch->getLocation());
    endRecordSlidAction();
    pressed_ = false;
}

// --- Slide timing ----------------------------------------------------------------

void ScrollView::startRecordSlidAction() {
    // Checked first, so overrides of the stop methods are called from here only when there is
    // motion to stop.
    if (autoScroll_.running)
        stopAutoScroll();
    if (bounce_.running)
        stopBounce();
    slidTime_ = 0;
}

void ScrollView::endRecordSlidAction() {
    // The bounce check comes first because it starts the bounce itself; a fling on top would fight
    // over the position. The time test also keeps the division below away from 0.
    if (!checkNeedBounce() && inertiaScrollEnabled_ && slidTime_ > kMinSlideTime) {
        const Vec2 dragged = limitToDirection(getTouchEndPosition() - getTouchBeganPosition());
        const float distance = dragged.length();
        if (distance > 0) {
            // The drag is the straight line from press to release, so a finger that returns to its
            // start gives no fling. A drag of 200 points in 0.1 s gives 2000 points per second,
            // which the deceleration of 2500 uses up in 0.8 s.
            const float speed = std::min(distance / slidTime_, kMaxFlingSpeed);
            startAutoScroll(dragged / distance, speed, true, -kFlingDeceleration);
        }
    }
    slidTime_ = 0;
}

void ScrollView::recordSlidTime(float dt) {
    if (pressed_)
        slidTime_ += dt;
}

// --- Moving the content ------------------------------------------------------------

float ScrollView::stepAlongAxis(float position, float delta, float low, float limit) const {
    if (delta == 0)
        return 0;
    const float target = position + delta;
    // Content already out of range, say at 30, may move back in or stay, but not go past 30;
    // clamping to 0 instead would make it snap on the first touch.
    if (!bounceEnabled_ || limit <= 0) {
        // Never further out than it already is.
        const float lowest = std::min(low, position);
        const float highest = std::max(0.0f, position);
        if (target >= lowest && target <= highest)
            return delta;
        return std::clamp(target, lowest, highest) - position;
    }
    // Past an end the step shrinks with the overshoot, which stays below `limit`.
    if (target > 0 && delta > 0) {
        // Only the part beyond the end is damped. With a limit of 100, a step of 10 from 40 is
        // scaled by 1 - 40/100 = 0.6 and ends at 46, while from -5 it ends at 5 undamped. Content
        // placed beyond the limit by code gets a damping of 0 and stays where it is.
        const float start = std::max(position, 0.0f);
        const float damping = std::max(0.0f, 1 - start / limit);
        const float end = std::min(start + (target - start) * damping, std::max(limit, start));
        return end - position;
    }
    if (target < low && delta < 0) {
        // Mirror of the case above, with the overshoot measured down from `low`.
        const float start = std::min(position, low);
        const float damping = std::max(0.0f, 1 - (low - start) / limit);
        const float end =
            std::max(start + (target - start) * damping, std::min(low - limit, start));
        return end - position;
    }
    return delta;
}

bool ScrollView::scrollChildren(const Vec2& offset) {
    const Vec2 wanted = limitToDirection(offset);
    const Vec2 position = getInnerContainerPosition();
    const Vec2 low = getMinInnerContainerPosition();
    const Size& view = getContentSize();
    const Vec2 step(stepAlongAxis(position.x, wanted.x, low.x, view.width * kOvershootLimit),
                    stepAlongAxis(position.y, wanted.y, low.y, view.height * kOvershootLimit));
    // Content held at its end produces no move, and so no Scrolling event.
    if (step == Vec2())
        return false;
    moveInnerContainer(step);
    return true;
}

void ScrollView::moveInnerContainer(const Vec2& delta) {
    if (delta == Vec2())
        return;
    innerContainer_->setPosition(getInnerContainerPosition() + delta);
    const unsigned endsBefore = endsReached_;
    // Stored before the listener runs, so a move made from inside the callback compares against
    // the current position's ends.
    endsReached_ = endsAt(getInnerContainerPosition());
    // The listener may release the view's last other reference, and members are still read after
    // each event.
    RefPtr<ScrollView> keepAlive(this);
    dispatchEvent(EventType::Scrolling);
    // Only the ends this move reached.
    const unsigned reached = endsReached_ & ~endsBefore;
    if (reached & kTopEnd)
        dispatchEvent(EventType::ScrollToTop);
    if (reached & kBottomEnd)
        dispatchEvent(EventType::ScrollToBottom);
    if (reached & kLeftEnd)
        dispatchEvent(EventType::ScrollToLeft);
    if (reached & kRightEnd)
        dispatchEvent(EventType::ScrollToRight);
}

unsigned ScrollView::endsAt(const Vec2& position) const {
    const Vec2 low = getMinInnerContainerPosition();
    unsigned ends = 0;
    // Content no larger than the view along an axis has low = 0, so at 0 it stands at both ends of
    // that axis.
    if (position.y <= low.y)
        ends |= kTopEnd;
    if (position.y >= 0)
        ends |= kBottomEnd;
    if (position.x >= 0)
        ends |= kLeftEnd;
    if (position.x <= low.x)
        ends |= kRightEnd;
    return ends;
}

void ScrollView::dispatchEvent(EventType type) {
    if (!eventCallback_)
        return;
    // Copied: the callback may replace itself.
    EventCallback callback = eventCallback_;
    callback(this, type);
}

// --- Auto-scroll -------------------------------------------------------------------

void ScrollView::startAutoScroll(const Vec2& direction, float speed, bool attenuated,
                                 float acceleration) {
    // A full reset, so a fling does not inherit the destination of an earlier scroll by code.
    autoScroll_ = AutoScroll();
    autoScroll_.running = true;
    autoScroll_.attenuated = attenuated;
    autoScroll_.direction = direction;
    autoScroll_.originalSpeed = speed;
    autoScroll_.acceleration = acceleration;
}

void ScrollView::startAutoScrollToDestination(const Vec2& destination, float seconds,
                                              bool attenuated) {
    stopAutoScroll();
    const Vec2 distance = destination - getInnerContainerPosition();
    const float length = distance.length();
    // A length of 0 must leave here, since the direction below divides by it.
    if (seconds <= 0 || length == 0) {
        setInnerContainerPosition(destination);
        return;
    }
    // Attenuated: from twice the mean speed down to 0 at the destination.
    const float speed = attenuated ? 2 * length / seconds : length / seconds;
    startAutoScroll(distance / length, speed, attenuated, attenuated ? -speed / seconds : 0);
    // Set after startAutoScroll(), which would wipe these fields.
    autoScroll_.checkDestination = true;
    autoScroll_.destination = destination;
    autoScroll_.duration = seconds;
}

void ScrollView::stopAutoScroll() {
    autoScroll_.running = false;
}

void ScrollView::autoScrollStep(float dt) {
    AutoScroll& scroll = autoScroll_;
    scroll.elapsed += dt;
    const Vec2 position = getInnerContainerPosition();
    const float acceleration = scroll.attenuated ? scroll.acceleration : 0;

    if (scroll.checkDestination) {
        // Placed from the destination back, so the scroll ends exactly there.
        const float total = scroll.originalSpeed * scroll.duration +
                            acceleration * scroll.duration * scroll.duration / 2;
        const float t = scroll.elapsed;
        // For 300 points in 2 s, attenuated, the speed starts at 300 and the acceleration is -150,
        // so the total is 600 - 300 = 300. After 1 s it has travelled 300 - 75 = 225 and stands 75
        // short of the destination.
        const float travelled = scroll.originalSpeed * t + acceleration * t * t / 2;
        Vec2 next = scroll.destination - scroll.direction * (total - travelled);
        if (t >= scroll.duration - kTimeEpsilon) {
            next = scroll.destination;
            // Stopped before the move below, so a scroll the listener starts during that move is
            // not cancelled.
            stopAutoScroll();
        }
        moveInnerContainer(next - position);
        return;
    }

    const float speed = scroll.originalSpeed + acceleration * scroll.elapsed;
    if (speed <= 0) {
        stopAutoScroll();
        checkNeedBounce();
        return;
    }
    const Vec2 wanted = scroll.direction * (speed * dt);
    const Vec2 low = getMinInnerContainerPosition();
    const Size& view = getContentSize();
    const Vec2 step(stepAlongAxis(position.x, wanted.x, low.x, view.width * kOvershootLimit),
                    stepAlongAxis(position.y, wanted.y, low.y, view.height * kOvershootLimit));
    const Vec2 after = position + step;
    // With bounce off, a step cut by more than half a point means the end was hit. Smaller cuts
    // let the fling run on until the step becomes 0.
    const bool stoppedAtEnd = !bounceEnabled_ && (step - wanted).length() > kMinOvershootStep;
    const bool spentPastEnd = clampToRange(after) != after && step.length() < kMinOvershootStep;
    if (stoppedAtEnd || spentPastEnd || step == Vec2())
        stopAutoScroll();
    moveInnerContainer(step);
    // Tested again after the move, because the listener may have started a new scroll, which
    // should not be followed by a bounce.
    if (!autoScroll_.running)
        checkNeedBounce();
}

// --- Bounce --------------------------------------------------------------------------

bool ScrollView::checkNeedBounce() {
    if (!bounceEnabled_)
        return false;
    const Vec2 position = getInnerContainerPosition();
    // With bounce on, tells the caller whether a bounce takes over; endRecordSlidAction() flings
    // only if this returned false.
    if (clampToRange(position) == position)
        return false;
    startBounce();
    return true;
}

void ScrollView::startBounce() {
    const Vec2 position = getInnerContainerPosition();
    const Vec2 target = clampToRange(position);
    if (target == position)
        return;
    // Set before the events, so isBouncing() is already true for the listener. The comparisons
    // below use the local copies and are not affected if the listener moves the content.
    bounce_ = Bounce{true, position, target, 0};
    RefPtr<ScrollView> keepAlive(this);
    // A position below the range means the content's top edge was pulled under the view's top:
    // with low.y = -600, y = -640 bounces from the top to -600.
    if (position.y < target.y)
        dispatchEvent(EventType::BounceTop);
    if (position.y > target.y)
        dispatchEvent(EventType::BounceBottom);
    if (position.x > target.x)
        dispatchEvent(EventType::BounceLeft);
    if (position.x < target.x)
        dispatchEvent(EventType::BounceRight);
}

void ScrollView::stopBounce() {
    bounce_.running = false;
}

void ScrollView::bounceStep(float dt) {
    bounce_.elapsed += dt;
    const float t = std::min(1.0f, bounce_.elapsed / kBounceDuration);
    Vec2 next = bounce_.from + (bounce_.to - bounce_.from) * easeOutCubic(t);
    if (bounce_.elapsed >= kBounceDuration - kTimeEpsilon) {
        next = bounce_.to;
        stopBounce();
    }
    // The target is absolute, so any other move made since the last frame is overridden by the
    // bounce.
    moveInnerContainer(next - getInnerContainerPosition());
}

// --- Frame ---------------------------------------------------------------------------

void ScrollView::update(float dt) {
    // Covers the whole frame, since either step may call a listener that removes the view and
    // members are used afterwards.
    RefPtr<ScrollView> keepAlive(this);
    if (autoScroll_.running)
        autoScrollStep(dt);
    // Runs after the auto-scroll, so a bounce started by that step's end check makes its first
    // move in the same frame.
    if (bounce_.running)
        bounceStep(dt);
    recordSlidTime(dt);
}

}  // namespace eng::ui
