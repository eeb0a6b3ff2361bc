/*
 * Checks what CListView adds to a scrolling list: a fling after a drag, animated removal and
 * replacement of rows, and a scroll indicator. Tests build a list of equal rows, drive it with a
 * finger or a request, and step time to chosen points of the animation. While a row animation
 * runs, canTouch is false and further requests are ignored, so several tests use it to tell when
 * the animation is over. Row tags hold the original index and identify rows after others have
 * gone.
 */
#include "Base/CListView.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/sprite.h"
#include "engine/ui/layout.h"
#include "kit_fixture.h"

namespace {

using eng::Vec2;

class CListViewTest : public KitFixture {
  protected:
    // Content height is n x 200 + (n - 1) x 10: 2090 for ten rows, 1250 for six and 1040 for five.
    // Each is taller than the list, so there is room to scroll.
    static constexpr float kWidth = 400, kHeight = 600, kRow = 200, kMargin = 10;

    void SetUp() override {
        KitFixture::SetUp();
        writeImage("image/Sp_QL_huadongtiao.png", 8, 100);
    }
    CListView* addList(int rows) {
        CListView* list = CListView::create();
        list->setContentSize(eng::Size(kWidth, kHeight));
        list->setItemsMargin(kMargin);
        list->setBounceEnabled(true);
        for (int i = 0; i < rows; ++i) {
            auto* row = eng::ui::Layout::create();
            row->setContentSize(eng::Size(kWidth, kRow));
            row->setTag(i);
            list->pushBackCustomItem(row);
        }
        scene()->addChild(list);
        // One frame lets the list lay out its rows, so positions read by the tests are final.
        stepFrame();
        return list;
    }
    // A finger drags from the list's middle by `step` per frame, `frames` times.
    void drag(Vec2 step, int frames, int restFrames = 0) {
        Vec2 at(kWidth / 2, kHeight / 2);
        touchDown(0, at);
        stepFrame();
        for (int i = 0; i < frames; ++i) {
            at = at + step;
            touchMove(0, at);
            stepFrame();
        }
        // The finger stays down without moving here, which is how a test rests before letting go.
        stepFrames(restFrames);
        touchUp(0);
    }
    float contentY(const CListView* list) const { return list->getInnerContainerPosition().y; }
};

TEST_F(CListViewTest, FlingReplaysTheLastDragStepWithDecay) {
    CListView* list = addList(10);
    drag(Vec2(0, 40), 3);
    ASSERT_TRUE(list->isAutoScrolling());
    // The first fling step is already decayed: at a factor of 0.95 a drag of 40 per frame
    // continues with 38, then 36.1.
    float expectedStep = 40;
    for (int frame = 0; frame < 5; ++frame) {
        const float before = contentY(list);
        stepFrame();
        expectedStep *= CListView::kFlingDecay;
        EXPECT_NEAR(contentY(list) - before, expectedStep, 1e-3f) << frame;
    }
}

TEST_F(CListViewTest, FlingStopsPastTwentyPercentBeyondAnEndAndBouncesBack) {
    // Six rows are few enough for the fling to reach the end. The content starts at 600 - 1250 =
    // -650, the drag brings it to about -530, and steps decaying from 40 can add up to some 760
    // more.
    CListView* list = addList(6);
    drag(Vec2(0, 40), 3);
    int frames = 0;
    float highest = contentY(list);
    // The frame limit keeps a fling that never stops from hanging the test.
    while (list->isAutoScrolling() && frames++ < 200) {
        const float before = contentY(list);
        stepFrame();
        if (list->isAutoScrolling())
            highest = contentY(list);
        else  // the last step went past, then the bounce took its first step back
            EXPECT_LT(contentY(list), before);
    }
    // The limit is 0.2 x 600 = 120 past the end. Steps have shrunk to about 6 by then, so the last
    // position inside it lies within 10 of it.
    EXPECT_GT(highest, 0.2f * kHeight - 10);
    EXPECT_LE(highest, 0.2f * kHeight);
    EXPECT_TRUE(list->isBouncing());
    stepSeconds(0.4f);
    EXPECT_FLOAT_EQ(contentY(list), 0);
}

TEST_F(CListViewTest, FlingStopsWhenTheStepDiesOut) {
    CListView* list = addList(10);
    // This fling covers at most about 57 points, far less than the room ten rows leave, so it ends
    // in the middle of the list and needs no bounce.
    drag(Vec2(0, 3), 3);
    ASSERT_TRUE(list->isAutoScrolling());
    stepFrames(8);  // 3 x 0.95^8 < 2; 0.95^22 x 3 < 1
    EXPECT_TRUE(list->isAutoScrolling());
    stepFrames(15);
    EXPECT_FALSE(list->isAutoScrolling());
    EXPECT_FALSE(list->isBouncing());
}

TEST_F(CListViewTest, NoFlingAfterATapARestOrAPullPastAnEnd) {
    CListView* list = addList(10);
    const float top = contentY(list);
    drag(Vec2(), 0);  // a tap
    EXPECT_FALSE(list->isAutoScrolling());
    drag(Vec2(0, 40), 3, 25);  // rested before letting go
    EXPECT_FALSE(list->isAutoScrolling());
    // The drag before moved the content, so it goes back to the top for the pull past that end.
    list->jumpToTop();
    drag(Vec2(0, -30), 3);  // pulled past the top
    EXPECT_FALSE(list->isAutoScrolling());
    EXPECT_TRUE(list->isBouncing());
    stepSeconds(0.4f);
    EXPECT_FLOAT_EQ(contentY(list), top);
}

TEST_F(CListViewTest, RemovalSlidesOutClosesUpAndDeletes) {
    CListView* list = addList(5);
    const float row3Y = list->getItem(3)->getPositionY();
    list->actRemoveItemByIndex(2);
    EXPECT_FALSE(list->canTouch());
    stepSeconds(0.3f + kFrame);  // an action's first frame passes no time
    EXPECT_FLOAT_EQ(list->getItem(2)->getPositionX(), -kWidth);
    stepSeconds(0.12f);
    // Row 3 moves up by the removed row's height and its margin, 210, while the removed row is
    // still in the list.
    EXPECT_FLOAT_EQ(list->getItem(3)->getPositionY(), row3Y + kRow + kMargin);
    EXPECT_EQ(list->getItems().size(), 5u);
    // About 0.57 s in, the rows have closed up but touches are still locked; they come back
    // together with the deletion, before 0.65 s.
    stepSeconds(0.15f);
    EXPECT_FALSE(list->canTouch());
    stepSeconds(0.07f);
    EXPECT_TRUE(list->canTouch());
    // Stops the test if the count is wrong, since the following lines depend on which row has
    // index 2.
    ASSERT_EQ(list->getItems().size(), 4u);
    EXPECT_EQ(list->getItem(2)->getTag(), 3);
    // The shorter content keeps row 3 where it closed up to, from the top.
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height - list->getItem(2)->getPositionY(),
                    5 * kRow + 4 * kMargin - (row3Y + kRow + kMargin));
}

