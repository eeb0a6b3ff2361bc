/*
 * Plain colour values in byte and float form that convert one way: a Color3B plus an alpha makes a
 * Color4B, and a Color4B scales to a Color4F.
 */
#pragma once

#include <cstdint>

namespace eng {

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    constexpr Color3B() = default;
    constexpr Color3B(uint8_t pr, uint8_t pg, uint8_t pb) : r(pr), g(pg), b(pb) {}
    constexpr bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
    constexpr bool operator!=(Color3B o) const { return !(*this == o); }

    static constexpr Color3B white() { return {255, 255, 255}; }
    static constexpr Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    // A default-constructed colour is opaque white, not transparent black.
    uint8_t r = 255, g = 255, b = 255, a = 255;
    constexpr Color4B() = default;
    constexpr Color4B(uint8_t pr, uint8_t pg, uint8_t pb, uint8_t pa)
        : r(pr), g(pg), b(pb), a(pa) {}
    constexpr Color4B(Color3B c, uint8_t pa) : r(c.r), g(c.g), b(c.b), a(pa) {}
    constexpr bool operator==(Color4B o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
    constexpr bool operator!=(Color4B o) const { return !(*this == o); }
};

// Components in [0, 1].
struct Color4F {
    float r = 1, g = 1, b = 1, a = 1;
    constexpr Color4F() = default;
    // Stores the values as given; nothing clamps them to the range.
    constexpr Color4F(float pr, float pg, float pb, float pa) : r(pr), g(pg), b(pb), a(pa) {}
    // Dividing by 255 maps 255 to exactly 1 and 51 to about 0.2; explicit, so the conversion must
    // be spelled out.
    constexpr explicit Color4F(Color4B c)
        : r(c.r / 255.0f), g(c.g / 255.0f), b(c.b / 255.0f), a(c.a / 255.0f) {}
    // Exact comparison: values one rounding step apart are unequal.
    constexpr bool operator==(Color4F o) const {
        return r == o.r && g == o.g && b == o.b && a == o.a;
    }
};

}  // namespace eng
