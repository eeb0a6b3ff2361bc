/*
 * Drives a scroll view through scripted touches and stepped frames and checks where its content
 * ends up, which events it reports and what the widgets inside it hear. The fixture builds the
 * view anew for each test and gathers its events, item clicks and item cancels in shared members
 * that the tests read back. World y grows upwards, so content at its top has the lowest y, -700,
 * and scrolling down raises y to 0. Touch tests give world points, while items are placed in
 * content coordinates.
 */
#include "engine/ui/scroll_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "support/director_fixture.h"

namespace {

using eng::Size;
using eng::Vec2;
using eng::ui::ScrollView;
using eng::ui::Widget;

// A 200 x 300 view at (100, 100) over a 1000 x 1000 content.
class ScrollViewTest : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        view = ScrollView::create();
        view->setContentSize(Size(200, 300));
        view->setPosition(Vec2(100, 100));
        view->setInnerContainerSize(Size(1000, 1000));
        // Scrolling is left out because it reports progress; what remains in ends can be compared
        // as a whole list.
        view->addEventListener([this](eng::Ref*, ScrollView::EventType type) {
            if (type != ScrollView::EventType::Scrolling)
                ends.push_back(type);
        });
        scene()->addChild(view);
    }

    // A touch-enabled panel in the content whose taps and touch ends are counted.
    eng::ui::Layout* addItem(Vec2 position) {
        eng::ui::Layout* item = eng::ui::Layout::create();
        item->setContentSize(Size(100, 100));
        item->setPosition(position);
        item->setTouchEnabled(true);
        item->addClickEventListener([this](eng::Ref*) { ++clicks; });
        item->addTouchEventListener([this](eng::Ref*, Widget::TouchEventType type) {
            if (type == Widget::TouchEventType::Cancelled)
                ++cancels;
        });
        // Added to the inner container, not to the view, so the item moves with the content. Its
        // world corner is view + content + position: for (50, 750) at the top, y is 100 - 700 +
        // 750 = 150.
        view->getInnerContainer()->addChild(item);
        return item;
    }
    // Runs from 0 (left) to 200 - 1000 = -800 (right) in x, and from -700 (top) to 0 (bottom) in
    // y.
    Vec2 content() const { return view->getInnerContainerPosition(); }

    ScrollView* view = nullptr;
    std::vector<ScrollView::EventType> ends;
    int clicks = 0;
    int cancels = 0;
};

TEST_F(ScrollViewTest, InnerContainerIsAtLeastTheViewAndStartsAtTheTop) {
    EXPECT_EQ(content(), Vec2(0, 300 - 1000));
    view->setInnerContainerSize(Size(50, 50));
    EXPECT_EQ(view->getInnerContainerSize(), Size(200, 300));
    EXPECT_EQ(content(), Vec2(0, 0));
    // Content and view are now the same size, so the scroll range is 300 - 300 = 0; the percentage
    // must still come out as 0.
    EXPECT_EQ(view->getScrolledPercentVertical(), 0);
    EXPECT_TRUE(view->isClippingEnabled());
}

TEST_F(ScrollViewTest, PercentJumpsPlaceTheContent) {
    struct Case {
        float vertical, horizontal;
        Vec2 position;
    };
    // x is -800 * horizontal / 100 and y is -700 + 700 * vertical / 100, so {50, 25} gives (-200,
    // -350).
    const Case cases[] = {
        {0, 0, Vec2(0, -700)},        // top left
        {100, 100, Vec2(-800, 0)},    // bottom right
        {50, 25, Vec2(-200, -350)},   // in between
        {-20, 130, Vec2(-800, -700)}  // clamped
    };
    for (const Case& c : cases) {
        view->jumpToPercentVertical(c.vertical);
        view->jumpToPercentHorizontal(c.horizontal);
        EXPECT_EQ(content(), c.position) << c.vertical << "% " << c.horizontal << "%";
        EXPECT_FLOAT_EQ(view->getScrolledPercentVertical(), std::clamp(c.vertical, 0.0f, 100.0f));
        EXPECT_FLOAT_EQ(view->getScrolledPercentHorizontal(),
                        std::clamp(c.horizontal, 0.0f, 100.0f));
    }
    // The last case left the content at (-800, -700), so both jumps have a way to go.
    view->jumpToBottom();
    view->jumpToLeft();
    EXPECT_EQ(content(), Vec2(0, 0));
}

TEST_F(ScrollViewTest, TimedScrollEndsExactlyOnTime) {
    struct Case {
        bool attenuated;
        // 0.75 is what a quadratic ease-out gives at half time: 1 - 0.5 * 0.5. That puts y at
        // -175, against -350 for the even scroll.
        float shareAtHalfTime;  // of the way, after half the time
    };
    for (const Case c : {Case{false, 0.5f}, Case{true, 0.75f}}) {
        view->jumpToTop();
        // Drops the previous round's ScrollToBottom; the check below wants exactly one event per
        // scroll.
        ends.clear();
        view->scrollToBottom(0.5f, c.attenuated);
        // Half of the 0.5 seconds, at 60 frames a second.
        stepFrames(15);
        EXPECT_NEAR(content().y, -700 + 700 * c.shareAtHalfTime, 0.5f) << c.attenuated;
        EXPECT_TRUE(view->isAutoScrolling());
        stepFrames(15);
        EXPECT_EQ(content().y, 0) << c.attenuated;
        EXPECT_FALSE(view->isAutoScrolling());
        EXPECT_EQ(ends, std::vector<ScrollView::EventType>{ScrollView::EventType::ScrollToBottom});
    }
}

