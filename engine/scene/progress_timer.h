#pragma once

#include <cstdint>
#include <vector>

#include "engine/action/progress_target.h"
#include "engine/base/geometry.h"
#include "engine/base/ref.h"
#include "engine/scene/node.h"

namespace eng {

class Sprite;

// Shows part of a sprite by a percentage: a radial sweep clockwise from
// twelve o'clock around the midpoint, or a bar growing out of the midpoint
// along the axes its change rate enables. ProgressTo / ProgressFromTo drive it.
//
// The timer retains its sprite (not a child; the timer draws it) and takes
// its content size. The midpoint and the visible area are in fractions of
// the sprite's drawn picture, (0,0) bottom left. Colour and opacity set on
// the timer are passed on to the sprite.
class ProgressTimer : public Node, public ProgressTarget {
  public:
    enum class Type { kRadial, kBar };

    // A radial timer at 0 %, anchored at its centre; null (logged) when
    // `sprite` is null, so a sprite whose image was missing yields null too.
    static ProgressTimer* create(Sprite* sprite);

    void setType(Type type) { type_ = type; }
    Type getType() const { return type_; }

    // Clamped to 0..100; not a number counts as 0.
    void setPercentage(float percent) override;
    float getPercentage() const override { return percentage_; }

    // Radial: the centre of the sweep; bar: where the bar grows from. Each
    // coordinate clamped to 0..1; (0.5, 0.5) by default.
    void setMidpoint(const Vec2& midpoint);
    const Vec2& getMidpoint() const { return midpoint_; }
    // Bar only: per axis, 1 grows with the percentage, 0 stays full; each
    // clamped to 0..1. (1, 0) with midpoint (0, y) fills from the left.
    // (1, 1) by default.
    void setBarChangeRate(const Vec2& rate);
    const Vec2& getBarChangeRate() const { return barChangeRate_; }

    // Replaces the sprite; the content size follows it. Null is a programmer
    // error.
    void setSprite(Sprite* sprite);
    Sprite* getSprite() const { return sprite_.get(); }

    void setColor(const Color3B& color) override;
    void setOpacity(uint8_t opacity) override;

    // For the renderer: the visible part as a triangle fan (the first vertex
    // is shared by every triangle), empty at 0 %. Positions are in node
    // space; texture coordinates in 0..1 of the sprite's texture (u right,
    // v down), rotated atlas frames accounted for.
    struct Vertex {
        Vec2 position;
        Vec2 texCoord;
    };
    std::vector<Vertex> getVertices() const;

    bool isDrawable() const override;
    DrawKind drawKind() const override { return DrawKind::ProgressTimer; }

  private:
    bool init(Sprite* sprite);
    // The fan in fractions of the picture.
    std::vector<Vec2> radialFan() const;
    std::vector<Vec2> barFan() const;
    Vertex vertexAt(const Vec2& fraction) const;

    RefPtr<Sprite> sprite_;
    Type type_ = Type::kRadial;
    float percentage_ = 0;
    Vec2 midpoint_{0.5f, 0.5f};
    Vec2 barChangeRate_{1, 1};
};

}  // namespace eng
