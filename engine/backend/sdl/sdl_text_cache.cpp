#include "engine/backend/sdl/sdl_text_cache.h"

#include "engine/base/log.h"
#include "engine/scene/font.h"

namespace eng {

SdlTextCache::SdlTextCache(SDL_Renderer* renderer) : renderer_(renderer) {
    // The font library counts its starts; the labels' fonts start it too.
    libraryStarted_ = TTF_Init() == 0;
    if (!libraryStarted_)
        log("renderer: cannot start the font library: %s", TTF_GetError());
}

SdlTextCache::~SdlTextCache() {
    for (auto& entry : lines_)
        if (entry.second.line.texture)
            SDL_DestroyTexture(entry.second.line.texture);
    lines_.clear();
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
        std::vector<uint8_t>& bytes = fontBytes_[key.path];
        if (bytes.empty())
            bytes = font.getFileBytes();
        if (SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), int(bytes.size())))
            opened = TTF_OpenFontRW(stream, 1, key.pixelSize);
        if (!opened)
            log("renderer: cannot open the font %s: %s", key.path.c_str(), TTF_GetError());
    }
    fonts_[key].reset(opened);
    return opened;
}

SdlTextCache::Line SdlTextCache::line(const TrueTypeFont& font, const std::string& text) {
    auto key = std::make_pair(FontKey{font.getPath(), font.getPixelSize()}, text);
    auto found = lines_.find(key);
    if (found != lines_.end()) {
        found->second.lastUsed = frame_;
        return found->second.line;
    }
    TTF_Font* ttf = fontFor(font);
    if (!ttf || text.empty())
        return {};
    SDL_Surface* surface = TTF_RenderUTF8_Blended(ttf, text.c_str(), SDL_Color{255, 255, 255, 255});
    Line rendered;
    if (surface) {
        rendered.texture = SDL_CreateTextureFromSurface(renderer_, surface);
        rendered.width = surface->w;
        rendered.height = surface->h;
        SDL_FreeSurface(surface);
    }
    if (!rendered.texture) {
        // Cached all the same, so a line that fails is not retried every frame.
        log("renderer: cannot render text \"%s\": %s", text.c_str(), SDL_GetError());
    } else {
        SDL_SetTextureBlendMode(rendered.texture, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(rendered.texture, SDL_ScaleModeLinear);
    }
    lines_[key] = {rendered, frame_};
    return rendered;
}

void SdlTextCache::endFrame() {
    ++frame_;
    for (auto it = lines_.begin(); it != lines_.end();) {
        if (frame_ - it->second.lastUsed > kKeepFrames) {
            if (it->second.line.texture)
                SDL_DestroyTexture(it->second.line.texture);
            it = lines_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace eng
