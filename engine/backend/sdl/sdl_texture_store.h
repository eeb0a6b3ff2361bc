#pragma once

#include <SDL.h>

#include <memory>

#include "engine/backend/sdl/sdl_canvas.h"

namespace eng {

class Texture;

// An image of `surface` for a canvas on `renderer` (an SDL texture), or for
// the software canvas when `renderer` is null (a copy of its pixels); in
// ARGB8888, the format the fastest copies take, with `opaque` found by
// looking at every pixel. Not loaded (SDL's error set) when it cannot be
// made. The surface stays the caller's; the image is the caller's to free
// with freeImage.
SdlImage imageFromSurface(SDL_Renderer* renderer, SDL_Surface* surface, SDL_ScaleMode scaleMode);
// Frees what the image holds (its texture only while `rendererAlive`: the
// renderer's textures die with it) and leaves it not loaded.
void freeImage(SdlImage& image, bool rendererAlive = true);

// Decodes engine textures into images of one canvas (see imageFromSurface).
// A texture is decoded on its first draw, from Texture::getFileBytes() through SDL2_image,
// and the result is kept in Texture::backendData, so an image is decoded once
// however many sprites show it. Reloading a texture drops that copy and the
// next draw decodes the new bytes. The SDL backend is the only user of
// backendData; a copy made by another store (another renderer) is replaced.
//
// The SDL textures belong to the renderer: the store must go before it, and
// textures it made that outlive it are never touched again.
class SdlTextureStore {
  public:
    // `renderer` null: images for the software canvas.
    SdlTextureStore(SDL_Renderer* renderer, SDL_ScaleMode scaleMode)
        : renderer_(renderer), scaleMode_(scaleMode) {}
    SdlTextureStore(const SdlTextureStore&) = delete;
    SdlTextureStore& operator=(const SdlTextureStore&) = delete;

    // The decoded image of `texture`; not loaded when its bytes do not
    // decode (logged once, until the texture is reloaded).
    const SdlImage& get(Texture& texture);

  private:
    SDL_Renderer* renderer_;
    SDL_ScaleMode scaleMode_;
    // Copies hold it weakly: once it is gone they know their SDL texture went
    // with the renderer.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace eng
