/*
 * Turns touches on a scene node into pressed looks, touch events and clicks, and settles whether
 * the node's size is the one set or its renderer's. updateListenerRegistration ties the touch
 * handlers to the dispatcher, both on entering the scene and when touch is switched. Each phase of
 * a taken touch goes to the nearest widget ancestor before the widget's own callback, so an
 * ancestor can claim the touch with yieldTouch first. highlighted_ carries the press from phase to
 * phase and decides at the end between click and cancel. Look changes pass through setBrightStyle,
 * which drives the zoom and the subclass hooks.
 */
#include "engine/ui/widget.h"

#include <algorithm>

#include "engine/action/interval_actions.h"
#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/touch.h"

namespace eng::ui {

namespace {
// Tags the zoom-on-press action so a new press or release replaces it.
constexpr int kPressZoomActionTag = 0x5a4f4f4d;

EventDispatcher& dispatcher() {
    return *Director::getInstance()->getEventDispatcher();
}
}  // namespace

Widget::Widget() = default;

Widget* Widget::create() {
    return createAutoreleased<Widget>([](Widget& w) { return w.init(); });
}

// The listener's handlers hold a raw pointer to this widget, so it has to leave the dispatcher
// before the widget is gone.
Widget::~Widget() {
    if (touchListener_)
        dispatcher().removeEventListener(touchListener_.get());
}

bool Widget::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    // A widget draws through its parts (images, title): its colour and
    // opacity reach them.
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    // Takes brightStyle_ from its initial None to Normal and runs the matching hook. This happens
    // in init because a virtual call from the constructor would not reach a subclass's override.
    setBright(true);
    return true;
}

// --- State -------------------------------------------------------------------

void Widget::setEnabled(bool enabled) {
    enabled_ = enabled;
    setBright(enabled);
}

// Applies the look even when the flag does not change. highlighted_ is left as it is, so a widget
// made bright again during a press returns to the pressed look.
void Widget::setBright(bool bright) {
    bright_ = bright;
    if (bright) {
        setBrightStyle(highlighted_ ? BrightStyle::Highlight : BrightStyle::Normal);
    } else {
        setBrightStyle(BrightStyle::None);
    }
}

void Widget::setHighlighted(bool highlighted) {
    // Moves during a touch call this repeatedly; returning early keeps them from running the hooks
    // and the zoom again. While the widget is not bright, the flag alone is recorded.
    if (highlighted == highlighted_)
        return;
    highlighted_ = highlighted;
    if (bright_)
        setBrightStyle(highlighted ? BrightStyle::Highlight : BrightStyle::Normal);
}

void Widget::setBrightStyle(BrightStyle style) {
    brightStyle_ = style;
    // Both Normal and None count as released here, so disabling a pressed widget also brings its
    // zoom back.
    applyPressZoom(style == BrightStyle::Highlight);
    switch (style) {
        case BrightStyle::Normal:
            onPressStateChangedToNormal();
            break;
        case BrightStyle::Highlight:
            onPressStateChangedToPressed();
            break;
        case BrightStyle::None:
            onPressStateChangedToDisabled();
            break;
    }
}

// --- Touch -------------------------------------------------------------------

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_)
        return;
    touchEnabled_ = enabled;
    // With the listener removed, no end or cancel will arrive to clear the pressed look, so it is
    // cleared here.
    if (!enabled)
        setHighlighted(false);
    updateListenerRegistration();
}

void Widget::setSwallowTouches(bool swallow) {
    // Remembered as well as passed on, because the listener may not exist yet and a later one is
    // set up from this field.
    swallowTouches_ = swallow;
    if (touchListener_)
        touchListener_->setSwallowTouches(swallow);
}

// Brings the listener in line with touchEnabled_ and can be called repeatedly: it removes the
// listener when touch is off, keeps one that is still registered, and otherwise builds a new one.
void Widget::updateListenerRegistration() {
    if (!touchEnabled_) {
        if (touchListener_)
            dispatcher().removeEventListener(touchListener_.get());
        touchListener_.reset();
        return;
    }
    if (touchListener_ && touchListener_->isRegistered())
        return;
    // A cleanup drops the listener; a widget added again registers a new one.
    touchListener_.reset(EventListenerTouchOneByOne::create());
    touchListener_->setSwallowTouches(swallowTouches_);
    // The handlers call the virtual methods, so subclass overrides receive the touches. They
    // capture a plain pointer, since a retained one would form a cycle with touchListener_.
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    dispatcher().addEventListenerWithSceneGraphPriority(touchListener_.get(), this);
}

void Widget::onEnter() {
    Node::onEnter();
    updateListenerRegistration();
}

