/*
 * Checks the page indicator that BasePage builds: its size, where its marks sit and how the
 * highlighted mark follows the current page. A show has to be created first, as circles or as
 * segments; it fills the mark positions, and setPageViewPos then moves the mark to one of them. A
 * page view's turning event leads to the same move.
 */
#include "Base/BasePage.h"

#include <gtest/gtest.h>

#include "engine/base/autorelease_pool.h"
#include "engine/scene/draw_node.h"
#include "engine/ui/layout.h"
#include "engine/ui/page_view.h"

namespace {

const eng::Color4F kOrange(1, 0.63f, 0.12f, 1);
const eng::Color4F kYellow(1, 0.92f, 0.33f, 1);

class BasePageTest : public ::testing::Test {
  protected:
    // Objects made by create calls wait in the autorelease pool, so it is emptied here to keep
    // them from outliving their test.
    void TearDown() override { eng::AutoreleasePool::instance().drain(); }

    // Keeps the panel alive for the test, as the window that adds it would.
    eng::ui::Layout* show(int pages) {
        panel_.reset(page.createCirclePagesShow(pages, 8, 20, kOrange, kYellow));
        return panel_.get();
    }
    float markX() const { return page.getMark()->getPositionX(); }

    BasePage page;

  private:
    eng::RefPtr<eng::ui::Layout> panel_;
};

// Dots of radius 8 are 16 wide with gaps of 20: the width is 3 x 16 + 2 x 20 = 88, and the centres
// are 36 apart, at 8, 44 and 80.
TEST_F(BasePageTest, ThreeCircleDotsOfTheShopExample) {
    eng::ui::Layout* panel = show(3);
    EXPECT_EQ(panel->getContentSize(), eng::Size(88, 16));
    EXPECT_EQ(panel->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    EXPECT_EQ(page.getMarkPositions(), (std::vector<eng::Vec2>{{8, 8}, {44, 8}, {80, 8}}));
    EXPECT_EQ(page.getMark()->getPosition(), eng::Vec2(8, 8));
    // Stops the test if the panel is empty, because front() on an empty list is undefined.
    ASSERT_EQ(panel->getChildrenCount(), 1u);
    EXPECT_EQ(page.getMark()->getParent(), panel->getChildren().front());
}

TEST_F(BasePageTest, OnePageIsASquareWithTheMarkOnItsDot) {
    eng::ui::Layout* panel = show(1);
    EXPECT_EQ(panel->getContentSize(), eng::Size(16, 16));
    EXPECT_EQ(page.getMark()->getPosition(), eng::Vec2(8, 8));
}

TEST_F(BasePageTest, TheMarkFollowsTurnsInsideTheRowOnly) {
    show(3);
    page.setPageViewPos(2);
    EXPECT_FLOAT_EQ(markX(), 80);
    page.setPageViewPos(5);
    EXPECT_FLOAT_EQ(markX(), 80);
    // Starting from the last dot shows that a page before the first is ignored and not clamped,
    // which would put the mark at 8.
    page.setPageViewPos(-1);
    EXPECT_FLOAT_EQ(markX(), 80);
    page.setPageViewPos(1);
    EXPECT_FLOAT_EQ(markX(), 44);
}

TEST_F(BasePageTest, APageViewTurnMovesTheMarkToItsPage) {
    show(3);
    eng::RefPtr<eng::ui::PageView> view(eng::ui::PageView::create());
    view->setContentSize(eng::Size(100, 100));
    for (int i = 0; i < 3; ++i) {
        auto* pageOfView = eng::ui::Layout::create();
        pageOfView->setContentSize(eng::Size(100, 100));
        view->addPage(pageOfView);
    }
    view->scrollToPage(2);
    // The event is passed in by hand, as the page object is not registered as the view's listener.
    page.onPageViewEvent(view.get(), eng::ui::PageView::EventType::Turning);
    EXPECT_EQ(view->getCurPageIndex(), 2);
    EXPECT_FLOAT_EQ(markX(), 80);
}

TEST_F(BasePageTest, NothingHappensBeforeAShowExists) {
    page.setPageViewPos(0);
    EXPECT_EQ(page.getMark(), nullptr);
    EXPECT_TRUE(page.getMarkPositions().empty());
}

// Positions are left ends here, not centres: bars of 30 with gaps of 10 start at 0, 40 and 80, and
// the width is 3 x 30 + 2 x 10 = 110.
TEST_F(BasePageTest, SegmentsStartAtEachBarsLeftEnd) {
    eng::RefPtr<eng::ui::Layout> panel(
        page.createSegmentPagesShow(3, eng::Size(30, 6), 10, kOrange));
    EXPECT_EQ(panel->getContentSize(), eng::Size(110, 6));
    EXPECT_EQ(page.getMarkPositions(), (std::vector<eng::Vec2>{{0, 0}, {40, 0}, {80, 0}}));
    page.setPageViewPos(1);
    EXPECT_EQ(page.getMark()->getPosition(), eng::Vec2(40, 0));
}

}  // namespace
