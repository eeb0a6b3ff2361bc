/*
 * Puts panels into a running scene and checks when they draw, how their clips nest, how a
 * background image follows the panel, and which panel gets a touch. Panels come from addPanel, and
 * most checks read the panel's getters straight afterwards. The clipping test instead draws one
 * frame through a RecordingRenderer and compares the recorded order and rectangles. Touches are
 * sent as taps in world coordinates, so the panel positions decide who is hit.
 */
#include "engine/ui/layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/renderer.h"
#include "engine/ui/scale9_sprite.h"
#include "support/widget_fixture.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::Vec2;
using eng::ui::Layout;

// Records the clip pushes and pops and the nodes drawn, in order.
class RecordingRenderer : public eng::Renderer {
  public:
    // The transform is ignored and the node is known by its name alone, so panels in one recording
    // need different names.
    void drawNode(const eng::Node& node, const eng::AffineTransform&) override {
        steps.push_back("draw " + node.getName());
    }
    // The rectangle goes into its own list, so order and geometry are checked apart: clips[n]
    // belongs to the n-th "push" in steps.
    void pushClip(const Rect& rect) override {
        clips.push_back(rect);
        steps.push_back("push");
    }
    void popClip() override { steps.push_back("pop"); }

    std::vector<std::string> steps;
    std::vector<Rect> clips;
};

class LayoutTest : public testing_support::WidgetFixture {
  protected:
    // The position is in the parent's space, so a scaled parent moves and enlarges the panel in
    // the world.
    Layout* addPanel(eng::Node* parent, Vec2 position, Size size, const std::string& name) {
        Layout* panel = Layout::create();
        panel->setPosition(position);
        panel->setContentSize(size);
        panel->setName(name);
        parent->addChild(panel);
        return panel;
    }
    // One frame drawn through `recorder`.
    void drawFrame(RecordingRenderer& recorder) {
        // The recorder is a local of the calling test, so the fixture's renderer goes back in
        // right after the frame; otherwise the director would keep a pointer to a dead object.
        director().setRenderer(&recorder);
        stepFrame();
        director().setRenderer(&renderer());
    }
};

TEST_F(LayoutTest, DrawsOnlyWithABackgroundColour) {
    Layout* panel = addPanel(scene(), Vec2(), Size(100, 100), "panel");
    // addPanel sets none of these, so they are the defaults of a new panel.
    EXPECT_EQ(panel->getAnchorPoint(), Vec2());
    EXPECT_FALSE(panel->isDrawable());
    EXPECT_FALSE(panel->isTouchEnabled());

    panel->setBackgroundColorType(Layout::BackgroundColorType::Solid);
    panel->setBackgroundColor(eng::Color3B(0, 0, 0));
    panel->setBackgroundColorOpacity(180);
    EXPECT_TRUE(panel->isDrawable());
    EXPECT_EQ(panel->getBackgroundColor(), eng::Color3B(0, 0, 0));
    EXPECT_EQ(panel->getBackgroundColorOpacity(), 180);

    panel->setBackgroundColorType(Layout::BackgroundColorType::Gradient);
    panel->setBackgroundColor(eng::Color3B(255, 0, 0), eng::Color3B(0, 0, 255));
    EXPECT_EQ(panel->getBackgroundStartColor(), eng::Color3B(255, 0, 0));
    EXPECT_EQ(panel->getBackgroundEndColor(), eng::Color3B(0, 0, 255));
    // No vector was set, so this is the default direction, pointing down because y grows upward.
    EXPECT_EQ(panel->getBackgroundColorVector(), Vec2(0, -1));
}