void Widget::addTouchEventListener(TouchEventCallback callback) {
    touchEventCallback_ = std::move(callback);
}

void Widget::addClickEventListener(ClickCallback callback) {
    clickCallback_ = std::move(callback);
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Testing in the node's own space lets the widget's and its ancestors' position, scale and
    // rotation count without further work.
    const Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(Vec2(), getContentSize()).containsPoint(local);
}

bool Widget::isClippingParentContainsPoint(const Vec2& worldPoint) const {
    // Starts at the parent: a widget's own clip rect limits its children, not itself. Nodes that
    // are not widgets are passed over.
    for (const Node* node = getParent(); node; node = node->getParent()) {
        const auto* widget = dynamic_cast<const Widget*>(node);
        if (widget && widget->isClippingChildren() &&
            !widget->getClippingRectInWorld().containsPoint(worldPoint)) {
            return false;
        }
    }
    return true;
}

bool Widget::isAncestorsVisible() const {
    // Starts at the widget itself, unlike isAncestorsEnabled, which leaves the widget's own
    // enabled_ to onTouchBegan.
    for (const Node* node = this; node; node = node->getParent()) {
        if (!node->isVisible())
            return false;
    }
    return true;
}

bool Widget::isAncestorsEnabled() const {
    for (const Node* node = getParent(); node; node = node->getParent()) {
        const auto* widget = dynamic_cast<const Widget*>(node);
        if (widget && !widget->isEnabled())
            return false;
    }
    return true;
}

Widget* Widget::getAncestorWidget() const {
    for (Node* node = getParent(); node; node = node->getParent()) {
        if (auto* widget = dynamic_cast<Widget*>(node))
            return widget;
    }
    return nullptr;
}

void Widget::recordTouchPosition(TouchEventType phase, const Vec2& worldPoint) {
    switch (phase) {
        case TouchEventType::Began:
            touchBeganPosition_ = worldPoint;
            break;
        case TouchEventType::Moved:
            touchMovePosition_ = worldPoint;
            break;
        case TouchEventType::Ended:
        case TouchEventType::Cancelled:
            touchEndPosition_ = worldPoint;
            break;
    }
}

