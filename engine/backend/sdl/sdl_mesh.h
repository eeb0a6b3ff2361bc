#pragma once

#include <SDL.h>

#include <vector>

#include "engine/base/geometry.h"

namespace eng {

// Triangles gathered for one SDL_RenderGeometry call. Points are given in a
// node's space with the transform that takes them to output pixels; texture
// coordinates are 0..1 (u right, v down). Reused from node to node, so a
// frame allocates nothing once the buffers have grown.
class SdlMesh {
  public:
    void setTransform(const AffineTransform& toPixels) { toPixels_ = toPixels; }

    // Adds a vertex and returns its index.
    int addVertex(const Vec2& point, SDL_Color color, const Vec2& texCoord = Vec2());
    void addTriangle(int a, int b, int c);
    // A quad from bottom-left counter-clockwise: corners[0..3] with uv[0..3].
    void addQuad(const Vec2 corners[4], const Vec2 uv[4], SDL_Color color);
    // An axis-aligned rectangle of node space with the texture's sub-rect
    // `uv` (origin top-left, in 0..1).
    void addRect(const Rect& rect, const Rect& uv, SDL_Color color);
    void addRect(const Rect& rect, SDL_Color color) { addRect(rect, Rect(0, 0, 1, 1), color); }
    // A triangle fan around points[0]; fewer than three points add nothing.
    void addFan(const std::vector<Vec2>& points, SDL_Color color);

    bool empty() const { return indices_.empty(); }
    // Draws what was gathered (untextured when `texture` is null) and clears.
    void draw(SDL_Renderer* renderer, SDL_Texture* texture);

  private:
    AffineTransform toPixels_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace eng
