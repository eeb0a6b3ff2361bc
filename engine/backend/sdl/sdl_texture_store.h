#pragma once

#include <SDL.h>

#include <memory>

namespace eng {

class Texture;

// Decodes engine textures into SDL textures of one renderer. A texture is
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
    explicit SdlTextureStore(SDL_Renderer* renderer) : renderer_(renderer) {}
    SdlTextureStore(const SdlTextureStore&) = delete;
    SdlTextureStore& operator=(const SdlTextureStore&) = delete;

    // The SDL texture of `texture`; null when its bytes do not decode (logged
    // once, until the texture is reloaded).
    SDL_Texture* get(Texture& texture);

  private:
    SDL_Renderer* renderer_;
    // Copies hold it weakly: once it is gone they know their SDL texture went
    // with the renderer.
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0);
};

}  // namespace eng