TEST_F(CListViewTest, RequestsWhileAnimatingOrForMissingRowsAreIgnored) {
    CListView* list = addList(5);
    // Valid indices are 0 to 4. Both requests are refused before anything starts, which shows in
    // canTouch staying true.
    list->actRemoveItemByIndex(7);
    list->actChangeItemByIndex(-1, eng::ui::Layout::create());
    EXPECT_TRUE(list->canTouch());
    stepSeconds(1);
    EXPECT_EQ(list->getItems().size(), 5u);

    list->actRemoveItemByIndex(1);
    stepSeconds(0.1f);
    list->actRemoveItemByIndex(3);
    // Held by the test because the refused request does not add it to a row, and its parent is
    // read a second later.
    eng::RefPtr<eng::ui::Layout> content(eng::ui::Layout::create());
    list->actChangeItemByIndex(0, content.get());
    stepSeconds(1);
    EXPECT_EQ(list->getItems().size(), 4u);
    EXPECT_EQ(content->getParent(), nullptr);
    // The rows left are 0, 2, 3 and 4, so index 2 is row 3. Had the second removal run as well,
    // there would be three rows.
    EXPECT_EQ(list->getItem(2)->getTag(), 3);
}

TEST_F(CListViewTest, ReplacementLeavesLeftAndComesBackFromTheRight) {
    CListView* list = addList(5);
    eng::ui::Widget* row = list->getItem(1);
    const Vec2 home = row->getPosition();
    auto* content = eng::ui::Layout::create();
    content->setContentSize(eng::Size(100, 50));
    list->actChangeItemByIndex(1, content);
    // The new content joins the row at once but stays hidden until the row is out of sight.
    EXPECT_EQ(content->getParent(), row);
    EXPECT_FALSE(content->isVisible());
    EXPECT_EQ(content->getPosition(), Vec2(kWidth / 2, kRow / 2));
    stepSeconds(0.3f + kFrame);  // an action's first frame passes no time
    EXPECT_TRUE(content->isVisible());
    // The row left to the left and has been put one width to the right of its home, now showing
    // the new content.
    EXPECT_FLOAT_EQ(row->getPositionX(), home.x + kWidth);
    stepSeconds(0.15f);
    EXPECT_FALSE(list->canTouch());
    // The way back takes about 0.2 s, so the replacement ends 0.5 s after it began, and only then
    // are touches accepted.
    stepSeconds(0.05f);
    EXPECT_TRUE(list->canTouch());
    EXPECT_EQ(row->getPosition(), home);
}

