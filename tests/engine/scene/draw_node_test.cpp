/*
 * Records shapes on a DrawNode and reads them back through getShapes(), which keeps them in call
 * order with their kind, points, radius and colours. Bad input is covered too: too few points add
 * no shape, while a negative radius is raised to zero. The last test puts the node in the scene
 * and steps frames, so the renderer's own count shows whether the node was drawn.
 */
#include "engine/scene/draw_node.h"

#include <gtest/gtest.h>

#include <vector>

#include "support/director_fixture.h"

namespace {

using Kind = eng::DrawNode::Shape::Kind;

class DrawNodeTest : public testing_support::DirectorFixture {};

TEST_F(DrawNodeTest, KeepsEachShapeInDrawingOrder) {
    const eng::Color4F red(1, 0, 0, 1), blue(0, 0, 1, 0.5f), white(1, 1, 1, 1);
    eng::DrawNode* node = eng::DrawNode::create();
    // A node without shapes is not drawable; the first draw call below changes that.
    EXPECT_FALSE(node->isDrawable());
    node->drawDot(eng::Vec2(8, 8), 8, red);
    node->drawSegment(eng::Vec2(0, 0), eng::Vec2(40, 0), 3, blue);
    node->drawPolygon({{0, 0}, {10, 0}, {5, 9}}, red, 2, white);
    node->drawRect(eng::Vec2(1, 2), eng::Vec2(11, 22), white);
    node->drawSolidRect(eng::Vec2(0, 0), eng::Vec2(4, 4), blue);

    const std::vector<eng::DrawNode::Shape>& shapes = node->getShapes();
    ASSERT_EQ(shapes.size(), 5u);
    EXPECT_EQ(shapes[0].kind, Kind::kDot);
    EXPECT_EQ(shapes[0].points, std::vector<eng::Vec2>({{8, 8}}));
    EXPECT_EQ(shapes[0].radius, 8);
    EXPECT_EQ(shapes[0].color, red);

    EXPECT_EQ(shapes[1].kind, Kind::kSegment);
    EXPECT_EQ(shapes[1].points, std::vector<eng::Vec2>({{0, 0}, {40, 0}}));
    EXPECT_EQ(shapes[1].radius, 3);
    EXPECT_EQ(shapes[1].color, blue);

    EXPECT_EQ(shapes[2].kind, Kind::kPolygon);
    EXPECT_EQ(shapes[2].points.size(), 3u);
    EXPECT_EQ(shapes[2].borderWidth, 2);
    EXPECT_EQ(shapes[2].borderColor, white);

    // An outlined rect: corners in order, clear inside, a 1-point border.
    EXPECT_EQ(shapes[3].points, std::vector<eng::Vec2>({{1, 2}, {11, 2}, {11, 22}, {1, 22}}));
    EXPECT_EQ(shapes[3].color.a, 0);
    EXPECT_EQ(shapes[3].borderWidth, 1);
    EXPECT_EQ(shapes[3].borderColor, white);
    EXPECT_EQ(shapes[4].color, blue);
    EXPECT_EQ(shapes[4].borderWidth, 0);
}

TEST_F(DrawNodeTest, DegenerateShapesAreDroppedOrFlattened) {
    eng::DrawNode* node = eng::DrawNode::create();
    node->drawPolygon({{0, 0}, {10, 0}}, eng::Color4F(), 1, eng::Color4F());
    EXPECT_TRUE(node->getShapes().empty()) << "two points make no polygon";
    // Unlike the polygon, a dot or segment with a negative radius is still recorded, so the list
    // holds two shapes, both with radius 0.
    node->drawDot(eng::Vec2(), -4, eng::Color4F());
    node->drawSegment(eng::Vec2(), eng::Vec2(1, 1), -1, eng::Color4F());
    ASSERT_EQ(node->getShapes().size(), 2u);
    EXPECT_EQ(node->getShapes()[0].radius, 0);
    EXPECT_EQ(node->getShapes()[1].radius, 0);
}

TEST_F(DrawNodeTest, IsDrawnUntilCleared) {
    eng::DrawNode* node = eng::DrawNode::create();
    scene()->addChild(node);
    stepFrame();
    // Taken with the empty node already in the scene, so the later difference of one comes from
    // the segment and not from addChild().
    const std::size_t withoutShapes = renderer().nodesDrawnLastFrame();
    node->drawSegment(eng::Vec2(0, 0), eng::Vec2(0, 1136), 2, eng::Color4F(1, 1, 1, 1));
    stepFrame();
    EXPECT_EQ(renderer().nodesDrawnLastFrame(), withoutShapes + 1);
    node->clear();
    EXPECT_TRUE(node->getShapes().empty());
    stepFrame();
    EXPECT_EQ(renderer().nodesDrawnLastFrame(), withoutShapes);
}

}  // namespace
