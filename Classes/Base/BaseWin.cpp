/*
 * Runs a pop-up window around one root panel, from layout loading through scale-in to removal.
 * init() comes first, because the layout helpers centre on the window size it stores; they also
 * set the root that the close button and both animations work on. A tap on the close button or
 * outside the panel leads to createCloseAni, which ends in the virtual close().
 */
#include "Base/BaseWin.h"

#include <cassert>

#include "Base/TouchBlocker.h"
#include "data/DataManager.h"
#include "data/MusicManager.h"
#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout/layout_reader.h"

bool BaseWin::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    winSize_ = eng::Director::getInstance()->getWinSize();
    style_ = DataManager::getInstance()->getStyle();
    overlay_ = createTouchBlocker(winSize_);
    overlay_->setBackgroundColor(eng::Color3B(0, 0, 0));
    overlay_->setBackgroundColorOpacity(180);
    overlay_->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::Solid);
    addChild(overlay_);
    return true;
}

void BaseWin::createClose() {
    assert(root_ != nullptr && "the window's root is set before createClose");
    auto* button = dynamic_cast<eng::ui::Widget*>(root_->getChildByTag(TAG_CLOSE_BUTTON));
    assert(button != nullptr && "a window with createClose has a close button tagged 1001");
    // With NDEBUG defined the assert is gone, and this return then leaves the window without a
    // close listener.
    if (button == nullptr) {
        return;
    }
    button->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        onCloseEvt(sender, type);
    });
}

void BaseWin::onCloseEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    createCloseAni();
}

void BaseWin::createBeginAni() {
    assert(root_ != nullptr && "the window's root is set before createBeginAni");
    root_->setScale(0.1f);
    eng::Action* scaleIn = eng::ScaleTo::create(kOpenSeconds, 1.0f);
    // The tag is how createCloseAni finds out that the scale-in is still running.
    scaleIn->setTag(TAG_WIN_ACTION);
    root_->runAction(scaleIn);
}

void BaseWin::createCloseAni() {
    assert(root_ != nullptr && "the window's root is set before createCloseAni");
    // The request is dropped, not queued, so a tap during the opening has to be repeated.
    // Otherwise two actions would drive the root's scale at once.
    if (root_->getActionByTag(TAG_WIN_ACTION) != nullptr) {
        return;  // still opening
    }
    // Taps during the shrink land on this blocker, so they can't start a second shrink and a
    // second close().
    addChild(createTouchBlocker(winSize_));
    root_->runAction(eng::Sequence::create(
        {eng::ScaleTo::create(kCloseSeconds, 0.1f), eng::CallFunc::create([this] { close(); })}));
}

void BaseWin::close() {
    removeFromParentAndCleanup(true);
}

void BaseWin::removeLayoutColor() {
    overlay_->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::None);
}

void BaseWin::addOutsideTapClose() {
    eng::ui::Layout* catcher = eng::ui::Layout::create();
    catcher->setContentSize(winSize_);
    catcher->setTouchEnabled(true);
    // Without this the catcher, which lies over the panel, would keep touches from the panel's own
    // buttons. A tap on such a button therefore reaches onOutSideEvt too, which sorts it out by
    // position.
    catcher->setSwallowTouches(false);
    catcher->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        onOutSideEvt(sender, type);
    });
    addChild(catcher);
}

void BaseWin::onOutSideEvt(eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    assert(root_ != nullptr && root_->getParent() != nullptr);
    auto* catcher = static_cast<eng::ui::Widget*>(sender);
    // The bounding box is in the parent's coordinates, so the touch point is converted to them
    // first. A 400 x 300 panel centred at (480, 320) spans x 280 to 680 and y 170 to 470: a touch
    // ending at (200, 320) closes the window, one at (300, 200) doesn't.
    const eng::Vec2 end = root_->getParent()->convertToNodeSpace(catcher->getTouchEndPosition());
    if (!root_->getBoundingBox().containsPoint(end)) {
        createCloseAni();
    }
}

eng::Node* BaseWin::addLayoutPanel(const char* layoutFile, int panelTag) {
    eng::Node* holder = eng::ui::LayoutReader::createNode(layoutFile);
    if (holder == nullptr) {
        return nullptr;  // the reader logged the path
    }
    // The holder joins the window only once the panel is found, so a failure up to here leaves the
    // window and its root as they were.
    eng::Node* panel = holder->getChildByTag(panelTag);
    if (panel == nullptr) {
        eng::log("BaseWin: layout %s has no panel %d", layoutFile, panelTag);
        return nullptr;
    }
    holder->setPosition(eng::Vec2(winSize_.width / 2, winSize_.height / 2));
    addChild(holder);
    setRoot(panel);
    return panel;
}

eng::Node* BaseWin::addCentredLayout(const char* layoutFile) {
    eng::Node* root = eng::ui::LayoutReader::createNode(layoutFile);
    if (root == nullptr) {
        return nullptr;
    }
    // The position below places the anchor point, so the anchor must be the middle for the layout
    // to sit centred.
    root->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
    root->setPosition(eng::Vec2(winSize_.width / 2, winSize_.height / 2));
    addChild(root);
    setRoot(root);
    return root;
}

eng::Node* BaseWin::addClosableLayoutPanel(const char* layoutFile, int panelTag) {
    eng::Node* panel = addLayoutPanel(layoutFile, panelTag);
    // addLayoutPanel has already added the layout and set the root by now, and both stay when this
    // returns null.
    if (panel != nullptr && panel->getChildByTag(TAG_CLOSE_BUTTON) == nullptr) {
        eng::log("BaseWin: layout %s has no close button %d", layoutFile, TAG_CLOSE_BUTTON);
        return nullptr;
    }
    return panel;
}