TEST_F(CListViewTest, ReplacementWhoseRowLeavesTheListGivesTouchesBack) {
    struct Case {
        const char* what;
        int removedIndex;    // taken out of the list mid-replacement
        float removedAfter;  // seconds into the replacement
    };
    // The row slides out for 0.3 s and back for 0.2 s, so 0.1 s falls in the first part and 0.4 s
    // in the second. In the last case the animated row stays but its index drops from 1 to 0.
    const Case cases[] = {
        {"the row, while it slides out", 1, 0.1f},
        {"the row, while it slides back in", 1, 0.4f},
        {"the row above, while it slides out", 0, 0.1f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CListView* list = addList(4);
        // In two of the cases the row is removed from the list, and this reference keeps it valid
        // for the index lookup below.
        eng::RefPtr<eng::ui::Widget> row(list->getItem(1));
        auto* content = eng::ui::Layout::create();
        list->actChangeItemByIndex(1, content);
        stepSeconds(c.removedAfter);
        list->removeItem(c.removedIndex);
        // Longer than the whole replacement, so an animation that survived the removal has ended
        // by now.
        stepSeconds(1);
        EXPECT_TRUE(list->canTouch());
        // A row still in the list came back showing the new content; its
        // neighbours stayed in place.
        for (const auto& item : list->getItems())
            EXPECT_FLOAT_EQ(item->getPositionX(), 0) << item->getTag();
        // A negative index means the row is no longer in the list, and its content is then not
        // checked.
        if (list->getIndex(row.get()) >= 0) {
            EXPECT_TRUE(content->isVisible());
        }
        // Each case adds its own list to the same scene, so this one is taken away first.
        list->removeFromParent();
    }
}

TEST_F(CListViewTest, IndicatorShowsWhileTouchedAndFadesAfterwards) {
    CListView* list = addList(10);
    list->initProgress(eng::Size(6, kHeight), eng::Color4B(10, 20, 30, 0),
                       eng::Color4B(200, 210, 220, 0));
    eng::Sprite* track = list->getIndicatorTrack();
    eng::Sprite* bar = list->getIndicatorBar();
    ASSERT_NE(track, nullptr);
    EXPECT_EQ(track->getParent(), list);
    EXPECT_EQ(bar->getParent(), track);
    EXPECT_EQ(track->getPosition(), Vec2(kWidth, 0));
    EXPECT_EQ(track->getColor(), eng::Color3B(10, 20, 30));
    EXPECT_EQ(track->getOpacity(), 0);

    touchDown(0, Vec2(kWidth / 2, kHeight / 2));
    stepFrame();
    EXPECT_EQ(track->getOpacity(), CListView::kTrackOpacity);
    EXPECT_EQ(bar->getOpacity(), CListView::kBarOpacity);
    // The bar covers the visible share of the content: 600 / 2090 is about 0.287. In the track's
    // 100 point picture its lower end then sits near 71.3, so it touches the track's top.
    const float share = kHeight / list->getInnerContainerSize().height;
    EXPECT_FLOAT_EQ(bar->getScaleY(), share);
    EXPECT_FLOAT_EQ(bar->getPositionY(), 100 * (1 - share));  // content at its top

    touchUp(0);
    // A quarter of a second falls inside the fade, so the bar is dimmer but not gone; after 0.55 s
    // both parts are invisible.
    stepSeconds(0.25f);
    EXPECT_GT(bar->getOpacity(), 0);
    EXPECT_LT(bar->getOpacity(), CListView::kBarOpacity);
    stepSeconds(0.3f);
    EXPECT_EQ(bar->getOpacity(), 0);
    EXPECT_EQ(track->getOpacity(), 0);
}

}  // namespace
