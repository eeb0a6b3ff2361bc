/*
 * Checks that a created layer, once added and stepped for one frame, still has no children and is
 * as large as the window.
 */
#include "Base/LabelTo.h"

#include <gtest/gtest.h>

#include "support/director_fixture.h"

namespace {

using LabelToTest = testing_support::DirectorFixture;

TEST_F(LabelToTest, IsAnEmptyWindowSizedLayer) {
    LabelTo* layer = LabelTo::create();
    ASSERT_NE(layer, nullptr);
    scene()->addChild(layer);
    stepFrame();
    EXPECT_TRUE(layer->getChildren().empty());
    EXPECT_EQ(layer->getContentSize(), director().getWinSize());
}

}  // namespace
