#pragma once

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"
#include "engine/ui/widget.h"

namespace eng::ui {
class Layout;
class Text;
}  // namespace eng::ui

// An older base for pop-up layers: a dimmed overlay, a close button found by
// the name "close", a heart count with its refill countdown bound by the
// widget names "Label_Total" and "Label_Time", and a quick scale-in and
// scale-out of the root. The subclass sets the root and adds it.
class BaseLayer : public eng::Layer {
  public:
    static constexpr float kScaleSeconds = 0.05f;
    static constexpr int kScaleInBlockerZOrder = 999;

    BaseLayer() = default;
    ~BaseLayer() override = default;

    // The layer's init, the window size and the overlay (black at opacity
    // 180, swallowing touches).
    bool init() override;
    // Removes the layer from its parent with clean-up.
    virtual void close();

    // Binds the root's descendant named "close" to onCloseEvt.
    void createClose();
    // When the touch ends: the button sound, all input blocked, close().
    void onCloseEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

    // Binds the two heart texts and shows the count; below the maximum it
    // shows the countdown and steps it every second, else text 132. When the
    // store never refills hearts it shows no countdown at all.
    void createHpTime();
    void setHpTimeTxt();
    // One countdown step of `dt` seconds; adds at most one heart.
    void updateHpRestore(float dt);

    // Blocks input while the root scales from 0.01 to 1.0 in 0.05 s.
    void createBeginWidgetAni();
    // The root shrinks to 0.01 in 0.05 s; the layer stays.
    void createEndWidgetAni();
    void removeLayoutColor();

    void setRoot(eng::Node* root) { root_ = root; }
    eng::Node* getRoot() const { return root_; }
    eng::ui::Layout* getOverlay() const { return overlay_; }

  private:
    void onRemoveNode(eng::Node* node);

    eng::Size winSize_;
    eng::Node* root_ = nullptr;  // set by the subclass, a descendant
    int hpCount_ = 0;
    float secondsToNextHp_ = 0;
    eng::ui::Text* hpTimeText_ = nullptr;   // "Label_Time", in the root
    eng::ui::Text* hpTotalText_ = nullptr;  // "Label_Total", in the root
    eng::ui::Layout* overlay_ = nullptr;    // a child
};
