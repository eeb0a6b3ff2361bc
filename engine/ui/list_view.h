#pragma once

#include <vector>

#include "engine/base/ref.h"
#include "engine/ui/scroll_view.h"

namespace eng::ui {

// A scroll view whose content is a row of item widgets, one after another
// along its direction with a margin between them: top to bottom for a
// vertical list (also for Both and None), left to right for a horizontal one.
// The inner container is sized to hold them all (at least the view).
//
// Items belong to the list (children of the inner container) from push or
// insert until removal, which cleans them up. Items are laid out at once on
// every change made through the list (items, margin, gravity, direction, view
// size); after resizing an item yourself, call doLayout(). Nothing lays the
// items out behind your back, so items may be animated in place until the
// next change. An item taken out of the inner container by other means leaves
// the list at the next layout.
//
// Indices are 0-based; -1 means none. The size of an item is its content size
// times its scale; its anchor point is respected.
class ListView : public ScrollView {
  public:
    // Where an item sits across the list: Left / Right / CenterHorizontal for
    // a vertical list, Top / Bottom / CenterVertical for a horizontal one.
    // A gravity that does not fit the direction means Left (Top).
    enum class Gravity { Left, Right, CenterHorizontal, Top, Bottom, CenterVertical };

    // Prefer create(). Vertical, items at the left, margin 0.
    ListView();
    static ListView* create();
    ~ListView() override;

    // --- Items ------------------------------------------------------------
    // The item must not have a parent.
    void pushBackCustomItem(Widget* item);
    // `index` from 0 to the item count; the item must not have a parent.
    void insertCustomItem(Widget* item, long index);
    // An index with no item does nothing.
    void removeItem(long index);
    void removeLastItem();
    void removeAllItems();
    // Null when there is no item at `index`.
    Widget* getItem(long index) const;
    const std::vector<RefPtr<Widget>>& getItems() const { return items_; }
    // -1 when `item` is not in the list.
    long getIndex(const Widget* item) const;

    // --- Layout -----------------------------------------------------------
    // Points between neighbouring items.
    void setItemsMargin(float margin);
    float getItemsMargin() const { return itemsMargin_; }
    void setGravity(Gravity gravity);
    Gravity getGravity() const { return gravity_; }
    void setDirection(Direction direction) override;
    // Places every item and sizes the inner container, keeping the distance
    // scrolled from the top (left).
    void doLayout();

  protected:
    void onSizeChanged() override;

  private:
    bool isHorizontal() const { return getDirection() == Direction::Horizontal; }
    // Drops items that left the inner container by other means.
    void forgetDetachedItems();

    std::vector<RefPtr<Widget>> items_;
    float itemsMargin_ = 0;
    Gravity gravity_ = Gravity::Left;
};

}  // namespace eng::ui
