/*
 * Converts engine colours to SDL's 8-bit form, applying tint and opacity as rounded products.
 */
#include <algorithm>
#include <cmath>

#include "engine/backend/sdl/sdl_painters.h"

namespace eng {
namespace {

// Adding 127 rounds to nearest: 200 * 200 / 255 is 156.86 and gives 157.
uint8_t product(uint8_t a, uint8_t b) {
    return uint8_t((unsigned(a) * b + 127) / 255);
}

// Clamping comes first, as values outside 0..1 would wrap in eight bits.
uint8_t unit(float value) {
    return uint8_t(std::lround(std::clamp(value, 0.0f, 1.0f) * 255));
}

}  // namespace

SDL_Color sdlColor(const Color3B& color, uint8_t alpha) {
    return {color.r, color.g, color.b, alpha};
}

SDL_Color sdlColor(const Color4B& color, const Color3B& tint, uint8_t opacity) {
    return {product(color.r, tint.r), product(color.g, tint.g), product(color.b, tint.b),
            product(color.a, opacity)};
}

SDL_Color sdlColor(const Color4F& color, uint8_t opacity) {
    return {unit(color.r), unit(color.g), unit(color.b), product(unit(color.a), opacity)};
}

}  // namespace eng
