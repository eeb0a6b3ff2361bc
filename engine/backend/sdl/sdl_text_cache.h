#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace eng {

class TrueTypeFont;

// Lines of TrueType text rendered into SDL textures of one renderer, white on
// transparent so a draw can tint them. A line is rendered once and kept while
// it is drawn; lines not drawn for kKeepFrames frames are dropped, so a
// counter that changes every frame does not pile textures up.
//
// Fonts are opened from the label's font bytes at the label's pixel size, so
// a line's texture has the size the label measured it with.
class SdlTextCache {
  public:
    static constexpr unsigned kKeepFrames = 60;

    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0;   // pixels; the line's measured width
        int height = 0;  // pixels; the font's height, the baseline at its ascent
    };

    explicit SdlTextCache(SDL_Renderer* renderer);
    ~SdlTextCache();
    SdlTextCache(const SdlTextCache&) = delete;
    SdlTextCache& operator=(const SdlTextCache&) = delete;

    // The rendered line; a null texture when the font or the text cannot be
    // rendered (logged once: failures are cached too).
    Line line(const TrueTypeFont& font, const std::string& text);
    // Ends a frame: drops the lines that were not drawn for kKeepFrames frames.
    void endFrame();
    std::size_t size() const { return lines_.size(); }

  private:
    struct CachedLine {
        Line line;
        unsigned lastUsed = 0;
    };
    struct FontKey {
        std::string path;
        int pixelSize = 0;
        bool operator<(const FontKey& o) const {
            return std::tie(path, pixelSize) < std::tie(o.path, o.pixelSize);
        }
    };
    struct FontCloser {
        void operator()(TTF_Font* font) const { TTF_CloseFont(font); }
    };

    TTF_Font* fontFor(const TrueTypeFont& font);

    SDL_Renderer* renderer_;
    bool libraryStarted_ = false;
    unsigned frame_ = 0;
    // The bytes each open font reads from, by path; they outlive the fonts.
    std::map<std::string, std::vector<uint8_t>> fontBytes_;
    std::map<FontKey, std::unique_ptr<TTF_Font, FontCloser>> fonts_;  // null: failed
    std::map<std::pair<FontKey, std::string>, CachedLine> lines_;
};

}  // namespace eng
