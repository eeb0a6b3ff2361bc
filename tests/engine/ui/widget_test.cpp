/*
 * Sends simulated touches at widgets in the running scene and checks what their listeners hear, in
 * which order, and which widget gets the touch at all. Touch and click listeners write to one
 * list, so a click's place after "ended" is checked too. Later tests cover removal from within a
 * callback, a container that takes a drag over from its item, and hit testing under a scaled
 * parent.
 */
#include "engine/ui/widget.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/layout.h"
#include "support/director_fixture.h"

namespace {

using eng::Size;
using eng::Vec2;
using eng::ui::Layout;
using eng::ui::Widget;
using Type = Widget::TouchEventType;

// What a widget's listeners heard, in order: "began", "moved", "ended",
// "cancelled", "click".
struct Heard {
    std::vector<std::string> events;

    // The listeners keep a pointer to this object, so it must stay in place and outlive any touch
    // the widget can still receive.
    void listenTo(Widget* widget) {
        widget->addTouchEventListener([this](eng::Ref*, Type type) {
            // Indexed by the enum's value, so the names must stand in the order of the
            // enumerators.
            static const char* const kNames[] = {"began", "moved", "ended", "cancelled"};
            events.push_back(kNames[int(type)]);
        });
        widget->addClickEventListener([this](eng::Ref*) { events.push_back("click"); });
    }
};

// A touch-enabled 100 x 100 widget centred at (200, 200) in the running scene.
class WidgetTest : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        widget = makeWidget(scene(), Vec2(200, 200));
        heard.listenTo(widget);
    }
    // The position is the widget's centre: at (200, 200) it covers 150..250 on both axes, which
    // puts (240, 240) inside and (400, 400) outside.
    static Widget* makeWidget(eng::Node* parent, Vec2 position) {
        Widget* w = Widget::create();
        w->setContentSize(Size(100, 100));
        w->setPosition(position);
        w->setTouchEnabled(true);
        parent->addChild(w);
        return w;
    }

    Widget* widget = nullptr;
    Heard heard;
};

TEST_F(WidgetTest, ReportsEveryPhaseAndClicksWhenReleasedInside) {
    touchDown(0, Vec2(180, 190));
    EXPECT_TRUE(widget->isHighlighted());
    touchMove(0, Vec2(210, 220));
    // The release carries no position of its own. It counts as happening at the last move, here
    // (210, 220), which is also the end position checked below.
    touchUp(0);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"began", "moved", "ended", "click"}));
    EXPECT_EQ(widget->getTouchBeganPosition(), Vec2(180, 190));
    EXPECT_EQ(widget->getTouchEndPosition(), Vec2(210, 220));
    EXPECT_FALSE(widget->isHighlighted());
}

TEST_F(WidgetTest, ReleasedOutsideCancelsWithoutClick) {
    touchDown(0, Vec2(200, 200));
    touchMove(0, Vec2(400, 400));
    EXPECT_FALSE(widget->isHighlighted());
    touchUp(0);
    // A release outside is reported as "cancelled" in place of "ended". The pressed look had
    // already gone when the touch moved out.
    EXPECT_EQ(heard.events, (std::vector<std::string>{"began", "moved", "cancelled"}));

    // Coming back inside before the release counts as inside again.
    heard.events.clear();
    touchDown(0, Vec2(200, 200));
    touchMove(0, Vec2(400, 400));
    touchMove(0, Vec2(240, 240));
    EXPECT_TRUE(widget->isHighlighted());
    touchUp(0);
    EXPECT_EQ(heard.events.back(), "click");
}

TEST_F(WidgetTest, CancelledTouchSendsCancelled) {
    touchDown(0, Vec2(200, 200));
    touchCancel(0);
    EXPECT_EQ(heard.events, (std::vector<std::string>{"began", "cancelled"}));
}

// A widget in front of `widget`, over the same spot.
TEST_F(WidgetTest, SwallowingDecidesWhetherTheTouchReachesWhatLiesBeneath) {
    struct Case {
        bool frontSwallows;
        bool backHears;
    };
    // The panel is added after the fixture's widget and so lies in front of it. It hears the tap
    // in both cases; only the widget behind depends on the flag.
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        SCOPED_TRACE(c.frontSwallows);
        Layout* panel = Layout::create();
        panel->setContentSize(Size(640, 1136));
        panel->setTouchEnabled(true);
        panel->setSwallowTouches(c.frontSwallows);
        Heard panelHeard;
        panelHeard.listenTo(panel);
        scene()->addChild(panel);
        heard.events.clear();

        tap(Vec2(200, 200));
        EXPECT_EQ(panelHeard.events, (std::vector<std::string>{"began", "ended", "click"}));
        EXPECT_EQ(!heard.events.empty(), c.backHears);
        // The panel must go before panelHeard does, since its listeners point there and the next
        // pass taps the same spot.
        panel->removeFromParent();
    }
}

