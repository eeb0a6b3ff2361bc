// The carousel's frame: its three recycled pages, the dots, the auto-turn,
// the 1-s countdown with the slots' rotation, and the buy buttons.
#include "meta/LimitPackageCarousel.h"

#include <algorithm>

#include "BridgeAd.h"
#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/MusicManager.h"
#include "engine/base/log.h"
#include "engine/ui/layout.h"
#include "engine/ui/text.h"
#include "meta/ShopLayer.h"

namespace {

constexpr int kPages = 3;  // the current package in the middle
// A drag must pass this share of the width to turn the page, about 82 in a 640 wide window.
constexpr float kScrollThreshold = 0.128f;  // of the window width
constexpr float kTitleFontSize = 26;
constexpr float kDotRadius = 8;
constexpr float kDotGap = 20;
constexpr float kDotsAbovePageBottom = 27;
const eng::Color4F kDotColor(1, 0.63f, 0.12f, 1);
const eng::Color4F kDotMarkColor(1, 0.92f, 0.33f, 1);
// The key lets onSwallowEvt stop the auto-turn without touching the countdown, which runs under
// its own key.
const std::string kAutoTurnKey = "LimitPackageCarousel::onAutoPlayingPageView";
const std::string kTickKey = "LimitPackageCarousel::updateTime";

}  // namespace

LimitPackageCarousel* LimitPackageCarousel::create(const eng::Size& winSize) {
    return eng::createAutoreleased<LimitPackageCarousel>(
        [&winSize](LimitPackageCarousel& carousel) { return carousel.init(winSize); });
}

bool LimitPackageCarousel::init(const eng::Size& winSize) {
    if (!eng::Node::init()) {
        return false;
    }
    winSize_ = winSize;
    // Sizes are laid out for a width of 640: a 960 wide window gives 1.5.
    scale_ = winSize.width / 640;
    createLimitPackgage();
    return true;
}

void LimitPackageCarousel::createLimitPackgage() {
    DataManager* data = DataManager::getInstance();
    // Fills the list that the pages index into. The rotation in updateLimitPackageTime later
    // replaces entries in place, so the count taken here stays right for the dots.
    data->updateLimitPackageID(packageIds_);
    const int count = static_cast<int>(packageIds_.size());

    // The middle of the band's upper edge. The page view and the touch watcher both hang from it
    // by their top-centre anchors and so cover the same area.
    const eng::Vec2 top(winSize_.width / 2, winSize_.height - kTop);
    const float height = kHeight * scale_;
    pageView_ = eng::ui::PageView::create();
    pageView_->setContentSize(eng::Size(winSize_.width, height));
    pageView_->setAnchorPoint(eng::Vec2(0.5f, 1));
    pageView_->setPosition(top);
    pageView_->setCustomScrollThreshold(kScrollThreshold * winSize_.width);
    addChild(pageView_);
    // One package would turn onto itself: the band stays blank.
    if (count < 2) {
        // Leaving before the timers start also protects wrapped(), which would divide by zero on
        // an empty list.
        return;
    }

    eng::ui::Text* title = eng::ui::Text::create(
        JsonManager::getInstance()->getTextString(kTitleText), "Arial", kTitleFontSize);
    title->setPosition(eng::Vec2(winSize_.width / 2, top.y - scale_ * kTitleFontSize));
    addChild(title);

    // Must be set before the first packageIndexOfPage call. With four packages the pages then hold
    // 3, 0 and 1.
    currentPackage_ = 0;
    // The middle page first, so that the view rests on it from the start.
    pageView_->addPage(createPageViewUnit(packageIndexOfPage(1)));
    // Inserting in front pushes the page for package 0 to index 1, where the view is meant to
    // rest.
    pageView_->insertPage(createPageViewUnit(packageIndexOfPage(0)), 0);
    pageView_->addPage(createPageViewUnit(packageIndexOfPage(2)));
    pageView_->scrollToPage(1);
    pageView_->addEventListener(
        [this](eng::Ref* sender, eng::ui::PageView::EventType type) {
            onPageViewEvent(sender, type);
        });

    // There is one dot for each package, not for each of the three pages.
    eng::ui::Layout* dots =
        createCirclePagesShow(count, kDotRadius, kDotGap, kDotColor, kDotMarkColor);
    dots->setPosition(eng::Vec2(winSize_.width / 2, top.y - height +
                                                        dots->getContentSize().height / 2 +
                                                        kDotsAbovePageBottom));
    addChild(dots);

    scheduleAutoTurn();
    schedule([this](float dt) { updateTime(dt); }, 1, kTickKey);

    // Watches the fingers on the carousel and lets every touch through.
    touchWatcher_ = eng::ui::Layout::create();
    touchWatcher_->setContentSize(eng::Size(winSize_.width, height));
    touchWatcher_->setAnchorPoint(eng::Vec2(0.5f, 1));
    touchWatcher_->setPosition(top);
    touchWatcher_->setTouchEnabled(true);
    touchWatcher_->setSwallowTouches(false);
    touchWatcher_->addTouchEventListener(
        [this](eng::Ref* sender, eng::ui::Widget::TouchEventType type) {
            onSwallowEvt(sender, type);
        });
    // Added last, the watcher lies above the pages and gets the touch first. As it does not
    // swallow it, dragging and the buy buttons keep working.
    addChild(touchWatcher_);
}