TEST_F(ScrollViewTest, DragFollowsTheDirection) {
    struct Case {
        ScrollView::Direction direction;
        Vec2 moved;
    };
    using D = ScrollView::Direction;
    const Case cases[] = {
        {D::Vertical, Vec2(0, 30)},
        {D::Horizontal, Vec2(-20, 0)},
        {D::Both, Vec2(-20, 30)},
        {D::None, Vec2()},
    };
    for (const Case& c : cases) {
        view->setDirection(c.direction);
        // Starting in the middle, at (-400, -350), leaves room to move either way on both axes, so
        // the ends of the content cannot hide a movement.
        view->jumpToPercentVertical(50);
        view->jumpToPercentHorizontal(50);
        const Vec2 start = content();
        touchDown(0, Vec2(200, 200));
        touchMove(0, Vec2(180, 230));
        EXPECT_EQ(content() - start, c.moved) << static_cast<int>(c.direction);
        touchCancel(0);
    }
}

TEST_F(ScrollViewTest, DragBeginningOnAnItemTakesOverPastTheThreshold) {
    // The item lies under (150..250, 150..250) in the world.
    addItem(Vec2(50, 750));
    const float top = content().y;
    touchDown(0, Vec2(200, 200));
    touchMove(0, Vec2(200, 205));
    EXPECT_EQ(content().y, top);  // within the threshold: the item keeps it
    touchMove(0, Vec2(200, 230));
    // The takeover counts from the finger's last position, not from where it went down: 230 - 205
    // = 25. The 5 points spent within the threshold are not made up later.
    EXPECT_EQ(content().y, top + 25);
    touchMove(0, Vec2(200, 240));
    EXPECT_EQ(content().y, top + 35);
    touchUp(0);
    EXPECT_EQ(clicks, 0);
    // The item hears one Cancelled in place of a click, although the finger went up after starting
    // on it.
    EXPECT_EQ(cancels, 1);

    // A tap on it is the item's alone.
    view->jumpToTop();
    stepFrames(2);
    tap(Vec2(200, 200));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(content().y, top);
}

// An item that zooms itself on press and records its looks.
class ZoomingItem : public Widget {
  public:
    static ZoomingItem* create() {
        return eng::createAutoreleased<ZoomingItem>([](ZoomingItem& item) { return item.init(); });
    }
    std::vector<std::string> looks;

  protected:
    void onPressStateChangedToNormal() override { looks.push_back("normal"); }
    void onPressStateChangedToPressed() override { looks.push_back("pressed"); }
    // Makes the press zoom act on the item itself, so the test can read it from getScale().
    eng::Node* getPressZoomNode() override { return this; }
};

TEST_F(ScrollViewTest, ItemStaysUnpressedOnceTheViewTookItsDrag) {
    ZoomingItem* item = ZoomingItem::create();
    item->setContentSize(Size(100, 100));
    item->setPosition(Vec2(100, 800));  // centred at (200, 200) in the world
    item->setTouchEnabled(true);
    item->setPressedActionEnabled(true);
    view->getInnerContainer()->addChild(item);
    item->looks.clear();

    touchDown(0, Vec2(200, 200));
    // Twice the zoom's duration, so the press zoom has finished before its scale is checked.
    stepSeconds(2 * Widget::kZoomDuration);
    EXPECT_FLOAT_EQ(item->getScale(), 1 + item->getZoomScale());
    touchMove(0, Vec2(200, 220));  // the view takes it over
    // Each move: no new press, and the zoom back runs on undisturbed.
    for (int frame = 0; frame < 6; ++frame) {
        // The content follows the finger, so the item stays under it on each move. A hit test
        // alone would press it again.
        touchMove(0, Vec2(200, 222 + 2.0f * float(frame)));
        EXPECT_FALSE(item->isHighlighted());
        stepFrame();
    }
    // Reached only if the zoom back ran to its end within the six frames; restarting it on each
    // move would leave the scale above 1.
    EXPECT_EQ(item->getScale(), 1);
    touchUp(0);
    EXPECT_EQ(item->looks, (std::vector<std::string>{"pressed", "normal"}));
}

TEST_F(ScrollViewTest, TouchPositionsFollowADragBegunOnAnItem) {
    addItem(Vec2(50, 750));
    touchDown(0, Vec2(200, 200));
    EXPECT_EQ(view->getTouchBeganPosition(), Vec2(200, 200));
    EXPECT_EQ(view->getTouchMovePosition(), Vec2(200, 200));
    touchMove(0, Vec2(200, 205));  // still the item's
    EXPECT_EQ(view->getTouchMovePosition(), Vec2(200, 205));
    touchMove(0, Vec2(210, 240));
    EXPECT_EQ(view->getTouchMovePosition(), Vec2(210, 240));
    touchUp(0);
    EXPECT_EQ(view->getTouchBeganPosition(), Vec2(200, 200));
    // touchUp names no point, so the end position is that of the last move.
    EXPECT_EQ(view->getTouchEndPosition(), Vec2(210, 240));
}

TEST_F(ScrollViewTest, ContentScrolledOutOfTheViewTakesNoTouch) {
    // Its top half lies below the view's bottom edge (y 100) in the world.
    addItem(Vec2(0, 650));
    // The item covers (100..200, 50..150) in the world, so this point is on the item but below the
    // view's edge at 100.
    tap(Vec2(150, 75));
    EXPECT_EQ(clicks, 0);
}

TEST_F(ScrollViewTest, FollowsOneFingerAtATime) {
    const float top = content().y;
    touchDown(0, Vec2(200, 200));
    touchDown(1, Vec2(250, 200));
    touchMove(1, Vec2(250, 260));
    EXPECT_EQ(content().y, top);
    touchMove(0, Vec2(200, 220));
    // 20 is the first finger's movement alone; the second finger's 60 must not turn up here
    // either.
    EXPECT_EQ(content().y, top + 20);
    touchUp(0);
    touchUp(1);
}

}  // namespace