TEST_F(WidgetTest, TakesNoTouchWhenItOrAnAncestorCannot) {
    struct Case {
        const char* name;
        void (*setUp)(Widget* widget, Layout* parent);
    };
    const Case cases[] = {
        {"disabled", [](Widget* w, Layout*) { w->setEnabled(false); }},
        {"touch off", [](Widget* w, Layout*) { w->setTouchEnabled(false); }},
        {"hidden", [](Widget* w, Layout*) { w->setVisible(false); }},
        {"parent disabled", [](Widget*, Layout* p) { p->setEnabled(false); }},
        {"parent hidden", [](Widget*, Layout* p) { p->setVisible(false); }},
        // The parent clips to its own 50 x 50 rect; the touch lies outside it.
        {"clipped away", [](Widget*, Layout* p) { p->setClippingEnabled(true); }},
    };
    // The child covers 50..150 and is tapped at its centre, outside the parent's 0..50 rect. Each
    // pass builds a new pair, so no setting carries over to the next case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Layout* parent = Layout::create();
        parent->setContentSize(Size(50, 50));
        scene()->addChild(parent);
        Widget* child = makeWidget(parent, Vec2(100, 100));
        Heard childHeard;
        childHeard.listenTo(child);
        // Runs last, since makeWidget has just turned touch on and "touch off" has to undo that.
        c.setUp(child, parent);

        tap(Vec2(100, 100));
        EXPECT_TRUE(childHeard.events.empty());
        parent->removeFromParent();
    }
}

TEST_F(WidgetTest, DisablingShowsTheDisabledLookAndBrightOnlyChangesTheLook) {
    EXPECT_EQ(widget->getBrightStyle(), Widget::BrightStyle::Normal);
    widget->setEnabled(false);
    EXPECT_EQ(widget->getBrightStyle(), Widget::BrightStyle::None);
    widget->setEnabled(true);
    // Gives the same None style as disabling, but the widget still takes touches, as the click
    // below shows.
    widget->setBright(false);
    EXPECT_EQ(widget->getBrightStyle(), Widget::BrightStyle::None);
    tap(Vec2(200, 200));
    EXPECT_EQ(heard.events.back(), "click");
}

TEST_F(WidgetTest, CallbackMayRemoveTheWidget) {
    // The widget leaves the scene while its own click is still being delivered, so the touch
    // handling has to get through the rest of the call. The frame stepped afterwards runs with the
    // widget gone.
    widget->addClickEventListener(
        [](eng::Ref* sender) { static_cast<Widget*>(sender)->removeFromParent(); });
    tap(Vec2(200, 200));
    EXPECT_EQ(scene()->getChildrenCount(), 0u);
    stepFrame();
}

// A container that records its items' touch phases and takes a drag over
// once it has moved.
class InterceptingPanel : public Layout {
  public:
    static InterceptingPanel* create() {
        return eng::createAutoreleased<InterceptingPanel>(
            [](InterceptingPanel& p) { return p.init(); });
    }
    void interceptTouchEvent(Type type, Widget* sender, eng::Touch* touch) override {
        phases.push_back(type);
        // Yields on each move, not just the first, so yielding a touch that was already given up
        // must do no harm.
        if (type == Type::Moved)
            sender->yieldTouch();
        Layout::interceptTouchEvent(type, sender, touch);
    }
    std::vector<Type> phases;
};

TEST_F(WidgetTest, ChildTouchesPropagateToTheNearestWidgetAncestorWhichCanTakeADragOver) {
    InterceptingPanel* panel = InterceptingPanel::create();
    panel->setContentSize(Size(640, 1136));
    scene()->addChild(panel);
    // A plain node between them, as a table cell's background sprite.
    eng::Node* plain = eng::Node::create();
    panel->addChild(plain);
    Widget* item = makeWidget(plain, Vec2(400, 400));
    Heard itemHeard;
    itemHeard.listenTo(item);

    tap(Vec2(400, 400));
    // A tap has no move, so the panel never takes over and the item still clicks. The plain node
    // between them does not stop the events on their way up.
    EXPECT_EQ(panel->phases, (std::vector<Type>{Type::Began, Type::Ended}));
    EXPECT_EQ(itemHeard.events.back(), "click");

    panel->phases.clear();
    itemHeard.events.clear();
    touchDown(0, Vec2(400, 400));
    touchMove(0, Vec2(400, 410));
    // Still on the item, but the panel has it: no pressed look, no click.
    touchMove(0, Vec2(400, 405));
    // (400, 405) is well inside the item's 350..450, so only the yield during the first move
    // explains the missing highlight.
    EXPECT_FALSE(item->isHighlighted());
    touchUp(0);
    // The two lists end differently for the same release: the panel is told Ended, while the
    // item's own listeners hear "cancelled" and no click.
    EXPECT_EQ(panel->phases,
              (std::vector<Type>{Type::Began, Type::Moved, Type::Moved, Type::Ended}));
    EXPECT_EQ(itemHeard.events, (std::vector<std::string>{"began", "moved", "moved", "cancelled"}));

    // The next touch starts afresh.
    tap(Vec2(400, 400));
    EXPECT_EQ(itemHeard.events.back(), "click");

    // Cuts the panel off even from the Began of the item's touches, so it could no longer take a
    // drag over.
    item->setPropagateTouchEvents(false);
    panel->phases.clear();
    tap(Vec2(400, 400));
    EXPECT_TRUE(panel->phases.empty());
}

TEST_F(WidgetTest, HitTestIsInWorldSpace) {
    Layout* parent = Layout::create();
    parent->setPosition(Vec2(300, 300));
    parent->setScale(2);
    scene()->addChild(parent);
    // Its rect, 0..100 in the parent, lies at 300..500 in the world.
    Widget* child = makeWidget(parent, Vec2(50, 50));
    // A world point maps to (p - 300) / 2 in the parent: 305 gives 2.5 and 495 gives 97.5, both
    // within 0..100, while 299 gives -0.5 and 501 gives 100.5, just outside.
    EXPECT_TRUE(child->hitTest(Vec2(305, 305)));
    EXPECT_TRUE(child->hitTest(Vec2(495, 495)));
    EXPECT_FALSE(child->hitTest(Vec2(299, 400)));
    EXPECT_FALSE(child->hitTest(Vec2(400, 501)));
}

}  // namespace
