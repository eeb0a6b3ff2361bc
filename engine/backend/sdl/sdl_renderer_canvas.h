#pragma once

#include <SDL.h>

#include "engine/backend/sdl/sdl_canvas.h"

namespace eng {

// A canvas that sends its drawing to an SDL renderer (a window's, accelerated
// or not). Rectangles that stay upright on screen (moved, scaled, mirrored)
// go out as fills and texture copies, and turned images as turned copies: the
// fast paths of every SDL renderer. Anything else (skewed, or not a
// rectangle) goes out as triangles. Draws images that have an SDL texture of
// the same renderer; the renderer stays the caller's.
class SdlRendererCanvas final : public SdlCanvas {
  public:
    explicit SdlRendererCanvas(SDL_Renderer* renderer) : renderer_(renderer) {}

    void getOutputSize(int* width, int* height) const override;
    void clear() override;
    void setClip(const SDL_Rect& pixels) override;
    void finish() override;
    // Draws into a target texture and reads it back.
    bool drawInto(SDL_Surface* image, const std::function<void()>& draw) override;

    void fillRect(const Rect& rect, SDL_Color color) override;
    void drawImage(const SdlImage& image, const Rect& source, const Rect& rect, SDL_Color color,
                   bool mirrorX, bool mirrorY, SDL_BlendMode blend) override;

  private:
    void drawTriangleList(const SdlImage* image, SDL_BlendMode blend) override;
    // Where a copy of `rect` goes: the unturned pixel rectangle, the angle it
    // turns by (degrees clockwise on screen, about its centre) and the
    // mirroring. False when the transform skews it.
    bool placeCopy(const Rect& rect, SDL_FRect* pixels, double* angle, int* flip) const;

    SDL_Renderer* renderer_;
};

}  // namespace eng
