/*
 * Turns a percentage into a textured triangle fan that reveals part of a sprite. The setters clamp
 * what they store, and the geometry code relies on those ranges. On a draw, getVertices picks
 * radialFan or barFan for an outline in fractions of the picture, then vertexAt maps each fraction
 * to a node-space position and a texture coordinate. Nothing is cached, so a change to the sprite
 * or the settings shows in the next call.
 */
#include "engine/scene/progress_timer.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

#include "engine/base/log.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"

namespace eng {

namespace {

constexpr float kTwoPi = 6.28318530718f;
// Direction components below this count as 0 (sin(2 pi) is not exactly 0).
constexpr float kTiny = 1e-6f;

// Not a number fails the comparison and becomes 0, as negative values do; 1.3 becomes 1.
float clamp01(float value) {
    return value >= 0 ? std::min(value, 1.0f) : 0.0f;
}

}  // namespace

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    // Checked here because init reads the sprite's size, colour and opacity straight away.
    if (!sprite) {
        log("ProgressTimer: no sprite to show");
        return nullptr;
    }
    return createAutoreleased<ProgressTimer>([&](ProgressTimer& t) { return t.init(sprite); });
}

bool ProgressTimer::init(Sprite* sprite) {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setSprite(sprite);
    // The Node versions are called by name to copy the sprite's look into the timer; the overrides
    // would also write it back to the sprite.
    Node::setColor(sprite->getColor());
    Node::setOpacity(sprite->getOpacity());
    return true;
}

void ProgressTimer::setPercentage(float percent) {
    percentage_ = percent >= 0 ? std::min(percent, 100.0f) : 0.0f;
}

void ProgressTimer::setMidpoint(const Vec2& midpoint) {
    // radialFan needs a midpoint inside the picture: outside it, distances to the edges could turn
    // negative.
    midpoint_ = Vec2(clamp01(midpoint.x), clamp01(midpoint.y));
}

void ProgressTimer::setBarChangeRate(const Vec2& rate) {
    barChangeRate_ = Vec2(clamp01(rate.x), clamp01(rate.y));
}

void ProgressTimer::setSprite(Sprite* sprite) {
    assert(sprite && "progress timer without a sprite");
    sprite_.reset(sprite);
    // Colour and opacity are not copied here; init does that for the first sprite.
    setContentSize(sprite->getContentSize());
}

void ProgressTimer::setColor(const Color3B& color) {
    Node::setColor(color);
    sprite_->setColor(color);
}

void ProgressTimer::setOpacity(uint8_t opacity) {
    Node::setOpacity(opacity);
    sprite_->setOpacity(opacity);
}

bool ProgressTimer::isDrawable() const {
    return sprite_->getTexture() && percentage_ > 0;
}

std::vector<ProgressTimer::Vertex> ProgressTimer::getVertices() const {
    std::vector<Vertex> vertices;
    if (percentage_ <= 0)
        return vertices;
    for (const Vec2& fraction : type_ == Type::kRadial ? radialFan() : barFan())
        vertices.push_back(vertexAt(fraction));
    return vertices;
}

std::vector<Vec2> ProgressTimer::radialFan() const {
    const Vec2 m = midpoint_;
    // The sweep is in radians: 25 % gives about 1.57, a quarter turn.
    const float sweep = percentage_ / 100 * kTwoPi;
    // Where the ray from the midpoint at `angle` (clockwise from up) leaves the picture.
    auto edgePoint = [&](float angle) {
        // Sine and cosine are swapped from the usual order so that 0 points up and angles grow
        // clockwise. The nearest edge in the direction of travel wins; a unit vector has at least
        // one component above kTiny, so the distance ends up finite.
        Vec2 d(std::sin(angle), std::cos(angle));
        float t = std::numeric_limits<float>::infinity();
        if (d.x > kTiny)
            t = std::min(t, (1 - m.x) / d.x);
        if (d.x < -kTiny)
            t = std::min(t, -m.x / d.x);
        if (d.y > kTiny)
            t = std::min(t, (1 - m.y) / d.y);
        if (d.y < -kTiny)
            t = std::min(t, -m.y / d.y);
        return m + d * t;
    };
    // With the midpoint at the centre and 25 %, the fan is (0.5,0.5), (0.5,1), the corner (1,1) at
    // an eighth of a turn, then (1,0.5).
    std::vector<Vec2> fan = {m, edgePoint(0)};
    // Clockwise from twelve o'clock the corners come in this order; each one
    // the sweep has passed is a vertex of the outline.
    for (Vec2 corner : {Vec2(1, 1), Vec2(1, 0), Vec2(0, 0), Vec2(0, 1)}) {
        float angle = std::atan2(corner.x - m.x, corner.y - m.y);
        if (angle < 0)
            angle += kTwoPi;
        // A corner at angle 0 already is the starting edge point, and one exactly at the sweep's
        // end is added by the last edgePoint, so strict comparisons avoid duplicates.
        if (angle > 0 && angle < sweep)
            fan.push_back(corner);
    }
    fan.push_back(edgePoint(sweep));
    return fan;
}

std::vector<Vec2> ProgressTimer::barFan() const {
    const float alpha = percentage_ / 100;
    // The visible share of each axis: all of it where the rate is 0.
    const Vec2 share(1 - barChangeRate_.x + barChangeRate_.x * alpha,
                     1 - barChangeRate_.y + barChangeRate_.y * alpha);
    // The hidden share is split around the midpoint, which keeps the bar inside 0..1. With
    // midpoint (0,0.5), rate (1,0) and 25 %, share is (0.25,1), low is (0,0) and high is (0.25,1).
    const Vec2 low(midpoint_.x * (1 - share.x), midpoint_.y * (1 - share.y));
    const Vec2 high(low.x + share.x, low.y + share.y);
    return {low, Vec2(low.x, high.y), high, Vec2(high.x, low.y)};
}

ProgressTimer::Vertex ProgressTimer::vertexAt(const Vec2& fraction) const {
    // The draw rect leaves out a frame's trimmed borders, so percentages measure the visible
    // picture and not the full content size.
    const Rect drawn = sprite_->getDrawRect();
    Vertex vertex;
    vertex.position = Vec2(drawn.origin.x + fraction.x * drawn.size.width,
                           drawn.origin.y + fraction.y * drawn.size.height);
    const Texture* texture = sprite_->getTexture();
    // Avoids dividing by a zero texture size below; the position is still valid.
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0)
        return vertex;
    // Flipping mirrors just the texture lookup, so the sweep or bar keeps its direction on screen.
    const float fx = sprite_->isFlippedX() ? 1 - fraction.x : fraction.x;
    const float fy = sprite_->isFlippedY() ? 1 - fraction.y : fraction.y;
    const Rect& rect = sprite_->getTextureRect();
    // Texture pixels grow downwards; a rotated frame is stored turned clockwise.
    Vec2 pixel =
        sprite_->isTextureRectRotated()
            ? Vec2(rect.origin.x + fy * rect.size.height, rect.origin.y + fx * rect.size.width)
            : Vec2(rect.origin.x + fx * rect.size.width,
                   rect.origin.y + (1 - fy) * rect.size.height);
    vertex.texCoord =
        Vec2(pixel.x / float(texture->getPixelsWide()), pixel.y / float(texture->getPixelsHigh()));
    return vertex;
}

}  // namespace eng
