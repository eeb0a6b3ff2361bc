#pragma once

#include <SDL.h>

#include <memory>

#include "engine/backend/sdl/sdl_canvas.h"

namespace eng {

class Texture;

// An SDL texture of `surface` in the renderer's own pixel format (the format
// its fastest copies take), with `opaque` found by looking at every pixel.
// No texture (SDL's error set) when it cannot be made. The surface stays the
// caller's.
SdlImage imageFromSurface(SDL_Renderer* renderer, SDL_Surface* surface, SDL_ScaleMode scaleMode);

// Decodes engine textures into images of one SDL renderer. A texture is
// decoded on its first draw, from Texture::getFileBytes() through SDL2_image,
// and the result is kept in Texture::backendData, so an image is decoded once
// however many sprites show it. Reloading a texture drops that copy and the
// next draw decodes the new bytes. The SDL backend is the only user of
// backendData; a copy made by another store (another renderer) is replaced.
//
// The SDL textures belong to the renderer: the store must go before it, and
// copies it made that outlive it are never touched again.
class SdlTextureStore {
  public:
    SdlTextureStore(SDL_Renderer* renderer, SDL_ScaleMode scaleMode)
        : renderer_(renderer), scaleMode_(scaleMode) {}
    SdlTextureStore(const SdlTextureStore&) = delete;
    SdlTextureStore& operator=(const SdlTextureStore&) = delete;

    // The decoded image of `texture`; without an SDL texture when its bytes
    // do not decode (logged once, until the texture is reloaded).
    const SdlImage& get(Texture& texture);

  private:
    SDL_Renderer* renderer_;
    SDL_ScaleMode scaleMode_;
    // Copies hold it weakly: once it is gone they know their SDL texture went
    // with the renderer.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace eng
