#pragma once

#include <vector>

#include "engine/base/color.h"
#include "engine/base/geometry.h"
#include "engine/ui/page_view.h"

namespace eng {
class DrawNode;
class Ref;
namespace ui {
class Layout;
}
}  // namespace eng

// The page indicator of a page view: a row of dots (or segments) with one
// highlighted mark that moves to the current page. A second base for windows
// that hold a page view; it owns no node, the returned panel belongs to
// whoever adds it. The mark stays valid while that panel lives.
class BasePage {
  public:
    BasePage() = default;
    virtual ~BasePage() = default;

    // A panel of 2r x n + (n - 1) x gap by 2r, anchored at its centre, with n
    // dots of `radius` in `dotColor` and the mark (radius - 1, `markColor`)
    // on the first dot. Replaces any show built before.
    eng::ui::Layout* createCirclePagesShow(int pages, float radius, float gap,
                                           const eng::Color4F& dotColor,
                                           const eng::Color4F& markColor);
    // A panel of n bars of `segmentSize` with round ends and `gap` between
    // them, in `barColor`, with a white mark on the first bar.
    eng::ui::Layout* createSegmentPagesShow(int pages, const eng::Size& segmentSize, float gap,
                                            const eng::Color4F& barColor);

    // Page-view listener: on a turn, moves the mark to the view's page.
    virtual void onPageViewEvent(eng::Ref* sender, eng::ui::PageView::EventType type);
    // Moves the mark to page `index`; nothing before a show exists or for
    // an index outside it.
    void setPageViewPos(long index);

    const std::vector<eng::Vec2>& getMarkPositions() const { return markPositions_; }
    eng::DrawNode* getMark() const { return mark_; }

  private:
    std::vector<eng::Vec2> markPositions_;
    eng::DrawNode* mark_ = nullptr;  // a child of the last show's dots, not owned
};
