/*
 * Checks a list view's item bookkeeping, its stacking and gravity, and then its motion under
 * simulated touches. Since y grows upward, twenty rows of 50 in a view 300 high let the inner
 * container move from y -700, where the top shows, to y 0, where the end shows. The scrolling
 * tests fill the list, drag it, and step frames until neither a fling nor a bounce is running. The
 * listener set in SetUp collects the events sent on the way, so their order can be compared.
 */
#include "engine/ui/list_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "support/director_fixture.h"

namespace {

using eng::Size;
using eng::Vec2;
using eng::ui::ListView;
using eng::ui::ScrollView;

// The row keeps the default anchor, its bottom-left corner, so positions read back later are
// corners unless a test changes the anchor.
eng::ui::Layout* row(float width, float height) {
    eng::ui::Layout* item = eng::ui::Layout::create();
    item->setContentSize(Size(width, height));
    return item;
}

// A 200 x 300 list at (100, 100) in the running scene.
class ListViewTest : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        // The base set-up must come first, since scene() is used below.
        DirectorFixture::SetUp();
        list = ListView::create();
        list->setContentSize(Size(200, 300));
        list->setPosition(Vec2(100, 100));
        list->addEventListener(
            [this](eng::Ref*, ScrollView::EventType type) { events.push_back(type); });
        scene()->addChild(list);
    }

    // 20 rows of 50: the content is 1000 high, its top on show at y -700.
    void fillTwentyRows() {
        for (int i = 0; i < 20; ++i)
            list->pushBackCustomItem(row(200, 50));
    }
    float contentY() const { return list->getInnerContainerPosition().y; }
    // A drag of `steps` moves of `dy` each, one frame apart, then a release.
    void drag(Vec2 from, float dy, int steps) {
        // Offsets are measured from the start point, so successive moves lie dy apart. The release
        // comes one frame after the last move, so the finger is down for steps + 1 frames, which
        // the speed sums below rely on.
        touchDown(0, from);
        for (int i = 1; i <= steps; ++i) {
            stepFrame();
            touchMove(0, from + Vec2(0, dy * i));
        }
        stepFrame();
        touchUp(0);
    }
    // Both flags are needed, because a fling past an end turns into a bounce and one can stop
    // while the other runs.
    bool settled() const { return !list->isAutoScrolling() && !list->isBouncing(); }

    ListView* list = nullptr;
    std::vector<ScrollView::EventType> events;
};

TEST_F(ListViewTest, PushInsertAndRemoveKeepOrderAndIndices) {
    eng::ui::Widget* a = row(200, 50);
    eng::ui::Widget* b = row(200, 50);
    eng::ui::Widget* c = row(200, 50);
    list->pushBackCustomItem(a);
    list->pushBackCustomItem(b);
    // Inserting at 1 pushes b from index 1 to index 2.
    list->insertCustomItem(c, 1);
    EXPECT_EQ(list->getIndex(a), 0);
    EXPECT_EQ(list->getIndex(c), 1);
    EXPECT_EQ(list->getIndex(b), 2);
    EXPECT_EQ(list->getItem(1), c);
    // An index past either end gives null.
    EXPECT_EQ(list->getItem(3), nullptr);
    EXPECT_EQ(list->getItem(-1), nullptr);
    // Rows are children of the inner container, not of the list itself, so they move with the
    // content.
    EXPECT_EQ(c->getParent(), list->getInnerContainer());

    eng::ui::Widget* stranger = row(10, 10);
    EXPECT_EQ(list->getIndex(stranger), -1);

    list->removeItem(0);
    EXPECT_EQ(a->getParent(), nullptr);
    EXPECT_EQ(list->getIndex(c), 0);
    // An index that names no row leaves the list as it was.
    list->removeItem(7);  // no such row
    ASSERT_EQ(list->getItems().size(), 2u);
    // The rows are now c and b, so b goes.
    list->removeLastItem();
    ASSERT_EQ(list->getItems().size(), 1u);
    EXPECT_EQ(list->getItem(0), c);
    list->removeAllItems();
    EXPECT_TRUE(list->getItems().empty());
    EXPECT_EQ(list->getInnerContainer()->getChildrenCount(), 0u);
}

