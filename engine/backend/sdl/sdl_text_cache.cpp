/*
 * Looks a line up by font path, pixel size, text and colour, and renders it only on a miss,
 * opening its font on first need. Returned references point into the map, so they hold until
 * endFrame drops the entry or the cache is destroyed. endFrame also advances the frame count that
 * lookups stamp on entries, so it must run once per frame.
 */
#include "engine/backend/sdl/sdl_text_cache.h"

#include "engine/backend/sdl/sdl_texture_store.h"
#include "engine/base/log.h"
#include "engine/scene/font.h"

namespace eng {

SdlTextCache::SdlTextCache(SDL_Renderer* renderer, SDL_ScaleMode scaleMode)
    : renderer_(renderer), scaleMode_(scaleMode) {
    // The font library counts its starts; the labels' fonts start it too.
    libraryStarted_ = TTF_Init() == 0;
    if (!libraryStarted_)
        log("renderer: cannot start the font library: %s", TTF_GetError());
}

SdlTextCache::~SdlTextCache() {
    for (auto& entry : lines_)
        freeImage(entry.second.image);
    lines_.clear();
    // Closes the fonts here because members are destroyed only after this body, when TTF_Quit has
    // already run.
    fonts_.clear();
    if (libraryStarted_)
        TTF_Quit();
}

TTF_Font* SdlTextCache::fontFor(const TrueTypeFont& font) {
    FontKey key{font.getPath(), font.getPixelSize()};
    auto found = fonts_.find(key);
    if (found != fonts_.end())
        return found->second.get();
    TTF_Font* opened = nullptr;
    if (libraryStarted_) {
        // Sizes of one path share these bytes; the stream reads them in place, so they must not
        // change while a font is open.
        std::vector<uint8_t>& bytes = fontBytes_[key.path];
        if (bytes.empty())
            bytes = font.getFileBytes();
        if (SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size())))
            opened = TTF_OpenFontRW(stream, 1, key.pixelSize);
        if (!opened)
            log("renderer: cannot open the font %s: %s", key.path.c_str(), TTF_GetError());
    }
    // A null is stored too, so a font that failed is not tried again.
    fonts_[key].reset(opened);
    return opened;
}

const SdlImage& SdlTextCache::line(const TrueTypeFont& font, const std::string& text,
                                   SDL_Color rgb) {
    LineKey key{{font.getPath(), font.getPixelSize()},
                text,
                uint32_t(rgb.r) << 16 | uint32_t(rgb.g) << 8 | rgb.b};
    auto found = lines_.find(key);
    if (found != lines_.end()) {
        found->second.lastUsed = frame_;
        return found->second.image;
    }
    CachedLine& cached = lines_[key];
    cached.lastUsed = frame_;
    TTF_Font* ttf = fontFor(font);
    if (!ttf || text.empty())
        return cached.image;
    if (SDL_Surface* surface =
            TTF_RenderUTF8_Blended(ttf, text.c_str(), SDL_Color{rgb.r, rgb.g, rgb.b, 255})) {
        cached.image = imageFromSurface(renderer_, surface, scaleMode_);
        SDL_FreeSurface(surface);
    }
    if (!cached.image.isLoaded())
        log("renderer: cannot render text \"%s\": %s", text.c_str(), SDL_GetError());
    return cached.image;
}

void SdlTextCache::endFrame() {
    ++frame_;
    for (auto it = lines_.begin(); it != lines_.end();) {
        // A line last used in frame 10 stays at count 70 and goes at 71; unsigned subtraction
        // keeps this right when the count wraps.
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            freeImage(it->second.image);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
