/*
 * Keeps a horizontal scroll view resting on whole pages. A press records pressPage_, the release
 * picks a target, scrollToPage stores it in currentPage_ and starts the scroll, and autoScrollStep
 * calls settle once the scroll has stopped. settle compares currentPage_ with restingPage_ to
 * decide whether to notify the listener. Changes to the pages or the view size go through
 * layoutPages instead, which jumps into place and sets both indices, so nothing is sent.
 */
#include "engine/ui/page_view.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace eng::ui {

PageView::PageView() = default;
PageView::~PageView() = default;

PageView* PageView::create() {
    return createAutoreleased<PageView>([](PageView& v) { return v.init(); });
}

bool PageView::init() {
    if (!ScrollView::init())
        return false;
    setDirection(Direction::Horizontal);
    setBounceEnabled(true);
    setInertiaScrollEnabled(false);
    return true;
}

// --- Pages -----------------------------------------------------------------------

void PageView::addPage(Layout* page) {
    insertPage(page, static_cast<long>(pages_.size()));
}

void PageView::insertPage(Layout* page, long index) {
    assert(page && !page->getParent() && "a page must be a panel without a parent");
    assert(index >= 0 && index <= static_cast<long>(pages_.size()) && "page index out of range");
    pages_.insert(pages_.begin() + index, RefPtr<Layout>(page));
    getInnerContainer()->addChild(page);
    // With page 2 current, an insert at 1 or 2 makes it 3, while one at 3 leaves it. From -1 the
    // index is raised to 0 by layoutPages.
    if (currentPage_ >= 0 && index <= currentPage_)
        ++currentPage_;
    layoutPages();
}

void PageView::removePage(Layout* page) {
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        if (pages_[i].get() == page) {
            removePageAtIndex(static_cast<long>(i));
            return;
        }
    }
}

void PageView::removePageAtIndex(long index) {
    if (index < 0 || index >= static_cast<long>(pages_.size()))
        return;
    // Erasing the entry drops the list's reference, and the page is still needed for removeChild.
    RefPtr<Layout> page = pages_[index];
    pages_.erase(pages_.begin() + index);
    // Removing the current page leaves the index alone, so the next page takes its place. If page
    // 2 of 0 to 2 goes, layoutPages clamps the index to 1.
    if (index < currentPage_)
        --currentPage_;
    getInnerContainer()->removeChild(page.get());
    layoutPages();
}

void PageView::removeAllPages() {
    removeAllContent(pages_);
    layoutPages();
}

Layout* PageView::getPage(long index) const {
    return entryAt(pages_, index);
}

void PageView::onSizeChanged() {
    ScrollView::onSizeChanged();
    if (getInnerContainer())
        layoutPages();
}

void PageView::layoutPages() {
    const float width = pageWidth();
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        Layout& page = *pages_[i];
        const Size& size = page.getContentSize();
        const Vec2& anchor = page.getAnchorPoint();
        // A position places the anchor point, so the anchor's offset is added: page 1, 300 wide
        // and anchored at 0.5, goes to x = 450 and starts at 300.
        page.setPosition(static_cast<float>(i) * width + size.width * anchor.x,
                         size.height * anchor.y);
    }
    const long count = static_cast<long>(pages_.size());
    setInnerContainerSize(Size(static_cast<float>(count) * width, getContentSize().height));
    // A running turn aims at an offset of the old layout and would pull the container away from
    // the position set below.
    stopAutoScroll();
    currentPage_ = count == 0 ? -1 : std::clamp(currentPage_, 0L, count - 1);
    restingPage_ = currentPage_;
    setInnerContainerPosition(Vec2(-static_cast<float>(std::max(currentPage_, 0L)) * width, 0));
}

long PageView::nearestPage() const {
    const long count = static_cast<long>(pages_.size());
    if (count == 0)
        return -1;
    const float width = pageWidth();
    // Avoids a division by zero before the view has a width.
    if (width <= 0)
        return std::max(currentPage_, 0L);
    // The container moves left as pages advance: x = -460 with 300-wide pages gives 1.53, so page
    // 2. The clamp covers positions past either end during a bounce.
    const long nearest = std::lround(-getInnerContainerPosition().x / width);
    return std::clamp(nearest, 0L, count - 1);
}

// --- Turning ---------------------------------------------------------------------

void PageView::setCustomScrollThreshold(float points) {
    customScrollThreshold_ = points;
    usingCustomScrollThreshold_ = true;
}

void PageView::scrollToPage(long index) {
    if (pages_.empty())
        return;
    currentPage_ = std::clamp(index, 0L, static_cast<long>(pages_.size()) - 1);
    const Vec2 destination(-static_cast<float>(currentPage_) * pageWidth(), 0);
    // Already in place, so no scroll step would come to call settle; it is called here instead.
    if (destination == getInnerContainerPosition()) {
        stopAutoScroll();
        settle();
        return;
    }
    startAutoScrollToDestination(destination, kPageScrollDuration, true);
}

void PageView::handlePressLogic(Touch* touch) {
    ScrollView::handlePressLogic(touch);
    // Taken from the position, not currentPage_, so a press that interrupts a turn counts from the
    // page nearest at that moment.
    pressPage_ = nearestPage();
}

void PageView::endRecordSlidAction() {
    slidTime_ = 0;
    if (pages_.empty()) {
        checkNeedBounce();
        return;
    }
    const float threshold = usingCustomScrollThreshold_ ? customScrollThreshold_ : pageWidth() / 2;
    // Negative when the finger went left, towards the next page. With a threshold of 150, a travel
    // of -160 from page 1 targets page 2, while exactly -150 snaps to the nearest. A target of -1
    // or past the last page is clamped by scrollToPage.
    const float travel = getTouchEndPosition().x - getTouchBeganPosition().x;
    long target = nearestPage();
    if (travel < -threshold) {
        target = pressPage_ + 1;
    } else if (travel > threshold) {
        target = pressPage_ - 1;
    }
    scrollToPage(target);
}

void PageView::autoScrollStep(float dt) {
    ScrollView::autoScrollStep(dt);
    // Tested after the base step, which may have just finished the scroll.
    if (!isAutoScrolling())
        settle();
}

void PageView::settle() {
    if (currentPage_ == restingPage_)
        return;
    // Updated before the callback, which may scroll or change pages and so come back into settle.
    restingPage_ = currentPage_;
    if (!pageEventCallback_)
        return;
    // The callback may remove the view and drop its last other reference.
    RefPtr<PageView> keepAlive(this);
    // Copied: the callback may replace itself.
    EventCallback callback = pageEventCallback_;
    callback(this, EventType::Turning);
}

}  // namespace eng::ui