TEST_F(ListViewTest, StacksItemsFromTheTopWithTheMargin) {
    eng::ui::Widget* first = row(200, 50);
    eng::ui::Widget* second = row(200, 80);
    eng::ui::Widget* third = row(200, 30);
    // The margin lies between rows and not at the ends: 50 + 10 + 80 + 10 + 30 = 180.
    list->setItemsMargin(10);
    list->pushBackCustomItem(first);
    list->pushBackCustomItem(second);
    list->pushBackCustomItem(third);
    // 180 of content in a 300 view: the container keeps the view's size.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 300));
    // Counted down from the view's height of 300: 300 - 50 = 250, then 250 - 10 - 80 = 160, then
    // 160 - 10 - 30 = 120.
    EXPECT_EQ(first->getPosition(), Vec2(0, 250));
    EXPECT_EQ(second->getPosition(), Vec2(0, 160));
    EXPECT_EQ(third->getPosition(), Vec2(0, 120));

    // Taller than the view: the container grows and shows its top.
    eng::ui::Widget* tall = row(200, 200);
    list->pushBackCustomItem(tall);
    // The fourth row adds its margin and height: 180 + 10 + 200 = 390. The rows above it move up
    // by 90, since positions count from the container's bottom.
    EXPECT_EQ(list->getInnerContainerSize(), Size(200, 390));
    EXPECT_EQ(contentY(), 300 - 390);
    EXPECT_EQ(first->getPosition(), Vec2(0, 340));
    EXPECT_EQ(tall->getPosition(), Vec2(0, 0));

    // Removing a row closes the gap.
    list->removeItem(0);
    // The content is now 390 - 50 - 10 = 330 high, and the second row has moved to its top.
    EXPECT_EQ(second->getPosition(), Vec2(0, 330 - 80));
    EXPECT_EQ(list->getIndex(second), 0);
}

TEST_F(ListViewTest, GravityPlacesItemsAcrossTheList) {
    struct Case {
        ScrollView::Direction direction;
        ListView::Gravity gravity;
        Vec2 secondItem;  // the second of two centre-anchored items
    };
    using D = ScrollView::Direction;
    using G = ListView::Gravity;
    // The vertical 65 is one item, the margin and half an item: 40 + 5 + 20. Across the 200 wide
    // list the centres sit at 50, 100 or 150; across its height of 300 they sit at 20, 150 or 280.
    const Case cases[] = {
        // Vertical: 100 x 40 items, margin 5; the second's centre is 65 below the top.
        {D::Vertical, G::Left, Vec2(50, 300 - 65)},
        {D::Vertical, G::Right, Vec2(150, 300 - 65)},
        {D::Vertical, G::CenterHorizontal, Vec2(100, 300 - 65)},
        {D::Vertical, G::Bottom, Vec2(50, 300 - 65)},  // does not fit: left
        // Horizontal: the second's centre is 100 + 5 + 50 from the left.
        {D::Horizontal, G::Top, Vec2(155, 300 - 20)},
        {D::Horizontal, G::Bottom, Vec2(155, 20)},
        {D::Horizontal, G::CenterVertical, Vec2(155, 150)},
        {D::Horizontal, G::Right, Vec2(155, 300 - 20)},  // does not fit: top
    };
    for (const Case& c : cases) {
        // One list serves all the cases, so the rows of the previous case must go first.
        list->removeAllItems();
        list->setDirection(c.direction);
        list->setGravity(c.gravity);
        list->setItemsMargin(5);
        for (int i = 0; i < 2; ++i) {
            eng::ui::Widget* item = row(100, 40);
            // With a centred anchor getPosition gives the centre, so the layout has to allow for
            // the anchor when it places the item.
            item->setAnchorPoint(Vec2(0.5f, 0.5f));
            list->pushBackCustomItem(item);
        }
        EXPECT_EQ(list->getItem(1)->getPosition(), c.secondItem)
            << "direction " << static_cast<int>(c.direction) << ", gravity "
            << static_cast<int>(c.gravity);
    }
}

TEST_F(ListViewTest, ForgetsAnItemRemovedBehindItsBack) {
    fillTwentyRows();
    eng::ui::Widget* gone = list->getItem(3);
    // This goes round removeItem, so the list learns of the loss when it next lays out.
    gone->removeFromParent();
    list->doLayout();
    EXPECT_EQ(list->getItems().size(), 19u);
    EXPECT_EQ(list->getIndex(gone), -1);
    // 19 rows make 950, and the row now at index 3 has its bottom edge four rows below the top, at
    // 750.
    EXPECT_EQ(list->getItem(3)->getPosition().y, 950 - 4 * 50);
}

