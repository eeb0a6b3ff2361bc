/*
 * Builds buttons from small images of known size and checks which size they report, which renderer
 * they show and how the title and the press zoom behave. The fixture writes the images first, and
 * most tests then place a button in the scene at (300, 300), where the touch tests press it.
 * Because the images differ in size and file name, an assertion can tell from either one which
 * image the button is using. Animated checks step the clock by hand, so a press has to be followed
 * by enough frames before the scale is read.
 */
#include "engine/ui/button.h"

#include <gtest/gtest.h>

#include "engine/scene/label.h"
#include "engine/scene/texture.h"
#include "engine/ui/scale9_sprite.h"
#include "support/widget_fixture.h"

namespace {

using eng::Size;
using eng::Vec2;
using eng::ui::Button;
using eng::ui::Scale9Sprite;

// Images: normal 120 x 60, pressed 130 x 70, disabled 110 x 50, other 200 x 80.
class ButtonTest : public testing_support::WidgetFixture {
  protected:
    // The images are written again for each test, after the base fixture is ready, so a test can
    // load any of the four by bare file name.
    void SetUp() override {
        WidgetFixture::SetUp();
        writeImage("normal.png", 120, 60);
        writeImage("pressed.png", 130, 70);
        writeImage("disabled.png", 110, 50);
        writeImage("other.png", 200, 80);
    }
    // Touches in the tests are sent to (300, 300), so the position set here must stay in step with
    // them. Passing other file names replaces the pressed or disabled image, while the normal one
    // is fixed.
    Button* addButton(const std::string& pressed = "pressed.png",
                      const std::string& disabled = "disabled.png") {
        Button* button = Button::create("normal.png", pressed, disabled);
        button->setPosition(Vec2(300, 300));
        scene()->addChild(button);
        return button;
    }
    // Goes through the renderer the button says it is showing and compares by texture path, so a
    // test sees a wrong image even if the right renderer is visible.
    static const std::string& shownFile(const Button* button) {
        return button->getShownRenderer()->getTexture()->getPath();
    }
};

// A size set while the button follows its image is remembered but not reported. It takes effect
// once following is switched off, and switching following on again brings back the 120 x 60 of the
// normal image.
TEST_F(ButtonTest, FollowsItsNormalImageUntilToldOtherwise) {
    Button* button = addButton();
    EXPECT_EQ(button->getContentSize(), Size(120, 60));
    button->setContentSize(Size(300, 90));
    EXPECT_EQ(button->getContentSize(), Size(120, 60));

    button->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(button->getContentSize(), Size(300, 90));
    // All three renderers have to be stretched, not just the visible one, or the button would
    // change size on a press. The centre of 300 x 90 is (150, 45).
    for (Scale9Sprite* renderer : {button->getRendererNormal(), button->getRendererClicked(),
                                   button->getRendererDisabled()}) {
        EXPECT_EQ(renderer->getContentSize(), Size(300, 90));
        EXPECT_EQ(renderer->getPosition(), Vec2(150, 45));
    }
    button->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(button->getContentSize(), Size(120, 60));
}

// Nine-slicing makes the set size count at once, without a call to
// ignoreContentAdaptWithSize(false) first.
TEST_F(ButtonTest, NineSliceUsesTheSetSizeAndTurningItOffRestoresFollowing) {
    Button* button = addButton();
    button->setScale9Enabled(true);
    // The insets leave a border of 10 on each side of the 120 x 60 image: 120 - 10 - 100 = 10
    // across and 60 - 10 - 40 = 10 down.
    button->setCapInsets(eng::Rect(10, 10, 100, 40));
    button->setContentSize(Size(400, 100));
    EXPECT_EQ(button->getContentSize(), Size(400, 100));
    EXPECT_TRUE(button->getRendererNormal()->isScale9Enabled());
    EXPECT_EQ(button->getRendererNormal()->getCapInsets(), eng::Rect(10, 10, 100, 40));
    // Following the image is refused while nine-sliced.
    button->ignoreContentAdaptWithSize(true);
    EXPECT_EQ(button->getContentSize(), Size(400, 100));

    // Turning nine-slicing off drops the 400 x 100 size in favour of the image's own, with no
    // further call needed to follow the image.
    button->setScale9Enabled(false);
    EXPECT_EQ(button->getContentSize(), Size(120, 60));
    EXPECT_FALSE(button->getRendererNormal()->isScale9Enabled());
}

// Loading another image must change the texture inside the existing renderer. Replacing the
// renderer would orphan nodes that callers attached to it, such as the badge here.
TEST_F(ButtonTest, TextureSwapKeepsTheRenderersChildren) {
    Button* button = addButton();
    Scale9Sprite* renderer = button->getRendererNormal();
    eng::Node* badge = eng::Node::create();
    renderer->addChild(badge);

    button->loadTextureNormal("other.png");
    EXPECT_EQ(button->getRendererNormal(), renderer);
    EXPECT_EQ(badge->getParent(), renderer);
    EXPECT_EQ(renderer->getTexture()->getPath(), "other.png");
    EXPECT_EQ(button->getContentSize(), Size(200, 80));
    EXPECT_EQ(button->getNormalFile(), "other.png");
}

// A failed load leaves the file name as well as the size untouched, so getNormalFile() keeps
// naming the image that is really in use.
TEST_F(ButtonTest, MissingImageLogsAndKeepsTheOldOne) {
    Button* button = addButton();
    button->loadTextureNormal("absent.png");
    EXPECT_TRUE(logged("absent.png"));
    EXPECT_EQ(button->getNormalFile(), "normal.png");
    EXPECT_EQ(button->getContentSize(), Size(120, 60));
}

// Covers the route through real touches and the route through direct state calls. Both end in the
// same choice of renderer.
TEST_F(ButtonTest, ShowsTheImageOfItsState) {
    Button* button = addButton();
    EXPECT_EQ(shownFile(button), "normal.png");
    touchDown(0, Vec2(300, 300));
    EXPECT_EQ(shownFile(button), "pressed.png");
    EXPECT_TRUE(button->getRendererClicked()->isVisible());
    EXPECT_FALSE(button->getRendererNormal()->isVisible());
    touchUp(0);
    EXPECT_EQ(shownFile(button), "normal.png");
    // Bright is switched off without disabling the button, which shows that the disabled image
    // depends on the bright state by itself.
    button->setBright(false);
    EXPECT_EQ(shownFile(button), "disabled.png");

    // Without pressed or disabled images the normal one stands in.
    Button* plain = Button::create("normal.png");
    // This button is never added to the scene, so its state is set directly rather than by touch.
    plain->setHighlighted(true);
    EXPECT_EQ(plain->getShownRenderer(), plain->getRendererNormal());
    plain->setEnabled(false);
    EXPECT_EQ(plain->getShownRenderer(), plain->getRendererNormal());
    EXPECT_TRUE(plain->getRendererNormal()->isVisible());
}

// The zoom acts on the node that holds the renderers, not on the button, so children that callers
// add to the button keep their scale.
TEST_F(ButtonTest, ZoomsItsRenderersWhilePressed) {
    Button* button = addButton();
    button->setPressedActionEnabled(true);
    button->setZoomScale(0.1f);
    eng::Node* added = eng::Node::create();
    button->addChild(added);
    // The zoomed node is reached as the parent of a renderer. The title must share that parent, or
    // it would stay still while the image behind it grows.
    eng::Node* zoomed = button->getRendererNormal()->getParent();
    // An action's first frame only starts it.
    const float kZoomTime = Button::kZoomDuration + kFrame;
    ASSERT_EQ(button->getTitleRenderer()->getParent(), zoomed);

    touchDown(0, Vec2(300, 300));
    stepSeconds(kZoomTime);
    // A zoom scale of 0.1 is added to the resting scale: 1 + 0.1 = 1.1.
    EXPECT_FLOAT_EQ(zoomed->getScale(), 1.1f);
    EXPECT_FLOAT_EQ(added->getScale(), 1);
    touchUp(0);
    stepSeconds(kZoomTime);
    EXPECT_FLOAT_EQ(zoomed->getScale(), 1);

    // With the press action off, the same touch and the same wait must leave the scale at 1.
    button->setPressedActionEnabled(false);
    touchDown(0, Vec2(300, 300));
    stepSeconds(kZoomTime);
    EXPECT_FLOAT_EQ(zoomed->getScale(), 1);
    touchUp(0);
}

// The title settings are made through the button and read back both from it and from the label, so
// the two cannot drift apart.
TEST_F(ButtonTest, TitleIsALabelAtTheCentre) {
    Button* button = addButton();
    button->setTitleText("Play");
    button->setTitleFontSize(30);
    button->setTitleColor(eng::Color3B(10, 20, 30));
    button->setTitleFontName("Verdana-Bold");

    eng::Label* title = button->getTitleLabel();
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title, button->getTitleRenderer());
    EXPECT_EQ(title->getString(), "Play");
    EXPECT_EQ(button->getTitleText(), "Play");
    EXPECT_FLOAT_EQ(button->getTitleFontSize(), 30);
    EXPECT_EQ(button->getTitleColor(), eng::Color3B(10, 20, 30));
    EXPECT_EQ(button->getTitleFontName(), "Verdana-Bold");
    // The centre of the 120 x 60 button is (60, 30).
    EXPECT_EQ(title->getPosition(), Vec2(60, 30));
    EXPECT_GT(title->getContentSize().width, 0);
}

// With no image to follow, the size comes from the title. The width check rules out the case where
// both sizes are equal because both are empty.
TEST_F(ButtonTest, WithoutAnImageItTakesItsTitlesSize) {
    Button* button = Button::create();
    button->setTitleText("Only text");
    EXPECT_EQ(button->getContentSize(), button->getTitleLabel()->getContentSize());
    EXPECT_GT(button->getContentSize().width, 0);
}

}  // namespace
