/*
 * Draws a page indicator as dots or bars and moves a highlight over it. Both builders record one
 * position per page and point mark_ at the new highlight, so a later build takes over from an
 * earlier one. A page turn runs through onPageViewEvent to setPageViewPos, which looks up the
 * position by page index.
 */
#include "Base/BasePage.h"

#include "engine/scene/draw_node.h"
#include "engine/ui/layout.h"

eng::ui::Layout* BasePage::createCirclePagesShow(int pages, float radius, float gap,
                                                 const eng::Color4F& dotColor,
                                                 const eng::Color4F& markColor) {
    eng::ui::Layout* panel = eng::ui::Layout::create();
    // Three pages of radius 5 with a gap of 10 give a width of 30 + 20 = 50; the centres below
    // fall at x 5, 25 and 45, so the last dot ends at the panel's edge.
    panel->setContentSize(eng::Size(2 * radius * pages + (pages - 1) * gap, 2 * radius));
    panel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));

    eng::DrawNode* dots = eng::DrawNode::create();
    markPositions_.clear();
    for (int i = 0; i < pages; ++i) {
        const eng::Vec2 centre(i * (2 * radius + gap) + radius, radius);
        markPositions_.push_back(centre);
        dots->drawDot(centre, radius, dotColor);
    }
    mark_ = eng::DrawNode::create();
    mark_->drawDot(eng::Vec2(0, 0), radius - 1, markColor);
    // As a child of the dots node the mark shares its coordinates, so the recorded centres serve
    // as its positions unchanged.
    dots->addChild(mark_);
    // With no pages the list is empty, and front() on an empty vector is undefined.
    if (!markPositions_.empty()) {
        mark_->setPosition(markPositions_.front());
    }
    panel->addChild(dots);
    return panel;
}

eng::ui::Layout* BasePage::createSegmentPagesShow(int pages, const eng::Size& segmentSize,
                                                  float gap, const eng::Color4F& barColor) {
    eng::ui::Layout* panel = eng::ui::Layout::create();
    panel->setContentSize(
        eng::Size(segmentSize.width * pages + (pages - 1) * gap, segmentSize.height));

    const float radius = segmentSize.height / 2;
    const eng::Vec2 length(segmentSize.width, 0);
    eng::DrawNode* bars = eng::DrawNode::create();
    markPositions_.clear();
    for (int i = 0; i < pages; ++i) {
        const eng::Vec2 start(i * (segmentSize.width + gap), 0);
        // The left end is recorded, not the middle, because the mark is drawn from its own origin
        // to the right. Bars 20 wide with a gap of 10 start at 0, 30 and 60.
        markPositions_.push_back(start);
        bars->drawSegment(start, start + length, radius, barColor);
    }
    mark_ = eng::DrawNode::create();
    mark_->drawSegment(eng::Vec2(0, 0), length, radius, eng::Color4F(1, 1, 1, 1));
    bars->addChild(mark_);
    if (!markPositions_.empty()) {
        mark_->setPosition(markPositions_.front());
    }
    panel->addChild(bars);
    return panel;
}

void BasePage::onPageViewEvent(eng::Ref* sender, eng::ui::PageView::EventType type) {
    if (type != eng::ui::PageView::EventType::Turning) {
        return;
    }
    if (auto* view = dynamic_cast<eng::ui::PageView*>(sender)) {
        setPageViewPos(view->getCurPageIndex());
    }
}

void BasePage::setPageViewPos(long index) {
    // The size is cast to the signed type of index, so a negative index is compared as a negative
    // number.
    if (mark_ == nullptr || index < 0 || index >= static_cast<long>(markPositions_.size())) {
        return;
    }
    mark_->setPosition(markPositions_[static_cast<std::size_t>(index)]);
}
