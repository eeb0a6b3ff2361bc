#pragma once

#include <functional>
#include <vector>

#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/scene/node.h"

namespace eng {

class Event;
class EventListenerTouchOneByOne;
class Touch;

namespace ui {

// The base of every widget: a node that can take touches through its own
// one-by-one listener (scene-graph priority, so front-most widgets first) and
// reports them to a touch listener and a click listener.
//
// A touch is taken when it begins inside the widget (hitTest, in world space)
// while the widget and every ancestor are visible and enabled and no clipping
// ancestor cuts the point away. The widget is then highlighted while the
// finger stays inside. Ending inside sends Ended, then a click; ending
// outside (or a touch cancelled, or an ancestor that took the drag over) sends
// Cancelled and no click. A swallowing widget (the default) keeps the touch
// from everything beneath it; a non-swallowing one lets it pass.
//
// State: enabled (takes touches), bright (normal look; not bright shows the
// disabled look) and highlighted (pressed look). Disabling a widget also
// shows its disabled look.
//
// Size: a widget with a renderer (button, image view, text) follows its
// renderer's size while it ignores the content size set on it; setting
// ignoreContentAdaptWithSize(false) makes the content size its own.
//
// Callbacks may remove the widget: it stays alive until they return.
class Widget : public Node {
  public:
    enum class TouchEventType { Began, Moved, Ended, Cancelled };
    // Normal and Highlight are the bright looks; None is the disabled look.
    enum class BrightStyle { None, Normal, Highlight };

    // `sender` is the widget.
    using TouchEventCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;

    // Prefer create().
    Widget();
    static Widget* create();
    ~Widget() override;
    bool init() override;

    // --- State ------------------------------------------------------------
    // A disabled widget takes no touch and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // The look only: a widget that is not bright still takes touches.
    void setBright(bool bright);
    bool isBright() const { return bright_; }
    // The pressed look; only shown while bright.
    void setHighlighted(bool highlighted);
    bool isHighlighted() const { return highlighted_; }
    BrightStyle getBrightStyle() const { return brightStyle_; }

    // --- Touch ------------------------------------------------------------
    // Off by default for plain widgets and panels, on for buttons and text
    // fields. Turning it off while a touch is held drops that touch silently.
    virtual void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // On by default.
    void setSwallowTouches(bool swallow);
    bool isSwallowTouches() const { return swallowTouches_; }
    // Whether this widget passes its touch phases up to the interceptTouchEvent
    // of its nearest widget ancestor (on by default).
    void setPropagateTouchEvents(bool propagate) { propagateTouchEvents_ = propagate; }
    bool isPropagateTouchEvents() const { return propagateTouchEvents_; }

    // One listener of each kind; a new one replaces the old, empty removes it.
    void addTouchEventListener(TouchEventCallback callback);
    void addClickEventListener(ClickCallback callback);

    // World-space points of the current or last touch.
    const Vec2& getTouchBeganPosition() const { return touchBeganPosition_; }
    const Vec2& getTouchMovePosition() const { return touchMovePosition_; }
    const Vec2& getTouchEndPosition() const { return touchEndPosition_; }

    // Whether the world point lies in the content rect (edges included).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Whether every clipping ancestor's clip rect holds the world point.
    bool isClippingParentContainsPoint(const Vec2& worldPoint) const;
    // Whether this widget and all its ancestors are visible / every widget
    // ancestor is enabled.
    bool isAncestorsVisible() const;
    bool isAncestorsEnabled() const;

    // The touch handlers of the widget's listener. Overrides call the base
    // (scroll containers add their drag logic here).
    virtual bool onTouchBegan(Touch* touch, Event* event);
    virtual void onTouchMoved(Touch* touch, Event* event);
    virtual void onTouchEnded(Touch* touch, Event* event);
    virtual void onTouchCancelled(Touch* touch, Event* event);

    // A descendant that propagates touches reports each phase of its touch
    // here (`sender` is that descendant). The base passes it on to its own
    // nearest widget ancestor when it propagates too; a scroll container
    // overrides it to take a drag over (calling sender->yieldTouch()).
    virtual void interceptTouchEvent(TouchEventType type, Widget* sender, Touch* touch);
    // An ancestor took this widget's current touch over: the widget is
    // unhighlighted and stays so until the touch ends, which then sends
    // Cancelled and no click. The next touch starts afresh.
    void yieldTouch();