int LimitPackageCarousel::wrapped(int index) const {
    const int count = static_cast<int>(packageIds_.size());
    // In C++ the remainder keeps the sign of the index, so the count is added before the second
    // one. With four packages, -1 becomes 3 and 4 becomes 0.
    return (index % count + count) % count;
}

int LimitPackageCarousel::packageIndexOfPage(int page) const {
    const int count = static_cast<int>(packageIds_.size());
    // Page 1 is the current package and its neighbours lie one step to either side. With two
    // packages and the first one current, pages 0 and 2 both give index 1.
    return std::min(wrapped(currentPackage_ + page - 1), count - 1);
}

void LimitPackageCarousel::onPageViewEvent(eng::Ref*, eng::ui::PageView::EventType type) {
    if (type != eng::ui::PageView::EventType::Turning) {
        return;
    }
    const long shown = pageView_->getCurPageIndex();
    // The right page becomes the middle one. With four packages, pages 3, 0, 1 and a turn to the
    // right, the current package becomes 1, the page for 3 goes and one for 2 is added, leaving 0,
    // 1, 2. currentPackage_ must change first because packageIndexOfPage counts from it.
    if (shown == 2) {
        currentPackage_ = wrapped(currentPackage_ + 1);
        pageView_->removePageAtIndex(0);
        pageView_->addPage(createPageViewUnit(packageIndexOfPage(2)));
        pageView_->scrollToPage(1);
    } else if (shown == 0) {
        currentPackage_ = wrapped(currentPackage_ - 1);
        pageView_->removePageAtIndex(2);
        pageView_->insertPage(createPageViewUnit(packageIndexOfPage(0)), 0);
        pageView_->scrollToPage(1);
    }
    // Also reached when the view settled on the middle page; the current package is then
    // unchanged.
    setPageViewPos(currentPackage_);
}

void LimitPackageCarousel::scheduleAutoTurn() {
    schedule([this](float dt) { onAutoPlayingPageView(dt); }, kAutoTurnSeconds, kAutoTurnKey);
}

void LimitPackageCarousel::onAutoPlayingPageView(float) {
    // The next page exists because onPageViewEvent brings the view back to page 1 after a turn.
    pageView_->scrollToPage(pageView_->getCurPageIndex() + 1);
}

void LimitPackageCarousel::onSwallowEvt(eng::Ref*, eng::ui::Widget::TouchEventType type) {
    using Touch = eng::ui::Widget::TouchEventType;
    // The flag pairs each stop with one restart. Cancelled has to resume as well as Ended, or a
    // touch taken over by something else would stop the auto-turn for good. The restart begins a
    // full interval.
    if (type == Touch::Began && !autoTurnPaused_) {
        unschedule(kAutoTurnKey);
        autoTurnPaused_ = true;
    } else if ((type == Touch::Ended || type == Touch::Cancelled) && autoTurnPaused_) {
        scheduleAutoTurn();
        autoTurnPaused_ = false;
    }
}

void LimitPackageCarousel::updateTime(float) {
    updateLimitPackageTime();
}

