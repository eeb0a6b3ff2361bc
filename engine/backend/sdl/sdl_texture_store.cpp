/*
 * Turns a texture's file bytes into an image one SDL canvas can draw, and keeps the result on the
 * texture itself. The lookup returns the kept copy while it carries this store's token; otherwise
 * it decodes the bytes through SDL2_image, converts them to the common pixel format and replaces
 * the copy. The same token tells a copy's destructor whether its SDL texture may still be
 * destroyed.
 */
#include "engine/backend/sdl/sdl_texture_store.h"

#include <SDL_image.h>

#include "engine/base/log.h"
#include "engine/scene/texture.h"

namespace eng {
namespace {

// isOpaque reads alpha from the top byte, so another format here needs another shift there.
constexpr Uint32 kTextureFormat = SDL_PIXELFORMAT_ARGB8888;

// What Texture::backendData holds for the SDL backend.
struct DecodedTexture {
    std::weak_ptr<const int> store;
    SdlImage image;  // not loaded: the bytes did not decode

    DecodedTexture() = default;
    DecodedTexture(const DecodedTexture&) = delete;
    DecodedTexture& operator=(const DecodedTexture&) = delete;
    ~DecodedTexture() { freeImage(image, !store.expired()); }
};

// Rows are stepped in bytes because pitch may include padding after the last pixel. A pixel of
// 0x80ff0000 shifts down to 0x80 and ends the scan.
bool isOpaque(const SDL_Surface* argb) {
    for (int y = 0; y < argb->h; ++y) {
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(argb->pixels) +
                                                          y * argb->pitch);
        for (int x = 0; x < argb->w; ++x)
            if ((row[x] >> 24) != 0xff)
                return false;
    }
    return true;
}

}  // namespace

SdlImage imageFromSurface(SDL_Renderer* renderer, SDL_Surface* surface, SDL_ScaleMode scaleMode) {
    SdlImage image;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, kTextureFormat, 0);
    if (!argb)
        return image;
    if (renderer) {
        image.texture = SDL_CreateTextureFromSurface(renderer, argb);
        if (image.texture)
            SDL_SetTextureScaleMode(image.texture, scaleMode);
    } else {
        image.pixels = argb;
    }
    if (image.isLoaded()) {
        image.width = argb->w;
        image.height = argb->h;
        image.opaque = isOpaque(argb);
    }
    // Without a renderer the image now owns argb; otherwise argb was only scratch and is freed
    // here.
    if (argb != image.pixels)
        SDL_FreeSurface(argb);
    return image;
}

void freeImage(SdlImage& image, bool rendererAlive) {
    if (image.texture && rendererAlive)
        SDL_DestroyTexture(image.texture);
    SDL_FreeSurface(image.pixels);
    image = SdlImage();
}

const SdlImage& SdlTextureStore::get(Texture& texture) {
    if (texture.backendData) {
        auto decoded = std::static_pointer_cast<DecodedTexture>(texture.backendData);
        // A store that is gone locks to null, which never equals alive_, so its copy is decoded
        // afresh.
        if (decoded->store.lock() == alive_)
            return decoded->image;
    }
    auto decoded = std::make_shared<DecodedTexture>();
    decoded->store = alive_;
    const std::vector<uint8_t>& bytes = texture.getFileBytes();
    SDL_RWops* stream =
        bytes.empty() ? nullptr : SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    if (SDL_Surface* surface = stream ? IMG_Load_RW(stream, 1) : nullptr) {
        decoded->image = imageFromSurface(renderer_, surface, scaleMode_);
        SDL_FreeSurface(surface);
    }
    if (!decoded->image.isLoaded())
        log("renderer: cannot decode the image %s: %s", texture.getPath().c_str(),
            bytes.empty() ? "no file bytes" : SDL_GetError());
    // A failed decode is kept too, so later draws neither retry nor log. The returned reference
    // lasts only while the texture keeps this copy.
    texture.backendData = decoded;
    return decoded->image;
}

}  // namespace eng
