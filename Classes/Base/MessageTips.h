#pragma once

#include <functional>
#include <string>

#include "engine/base/geometry.h"
#include "engine/scene/scene.h"
#include "engine/ui/widget.h"

namespace eng {
class Sprite;
}

// The game's one modal message, put on the director's running scene (tag
// TAG_MESSAGE_TIPS, z-order kZOrder) so it covers any screen or window. Five
// kinds, by create overload: the OK box, the confirmation, the toast (a
// confirmation with both call-backs empty), the gold-unlock confirmation and
// the purchase-success box. Callers pass finished texts; the box picks its
// fixed literals by the device language (and interface style).
//
// At most one box is on the running scene: one asked for while another shows
// is built but never shown (released with the autorelease pool) and its
// call-backs never run. The first button tap (or closing tap outside) runs its
// call-back, if set, and removes the box 0.02 s later; the buttons ignore
// every later tap. The toast removes itself after 1.5 s. Callers keep no
// pointer to the box; a screen may remove the scene's TAG_MESSAGE_TIPS child
// itself. The call-backs are copies, kept until the box is destroyed.
class MessageTips : public eng::Layer {
  public:
    using Callback = std::function<void()>;

    static constexpr int TAG_MESSAGE_TIPS = 100;
    static constexpr int TAG_TOAST_BAND = 99;
    static constexpr int TAG_STORE_BLOCKER = 999;
    static constexpr int kZOrder = 1000;
    static constexpr float kCloseDelay = 0.02f;
    static constexpr float kToastHold = 1.0f;
    static constexpr float kToastFade = 0.5f;

    // The OK box; `second` is ignored, `ok` may be empty.
    static MessageTips* create(const std::string& message, const std::string& second,
                               const Callback& ok);
    // A confirmation, or the toast when both call-backs are empty. An empty
    // message in a confirmation shows the default title.
    static MessageTips* create(const std::string& message, const Callback& ok,
                               const Callback& cancel);
    // The unlock confirmation for a song of `price` gold. A tap that ends
    // outside its box closes it without a call-back.
    static MessageTips* createBuyMusic(int price, const Callback& ok, const Callback& cancel);
    // The purchase-success box for `amount` gems; its OK removes the store
    // blocker (removeBuyLayout).
    static MessageTips* create(int amount);

    using eng::Layer::init;
    bool init(const std::string& message, const std::string& second, const Callback& ok);
    bool init(const std::string& message, const Callback& ok, const Callback& cancel);
    bool initBuyMusic(int price, const Callback& ok, const Callback& cancel);
    bool init(int amount);

    // Removes the running scene's TAG_STORE_BLOCKER child, when there is one.
    void removeBuyLayout();
    // Removes the box with clean-up; `dt` is ignored.
    void removeMessage(float dt);

    // Touch handlers of the box's buttons; each acts on Ended only.
    void onOkEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onCancell(eng::Ref* sender, eng::ui::Widget::TouchEventType type);
    void onOutSideEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type);

  private:
    // The dimming panel that swallows every touch beneath the box.
    void addDimmingPanel();
    // The dialog sprite with its title and the OK and cancel areas.
    eng::Sprite* addConfirmationBox(const std::string& title);
    // Adds the box to the running scene unless one is already there.
    void show();
    // The box's one answer: runs `callback` when set and closes the box; once
    // a tap has answered, nothing more happens.
    void answer(const Callback& callback);

    eng::Size winSize_;
    Callback ok_;
    Callback cancel_;
    eng::Sprite* dialogBox_ = nullptr;  // a descendant, retained as such
    int style_ = 0;
    bool answered_ = false;
};
