#pragma once

#include <initializer_list>
#include <vector>

#include "engine/base/ref.h"
#include "engine/scene/scene.h"

namespace eng {

class Event;
class EventListenerTouchOneByOne;
class Touch;

namespace ui {

class MenuItem;

// A full-window layer holding menu items (its children) and one swallowing
// touch listener for them: a touch that begins on an enabled, visible item
// (the front-most one) is taken and selects it; moving selects the item
// under the finger; ending on an item runs its callback. A touch that
// begins on no item passes on. Its bottom-left corner sits at its position,
// (0, 0) by default; items are placed in its coordinates.
class Menu : public Layer {
  public:
    // Prefer create().
    Menu();
    // Every item must be non-null.
    static Menu* create(std::initializer_list<MenuItem*> items = {});
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    ~Menu() override;
    bool initWithArray(const std::vector<MenuItem*>& items);

    // A disabled menu takes no touch.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // The item a touch is on right now; null when none.
    MenuItem* getSelectedItem() const { return selectedItem_.get(); }

    void onEnter() override;
    void onExit() override;

  private:
    bool onTouchBegan(Touch* touch, Event* event);
    void onTouchMoved(Touch* touch, Event* event);
    void onTouchEnded(Touch* touch, Event* event);
    void onTouchCancelled(Touch* touch, Event* event);
    // The front-most enabled, visible item under the touch; null when none.
    MenuItem* itemForTouch(const Touch& touch);
    void select(MenuItem* item);

    bool enabled_ = true;
    bool tracking_ = false;
    RefPtr<MenuItem> selectedItem_;
    RefPtr<EventListenerTouchOneByOne> touchListener_;
};

}  // namespace ui
}  // namespace eng
