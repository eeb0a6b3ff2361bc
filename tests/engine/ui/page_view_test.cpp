#include "engine/ui/page_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/director_fixture.h"

namespace {

using eng::Size;
using eng::Vec2;
using eng::ui::Layout;
using eng::ui::PageView;

// A 200 x 100 page view at (100, 100) with three pages tagged 0, 1, 2.
// `turns` records the current page at each turning event.
class PageViewTest : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        pages = PageView::create();
        pages->setContentSize(Size(200, 100));
        pages->setPosition(Vec2(100, 100));
        for (int tag = 0; tag < 3; ++tag)
            pages->addPage(page(tag));
        pages->addEventListener([this](eng::Ref* sender, PageView::EventType type) {
            EXPECT_EQ(sender, pages);
            if (type == PageView::EventType::Turning)
                turns.push_back(pages->getCurPageIndex());
        });
        scene()->addChild(pages);
    }

    Layout* page(int tag) {
        Layout* p = Layout::create();
        p->setContentSize(Size(200, 100));
        p->setTag(tag);
        return p;
    }
    float contentX() const { return pages->getInnerContainerPosition().x; }
    int tagOnShow() const { return pages->getPage(pages->getCurPageIndex())->getTag(); }
    // A horizontal drag in two moves, then the release and the turn.
    void drag(float dx) {
        const Vec2 from(200, 150);
        touchDown(0, from);
        stepFrame();
        touchMove(0, from + Vec2(dx / 2, 0));
        stepFrame();
        touchMove(0, from + Vec2(dx, 0));
        stepFrame();
        touchUp(0);
        stepSeconds(PageView::kPageScrollDuration);
    }

    PageView* pages = nullptr;
    std::vector<long> turns;
};

TEST_F(PageViewTest, PagesSitSideBySideAndChangesKeepThePageOnShow) {
    EXPECT_EQ(pages->getPage(1)->getPosition(), Vec2(200, 0));
    EXPECT_EQ(pages->getPage(2)->getPosition(), Vec2(400, 0));
    EXPECT_EQ(pages->getInnerContainerSize(), Size(600, 100));
    EXPECT_EQ(pages->getCurPageIndex(), 0);
    EXPECT_EQ(pages->getPage(3), nullptr);

    pages->scrollToPage(7);  // clamped to the last page
    stepSeconds(PageView::kPageScrollDuration);
    EXPECT_EQ(pages->getCurPageIndex(), 2);
    EXPECT_EQ(contentX(), -400);
    EXPECT_EQ(turns, std::vector<long>{2});

    pages->insertPage(page(9), 0);
    EXPECT_EQ(pages->getCurPageIndex(), 3);
    EXPECT_EQ(contentX(), -600);
    EXPECT_EQ(tagOnShow(), 2);
    pages->removePageAtIndex(0);
    EXPECT_EQ(pages->getCurPageIndex(), 2);
    EXPECT_EQ(contentX(), -400);
    EXPECT_EQ(tagOnShow(), 2);

    // Removing the page on show, the last one, shows the one before it.
    pages->removePage(pages->getPage(2));
    EXPECT_EQ(pages->getCurPageIndex(), 1);
    EXPECT_EQ(tagOnShow(), 1);
    EXPECT_EQ(contentX(), -200);
    pages->removeAllPages();
    EXPECT_EQ(pages->getCurPageIndex(), -1);
    EXPECT_EQ(turns, std::vector<long>{2});  // rearranging sends nothing
}

TEST_F(PageViewTest, DragPastTheThresholdTurnsAndAShortOneSnapsBack) {
    struct Case {
        float customThreshold;  // 0: half the page
        float dx;
        long page;
    };
    const Case cases[] = {
        {0, -120, 1},     // past half the page: next page
        {0, -60, 0},      // short: snaps back
        {0, 120, 0},      // no page before the first: bounces back
        {25.6f, -40, 1},  // a custom threshold of 0.128 of the width
        {25.6f, -20, 0},
    };
    for (const Case& c : cases) {
        pages->setUsingCustomScrollThreshold(false);
        if (c.customThreshold > 0)
            pages->setCustomScrollThreshold(c.customThreshold);
        pages->scrollToPage(0);
        stepSeconds(PageView::kPageScrollDuration);
        turns.clear();

        drag(c.dx);
        EXPECT_EQ(pages->getCurPageIndex(), c.page) << c.customThreshold << ", " << c.dx;
        EXPECT_EQ(contentX(), -200.0f * static_cast<float>(c.page));
        EXPECT_EQ(turns.size(), c.page == 0 ? 0u : 1u);
        EXPECT_FALSE(pages->isAutoScrolling());
    }
}

TEST_F(PageViewTest, ListenerCanRearrangeThePagesWhileTheyTurn) {
    // A carousel: the middle page always shows, its neighbours on either side.
    int nextTag = 3;
    pages->addEventListener([&](eng::Ref*, PageView::EventType) {
        turns.push_back(pages->getCurPageIndex());
        if (pages->getCurPageIndex() == 2) {
            pages->removePageAtIndex(0);
            pages->addPage(page(nextTag++));
            pages->scrollToPage(1);
        }
    });
    pages->scrollToPage(1);
    stepSeconds(PageView::kPageScrollDuration);
    drag(-150);
    EXPECT_EQ(turns, (std::vector<long>{1, 2}));
    EXPECT_EQ(pages->getCurPageIndex(), 1);
    EXPECT_EQ(tagOnShow(), 2);
    EXPECT_EQ(contentX(), -200);
    EXPECT_EQ(pages->getPages().size(), 3u);
    EXPECT_EQ(pages->getPage(2)->getTag(), 3);
    stepSeconds(1);
    EXPECT_EQ(turns.size(), 2u);
}

}  // namespace
