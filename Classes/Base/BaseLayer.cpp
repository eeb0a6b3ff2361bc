/*
 * Gives a pop-up layer its dimmed overlay, close button, heart countdown and root animations.
 * init() has to run first, since it stores the window size and overlay that other methods use; the
 * root must then be set before a create method looks up widgets in it or scales it. The heart
 * display works on the layer's own numbers: createHpTime reads the count and the remaining seconds
 * from DataManager once, and the scheduled updateHpRestore steps them on without writing them
 * back.
 */
#include "Base/BaseLayer.h"

#include <cassert>
#include <string>

#include "Base/HpCountdown.h"
#include "Base/TouchBlocker.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/ui/layout.h"
#include "engine/ui/layout/layout_reader_lookup.h"
#include "engine/ui/text.h"

namespace {

// schedule and unschedule must use the same key, or the countdown would go on after the hearts are
// full.
const std::string kHpRestoreKey = "BaseLayer::updateHpRestore";

}  // namespace

bool BaseLayer::init() {
    if (!eng::Layer::init()) {
        return false;
    }
    winSize_ = eng::Director::getInstance()->getWinSize();
    overlay_ = createTouchBlocker(winSize_);
    overlay_->setBackgroundColor(eng::Color3B(0, 0, 0));
    overlay_->setBackgroundColorOpacity(180);
    overlay_->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::Solid);
    addChild(overlay_);
    return true;
}

void BaseLayer::close() {
    removeFromParentAndCleanup(true);
}

void BaseLayer::createClose() {
    assert(root_ != nullptr && "the layer's root is set before createClose");
    // A child of another type gives null just as a missing one does, so both cases end in the log
    // line below.
    auto* button = dynamic_cast<eng::ui::Widget*>(eng::ui::findChildByName(root_, "close"));
    if (button == nullptr) {
        eng::log("BaseLayer: the layout has no widget named \"close\"");
        return;
    }
    button->addTouchEventListener([this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
        onCloseEvt(sender, type);
    });
}

void BaseLayer::onCloseEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    // close() is virtual, and an override may keep the layer on screen for a while; this blocker
    // takes the taps that come in meanwhile.
    addChild(createTouchBlocker(winSize_));
    close();
}

void BaseLayer::createHpTime() {
    assert(root_ != nullptr && "the layer's root is set before createHpTime");
    hpTimeText_ = dynamic_cast<eng::ui::Text*>(eng::ui::findChildByName(root_, "Label_Time"));
    hpTotalText_ = dynamic_cast<eng::ui::Text*>(eng::ui::findChildByName(root_, "Label_Total"));
    if (hpTimeText_ == nullptr || hpTotalText_ == nullptr) {
        eng::log("BaseLayer: the layout lacks \"Label_Time\" or \"Label_Total\"");
        return;
    }
    DataManager* data = DataManager::getInstance();
    // One call gives both values: the count as its result and the wait for the next heart through
    // the argument.
    hpCount_ = data->getHpNumber(secondsToNextHp_);
    hpTotalText_->setString(std::to_string(hpCount_));
    // With full hearts no tick is scheduled, so the text set here stays.
    if (hpCount_ >= data->getHpMax()) {
        hpTimeText_->setString(JsonManager::getInstance()->getTextString(kHpFullTextId));
        return;
    }
    if (!data->refillsHearts()) {
        hpTimeText_->setString("");  // no heart is coming: nothing to count down
        return;
    }
    setHpTimeTxt();
    schedule([this](float dt) { updateHpRestore(dt); }, 1.0f, kHpRestoreKey);
}

void BaseLayer::setHpTimeTxt() {
    if (hpTimeText_ != nullptr) {
        hpTimeText_->setString(formatHpCountdown(secondsToNextHp_));
    }
}

void BaseLayer::updateHpRestore(float dt) {
    DataManager* data = DataManager::getInstance();
    // The count grows by one per call however long dt was. With a maximum of 5 and a count of 4,
    // the next heart makes 5, the full text replaces the time and the timer stops; the early
    // return keeps setHpTimeTxt from writing over that text.
    if (stepHpCountdown(secondsToNextHp_, dt, data->getHpRestore())) {
        ++hpCount_;
        if (hpTotalText_ != nullptr) {
            hpTotalText_->setString(std::to_string(hpCount_));
        }
        if (hpCount_ >= data->getHpMax()) {
            if (hpTimeText_ != nullptr) {
                hpTimeText_->setString(JsonManager::getInstance()->getTextString(kHpFullTextId));
            }
            unschedule(kHpRestoreKey);
            return;
        }
    }
    setHpTimeTxt();
}

void BaseLayer::createBeginWidgetAni() {
    assert(root_ != nullptr && "the layer's root is set before createBeginWidgetAni");
    eng::ui::Layout* blocker = createTouchBlocker(winSize_);
    addChild(blocker, kScaleInBlockerZOrder);
    root_->setScale(0.01f);
    // The callback holds its own reference, so the blocker is still a live object when
    // onRemoveNode gets it, even if something else took it off the layer earlier.
    eng::RefPtr<eng::ui::Layout> held(blocker);
    root_->runAction(
        eng::Sequence::create({eng::ScaleTo::create(kScaleSeconds, 1.0f),
                               eng::CallFunc::create([this, held] { onRemoveNode(held.get()); })}));
}

void BaseLayer::createEndWidgetAni() {
    assert(root_ != nullptr && "the layer's root is set before createEndWidgetAni");
    // No callback follows the shrink, so whoever calls this has to remove the layer.
    root_->runAction(eng::ScaleTo::create(kScaleSeconds, 0.01f));
}

void BaseLayer::removeLayoutColor() {
    // Only the fill goes; the overlay stays a child of the layer and keeps blocking touches.
    overlay_->setBackgroundColorType(eng::ui::Layout::BackgroundColorType::None);
}

void BaseLayer::onRemoveNode(eng::Node* node) {
    node->removeFromParentAndCleanup(true);
}
