/*
 * Checks how a nine-slice sprite cuts its 30 x 20 image into pieces and where it draws them.
 * Slices pair a source rectangle, with y counted down from the top of the image, with a
 * destination rectangle, with y counted up from the bottom of the node. They are listed row by row
 * from the top, left to right, and pieces without width are left out, so an index can mean a
 * different column from test to test. The remaining tests cover plain stretching, texture changes
 * and missing files.
 */
#include "engine/ui/scale9_sprite.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/widget_fixture.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::ui::Scale9Sprite;
using Slices = std::vector<Scale9Sprite::Slice>;

// The order of the pieces matters. The size check comes first because a mismatch would make the
// loop index past the end; ASSERT leaves this helper but not the calling test.
void expectSlices(const Slices& actual, const Slices& expected) {
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        // Adds the index of the slice to a failure message.
        SCOPED_TRACE(i);
        EXPECT_EQ(actual[i].source, expected[i].source);
        EXPECT_EQ(actual[i].destination, expected[i].destination);
    }
}

// A 30 x 20 image: "panel.png".
class Scale9SpriteTest : public testing_support::WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        writeImage("panel.png", 30, 20);
    }
};

TEST_F(Scale9SpriteTest, CutsNinePiecesForASizeAndCapInsets) {
    // Borders: left 5, right 10, top 4, bottom 6 (texture rows run top-down).
    Scale9Sprite* sprite = Scale9Sprite::create("panel.png", Rect(5, 4, 15, 10));
    ASSERT_NE(sprite, nullptr);
    sprite->setScale9Enabled(true);
    // The borders keep their size and the centre takes the rest: 100 - 5 - 10 = 85 wide and 50 - 4
    // - 6 = 40 high. The top row has source y 0 but is drawn at 50 - 4 = 46.
    sprite->setPreferredSize(Size(100, 50));
    // Rows from the top of the image; drawn rows from the top of the node.
    expectSlices(sprite->getSlices(), {
                                          {Rect(0, 0, 5, 4), Rect(0, 46, 5, 4)},
                                          {Rect(5, 0, 15, 4), Rect(5, 46, 85, 4)},
                                          {Rect(20, 0, 10, 4), Rect(90, 46, 10, 4)},
                                          {Rect(0, 4, 5, 10), Rect(0, 6, 5, 40)},
                                          {Rect(5, 4, 15, 10), Rect(5, 6, 85, 40)},
                                          {Rect(20, 4, 10, 10), Rect(90, 6, 10, 40)},
                                          {Rect(0, 14, 5, 6), Rect(0, 0, 5, 6)},
                                          {Rect(5, 14, 15, 6), Rect(5, 0, 85, 6)},
                                          {Rect(20, 14, 10, 6), Rect(90, 0, 10, 6)},
                                      });
}

TEST_F(Scale9SpriteTest, ShrinksTheBordersWhenTheSizeIsSmallerThanThey) {
    Scale9Sprite* sprite = Scale9Sprite::create("panel.png", Rect(10, 5, 10, 10));
    sprite->setScale9Enabled(true);
    // The height of 20 still holds the 5 + 5 borders, so they stay unscaled while the side borders
    // shrink to 5.
    sprite->setPreferredSize(Size(10, 20));  // borders 10 + 10 wide: halved
    const Slices slices = sprite->getSlices();
    // The centre column has no width left: six pieces.
    ASSERT_EQ(slices.size(), 6u);
    EXPECT_EQ(slices[0].destination, Rect(0, 15, 5, 5));
    // With the centre gone, index 1 is the right column. Its source is still the full 10 columns
    // of the image; the shrinking affects the drawn size alone.
    EXPECT_EQ(slices[1].destination, Rect(5, 15, 5, 5));
    EXPECT_EQ(slices[1].source, Rect(20, 0, 10, 5));
}

TEST_F(Scale9SpriteTest, ZeroCapInsetsTakeTheMiddleThird) {
    Scale9Sprite* sprite = Scale9Sprite::create("panel.png");
    sprite->setScale9Enabled(true);
    sprite->setPreferredSize(Size(60, 40));
    const Slices slices = sprite->getSlices();
    ASSERT_EQ(slices.size(), 9u);
    // A third of 30 x 20. Index 4 is the centre of the nine pieces.
    EXPECT_EQ(slices[4].source.size, Size(10, 20.0f / 3));
    // The side borders take 10 each from the width of 60.
    EXPECT_EQ(slices[4].destination.size.width, 40);
}

TEST_F(Scale9SpriteTest, WithoutNineSliceStretchesTheWholeImage) {
    Scale9Sprite* sprite = Scale9Sprite::create("panel.png", Rect(5, 4, 15, 10));
    // The cap insets given above have no effect while nine-slice is off.
    sprite->setPreferredSize(Size(90, 40));
    expectSlices(sprite->getSlices(), {{Rect(0, 0, 30, 20), Rect(0, 0, 90, 40)}});
    // A sprite without a texture has nothing to cut.
    EXPECT_TRUE(Scale9Sprite::create()->getSlices().empty());
}

TEST_F(Scale9SpriteTest, ATextureChangeKeepsTheSizeAndTheChildren) {
    writeImage("wide.png", 80, 10);
    Scale9Sprite* sprite = Scale9Sprite::create();
    ASSERT_TRUE(sprite->setTextureFile("panel.png"));
    // With no preferred size set, the sprite takes the size of its image.
    EXPECT_EQ(sprite->getContentSize(), Size(30, 20));
    sprite->setPreferredSize(Size(50, 50));
    eng::Node* child = eng::Node::create();
    sprite->addChild(child);

    ASSERT_TRUE(sprite->setTextureFile("wide.png"));
    // Once a size has been set it outlives a new texture; only the original size follows the
    // image.
    EXPECT_EQ(sprite->getContentSize(), Size(50, 50));
    EXPECT_EQ(sprite->getOriginalSize(), Size(80, 10));
    EXPECT_EQ(child->getParent(), sprite);
    // A failed load leaves the previous texture in place, so the original size is still that of
    // wide.png.
    EXPECT_FALSE(sprite->setTextureFile("absent.png"));
    EXPECT_EQ(sprite->getOriginalSize(), Size(80, 10));
}

TEST_F(Scale9SpriteTest, MissingImageFailsToCreate) {
    // Unlike the version without arguments, create with a file gives null when the image cannot be
    // loaded, and the log names the file.
    EXPECT_EQ(Scale9Sprite::create("absent.png"), nullptr);
    EXPECT_TRUE(logged("absent.png"));
}

}  // namespace
