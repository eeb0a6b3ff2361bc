#pragma once

#include <cstdint>
#include <vector>

#include "tools/art_gen/manifest.h"

namespace art {

// An image being painted, transparent at first: premultiplied RGBA floats,
// rows from the top. Coordinates outside the canvas are a programmer error.
class Canvas {
  public:
    Canvas(int width, int height);

    int width() const { return width_; }
    int height() const { return height_; }

    // Paints a premultiplied colour over the pixel ("over" compositing).
    void blend(int x, int y, const Rgba& premultiplied);
    // The pixel with straight alpha.
    Rgba pixel(int x, int y) const;
    // 8-bit RGBA with straight alpha, rows from the top: what a PNG stores.
    std::vector<uint8_t> toRgba8() const;

  private:
    int width_;
    int height_;
    std::vector<Rgba> pixels_;
};

Rgba premultiplied(const Rgba& straight);
// The paint at `t` (0 at the top, 1 at the bottom), premultiplied; mixing
// premultiplied colours keeps a fade to transparent free of dark fringes.
Rgba paintAt(const Paint& paint, float t);

}  // namespace art
