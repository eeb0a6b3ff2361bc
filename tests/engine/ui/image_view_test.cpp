/*
 * Checks that an image view takes its size from its image, keeps one renderer while images change,
 * passes colour and opacity down to it and stretches it when nine-sliced. The two images differ in
 * size, so the reported size shows which one is loaded. Most tests work on a view outside any
 * scene, while the touch test adds one to the scene because taps have to reach it.
 */
#include "engine/ui/image_view.h"

#include <gtest/gtest.h>

#include "engine/scene/texture.h"
#include "engine/ui/scale9_sprite.h"
#include "support/widget_fixture.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::Vec2;
using eng::ui::ImageView;

class ImageViewTest : public testing_support::WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        writeImage("icon.png", 64, 32);
        writeImage("big.png", 100, 100);
    }
};

// The child stands in for anything a caller hangs on the renderer: it must still be attached after
// the texture changes. The failed load at the end has to leave the last good file in place, which
// is big.png and not the first image.
TEST_F(ImageViewTest, FollowsItsImageAndKeepsItsRendererThroughChanges) {
    ImageView* view = ImageView::create("icon.png");
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getContentSize(), Size(64, 32));
    eng::Node* child = eng::Node::create();
    view->getImageRenderer()->addChild(child);

    view->loadTexture("big.png");
    EXPECT_EQ(view->getContentSize(), Size(100, 100));
    EXPECT_EQ(view->getImageRenderer()->getTexture()->getPath(), "big.png");
    EXPECT_EQ(child->getParent(), view->getImageRenderer());

    view->loadTexture("absent.png");
    EXPECT_TRUE(logged("absent.png"));
    EXPECT_EQ(view->getFile(), "big.png");
}

// The displayed values are read from the renderer, not the view, so this fails if the view stores
// its colour without cascading it. The view has no parent here, so no other node's colour or
// opacity mixes in.
TEST_F(ImageViewTest, ItsColourAndOpacityReachTheImage) {
    ImageView* view = ImageView::create("icon.png");
    ASSERT_NE(view, nullptr);
    view->setColor(eng::Color3B(244, 65, 125));
    view->setOpacity(128);
    EXPECT_EQ(view->getImageRenderer()->getDisplayedColor(), eng::Color3B(244, 65, 125));
    EXPECT_EQ(view->getImageRenderer()->getDisplayedOpacity(), 128);
}

TEST_F(ImageViewTest, NineSlicesToTheSetSize) {
    ImageView* view = ImageView::create("icon.png");
    view->setScale9Enabled(true);
    // On the 64 x 32 icon these insets leave a border of 8 on each side: 64 - 8 - 48 = 8 and 32 -
    // 8 - 16 = 8. No row or column is empty, so all nine slices exist.
    view->setCapInsets(Rect(8, 8, 48, 16));
    view->setContentSize(Size(300, 80));
    EXPECT_EQ(view->getContentSize(), Size(300, 80));
    EXPECT_EQ(view->getImageRenderer()->getContentSize(), Size(300, 80));
    // The renderer sits at the centre of the set size, half of 300 x 80.
    EXPECT_EQ(view->getImageRenderer()->getPosition(), Vec2(150, 40));
    EXPECT_EQ(view->getImageRenderer()->getSlices().size(), 9u);
    view->setScale9Enabled(false);
    EXPECT_EQ(view->getContentSize(), Size(64, 32));
}

// An image view ignores touches by default, even with a click listener added. The same tap is sent
// before and after enabling, so the flag is the one thing that can explain the different count.
TEST_F(ImageViewTest, TakesTouchesOnlyOnceEnabled) {
    ImageView* view = ImageView::create("big.png");
    view->setPosition(Vec2(200, 200));
    scene()->addChild(view);
    int clicks = 0;
    view->addClickEventListener([&](eng::Ref*) { ++clicks; });
    tap(Vec2(200, 200));
    EXPECT_EQ(clicks, 0);
    view->setTouchEnabled(true);
    tap(Vec2(200, 200));
    EXPECT_EQ(clicks, 1);
}

}  // namespace
