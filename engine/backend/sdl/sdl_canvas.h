#pragma once

#include <SDL.h>

#include <vector>

#include "engine/base/geometry.h"

namespace eng {

// A decoded image of one SDL renderer. `opaque` images have no pixel with
// any transparency, so they may be copied without blending.
struct SdlImage {
    SDL_Texture* texture = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;
};

// Where painters draw a node: the node's transform to output pixels, and
// drawing calls in node space. Rectangles that stay upright on screen (moved,
// scaled, mirrored) go out as fills and texture copies, and turned images as
// turned copies: the fast paths of every SDL renderer, software included.
// Anything else (skewed, or not a rectangle) goes out as triangles. Buffers are reused from node to
// node, so a frame allocates nothing once they have grown.
class SdlCanvas {
  public:
    explicit SdlCanvas(SDL_Renderer* renderer) : renderer_(renderer) {}

    void setTransform(const AffineTransform& toPixels) { toPixels_ = toPixels; }
    // Whether rectangles of node space stay upright in pixels.
    bool isUpright() const { return toPixels_.b == 0 && toPixels_.c == 0; }

    // A rectangle of node space in one colour.
    void fillRect(const Rect& rect, SDL_Color color);
    // `source` (image pixels, origin top-left) drawn into `rect` (node
    // space), tinted by `color`, mirrored as asked.
    void drawImage(const SdlImage& image, const Rect& source, const Rect& rect, SDL_Color color,
                   bool mirrorX = false, bool mirrorY = false,
                   SDL_BlendMode blend = SDL_BLENDMODE_BLEND);

    // --- Triangles, for shapes that are not upright rectangles ------------
    // Texture coordinates are 0..1 (u right, v down). Adds a vertex and
    // returns its index.
    int addVertex(const Vec2& point, SDL_Color color, const Vec2& texCoord = Vec2());
    void addTriangle(int a, int b, int c);
    // A quad from bottom-left counter-clockwise: corners[0..3] with uv[0..3].
    void addQuad(const Vec2 corners[4], const Vec2 uv[4], SDL_Color color);
    // A triangle fan around points[0]; fewer than three points add nothing.
    void addFan(const std::vector<Vec2>& points, SDL_Color color);
    // Draws the triangles added so far (untextured when `image` is null) and
    // forgets them.
    void drawTriangles(const SdlImage* image, SDL_BlendMode blend = SDL_BLENDMODE_BLEND);

  private:
    // Where a copy of `rect` goes: the unturned pixel rectangle, the angle it
    // turns by (degrees clockwise on screen, about its centre) and the
    // mirroring. False when the transform skews it.
    bool placeCopy(const Rect& rect, SDL_FRect* pixels, double* angle, int* flip) const;

    SDL_Renderer* renderer_;
    AffineTransform toPixels_;
    std::vector<SDL_Vertex> vertices_;
    std::vector<int> indices_;
};

}  // namespace eng
