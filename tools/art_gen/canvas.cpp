/*
 * Builds an image as premultiplied floats and turns it into straight-alpha bytes at the end.
 * Colours go through premultiplied() or paintAt() before blend() lays them over a pixel. pixel()
 * divides the alpha back out, and toRgba8() reads through it, so the conversion lives in one
 * place.
 */
#include "tools/art_gen/canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace art {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * size_t(height)) {
    assert(width > 0 && height > 0);
}

void Canvas::blend(int x, int y, const Rgba& source) {
    assert(x >= 0 && y >= 0 && x < width_ && y < height_);
    Rgba& target = pixels_[size_t(y) * size_t(width_) + size_t(x)];
    // Alpha follows the same formula as colour: half-transparent white {0.5, 0.5, 0.5, 0.5} over
    // opaque black gives 0.5 in each colour and an alpha of 1.
    float keep = 1.0f - source.a;
    target = {source.r + target.r * keep, source.g + target.g * keep, source.b + target.b * keep,
              source.a + target.a * keep};
}

Rgba Canvas::pixel(int x, int y) const {
    assert(x >= 0 && y >= 0 && x < width_ && y < height_);
    const Rgba& p = pixels_[size_t(y) * size_t(width_) + size_t(x)];
    // A pixel with no paint has zero alpha, and the divisions below would turn it into NaN.
    if (p.a <= 0.0f) {
        return {};
    }
    return {p.r / p.a, p.g / p.a, p.b / p.a, p.a};
}

std::vector<uint8_t> Canvas::toRgba8() const {
    std::vector<uint8_t> bytes;
    bytes.reserve(pixels_.size() * 4);
    auto toByte = [](float channel) {
        // Clamped before scaling so that the cast stays within a byte; 0.5 becomes 127.5 and
        // rounds to 128.
        return uint8_t(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f));
    };
    for (int y = 0; y < height_; ++y) {
        for (int x = 0; x < width_; ++x) {
            Rgba p = pixel(x, y);
            bytes.push_back(toByte(p.r));
            bytes.push_back(toByte(p.g));
            bytes.push_back(toByte(p.b));
            bytes.push_back(toByte(p.a));
        }
    }
    return bytes;
}

Rgba premultiplied(const Rgba& c) {
    return {c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

Rgba paintAt(const Paint& paint, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Rgba top = premultiplied(paint.top);
    Rgba bottom = premultiplied(paint.bottom);
    return {top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t,
            top.b + (bottom.b - top.b) * t, top.a + (bottom.a - top.a) * t};
}

}  // namespace art
