#pragma once

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "engine/backend/sdl/sdl_canvas.h"

namespace eng {

// A canvas that draws into an ARGB8888 surface itself, on the calling thread:
// the offscreen renderer's, much faster than SDL's software renderer at
// blending and turning images. Images are sampled at the nearest pixel; a
// pixel is drawn when its centre lies inside the shape, and a centre right on
// an edge that two shapes share goes to one of them only (for rectangles:
// left and top edges in, right and bottom out), so no seam blends twice.
// Draws images that have pixels; ignores those with only an SDL texture.
class SdlSurfaceCanvas final : public SdlCanvas {
  public:
    // `output` stays the caller's and must outlive the canvas.
    explicit SdlSurfaceCanvas(SDL_Surface* output);

    void getOutputSize(int* width, int* height) const override;
    // Paints the black with the first drawing, or never when that drawing
    // covers the whole output opaquely (a full-screen background).
    void clear() override;
    void setClip(const SDL_Rect& pixels) override;
    void finish() override;
    // `image` must be ARGB8888; it is the output until `draw` returns.
    bool drawInto(SDL_Surface* image, const std::function<void()>& draw) override;

    void fillRect(const Rect& rect, SDL_Color color) override;
    void drawImage(const SdlImage& image, const Rect& source, const Rect& rect, SDL_Color color,
                   bool mirrorX, bool mirrorY, SDL_BlendMode blend) override;

  private:
    void drawTriangleList(const SdlImage* image, SDL_BlendMode blend) override;
    // Paints a pending clear unless `opaqueCover` (output pixels about to be
    // painted opaque; may be null) is the whole output.
    void paintPendingClear(const SDL_Rect* opaqueCover);

    SDL_Surface* target_;  // the output, or the image drawInto draws into
    SDL_Rect clip_;
    bool clearPending_ = false;
    std::vector<uint32_t> samples_;  // one output row's source pixels
};

}  // namespace eng
