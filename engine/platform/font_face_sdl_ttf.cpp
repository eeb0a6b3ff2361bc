// Font faces through SDL2_ttf, opened from bytes in memory.
#include "engine/platform/font_face.h"

#include <SDL_ttf.h>

#include <cassert>
#include <utility>

#include "engine/base/log.h"

namespace eng {

namespace {

// Keeps the font library initialised while any font is open; the library
// counts its own TTF_Init calls, so other users (the SDL renderer) may init too.
class FontLibrary {
  public:
    // Hands out the shared library object, starting the library when no face holds one. The static
    // pointer is weak, so it does not keep the library running: when the last owner goes, TTF_Quit
    // runs, and the next call starts it again.
    static std::shared_ptr<FontLibrary> acquire() {
        static std::weak_ptr<FontLibrary> current;
        std::shared_ptr<FontLibrary> library = current.lock();
        if (library)
            return library;
        if (TTF_Init() != 0) {
            log("font library: cannot start: %s", TTF_GetError());
            return nullptr;
        }
        // The constructor is private, which rules out std::make_shared here. The object exists
        // only after TTF_Init succeeded, so each TTF_Quit in the destructor has its matching
        // start.
        library.reset(new FontLibrary());
        current = library;
        return library;
    }
    ~FontLibrary() { TTF_Quit(); }

  private:
    FontLibrary() = default;
};

// Owns the open font together with what the font depends on: the bytes it reads from and a share
// in the running library.
class SdlTtfFace final : public FontFace {
  public:
    SdlTtfFace(const std::string& path, std::shared_ptr<const std::vector<uint8_t>> fileBytes,
               std::shared_ptr<FontLibrary> library, TTF_Font* font)
        : path_(path),
          fileBytes_(std::move(fileBytes)),
          library_(std::move(library)),
          font_(font) {}
    // The destructor's body runs before the members are destroyed, so the font is closed while its
    // bytes and the library are still there.
    ~SdlTtfFace() override { TTF_CloseFont(font_); }
    // A copy would close the same font twice.
    SdlTtfFace(const SdlTtfFace&) = delete;
    SdlTtfFace& operator=(const SdlTtfFace&) = delete;

    int getAscent() const override { return TTF_FontAscent(font_); }
    int getDescent() const override { return TTF_FontDescent(font_); }
    int getHeight() const override { return TTF_FontHeight(font_); }
    int getLineSkip() const override { return TTF_FontLineSkip(font_); }

    int measureWidth(const std::string& utf8) const override {
        if (utf8.empty())
            return 0;
        int width = 0;
        // The null argument skips the height, which getHeight() gives for the font as a whole.
        if (TTF_SizeUTF8(font_, utf8.c_str(), &width, nullptr) != 0) {
            log("font %s: cannot measure text: %s", path_.c_str(), TTF_GetError());
            return 0;
        }
        return width;
    }

    bool hasGlyph(char32_t code) const override {
        return TTF_GlyphIsProvided32(font_, Uint32(code)) != 0;
    }

  private:
    std::string path_;
    std::shared_ptr<const std::vector<uint8_t>> fileBytes_;  // read by `font_`
    std::shared_ptr<FontLibrary> library_;                   // outlives `font_`
    TTF_Font* font_ = nullptr;
};

}  // namespace

std::unique_ptr<FontFace> FontFace::open(const std::string& path,
                                         std::shared_ptr<const std::vector<uint8_t>> fileBytes,
                                         int pixelSize) {
    assert(fileBytes && pixelSize > 0);
    std::shared_ptr<FontLibrary> library = FontLibrary::acquire();
    if (!library)
        return nullptr;
    // The stream reads the vector's memory in place without copying it, which is why the face must
    // hold on to `fileBytes`.
    SDL_RWops* stream = SDL_RWFromConstMem(fileBytes->data(), int(fileBytes->size()));
    // The 1 hands the stream to SDL_ttf, which closes it with the font or when opening fails, so
    // it is not freed here.
    TTF_Font* font = stream ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
    if (!font) {
        log("font %s: cannot open: %s", path.c_str(), TTF_GetError());
        // Leaving here drops this function's share of the library, which shuts it down if no other
        // face is open.
        return nullptr;
    }
    return std::make_unique<SdlTtfFace>(path, std::move(fileBytes), std::move(library), font);
}

}  // namespace eng