TEST_F(ListViewTest, FlingGoesOnDeceleratingAfterAFastRelease) {
    fillTwentyRows();
    drag(Vec2(200, 150), 10, 3);  // 30 points held for 4 frames
    // The speed is the distance over the whole hold, including the still frame before the release.
    const float speed = 30 / (4 * kFrame);
    const float released = contentY();
    // Inside its range the content follows the finger one to one.
    EXPECT_EQ(released, -700 + 30);
    ASSERT_TRUE(list->isAutoScrolling());

    std::vector<float> steps;
    float last = released;
    // The frame limit makes a fling that would not end fail at the assertion below instead of
    // hanging the test.
    for (int frame = 0; frame < 120 && !settled(); ++frame) {
        stepFrame();
        steps.push_back(contentY() - last);
        last = contentY();
    }
    ASSERT_TRUE(settled());
    // About speed² / (2 x deceleration) further, each step shorter than the last.
    const float expected = speed * speed / (2 * ScrollView::kFlingDeceleration);
    // The formula is for continuous motion, while the list moves in whole frames, hence the
    // tolerance.
    EXPECT_NEAR(last - released, expected, expected * 0.15f);
    // The last step is not compared. Writing i + 1 < size() also avoids the unsigned wrap that
    // size() - 1 would give for an empty list.
    for (std::size_t i = 1; i + 1 < steps.size(); ++i)
        EXPECT_LT(steps[i], steps[i - 1]);
}

TEST_F(ListViewTest, FlingPastTheEndOvershootsAndBouncesBack) {
    fillTwentyRows();
    list->setBounceEnabled(true);
    drag(Vec2(200, 150), 50, 2);  // 100 points held for 3 frames: 2000 points a second
    ASSERT_TRUE(list->isAutoScrolling());
    float highest = contentY();
    for (int frame = 0; frame < 240 && !settled(); ++frame) {
        stepFrame();
        highest = std::max(highest, contentY());
    }
    ASSERT_TRUE(settled());
    EXPECT_GT(highest, 0);  // past the end of the list
    // The limit is a fraction of the view's height, which is 300.
    EXPECT_LE(highest, 300 * ScrollView::kOvershootLimit);
    EXPECT_EQ(contentY(), 0);
    std::vector<ScrollView::EventType> ends;
    // Scrolling events are left out so that the order of the end and bounce events can be compared
    // exactly.
    for (ScrollView::EventType type : events)
        if (type != ScrollView::EventType::Scrolling)
            ends.push_back(type);
    EXPECT_EQ(ends, (std::vector<ScrollView::EventType>{ScrollView::EventType::ScrollToBottom,
                                                        ScrollView::EventType::BounceBottom}));
}

TEST_F(ListViewTest, ReleasePastAnEndBouncesWithoutFling) {
    fillTwentyRows();
    list->setBounceEnabled(true);
    drag(Vec2(200, 300), -30, 2);  // pulls the top of the list down
    EXPECT_LT(contentY(), -700);
    // Without damping the 60 points of drag would put the content at -760.
    EXPECT_GT(contentY(), -700 - 60);  // damped
    EXPECT_TRUE(list->isBouncing());
    EXPECT_FALSE(list->isAutoScrolling());
    // One bounce duration must be enough to bring the content back.
    stepSeconds(ScrollView::kBounceDuration);
    EXPECT_TRUE(settled());
    EXPECT_EQ(contentY(), -700);
}

TEST_F(ListViewTest, WithoutBounceTheContentStopsAtItsEnds) {
    fillTwentyRows();
    list->setBounceEnabled(false);
    // The same pull as in the bounce test, but here the content does not leave -700.
    drag(Vec2(200, 300), -30, 2);
    EXPECT_EQ(contentY(), -700);
    EXPECT_FALSE(list->isBouncing());

    // A fling towards the far end stops there.
    drag(Vec2(200, 150), 120, 2);
    // The drag itself covers 240 points, up to -460; the fling has to cover the rest and stop at
    // 0.
    stepSeconds(2);
    EXPECT_TRUE(settled());
    EXPECT_EQ(contentY(), 0);
}

TEST_F(ListViewTest, TapStartsNoFling) {
    fillTwentyRows();
    tap(Vec2(200, 200));
    EXPECT_FALSE(list->isAutoScrolling());
    // Extra frames would show a fling that started late.
    stepFrames(5);
    EXPECT_EQ(contentY(), -700);
}

}  // namespace
