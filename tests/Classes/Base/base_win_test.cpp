/*
 * Checks how a BaseWin opens, blocks touches and closes. The windows under test sit above a button
 * that fills the screen, so its click count shows whether a touch got through. Tests open a
 * window, step time to the phase they need, tap the close button or the area below the panel, and
 * then look at the window's parent and the panel's scale. A second window type overrides the close
 * handler to show that closing is that handler's work.
 */
#include "Base/BaseWin.h"

#include <vector>

#include "../shell_fixture.h"
#include "engine/ui/button.h"
#include "engine/ui/layout.h"

namespace {

using TouchType = eng::ui::Widget::TouchEventType;

// A window with a 400 x 300 panel at the window's centre and its close
// button at the panel's top right.
class TestWin : public BaseWin {
  public:
    static TestWin* create() {
        return eng::createAutoreleased<TestWin>([](TestWin& win) { return win.init(); });
    }
    bool init() override {
        if (!BaseWin::init()) {
            return false;
        }
        auto* panel = eng::ui::Layout::create();
        panel->setContentSize(eng::Size(400, 300));
        panel->setAnchorPoint(eng::Vec2(0.5f, 0.5f));
        panel->setPosition(eng::Vec2(320, 568));
        auto* closeButton = eng::ui::Button::create("close.png");
        // The tag is what marks this button as the close button, so it is set before createClose
        // runs.
        closeButton->setTag(TAG_CLOSE_BUTTON);
        closeButton->setPosition(eng::Vec2(370, 270));
        panel->addChild(closeButton);
        addChild(panel);
        // The root is set before createClose and createBeginAni, which take no arguments and so
        // depend on what the window already holds.
        setRoot(panel);
        createClose();
        createBeginAni();
        return true;
    }
};

// Takes the close button's events itself.
class OwnCloseWin : public TestWin {
  public:
    // A static create is not virtual: the inherited one would build a plain TestWin without the
    // overridden handler.
    static OwnCloseWin* create() {
        return eng::createAutoreleased<OwnCloseWin>([](OwnCloseWin& win) { return win.init(); });
    }
    // The base handler is not called, so the events are recorded and nothing closes the window.
    void onCloseEvt(eng::Ref*, TouchType type) override { events.push_back(type); }
    std::vector<TouchType> events;
};

class BaseWinTest : public ShellFixture {
  protected:
    // The panel's lower left corner is (320 - 200, 568 - 150) = (120, 418); adding the button's
    // place (370, 270) gives (490, 688).
    const eng::Vec2 kClosePoint{320 - 200 + 370, 568 - 150 + 270};
    // The panel's lower edge is at 418, so a touch at height 200 meets only the overlay and
    // whatever lies under it.
    const eng::Vec2 kBelowPanel{320, 200};

    void SetUp() override {
        ShellFixture::SetUp();
        writeImage("close.png", 40, 40);
        runScene(eng::Scene::create());
        // A button on the screen under every window, to see what gets through.
        auto* under = eng::ui::Button::create("close.png");
        under->setContentSize(eng::Size(640, 1136));
        under->ignoreContentAdaptWithSize(false);
        under->setPosition(eng::Vec2(320, 568));
        under->addClickEventListener([this](eng::Ref*) { ++screenClicks; });
        scene()->addChild(under);
    }

    template <typename Win>
    Win* open() {
        Win* win = Win::create();
        scene()->addChild(win);
        return win;
    }
    bool isOnScreen(eng::Node* win) const { return win->getParent() != nullptr; }

    int screenClicks = 0;
};

TEST_F(BaseWinTest, OpensDimmedAndScalesThePanelIn) {
    TestWin* win = open<TestWin>();
    eng::ui::Layout* overlay = win->getOverlay();
    EXPECT_EQ(overlay->getContentSize(), eng::Size(640, 1136));
    EXPECT_EQ(overlay->getBackgroundColorType(), eng::ui::Layout::BackgroundColorType::Solid);
    EXPECT_EQ(overlay->getBackgroundColor(), eng::Color3B(0, 0, 0));
    EXPECT_EQ(overlay->getBackgroundColorOpacity(), 180);
    // The opening starts from a tenth of the size, and its action is already on the panel before
    // any frame has run.
    EXPECT_FLOAT_EQ(win->getRoot()->getScale(), 0.1f);
    EXPECT_NE(win->getRoot()->getActionByTag(BaseWin::TAG_WIN_ACTION), nullptr);

    stepSeconds(BaseWin::kOpenSeconds + kFrame);
    EXPECT_FLOAT_EQ(win->getRoot()->getScale(), 1.0f);
    EXPECT_EQ(win->getRoot()->getActionByTag(BaseWin::TAG_WIN_ACTION), nullptr);
}

TEST_F(BaseWinTest, CloseDuringTheScaleInIsIgnored) {
    // The tests that may see the window leave the scene hold a reference, so it can still be
    // examined afterwards.
    eng::RefPtr<TestWin> win(open<TestWin>());
    stepFrame();
    tap(kClosePoint);
    // A full second is longer than opening and closing together, so a tap that was kept for later
    // would show up as a missing window.
    stepSeconds(1);
    EXPECT_TRUE(isOnScreen(win.get()));
    EXPECT_FLOAT_EQ(win->getRoot()->getScale(), 1.0f);
}

TEST_F(BaseWinTest, CloseShrinksThePanelBlockingInputThenRemovesTheWindow) {
    eng::RefPtr<TestWin> win(open<TestWin>());
    stepSeconds(0.1f);
    tap(kClosePoint);
    stepFrames(2);
    EXPECT_LT(win->getRoot()->getScale(), 1.0f);

    // Mid-way: a second close and a touch on the screen reach nothing.
    tap(kClosePoint);
    tap(kBelowPanel);
    // Together with the two frames above this is still short of the whole closing time, so the
    // window has to be there.
    stepSeconds(BaseWin::kCloseSeconds / 2);
    EXPECT_TRUE(isOnScreen(win.get()));

    stepSeconds(BaseWin::kCloseSeconds / 2 + 2 * kFrame);
    EXPECT_FALSE(isOnScreen(win.get()));
    EXPECT_EQ(screenClicks, 0);
    // The same tap now reaches the button underneath, which proves that the zero count above came
    // from blocking and not from a point that misses.
    tap(kBelowPanel);
    EXPECT_EQ(screenClicks, 1);
}

TEST_F(BaseWinTest, OverlaySwallowsTouchesWithOrWithoutItsColour) {
    TestWin* win = open<TestWin>();
    stepSeconds(0.1f);
    tap(kBelowPanel);
    EXPECT_EQ(screenClicks, 0);

    // Removing the colour must change only the look; the next tap checks that touches are still
    // swallowed.
    win->removeLayoutColor();
    EXPECT_EQ(win->getOverlay()->getBackgroundColorType(),
              eng::ui::Layout::BackgroundColorType::None);
    tap(kBelowPanel);
    EXPECT_EQ(screenClicks, 0);
}

TEST_F(BaseWinTest, AnOverriddenCloseHandlerGetsTheButtonsEvents) {
    eng::RefPtr<OwnCloseWin> win(open<OwnCloseWin>());
    stepSeconds(0.1f);
    tap(kClosePoint);
    stepSeconds(1);
    // Began and Ended both arrive, so an overriding handler has to tell the phases apart itself.
    EXPECT_EQ(win->events, (std::vector<TouchType>{TouchType::Began, TouchType::Ended}));
    EXPECT_TRUE(isOnScreen(win.get()));
}

}  // namespace
