#pragma once

#include <SDL.h>

#include <cstdint>

// What the software canvas does to one ARGB8888 pixel. Sources have straight
// (not premultiplied) alpha. The output is always opaque (every frame starts
// from opaque black and nothing there lowers alpha), so the blends only mix
// colour and write alpha 255.
namespace eng::pixel_ops {

// round(x / 255) for x up to 255 * 255, without a division.
inline uint32_t div255(uint32_t x) {
    x += 128;
    return (x + (x >> 8)) >> 8;
}

// `texel` with each component multiplied by the colour's.
inline uint32_t tint(uint32_t texel, SDL_Color color) {
    const uint32_t a = div255((texel >> 24) * color.a);
    const uint32_t r = div255(((texel >> 16) & 0xff) * color.r);
    const uint32_t g = div255(((texel >> 8) & 0xff) * color.g);
    const uint32_t b = div255((texel & 0xff) * color.b);
    return a << 24 | r << 16 | g << 8 | b;
}

inline uint32_t argb(SDL_Color color) {
    return uint32_t(color.a) << 24 | uint32_t(color.r) << 16 | uint32_t(color.g) << 8 | color.b;
}

// The source as it is, made opaque.
struct Copy {
    static void apply(uint32_t& target, uint32_t source) { target = source | 0xff000000u; }
};

// The source over the target by its alpha.
struct Over {
    static void apply(uint32_t& target, uint32_t source) {
        const uint32_t alpha = source >> 24;
        if (alpha == 255) {
            target = source;
            return;
        }
        if (alpha == 0)
            return;
        const uint32_t rest = 255 - alpha;
        // Red and blue side by side in one word: each product stays in its 16 bits.
        uint32_t redBlue = (source & 0xff00ffu) * alpha + (target & 0xff00ffu) * rest + 0x800080u;
        redBlue = ((redBlue + ((redBlue >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
        const uint32_t green =
            div255(((source >> 8) & 0xff) * alpha + ((target >> 8) & 0xff) * rest);
        target = 0xff000000u | redBlue | green << 8;
    }
};

// The source, weighted by its alpha, added to the target (saturating).
struct Add {
    static void apply(uint32_t& target, uint32_t source) {
        const uint32_t alpha = source >> 24;
        if (alpha == 0)
            return;
        auto sum = [&](int shift) {
            const uint32_t value =
                ((target >> shift) & 0xff) + div255(((source >> shift) & 0xff) * alpha);
            return (value > 255 ? 255 : value) << shift;
        };
        target = 0xff000000u | sum(16) | sum(8) | sum(0);
    }
};

}  // namespace eng::pixel_ops
