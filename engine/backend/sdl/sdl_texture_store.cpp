#include "engine/backend/sdl/sdl_texture_store.h"

#include <SDL_image.h>

#include "engine/base/log.h"
#include "engine/scene/texture.h"

namespace eng {
namespace {

// What Texture::backendData holds for the SDL backend.
struct DecodedTexture {
    std::weak_ptr<const int> store;
    SDL_Texture* texture = nullptr;  // null: the bytes did not decode

    DecodedTexture() = default;
    DecodedTexture(const DecodedTexture&) = delete;
    DecodedTexture& operator=(const DecodedTexture&) = delete;
    ~DecodedTexture() {
        if (texture && !store.expired())
            SDL_DestroyTexture(texture);
    }
};

}  // namespace

SDL_Texture* SdlTextureStore::get(Texture& texture) {
    if (texture.backendData) {
        auto decoded = std::static_pointer_cast<DecodedTexture>(texture.backendData);
        if (decoded->store.lock() == alive_)
            return decoded->texture;
    }
    auto decoded = std::make_shared<DecodedTexture>();
    decoded->store = alive_;
    const std::vector<uint8_t>& bytes = texture.getFileBytes();
    SDL_RWops* stream =
        bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    decoded->texture = stream ? IMG_LoadTexture_RW(renderer_, stream, 1) : nullptr;
    if (decoded->texture) {
        SDL_SetTextureBlendMode(decoded->texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(decoded->texture, SDL_ScaleModeLinear);
    } else {
        log("renderer: cannot decode the image %s: %s", texture.getPath().c_str(),
            bytes.empty() ? "no file bytes" : IMG_GetError());
    }
    texture.backendData = decoded;
    return decoded->texture;
}

}  // namespace eng
