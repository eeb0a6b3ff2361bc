#pragma once

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"
#include "engine/ui/widget.h"

namespace eng::ui {
class Layout;
}

// The base of most pop-up windows. init() lays a dimmed full-window overlay
// that swallows every touch under the window; the subclass then sets its
// panel as the root, adds it, binds the close button (createClose) and
// scales the panel in (createBeginAni). Closing scales the panel out with all
// input blocked, then the virtual close() removes the window.
class BaseWin : public eng::Layer {
  public:
    static constexpr int TAG_CLOSE_BUTTON = 1001;  // among the root's direct children
    static constexpr int TAG_WIN_ACTION = 10001;   // the scale-in action
    static constexpr float kOpenSeconds = 0.05f;
    static constexpr float kCloseSeconds = 0.1f;

    BaseWin() = default;
    ~BaseWin() override = default;

    // The layer's init, the window size, the interface style and the overlay
    // (black at opacity 180, swallowing touches). A subclass calls it first.
    bool init() override;

    virtual void updateItemNumber(int) {}
    // Touch listener of the close button: when the touch ends, the button
    // sound, then createCloseAni().
    virtual void onCloseEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // Removes the window from its parent with clean-up.
    virtual void close();
    // The root's scale becomes 0.1 and grows to 1.0 in 0.05 s.
    virtual void createBeginAni();
    // Ignored while the scale-in runs. Else blocks every further touch and
    // shrinks the root to 0.1 in 0.1 s, then calls close().
    virtual void createCloseAni();

    // Loads a layout file, centres its root on the window, adds it and makes
    // its child tagged `panelTag` the root. Returns the panel; null (logged)
    // when the file cannot be read or has no such panel.
    eng::Node* addLayoutPanel(const char* layoutFile, int panelTag);
    // Loads a layout file whose root is the whole window body, centres that
    // root on the window (anchored at its middle), adds it and makes it the
    // root. Null when the file cannot be read (the reader logs the path).
    eng::Node* addCentredLayout(const char* layoutFile);
    // addLayoutPanel for a panel that must hold its close button (tag 1001);
    // null (logged) when it does not.
    eng::Node* addClosableLayoutPanel(const char* layoutFile, int panelTag);
    // Gives the root's child tagged 1001 the listener onCloseEvt (asserts
    // that the root and the button exist).
    void createClose();
    // A full-window catcher above every child added so far: it lets every
    // touch through to what lies below and hands it to onOutSideEvt.
    void addOutsideTapClose();
    // A touch that ends outside the root's box runs createCloseAni().
    void onOutSideEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    // No dimming of its own any more; the overlay still swallows touches.
    void removeLayoutColor();

    void setRoot(eng::Node* root) { root_ = root; }
    eng::Node* getRoot() const { return root_; }
    eng::ui::Layout* getOverlay() const { return overlay_; }
    int getStyle() const { return style_; }

  protected:
    eng::Size winSize_;
    eng::Node* root_ = nullptr;           // the panel; a descendant, not owned
    eng::ui::Layout* overlay_ = nullptr;  // a child
    int style_ = 0;                       // InterfaceStyle
};
