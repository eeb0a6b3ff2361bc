/*
 * Turns one touch at a time into the selection and activation of child items. onEnter registers
 * the listener; onTouchBegan claims a touch that lands on an item and sets tracking_, moves pick
 * the item again, and an end or cancel clears both. selectedItem_ changes only in select, which
 * keeps the selected and unselected calls paired.
 */
#include "engine/ui/menu.h"

#include <cassert>

#include "engine/core/director.h"
#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/touch.h"
#include "engine/ui/menu_item.h"

namespace eng::ui {

namespace {
// Walks up to the root, since a node's own flag stays true under a hidden parent.
bool isShownWithAncestors(const Node& node) {
    for (const Node* n = &node; n; n = n->getParent()) {
        if (!n->isVisible())
            return false;
    }
    return true;
}
}  // namespace

Menu::Menu() = default;

Menu::~Menu() {
    // The listener's callbacks capture a raw `this`, so it must not stay registered after the menu
    // is gone.
    if (touchListener_)
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_.get());
}

Menu* Menu::create(std::initializer_list<MenuItem*> items) {
    return createWithArray(std::vector<MenuItem*>(items));
}

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    return createAutoreleased<Menu>([&](Menu& menu) { return menu.initWithArray(items); });
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Layer::init())
        return false;
    for (MenuItem* item : items) {
        assert(item && "a null menu item");
        addChild(item);
    }
    return true;
}

void Menu::onEnter() {
    Layer::onEnter();
    // A cleanup drops the listener; a menu added again registers a new one.
    if (touchListener_ && touchListener_->isRegistered())
        return;
    touchListener_.reset(EventListenerTouchOneByOne::create());
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
    touchListener_->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
    touchListener_->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
    touchListener_->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
        touchListener_.get(), this);
}

void Menu::onExit() {
    // Leaving in mid-touch must release the pressed item and the tracking flag; with the flag left
    // set, onTouchBegan would refuse every touch after the menu returns.
    if (tracking_)
        select(nullptr);
    tracking_ = false;
    Layer::onExit();
}

MenuItem* Menu::itemForTouch(const Touch& touch) {
    // Puts the children in drawing order, so the backward walk meets the front-most one first.
    sortAllChildren();
    const std::vector<Node*>& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (item && item->isVisible() && item->isEnabled() &&
            item->containsWorldPoint(touch.getLocation())) {
            return item;
        }
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    if (item == selectedItem_.get())
        return;
    if (selectedItem_)
        selectedItem_->unselected();
    // The reference keeps the item valid for its later unselected call, even if it is removed from
    // the menu during the touch.
    selectedItem_.reset(item);
    if (item)
        item->selected();
}

bool Menu::onTouchBegan(Touch* touch, Event* /*event*/) {
    // One touch at a time drives the menu.
    if (tracking_ || !enabled_ || !isShownWithAncestors(*this))
        return false;
    MenuItem* item = itemForTouch(*touch);
    if (!item)
        return false;
    tracking_ = true;
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch, Event* /*event*/) {
    // Off every item this selects null, but tracking goes on, so the finger can slide back onto an
    // item.
    select(itemForTouch(*touch));
}

void Menu::onTouchEnded(Touch* /*touch*/, Event* /*event*/) {
    tracking_ = false;
    // Held locally because select(nullptr) drops the member's reference. The state is cleared
    // before the callback runs, so the callback finds the menu ready for a new touch, and no
    // member is used after it.
    RefPtr<MenuItem> item = selectedItem_;
    select(nullptr);
    if (item)
        item->activate();
}

void Menu::onTouchCancelled(Touch* /*touch*/, Event* /*event*/) {
    tracking_ = false;
    select(nullptr);
}

}  // namespace eng::ui
