/*
 * Turns an image's layers into pixels, compositing each one over those before it. Text goes to the
 * caller's TextRenderer, whose opened fonts are reused from layer to layer; other shapes are
 * sampled from a signed distance field at pixel centres. The first layer that fails abandons the
 * whole canvas, and its message gains the manifest file, the image path and the layer's number,
 * counted from 1.
 */
#include "tools/art_gen/painter.h"

#include <algorithm>
#include <cmath>

#include "tools/art_gen/distance.h"
#include "tools/art_gen/shapes.h"

namespace art {

namespace {

Rgba scaled(const Rgba& c, float factor) {
    return {c.r * factor, c.g * factor, c.b * factor, c.a * factor};
}

Rgba sum(const Rgba& a, const Rgba& b) {
    return {a.r + b.r, a.g + b.g, a.b + b.b, a.a + b.a};
}

void paintShape(const Layer& layer, Canvas* canvas) {
    const ShapeField field = shapeField(layer);
    // One pixel of margin for the anti-aliased edge.
    const int left = std::max(0, int(std::floor(field.bounds.x)) - 1);
    const int top = std::max(0, int(std::floor(field.bounds.y)) - 1);
    const int right =
        std::min(canvas->width(), int(std::ceil(field.bounds.x + field.bounds.width)) + 1);
    const int bottom =
        std::min(canvas->height(), int(std::ceil(field.bounds.y + field.bounds.height)) + 1);
    const Rgba border = premultiplied(layer.border);
    for (int y = top; y < bottom; ++y) {
        // The gradient spans the layer's box, not the shape's bounds, so a small polygon in a
        // large box shows just a slice of it.
        const float t = (float(y) + 0.5f - layer.box.y) / layer.box.height;
        const Rgba fill = layer.hasFill ? paintAt(layer.fill, t) : Rgba{};
        for (int x = left; x < right; ++x) {
            const float d = field.distance({float(x) + 0.5f, float(y) + 0.5f});
            const float outer = distance::coverage(d);
            if (outer <= 0.0f) {
                continue;
            }
            // Shifting the distance by the border width gives the coverage of the shrunken shape
            // that holds the fill. With a width of 2, d = -1 gives outer 1 and inner 0, all
            // border; d = -2 gives inner 0.5, half fill and half border.
            const float inner = layer.hasBorder ? distance::coverage(d + layer.borderWidth) : outer;
            Rgba colour = scaled(fill, inner);
            if (layer.hasBorder) {
                colour = sum(colour, scaled(border, outer - inner));
            }
            canvas->blend(x, y, scaled(colour, layer.alpha));
        }
    }
}

}  // namespace

bool paintLayer(const Layer& layer, TextRenderer& text, Canvas* canvas, std::string* error) {
    if (layer.shape == ShapeKind::Text) {
        return text.draw(layer, canvas, error);
    }
    paintShape(layer, canvas);
    return true;
}

std::optional<Canvas> paintImage(const ImageEntry& image, TextRenderer& text, std::string* error) {
    Canvas canvas(image.width, image.height);
    for (size_t i = 0; i < image.layers.size(); ++i) {
        std::string problem;
        if (!paintLayer(image.layers[i], text, &canvas, &problem)) {
            *error = image.manifestFile + ": \"" + image.path + "\": layer " +
                     std::to_string(i + 1) + ": " + problem;
            return std::nullopt;
        }
    }
    return canvas;
}

}  // namespace art
