#include "engine/backend/sdl/sdl_canvas.h"

#include <cmath>

namespace eng {

int SdlCanvas::addVertex(const Vec2& point, SDL_Color color, const Vec2& texCoord) {
    Vec2 pixel = toPixels_.apply(point);
    vertices_.push_back({{pixel.x, pixel.y}, color, {texCoord.x, texCoord.y}});
    return int(vertices_.size()) - 1;
}

void SdlCanvas::addTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void SdlCanvas::addQuad(const Vec2 corners[4], const Vec2 uv[4], SDL_Color color) {
    int first = addVertex(corners[0], color, uv[0]);
    for (int i = 1; i < 4; ++i)
        addVertex(corners[i], color, uv[i]);
    // SDL's software renderer draws a quad that is upright on screen as a
    // texture copy, which cannot turn a texture by a quarter. When the
    // texture's u runs up or down the screen (a turned atlas frame, a node
    // turned a quarter), the quad goes out as four triangles around its
    // centre, which that shortcut does not take.
    const SDL_FPoint& a = vertices_[first].position;
    const SDL_FPoint& b = vertices_[first + 1].position;
    const bool uChanges = std::fabs(uv[1].x - uv[0].x) > 1e-6f;
    const bool xChanges = std::fabs(b.x - a.x) >= 0.5f;
    if (uChanges != xChanges) {
        Vec2 center = (corners[0] + corners[2]) / 2;
        int middle = addVertex(center, color, (uv[0] + uv[2]) / 2);
        for (int i = 0; i < 4; ++i)
            addTriangle(middle, first + i, first + (i + 1) % 4);
        return;
    }
    addTriangle(first, first + 1, first + 2);
    addTriangle(first, first + 2, first + 3);
}

void SdlCanvas::addFan(const std::vector<Vec2>& points, SDL_Color color) {
    if (points.size() < 3)
        return;
    int first = addVertex(points[0], color);
    for (std::size_t i = 1; i < points.size(); ++i)
        addVertex(points[i], color);
    for (int i = 1; i + 1 < int(points.size()); ++i)
        addTriangle(first, first + i, first + i + 1);
}

void SdlCanvas::drawTriangles(const SdlImage* image, SDL_BlendMode blend) {
    if (!indices_.empty())
        drawTriangleList(image && image->isLoaded() ? image : nullptr, blend);
    vertices_.clear();
    indices_.clear();
}

}  // namespace eng