TEST_F(LayoutTest, ClipsItsChildrenToItsWorldRect) {
    Layout* outer = addPanel(scene(), Vec2(100, 100), Size(200, 200), "outer");
    outer->setScale(2);  // covers 100..500 in the world
    // The parent's scale applies to both numbers: the corner is at 100 + 150 * 2 = 400 and the
    // side is 100 * 2 = 200.
    Layout* inner = addPanel(outer, Vec2(150, 150), Size(100, 100), "inner");
    inner->setBackgroundColorType(Layout::BackgroundColorType::Solid);
    inner->setClippingEnabled(true);
    Layout* child = addPanel(inner, Vec2(), Size(10, 10), "child");
    child->setBackgroundColorType(Layout::BackgroundColorType::Solid);

    // Inner covers 400..600 in the world; only 400..500 is inside outer.
    EXPECT_EQ(inner->getClippingRect(), Rect(400, 400, 200, 200));
    // An ancestor limits the rectangle once its own clipping is on: the span 400..600 is cut at
    // outer's edge, 500, which leaves 100.
    outer->setClippingEnabled(true);
    EXPECT_EQ(inner->getClippingRect(), Rect(400, 400, 100, 100));

    RecordingRenderer recorder;
    drawFrame(recorder);
    // Outer has no background, so it adds a clip but no draw. Child has no clipping, so it adds a
    // draw but no push. Both pops follow child's draw, because a clip must stay in force until the
    // children are drawn.
    EXPECT_EQ(recorder.steps,
              (std::vector<std::string>{"push", "push", "draw inner", "draw child", "pop", "pop"}));
    ASSERT_EQ(recorder.clips.size(), 2u);
    EXPECT_EQ(recorder.clips[0], Rect(100, 100, 400, 400));
    EXPECT_EQ(recorder.clips[1], Rect(400, 400, 100, 100));
}

TEST_F(LayoutTest, BackgroundImageStretchesToThePanel) {
    writeImage("bg.png", 20, 10);
    Layout* panel = addPanel(scene(), Vec2(), Size(200, 100), "panel");
    panel->setBackgroundImageScale9Enabled(true);
    // Insets set before there is an image must still reach the sprite made later. In the 20 x 10
    // image they leave borders of 4 at the sides and 2 at top and bottom.
    panel->setBackgroundImageCapInsets(Rect(4, 2, 12, 6));
    panel->setBackgroundImage("bg.png");
    eng::ui::Scale9Sprite* image = panel->getBackgroundImageRenderer();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->getContentSize(), Size(200, 100));
    // The image is placed by its centre: half of 200 x 100.
    EXPECT_EQ(image->getPosition(), Vec2(100, 50));
    EXPECT_TRUE(image->isScale9Enabled());
    EXPECT_EQ(image->getCapInsets(), Rect(4, 2, 12, 6));
    EXPECT_EQ(panel->getBackgroundImageTextureSize(), Size(20, 10));

    // Drawn below what the game adds.
    eng::Node* added = eng::Node::create();
    panel->addChild(added);
    // Sorting puts the children in drawing order, so the front of the list is what is drawn first.
    panel->sortAllChildren();
    EXPECT_EQ(panel->getChildren().front(), image);

    panel->setContentSize(Size(300, 40));
    EXPECT_EQ(image->getContentSize(), Size(300, 40));

    // A failed load drops the earlier image instead of keeping it, and the file name becomes
    // empty.
    panel->setBackgroundImage("absent.png");
    EXPECT_TRUE(logged("absent.png"));
    EXPECT_EQ(panel->getBackgroundImageRenderer(), nullptr);
    EXPECT_EQ(panel->getBackgroundImageFile(), "");
}

TEST_F(LayoutTest, TouchEnabledPanelSwallowsTouchesInsideIt) {
    int behind = 0;
    Layout* back = addPanel(scene(), Vec2(), Size(640, 1136), "back");
    back->setTouchEnabled(true);
    back->addTouchEventListener([&](eng::Ref*, eng::ui::Widget::TouchEventType type) {
        if (type == eng::ui::Widget::TouchEventType::Began)
            ++behind;
    });
    // Added after back, so it lies on top and is offered the touch first. It has no listener:
    // being touch-enabled is enough to swallow.
    Layout* front = addPanel(scene(), Vec2(100, 100), Size(100, 100), "front");
    front->setTouchEnabled(true);

    // The first point lies inside front's 100..200 square, the second outside it but still on
    // back.
    tap(Vec2(150, 150));
    EXPECT_EQ(behind, 0);
    tap(Vec2(250, 250));
    EXPECT_EQ(behind, 1);
}

}  // namespace
