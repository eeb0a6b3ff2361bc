#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/backend/sdl/sdl_canvas.h"

namespace eng {

class TrueTypeFont;

// Lines of TrueType text rendered into images of one canvas (see
// imageFromSurface), in their colour on transparent (so drawing them needs no
// tint, the cheap copy in software). A line is rendered once and kept while
// it is drawn; lines not drawn for kKeepFrames frames are dropped, so a
// counter that changes every frame does not pile images up.
//
// Fonts are opened from the bytes of the font the label laid its text out in
// (Label::getTrueTypeFont: its own, or the Chinese fallback) at its pixel
// size, so a line's image has the size the label measured it with.
class SdlTextCache {
  public:
    static constexpr unsigned kKeepFrames = 60;

    // `renderer` null: images for the software canvas.
    SdlTextCache(SDL_Renderer* renderer, SDL_ScaleMode scaleMode);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // `text` in `font`, in the colour `rgb` (its alpha is not used): as wide
    // as the font measures it and as high as the font's height, with the
    // baseline at the font's ascent from its top. Not loaded when the font or
    // the text cannot be rendered (logged once: failures are kept too).
    const SdlImage& line(const TrueTypeFont& font, const std::string& text, SDL_Color rgb);
    // Ends a frame: drops the lines that were not drawn for kKeepFrames frames.
    void endFrame();

  private:
    struct FontKey {
        std::string path;
        int pixelSize = 0;
        bool operator<(const FontKey& o) const {
            return std::tie(path, pixelSize) < std::tie(o.path, o.pixelSize);
        }
    };
    struct LineKey {
        FontKey font;
        std::string text;
        uint32_t rgb = 0;
        bool operator<(const LineKey& o) const {
            return std::tie(font, text, rgb) < std::tie(o.font, o.text, o.rgb);
        }
    };
    struct CachedLine {
        SdlImage image;
        unsigned lastUsed = 0;
    };
    struct FontCloser {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };

    TTF_Font* fontFor(const TrueTypeFont& font);

    SDL_Renderer* renderer_;
    SDL_ScaleMode scaleMode_;
    bool libraryStarted_ = false;
    unsigned frame_ = 0;
    // The bytes each open font reads from, by path; they outlive the fonts.
    std::map<std::string, std::vector<uint8_t>> fontBytes_;
    std::map<FontKey, std::unique_ptr<TTF_Font, FontCloser>> fonts_;  // null: failed
    std::map<LineKey, CachedLine> lines_;
};

}  // namespace eng