bool Widget::onTouchBegan(Touch* touch, Event* /*event*/) {
    // Stored before the tests because they read it, so getTouchBeganPosition also changes for a
    // touch that is then refused.
    recordTouchPosition(TouchEventType::Began, touch->getLocation());
    const bool hit = enabled_ && isAncestorsEnabled() && isAncestorsVisible() &&
                     hitTest(touchBeganPosition_) &&
                     isClippingParentContainsPoint(touchBeganPosition_);
    if (!hit)
        return false;
    RefPtr<Widget> keepAlive(this);
    // Reset before the ancestors hear of the touch, as one of them may yield it already in the
    // Began phase; a later reset would undo that.
    touchYielded_ = false;
    setHighlighted(true);
    propagateTouchEvent(TouchEventType::Began, touch);
    sendTouchEvent(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch, Event* /*event*/) {
    RefPtr<Widget> keepAlive(this);
    recordTouchPosition(TouchEventType::Moved, touch->getLocation());
    // Once an ancestor drags, the finger on this widget no longer presses it.
    if (!touchYielded_)
        setHighlighted(hitTest(touchMovePosition_));
    propagateTouchEvent(TouchEventType::Moved, touch);
    sendTouchEvent(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch, Event* /*event*/) {
    RefPtr<Widget> keepAlive(this);
    recordTouchPosition(TouchEventType::Ended, touch->getLocation());
    propagateTouchEvent(TouchEventType::Ended, touch);
    // Read after the ancestors were told, so one that yields the touch in this last phase still
    // prevents the click, and before the highlight is cleared on the next line. The highlight
    // stems from the last begin or move; the end point is not hit-tested again. touchYielded_ is
    // checked too because setHighlighted is public and may have set the flag again.
    const bool releasedInside = highlighted_ && !touchYielded_;
    setHighlighted(false);
    if (releasedInside) {
        releaseUpEvent();
    } else {
        cancelUpEvent();
    }
}

void Widget::onTouchCancelled(Touch* touch, Event* /*event*/) {
    RefPtr<Widget> keepAlive(this);
    recordTouchPosition(TouchEventType::Cancelled, touch->getLocation());
    propagateTouchEvent(TouchEventType::Cancelled, touch);
    setHighlighted(false);
    cancelUpEvent();
}

void Widget::yieldTouch() {
    // Setting the flag keeps later moves from highlighting the widget again; it stays set until
    // the next touch is taken.
    touchYielded_ = true;
    setHighlighted(false);
}

void Widget::interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch) {
    if (!propagateTouchEvents_)
        return;
    // The sender is handed on unchanged, so an ancestor several levels up still knows which widget
    // to yield. For a button in a panel in a scroll container, the panel passes the button on, and
    // the chain ends at the first widget that does not propagate.
    if (Widget* ancestor = getAncestorWidget())
        ancestor->interceptTouchEvent(type, sender, touch);
}

void Widget::propagateTouchEvent(TouchEventType type, Touch* touch) {
    if (!propagateTouchEvents_)
        return;
    if (Widget* ancestor = getAncestorWidget()) {
        // An intercepting override may lead to the ancestor's removal, so it is retained until the
        // call returns.
        RefPtr<Widget> keepAncestor(ancestor);
        ancestor->interceptTouchEvent(type, this, touch);
    }
}

void Widget::sendTouchEvent(TouchEventType type) {
    if (!touchEventCallback_)
        return;
    // Copied: the callback may replace itself.
    TouchEventCallback callback = touchEventCallback_;
    callback(this, type);
}

void Widget::releaseUpEvent() {
    // Ended goes out before the click. clickCallback_ is read only afterwards, so a touch callback
    // that replaces or clears it affects this very click.
    sendTouchEvent(TouchEventType::Ended);
    if (clickCallback_) {
        ClickCallback callback = clickCallback_;
        callback(this);
    }
}

void Widget::cancelUpEvent() {
    sendTouchEvent(TouchEventType::Cancelled);
}

// --- Zoom on press -----------------------------------------------------------

void Widget::setPressedActionEnabled(bool enabled) {
    pressedActionEnabled_ = enabled;
    // Brings a node that is still zoomed back to 1. Enabling changes nothing at once and shows
    // from the next look change on.
    if (!enabled)
        applyPressZoom(false);
}

void Widget::applyPressZoom(bool pressed) {
    Node* zoomNode = getPressZoomNode();
    if (!zoomNode)
        return;
    // Stopped first so that two zooms never drive the scale together, as when a quick release
    // comes before the press zoom has finished.
    zoomNode->stopActionByTag(kPressZoomActionTag);
    // With the default zoom scale of 0.1 the pressed target is 1.1. Targets are absolute, so the
    // zoom node is expected to rest at scale 1; at the target already, no action is started.
    const float target = pressed && pressedActionEnabled_ ? 1 + zoomScale_ : 1.0f;
    if (zoomNode->getScaleX() == target && zoomNode->getScaleY() == target)
        return;
    Action* zoom = ScaleTo::create(kZoomDuration, target);
    zoom->setTag(kPressZoomActionTag);
    zoomNode->runAction(zoom);
}

// --- Size --------------------------------------------------------------------

void Widget::setContentSize(const Size& size) {
    // The set size is kept even while it has no effect. With a 64 by 64 renderer being followed,
    // setting 200 by 50 leaves the widget at 64 by 64, and ignoreContentAdaptWithSize(false) later
    // brings out the 200 by 50.
    customSize_ = size;
    Node::setContentSize(ignoreSize_ ? getVirtualRendererSize() : size);
}

void Widget::ignoreContentAdaptWithSize(bool ignore) {
    if (nineSliced_ && ignore)
        return;
    ignoreSize_ = ignore;
    Node::setContentSize(ignore ? getVirtualRendererSize() : customSize_);
}

void Widget::updateContentSizeFromRenderer() {
    if (ignoreSize_) {
        Node::setContentSize(getVirtualRendererSize());
    } else {
        // The widget's own size stays, so no size change would trigger the hook; it is called
        // directly to let subclasses place the changed renderer again.
        onSizeChanged();
    }
}

void Widget::setNineSliceSizing(bool nineSliced) {
    // A second switch to the same state must stop here, or turning it on twice would overwrite the
    // remembered choice with false.
    if (nineSliced == nineSliced_)
        return;
    if (nineSliced) {
        ignoreSizeBeforeNineSlice_ = ignoreSize_;
        ignoreContentAdaptWithSize(false);
        nineSliced_ = true;
    } else {
        // Cleared before the old choice is restored, because ignoreContentAdaptWithSize refuses
        // true while nineSliced_ is set.
        nineSliced_ = false;
        ignoreContentAdaptWithSize(ignoreSizeBeforeNineSlice_);
    }
}

void Widget::onContentSizeChanged() {
    onSizeChanged();
}

Rect Widget::getClippingRectInWorld() const {
    // Given in world space to match the points that isClippingParentContainsPoint checks against
    // it.
    return getNodeToWorldTransform().apply(Rect(Vec2(), getContentSize()));
}

}  // namespace eng::ui
