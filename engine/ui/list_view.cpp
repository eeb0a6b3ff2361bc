/*
 * Keeps an ordered list of widgets and lines them up in the scroll view's inner container. Each
 * item is held twice, in items_ for its order and as a child of the container for drawing, and the
 * two must agree. Changes to items, margin, gravity, direction or size end in doLayout, which
 * sizes the container to the items and then places them. Items that were taken out of the
 * container elsewhere are dropped by forgetDetachedItems before the list is used.
 */
#include "engine/ui/list_view.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace eng::ui {

namespace {
// The size as drawn. A negative scale mirrors the item, so its absolute value is taken to keep
// lengths positive.
Size itemSize(const Widget& item) {
    const Size& size = item.getContentSize();
    return Size(size.width * std::fabs(item.getScaleX()),
                size.height * std::fabs(item.getScaleY()));
}
}  // namespace

ListView::ListView() = default;
ListView::~ListView() = default;

ListView* ListView::create() {
    return createAutoreleased<ListView>([](ListView& v) { return v.init(); });
}

// --- Items -----------------------------------------------------------------------

void ListView::pushBackCustomItem(Widget* item) {
    // Must come before size() is read: insertCustomItem drops detached items too, and a count
    // taken earlier could then be past the end.
    forgetDetachedItems();
    insertCustomItem(item, static_cast<long>(items_.size()));
}

void ListView::insertCustomItem(Widget* item, long index) {
    assert(item && !item->getParent() && "a list item must be a widget without a parent");
    forgetDetachedItems();
    assert(index >= 0 && index <= static_cast<long>(items_.size()) && "insert index out of range");
    // Both steps must be done before doLayout, which drops any item whose parent is not the
    // container.
    items_.insert(items_.begin() + index, RefPtr<Widget>(item));
    getInnerContainer()->addChild(item);
    doLayout();
}

void ListView::removeItem(long index) {
    forgetDetachedItems();
    if (index < 0 || index >= static_cast<long>(items_.size()))
        return;
    // Holds a reference past the erase, so the pointer given to removeChild stays valid.
    RefPtr<Widget> item = items_[index];
    items_.erase(items_.begin() + index);
    getInnerContainer()->removeChild(item.get());
    doLayout();
}

void ListView::removeLastItem() {
    removeItem(static_cast<long>(items_.size()) - 1);
}

void ListView::removeAllItems() {
    removeAllContent(items_);
    doLayout();
}

Widget* ListView::getItem(long index) const {
    return entryAt(items_, index);
}

// Compares pointers and does not drop detached items, so one of those keeps its index until the
// list next changes.
long ListView::getIndex(const Widget* item) const {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].get() == item)
            return static_cast<long>(i);
    }
    return -1;
}

void ListView::forgetDetachedItems() {
    Node* container = getInnerContainer();
    // items_ holds references, so a detached widget can still be asked for its parent.
    items_.erase(std::remove_if(items_.begin(), items_.end(),
                                [container](const RefPtr<Widget>& item) {
                                    return item->getParent() != container;
                                }),
                 items_.end());
}

// --- Layout ----------------------------------------------------------------------

void ListView::setItemsMargin(float margin) {
    itemsMargin_ = margin;
    doLayout();
}

void ListView::setGravity(Gravity gravity) {
    gravity_ = gravity;
    doLayout();
}

void ListView::setDirection(Direction direction) {
    ScrollView::setDirection(direction);
    doLayout();
}

void ListView::onSizeChanged() {
    ScrollView::onSizeChanged();
    // The size can change before the inner container exists, and doLayout needs it.
    if (getInnerContainer())
        doLayout();
}

// Two passes: the first adds up the length, the second places the items. In a vertical list with
// heights 50 and 30 and a margin of 10, the length is 90. If the container takes that height, the
// first item spans 40 to 90 and the second 0 to 30, since y grows upwards and items run from the
// top down.
void ListView::doLayout() {
    forgetDetachedItems();
    const Size& view = getContentSize();
    float length = 0;
    for (const RefPtr<Widget>& item : items_) {
        const Size size = itemSize(*item);
        length += isHorizontal() ? size.width : size.height;
    }
    // Margins lie only between items. The check also keeps the unsigned size() - 1 from wrapping
    // around on an empty list.
    if (!items_.empty())
        length += itemsMargin_ * static_cast<float>(items_.size() - 1);
    setInnerContainerSize(isHorizontal() ? Size(length, view.height) : Size(view.width, length));

    // Read back instead of reusing length, so items are placed against the size the container
    // really has.
    const Size& inner = getInnerContainerSize();
    // The leading edge of the next item: its left side, or its top side.
    float edge = isHorizontal() ? 0 : inner.height;
    for (const RefPtr<Widget>& item : items_) {
        const Size size = itemSize(*item);
        const Vec2& anchor = item->getAnchorPoint();
        const Vec2 low(size.width * anchor.x, size.height * anchor.y);  // anchor above the corner
        Vec2 position;
        if (isHorizontal()) {
            position.x = edge + low.x;
            // Top and the gravities of a vertical list share the default, which aligns to the top.
            switch (gravity_) {
                case Gravity::Bottom:
                    position.y = low.y;
                    break;
                case Gravity::CenterVertical:
                    position.y = (inner.height - size.height) / 2 + low.y;
                    break;
                default:
                    position.y = inner.height - size.height + low.y;
                    break;
            }
            edge += size.width + itemsMargin_;
        } else {
            position.y = edge - size.height + low.y;
            // Left and the gravities of a horizontal list share the default, which aligns to the
            // left.
            switch (gravity_) {
                case Gravity::Right:
                    position.x = inner.width - size.width + low.x;
                    break;
                case Gravity::CenterHorizontal:
                    position.x = (inner.width - size.width) / 2 + low.x;
                    break;
                default:
                    position.x = low.x;
                    break;
            }
            edge -= size.height + itemsMargin_;
        }
        item->setPosition(position);
    }
}

}  // namespace eng::ui