int64_t LimitPackageCarousel::timeLeft(int packageId) {
    DataManager* data = DataManager::getInstance();
    const DataLimitPackage* package = JsonManager::getInstance()->getLimitPackage(packageId);
    const int period = package != nullptr ? package->circle : 0;
    // Worked out from the clock on each call, so late ticks add no error. With begin 1000, period
    // 3600 and time 4000, 600 are left; at 4700 the result is -100. An unknown package has period
    // 0. The sum is made in 64 bits so that a large begin time cannot overflow.
    return int64_t{data->getBeganTimeLimitPackageWithID(packageId)} + period -
           data->getCurSystemTime();
}

void LimitPackageCarousel::updateLimitPackageTime() {
    DataManager* data = DataManager::getInstance();
    for (int i = 0; i < kPages; ++i) {
        auto* page = pageView_->getPage(i);
        eng::Node* panel = page != nullptr ? page->getChildByTag(TAG_PANEL) : nullptr;
        eng::Node* countdown = panel != nullptr ? panel->getChildByTag(TAG_COUNTDOWN) : nullptr;
        eng::Node* buy = panel != nullptr ? panel->getChildByTag(TAG_BUY_BUTTON) : nullptr;
        // A page without these children is passed over, and its package is not rotated from here.
        if (countdown == nullptr || buy == nullptr) {
            continue;
        }
        const int index = packageIndexOfPage(i);
        int packageId = packageIds_[static_cast<size_t>(index)];
        // The hundreds of an id give its slot, so 203 belongs to slot 2. This condition affects
        // the log alone.
        if (packageId / 100 == 1) {
            eng::log("nextID:%d====beganTime:%d====curTime:%d", packageId,
                     data->getBeganTimeLimitPackageWithID(packageId), data->getCurSystemTime());
        }
        int64_t left = timeLeft(packageId);
        // Only the package its slot shows rotates: an emptied slot stays empty.
        if (left < 0 && data->getCurLimitPackageIDWithIndex(packageId / 100) == packageId) {
            eng::log("=======1 nextID %d==========", packageId);
            // Zero means that nothing follows; the old id and its negative time then stay in use
            // below.
            const int next = data->getNextLimitPackageIDWithID(packageId);
            if (next != 0) {
                // Storing the new id makes pages built later show it, and a second page with the
                // same index reads it later in this same pass instead of rotating again.
                packageIds_[static_cast<size_t>(index)] = next;
                packageId = next;
                // The successor has its own begin time and period, so the old remainder says
                // nothing about it.
                left = timeLeft(next);
                eng::log("=======2 nextID %d====interval:%d====beganTime:%d", next,
                         static_cast<int>(left), data->getBeganTimeLimitPackageWithID(next));
                // With two packages the outer pages show the same one.
                for (int other = 0; other < kPages; ++other) {
                    if (packageIndexOfPage(other) == index) {
                        updateLimitPackageData(pageView_->getPage(other), next);
                    }
                }
            } else {
                eng::log("=======limitID %d==========", packageId);
            }
        }
        // Asked with the successor's id if the slot has just rotated. Button and countdown are
        // switched together, and both come back once the package is on sale again.
        const bool onSale = data->isShowLimitPackageID(packageId);
        buy->setVisible(onSale);
        countdown->setVisible(onSale);
        if (onSale) {
            if (auto* text = dynamic_cast<eng::ui::Text*>(countdown)) {
                // An expired package without a successor may still be on sale; the clamp makes it
                // show zero instead of a negative time.
                text->setString(countdownText(std::max<int64_t>(left, 0)));
            }
        }
    }
}

void LimitPackageCarousel::onBuyLimitPackageEvt(eng::Ref* sender,
                                                eng::ui::Widget::TouchEventType type,
                                                int packageId) {
    if (type != eng::ui::Widget::TouchEventType::Ended) {
        return;
    }
    MusicManager::getInstance()->playButton();
    const DataLimitPackage* package = JsonManager::getInstance()->getLimitPackage(packageId);
    // An unknown id ends here after the click, with no request made.
    if (package == nullptr) {
        return;
    }
    // One tap, one purchase: the page comes back with the button when built again.
    if (package->limit_times != 0) {
        if (auto* button = dynamic_cast<eng::ui::Widget*>(sender)) {
            button->setTouchEnabled(false);
        }
    }
    // The store counts the purchase when it reports it (DataManager).
    if (BridgeAd::sendRequestProducts(packageId)) {
        ShopLayer::addStoreBlocker();
    }
}
