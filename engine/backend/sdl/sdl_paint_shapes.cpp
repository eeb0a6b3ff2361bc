// Painters of the untextured kinds: colour layers, panel backgrounds, draw nodes.
#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/sdl_canvas.h"
#include "engine/backend/sdl/sdl_painters.h"
#include "engine/scene/draw_node.h"
#include "engine/scene/layer_color.h"
#include "engine/ui/layout.h"

namespace eng {
namespace {

constexpr float kPi = 3.14159265358979f;
// Points on a full circle; enough for round dots at the sizes the game uses.
constexpr int kCircleSegments = 32;

// Multiplies two 0..255 values as if they were 0..1, rounding to nearest. An opacity of 255 leaves
// alpha as it is, and 0 gives 0.
uint8_t scaled(uint8_t alpha, uint8_t opacity) {
    return uint8_t((unsigned(alpha) * opacity + 127) / 255);
}

// Adds an arc of `radius` around `center` from `fromAngle` over `sweep` radians.
void addArc(std::vector<Vec2>& points, Vec2 center, float radius, float fromAngle, float sweep) {
    // The step count follows the share of the circle covered: half a turn takes 16 steps. Both
    // ends are included, so that makes 17 points. At least one step is kept, as the loop divides
    // by `steps`.
    int steps = std::max(1, int(std::ceil(kCircleSegments * std::fabs(sweep) / (2 * kPi))));
    for (int i = 0; i <= steps; ++i) {
        float angle = fromAngle + sweep * float(i) / float(steps);
        points.push_back(center + Vec2(std::cos(angle), std::sin(angle)) * radius);
    }
}

// A segment with round ends is a convex capsule, so one fan fills it.
std::vector<Vec2> capsule(Vec2 from, Vec2 to, float radius) {
    std::vector<Vec2> points;
    // Equal ends have no direction to build caps from, so the outline is a full circle. Dots rely
    // on this by passing the same point twice.
    if (from == to) {
        addArc(points, from, radius, 0, 2 * kPi);
        return points;
    }
    Vec2 along = to - from;
    float angle = std::atan2(along.y, along.x);
    // The two half circles must follow each other in one turning direction, or the outline would
    // cross itself. From (0,0) to (10,0) with radius 1, the first runs from (10,-1) through (11,0)
    // to (10,1), the second from (0,1) through (-1,0) to (0,-1). The straight sides come from
    // joining them.
    addArc(points, to, radius, angle - kPi / 2, kPi);
    addArc(points, from, radius, angle + kPi / 2, kPi);
    return points;
}

}  // namespace

void paintLayerColor(const LayerColor& layer, SdlPaintContext& context) {
    const Size& size = layer.getContentSize();
    context.canvas.fillRect(Rect(Vec2(), size),
                            sdlColor(layer.getDisplayedColor(), layer.getDisplayedOpacity()));
}

void paintPanelBackground(const ui::Layout& panel, SdlPaintContext& context) {
    const Size& size = panel.getContentSize();
    const uint8_t alpha = scaled(panel.getBackgroundColorOpacity(), panel.getDisplayedOpacity());
    if (panel.getBackgroundColorType() == ui::Layout::BackgroundColorType::Solid) {
        context.canvas.fillRect(Rect(Vec2(), size), sdlColor(panel.getBackgroundColor(), alpha));
        return;
    }
    if (panel.getBackgroundColorType() != ui::Layout::BackgroundColorType::Gradient)
        return;
    // The colour is an affine function of the position along the vector, so
    // giving each corner its own colour interpolates it exactly.
    const Vec2 corners[4] = {{0, 0}, {size.width, 0}, {size.width, size.height}, {0, size.height}};
    Vec2 direction = panel.getBackgroundColorVector();
    float length = direction.length();
    // Normalised so that only the direction counts. A zero vector falls back to straight down,
    // with the start colour at the top.
    direction = length > 0 ? direction / length : Vec2(0, -1);
    float along[4];
    // Projects each corner onto the direction. For (0,-1) and a height of 50 the values are 0, 0,
    // -50, -50, so `low` is -50 and `span` 50. The bottom corners then get t = 1 (end colour) and
    // the top ones t = 0 (start colour).
    for (int i = 0; i < 4; ++i)
        along[i] = corners[i].x * direction.x + corners[i].y * direction.y;
    const float low = *std::min_element(along, along + 4);
    const float span = *std::max_element(along, along + 4) - low;
    const Color3B& start = panel.getBackgroundStartColor();
    const Color3B& end = panel.getBackgroundEndColor();
    // `b - a` is computed as int, so it may be negative when the end is darker. With t in 0..1 the
    // result stays between the two and fits a byte.
    auto mix = [](uint8_t a, uint8_t b, float t) { return uint8_t(std::lround(a + (b - a) * t)); };
    int first = -1;
    for (int i = 0; i < 4; ++i) {
        // A panel with no extent along the direction has a span of zero; it takes the start colour
        // throughout instead of dividing by zero.
        float t = span > 0 ? (along[i] - low) / span : 0;
        SDL_Color color{mix(start.r, end.r, t), mix(start.g, end.g, t), mix(start.b, end.b, t),
                        alpha};
        int index = context.canvas.addVertex(corners[i], color);
        if (first < 0)
            first = index;
    }
    context.canvas.addTriangle(first, first + 1, first + 2);
    context.canvas.addTriangle(first, first + 2, first + 3);
    context.canvas.drawTriangles(nullptr);
}

// Gathers all shapes and draws them in one call at the end. Triangles are drawn in the order
// added, so later shapes cover earlier ones, and a polygon's border covers its fill.
void paintDrawNode(const DrawNode& node, SdlPaintContext& context) {
    const uint8_t opacity = node.getDisplayedOpacity();
    for (const DrawNode::Shape& shape : node.getShapes()) {
        switch (shape.kind) {
            case DrawNode::Shape::Kind::kDot:
                if (!shape.points.empty())
                    context.canvas.addFan(capsule(shape.points[0], shape.points[0], shape.radius),
                                          sdlColor(shape.color, opacity));
                break;
            case DrawNode::Shape::Kind::kSegment:
                if (shape.points.size() >= 2)
                    context.canvas.addFan(capsule(shape.points[0], shape.points[1], shape.radius),
                                          sdlColor(shape.color, opacity));
                break;
            case DrawNode::Shape::Kind::kPolygon: {
                // A fan from the first vertex: right for the convex polygons drawn here.
                context.canvas.addFan(shape.points, sdlColor(shape.color, opacity));
                if (shape.borderWidth <= 0)
                    break;
                const SDL_Color border = sdlColor(shape.borderColor, opacity);
                // Each edge is a capsule of half the border width, so a border of 4 reaches 2 to
                // either side of the edge, and the round ends fill the joints at the corners. The
                // modulo adds the closing edge from the last point to the first.
                for (std::size_t i = 0; i < shape.points.size(); ++i) {
                    const Vec2& from = shape.points[i];
                    const Vec2& to = shape.points[(i + 1) % shape.points.size()];
                    context.canvas.addFan(capsule(from, to, shape.borderWidth / 2), border);
                }
                break;
            }
        }
    }
    context.canvas.drawTriangles(nullptr);
}

}  // namespace eng
