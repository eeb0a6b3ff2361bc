#pragma once

#include <SDL.h>

#include <functional>
#include <vector>

#include "engine/base/geometry.h"

namespace eng {

// A decoded image, in the form the canvas that draws it reads: an SDL texture
// for a canvas on an SDL renderer, pixels (ARGB8888) for the software canvas.
// `opaque` images have no pixel with any transparency, so they may be copied
// without blending.
struct SdlImage {
    SDL_Texture* texture = nullptr;
    SDL_Surface* pixels = nullptr;
    int width = 0;
    int height = 0;
    bool opaque = false;

    bool isLoaded() const { return texture != nullptr || pixels != nullptr; }
};

// Where painters draw a node: the node's transform to output pixels, and
// drawing calls in node space. Two kinds: one sends the calls to an SDL
// renderer (SdlRendererCanvas), the other draws them into pixels itself
// (SdlSurfaceCanvas). Triangle buffers are reused from node to node, so a
// frame allocates nothing once they have grown.
class SdlCanvas {
  public:
    virtual ~SdlCanvas() = default;
    SdlCanvas(const SdlCanvas&) = delete;
    SdlCanvas& operator=(const SdlCanvas&) = delete;

    // --- The output ------------------------------------------------------
    // Its size in pixels.
    virtual void getOutputSize(int* width, int* height) const = 0;
    // Paints the whole output opaque black, whatever the clip.
    virtual void clear() = 0;
    // Later drawing stays inside `pixels` (output pixels).
    virtual void setClip(const SDL_Rect& pixels) = 0;
    // Ends a frame: everything drawn is in the output.
    virtual void finish() = 0;
    // Runs `draw` with `image` (ARGB8888) as the output, then returns to the
    // output it had. False, with SDL's error set, when that cannot be done.
    virtual bool drawInto(SDL_Surface* image, const std::function<void()>& draw) = 0;

    // --- Drawing in node space -------------------------------------------
    void setTransform(const AffineTransform& toPixels) { toPixels_ = toPixels; }
    const AffineTransform& getTransform() const { return toPixels_; }
    // Whether rectangles of node space stay upright in pixels.
    bool isUpright() const { return toPixels_.b == 0 && toPixels_.c == 0; }

    // A rectangle of node space in one colour.
    virtual void fillRect(const Rect& rect, SDL_Color color) = 0;
    // `source` (image pixels, origin top-left) drawn into `rect` (node
    // space), tinted by `color`, mirrored as asked.
    virtual void drawImage(const SdlImage& image, const Rect& source, const Rect& rect,
                           SDL_Color color, bool mirrorX = false, bool mirrorY = false,
                           SDL_BlendMode blend = SDL_BLENDMODE_BLEND) = 0;

    // --- Triangles, for shapes that are not rectangles --------------------
    // Texture coordinates are 0..1 (u right, v down). Adds a vertex and
    // returns its index.
    int addVertex(const Vec2& point, SDL_Color color, const Vec2& texCoord = Vec2());
    void addTriangle(int a, int b, int c);
    // A quad from bottom-left counter-clockwise: corners[0..3] with uv[0..3].
    void addQuad(const Vec2 corners[4], const Vec2 uv[4], SDL_Color color);
    // A triangle fan around points[0]; fewer than three points add nothing.
    void addFan(const std::vector<Vec2>& points, SDL_Color color);
    // Draws the triangles added so far (untextured when `image` is null),
    // each vertex's colour tinting, and forgets them.
    void drawTriangles(const SdlImage* image, SDL_BlendMode blend = SDL_BLENDMODE_BLEND);

  protected:
    SdlCanvas() = default;
    // Draws vertices_ and indices_ (at least one triangle).
    virtual void drawTriangleList(const SdlImage* image, SDL_BlendMode blend) = 0;

    AffineTransform toPixels_;
    std::vector<SDL_Vertex> vertices_;  // positions in output pixels
    std::vector<int> indices_;
};

}  // namespace eng
