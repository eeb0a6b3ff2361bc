#pragma once

#include <functional>
#include <vector>

#include "engine/base/ref.h"
#include "engine/ui/scroll_view.h"

namespace eng::ui {

// A horizontal scroll view of pages, one view wide each, that always comes to
// rest on a page. Page i sits with its bottom-left corner at (i x view width,
// 0) in the inner container; pages are meant to be the view's size.
//
// A drag moves the pages with the finger. On release, when the finger went
// further left (right) than the scroll threshold (half the view's width
// unless a custom one is set), the view turns to the page after (before) the
// one it showed when the drag began; otherwise it snaps to the nearest page.
// At most one page is turned per drag. A turn or snap takes
// kPageScrollDuration, slowing down to its end.
//
// The current page index is the page the view rests on or is scrolling to;
// -1 while there is no page. The turning event fires when the view comes to
// rest on a page other than the one it rested on before (a snap back sends
// nothing). Its listener may add, insert and remove pages and scroll again.
//
// Pages belong to the view (children of the inner container) until removed
// through it, which cleans them up. Adding or removing pages keeps the page
// on show: a change before the current page shifts the current index with
// it; removing the current page shows the one that takes its place (the new
// last page when it was the last). Either way a running turn stops and the
// view rests on the current page at once, sending nothing.
class PageView : public ScrollView {
  public:
    enum class EventType { Turning };
    // `sender` is the page view.
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    static constexpr float kPageScrollDuration = 0.3f;

    // Prefer create(). Horizontal, bounce on, inertia off.
    PageView();
    static PageView* create();
    ~PageView() override;
    bool init() override;

    // --- Pages ------------------------------------------------------------
    // The page must not have a parent.
    void addPage(Layout* page);
    // `index` from 0 to the page count.
    void insertPage(Layout* page, long index);
    // A page or index that is not in the view does nothing.
    void removePage(Layout* page);
    void removePageAtIndex(long index);
    void removeAllPages();
    const std::vector<RefPtr<Layout>>& getPages() const { return pages_; }
    // Null when there is no page at `index`.
    Layout* getPage(long index) const;

    // --- Turning ----------------------------------------------------------
    // Scrolls to the page, clamped to the pages there are.
    void scrollToPage(long index);
    long getCurPageIndex() const { return currentPage_; }

    // In points of horizontal drag; setting one also turns it on.
    void setCustomScrollThreshold(float points);
    float getCustomScrollThreshold() const { return customScrollThreshold_; }
    void setUsingCustomScrollThreshold(bool enabled) { usingCustomScrollThreshold_ = enabled; }
    bool isUsingCustomScrollThreshold() const { return usingCustomScrollThreshold_; }

    // One listener; a new one replaces the old, empty removes it.
    void addEventListener(EventCallback callback) { pageEventCallback_ = std::move(callback); }
    // The scroll events of the base are still there.
    using ScrollView::addEventListener;

  protected:
    // Press: notes the page on show.
    void handlePressLogic(Touch* touch) override;
    // Release: turn or snap back instead of bouncing or flinging.
    void endRecordSlidAction() override;
    // Comes to rest (and tells the listener) when a turn ends.
    void autoScrollStep(float dt) override;
    void onSizeChanged() override;

  private:
    float pageWidth() const { return getContentSize().width; }
    // The page closest to the current position; -1 without pages.
    long nearestPage() const;
    // Places the pages, sizes the container and rests on the current page.
    void layoutPages();
    void settle();

    std::vector<RefPtr<Layout>> pages_;
    long currentPage_ = -1;
    // The page the view last came to rest on; -1 before the first rest.
    long restingPage_ = -1;
    long pressPage_ = -1;  // nearestPage() when the drag began
    float customScrollThreshold_ = 0;
    bool usingCustomScrollThreshold_ = false;
    EventCallback pageEventCallback_;
};

}  // namespace eng::ui
