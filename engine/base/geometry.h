/*
 * Plain float value types for 2D layout: points, sizes, rects and affine transforms. A Rect is a
 * corner plus a Size, and its edge getters feed the hit tests and the union. Transforms map points
 * directly and rects through their bounding box. Nothing here allocates or keeps shared state, so
 * values can be copied freely.
 */
#pragma once

#include <cmath>

namespace eng {

// A point or vector in points (design units); y grows upwards.
struct Vec2 {
    float x = 0;
    float y = 0;

    constexpr Vec2() = default;
    constexpr Vec2(float px, float py) : x(px), y(py) {}

    constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    constexpr Vec2 operator-() const { return {-x, -y}; }
    constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
    constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
    Vec2& operator+=(Vec2 o) { return *this = *this + o; }
    Vec2& operator-=(Vec2 o) { return *this = *this - o; }
    // Exact comparison: results of different arithmetic may differ in the last bit, which is what
    // fuzzyEquals is for.
    constexpr bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    constexpr bool operator!=(Vec2 o) const { return !(*this == o); }

    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    // Component-wise comparison within `epsilon`.
    bool fuzzyEquals(Vec2 o, float epsilon) const {
        return std::fabs(x - o.x) <= epsilon && std::fabs(y - o.y) <= epsilon;
    }
};
using Point = Vec2;

struct Size {
    float width = 0;
    float height = 0;

    constexpr Size() = default;
    constexpr Size(float w, float h) : width(w), height(h) {}
    constexpr bool operator==(Size o) const { return width == o.width && height == o.height; }
    constexpr bool operator!=(Size o) const { return !(*this == o); }
    constexpr Size operator*(float s) const { return {width * s, height * s}; }
};

// The origin is the corner with the smallest x and y, so with y upwards getMaxY is the top edge.
// Negative sizes are not normalised: the minimum then exceeds the maximum and containsPoint finds
// nothing inside.
struct Rect {
    Vec2 origin;
    Size size;

    constexpr Rect() = default;
    constexpr Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    constexpr Rect(Vec2 o, Size s) : origin(o), size(s) {}

    float getMinX() const { return origin.x; }
    float getMidX() const { return origin.x + size.width / 2; }
    float getMaxX() const { return origin.x + size.width; }
    float getMinY() const { return origin.y; }
    float getMidY() const { return origin.y + size.height / 2; }
    float getMaxY() const { return origin.y + size.height; }

    // Edges count as inside.
    bool containsPoint(Vec2 p) const {
        return p.x >= getMinX() && p.x <= getMaxX() && p.y >= getMinY() && p.y <= getMaxY();
    }
    // Rects that only touch also intersect: spans 0..10 and 10..20 pass, because 10 < 10 is false.
    bool intersectsRect(const Rect& r) const {
        return !(getMaxX() < r.getMinX() || r.getMaxX() < getMinX() || getMaxY() < r.getMinY() ||
                 r.getMaxY() < getMinY());
    }
    // Smallest rect holding both.
    Rect unionWithRect(const Rect& r) const;
    bool operator==(const Rect& r) const { return origin == r.origin && size == r.size; }
};

// 2D affine transform: x' = a*x + c*y + tx, y' = b*x + d*y + ty.
struct AffineTransform {
    // The defaults are the identity, which is why `{}` serves as one. a and b are where the x axis
    // goes, c and d where the y axis goes.
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static AffineTransform identity() { return {}; }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // The transform that applies `this` first, then `outer`.
    AffineTransform then(const AffineTransform& outer) const;
    // Gives the identity when the determinant is exactly 0, so a caller that must tell the cases
    // apart has to check first.
    AffineTransform inverse() const;
    // Bounding box of the transformed rect.
    Rect apply(const Rect& r) const;
};

}  // namespace eng
