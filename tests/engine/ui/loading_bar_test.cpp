/*
 * Checks how a loading bar turns a percentage into the shown part of a 200 x 20 image, from either
 * side and in nine-slice mode. At the image's own size one percent is 2 points wide, which the
 * expected widths rely on.
 */
#include "engine/ui/loading_bar.h"

#include <gtest/gtest.h>

#include "engine/ui/scale9_sprite.h"
#include "support/widget_fixture.h"

namespace {

using eng::Rect;
using eng::Size;
using eng::Vec2;
using eng::ui::LoadingBar;

// A 200 x 20 bar image.
class LoadingBarTest : public testing_support::WidgetFixture {
  protected:
    void SetUp() override {
        WidgetFixture::SetUp();
        writeImage("bar.png", 200, 20);
    }
};

TEST_F(LoadingBarTest, ClampsThePercent) {
    LoadingBar* bar = LoadingBar::create("bar.png");
    struct Case {
        float given;
        float kept;
    };
    // One bar goes through the values in turn; 37.5, for example, must give a width of 75.
    for (const Case& c :
         {Case{-5, 0}, Case{0, 0}, Case{37.5f, 37.5f}, Case{100, 100}, Case{140, 100}}) {
        SCOPED_TRACE(c.given);
        bar->setPercent(c.given);
        EXPECT_FLOAT_EQ(bar->getPercent(), c.kept);
        EXPECT_FLOAT_EQ(bar->getBarRenderer()->getContentSize().width, 2 * c.kept);
    }
    // The starting percentage passed to create is clamped too.
    EXPECT_FLOAT_EQ(LoadingBar::create("bar.png", 250)->getPercent(), 100);
}

TEST_F(LoadingBarTest, ShowsThePartOfTheImageFromItsDirection) {
    LoadingBar* bar = LoadingBar::create("bar.png", 25);
    EXPECT_EQ(bar->getContentSize(), Size(200, 20));
    // A quarter of 200 is 50, taken from the image's left end and held at the bar's left edge.
    EXPECT_EQ(bar->getBarRenderer()->getTextureRect(), Rect(0, 0, 50, 20));
    EXPECT_EQ(bar->getBarRenderer()->getPosition(), Vec2(0, 10));
    EXPECT_EQ(bar->getBarRenderer()->getAnchorPoint(), Vec2(0, 0.5f));

    bar->setDirection(LoadingBar::Direction::Right);
    // The last 50 columns, 150..200, now show, and the right anchor keeps them against the bar's
    // right edge.
    EXPECT_EQ(bar->getBarRenderer()->getTextureRect(), Rect(150, 0, 50, 20));
    EXPECT_EQ(bar->getBarRenderer()->getPosition(), Vec2(200, 10));
    EXPECT_EQ(bar->getBarRenderer()->getAnchorPoint(), Vec2(1, 0.5f));
}

TEST_F(LoadingBarTest, NineSliceSqueezesTheWholeImageIntoTheSetSize) {
    LoadingBar* bar = LoadingBar::create("bar.png", 50);
    bar->setScale9Enabled(true);
    bar->setContentSize(Size(400, 30));
    // Here the image is not cut: its whole texture is fitted into half of the set width, 400 * 0.5
    // = 200, at the full height of 30.
    EXPECT_EQ(bar->getBarRenderer()->getTextureRect(), Rect(0, 0, 200, 20));
    EXPECT_EQ(bar->getBarRenderer()->getContentSize(), Size(200, 30));
}

}  // namespace
