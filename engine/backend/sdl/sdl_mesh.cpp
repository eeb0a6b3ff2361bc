/*
 * Gathers triangles in output pixels and sends them to SDL in one indexed call. A point is
 * transformed at the moment it is added, so setTransform has to come before the points it applies
 * to and leaves earlier ones where they are. Each shape adds its vertices first and then refers to
 * them by index. Drawing empties both buffers, after which old indices mean nothing.
 */
#include "engine/backend/sdl/sdl_mesh.h"

#include <cmath>

#include "engine/base/log.h"

namespace eng {

int SdlMesh::addVertex(const Vec2& point, SDL_Color color, const Vec2& texCoord) {
    Vec2 pixel = toPixels_.apply(point);
    vertices_.push_back({{pixel.x, pixel.y}, color, {texCoord.x, texCoord.y}});
    return int(vertices_.size()) - 1;
}

void SdlMesh::addTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void SdlMesh::addQuad(const Vec2 corners[4], const Vec2 uv[4], SDL_Color color) {
    int first = addVertex(corners[0], color, uv[0]);
    for (int i = 1; i < 4; ++i)
        addVertex(corners[i], color, uv[i]);
    // SDL's software renderer draws a quad that is upright on screen as a
    // texture copy, which cannot turn the texture by a quarter; a quad whose
    // texture runs up the screen goes out as four triangles around its centre.
    const SDL_FPoint& a = vertices_[first].position;
    const SDL_FPoint& b = vertices_[first + 1].position;
    // True when the first edge is vertical on screen: (10, 0) to (10, 40) has dx 0 and dy 40. `a`
    // and `b` refer into vertices_, so they must be read before the next addVertex, which may move
    // the storage.
    if (std::fabs(b.x - a.x) < 0.5f && std::fabs(b.y - a.y) >= 0.5f) {
        Vec2 center = (corners[0] + corners[2]) / 2;
        int middle = addVertex(center, color, (uv[0] + uv[2]) / 2);
        // The modulo closes the ring: the last triangle joins corner 3 back to corner 0.
        for (int i = 0; i < 4; ++i)
            addTriangle(middle, first + i, first + (i + 1) % 4);
        return;
    }
    addTriangle(first, first + 1, first + 2);
    addTriangle(first, first + 2, first + 3);
}

void SdlMesh::addRect(const Rect& rect, const Rect& uv, SDL_Color color) {
    const Vec2 corners[4] = {{rect.getMinX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMaxY()},
                             {rect.getMinX(), rect.getMaxY()}};
    // Texture v grows downwards while node y grows upwards.
    const Vec2 coords[4] = {{uv.getMinX(), uv.getMaxY()},
                            {uv.getMaxX(), uv.getMaxY()},
                            {uv.getMaxX(), uv.getMinY()},
                            {uv.getMinX(), uv.getMinY()}};
    addQuad(corners, coords, color);
}

void SdlMesh::addFan(const std::vector<Vec2>& points, SDL_Color color) {
    if (points.size() < 3)
        return;
    int first = addVertex(points[0], color);
    for (std::size_t i = 1; i < points.size(); ++i)
        addVertex(points[i], color);
    // n points give n - 2 triangles, all sharing the first point: five points give (0,1,2),
    // (0,2,3) and (0,3,4), counted from `first`.
    for (int i = 1; i + 1 < int(points.size()); ++i)
        addTriangle(first, first + i, first + i + 1);
}

void SdlMesh::draw(SDL_Renderer* renderer, SDL_Texture* texture) {
    if (!indices_.empty() &&
        SDL_RenderGeometry(renderer, texture, vertices_.data(), int(vertices_.size()),
                           indices_.data(), int(indices_.size())) != 0) {
        log("renderer: cannot draw %zu triangles: %s", indices_.size() / 3, SDL_GetError());
    }
    // Cleared after a failed draw too, so its triangles do not turn up in the next one.
    vertices_.clear();
    indices_.clear();
}

}  // namespace eng