    // The nearest ancestor that is a widget, past plain nodes (a table
    // cell's background sprite); null when there is none.
    Widget* getAncestorWidget() const;

    // --- Zoom on press ----------------------------------------------------
    // While pressed, the widget's zoom node (getPressZoomNode) is scaled by
    // 1 + zoom scale over a short time, and back to 1 on release. Off by
    // default; zoom scale 0.1 by default.
    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return pressedActionEnabled_; }
    void setZoomScale(float scale) { zoomScale_ = scale; }
    float getZoomScale() const { return zoomScale_; }
    // Seconds the zoom takes each way.
    static constexpr float kZoomDuration = 0.05f;

    // --- Size -------------------------------------------------------------
    void setContentSize(const Size& size) override;
    // True: the content size follows the renderer's size, a set size is kept
    // aside. False: the content size is the one set. While a nine-sliced
    // renderer needs the set size, true is refused (nothing changes).
    virtual void ignoreContentAdaptWithSize(bool ignore);
    bool isIgnoreContentAdaptWithSize() const { return ignoreSize_; }
    // The size last set with setContentSize.
    const Size& getCustomSize() const { return customSize_; }
    // The node that draws the widget (the widget itself when it draws nothing).
    virtual Node* getVirtualRenderer() { return this; }
    // The size the renderer would have on its own (the texture's or the
    // text's); the content size for widgets without a renderer.
    virtual Size getVirtualRendererSize() const { return getContentSize(); }

    void onEnter() override;

  protected:
    // Called whenever the look changes to normal / pressed / disabled.
    virtual void onPressStateChangedToNormal() {}
    virtual void onPressStateChangedToPressed() {}
    virtual void onPressStateChangedToDisabled() {}
    // Called after every content size change; place renderers here.
    // Overrides call the base.
    virtual void onSizeChanged() {}
    // The node zoomed on press; null (the default) for no zoom.
    virtual Node* getPressZoomNode() { return nullptr; }
    // Renderers call this when their own size changed, so a widget that
    // follows its renderer takes the new size.
    void updateContentSizeFromRenderer();
    // Nine-slice on: the size stops following the renderer (the set size is
    // what the slices stretch to). Off: the choice from before comes back.
    void setNineSliceSizing(bool nineSliced);
    // Sets what getTouchBeganPosition (Began), getTouchMovePosition (Moved)
    // or getTouchEndPosition (Ended, Cancelled) report, in world space. A
    // container that follows a touch begun on a descendant keeps its own
    // positions on that touch with this.
    void recordTouchPosition(TouchEventType phase, const Vec2& worldPoint);
    // Whether a clipping widget cuts its children to getClippingRectInWorld().
    virtual bool isClippingChildren() const { return false; }
    virtual Rect getClippingRectInWorld() const;

    void onContentSizeChanged() override;

  private:
    void updateListenerRegistration();
    void setBrightStyle(BrightStyle style);
    void applyPressZoom(bool pressed);
    void propagateTouchEvent(TouchEventType type, Touch* touch);
    void sendTouchEvent(TouchEventType type);
    void releaseUpEvent();
    void cancelUpEvent();

    bool enabled_ = true;
    bool bright_ = true;
    bool highlighted_ = false;
    BrightStyle brightStyle_ = BrightStyle::None;

    bool touchEnabled_ = false;
    bool swallowTouches_ = true;
    bool propagateTouchEvents_ = true;
    bool touchYielded_ = false;  // an ancestor took the current touch over
    RefPtr<EventListenerTouchOneByOne> touchListener_;
    TouchEventCallback touchEventCallback_;
    ClickCallback clickCallback_;
    Vec2 touchBeganPosition_;
    Vec2 touchMovePosition_;
    Vec2 touchEndPosition_;

    bool pressedActionEnabled_ = false;
    float zoomScale_ = 0.1f;

    bool ignoreSize_ = false;
    bool nineSliced_ = false;
    bool ignoreSizeBeforeNineSlice_ = false;
    Size customSize_;
};

}  // namespace ui
}  // namespace eng
