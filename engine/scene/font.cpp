#include "engine/scene/font.h"

#include <SDL_ttf.h>

#include <cassert>

#include "engine/base/log.h"

namespace eng {

namespace {

// Keeps the font library initialised while any font is open; the library
// counts its own TTF_Init calls, so other users (the SDL renderer) may init too.
class FontLibrary {
  public:
    static std::shared_ptr<FontLibrary> acquire() {
        static std::weak_ptr<FontLibrary> current;
        std::shared_ptr<FontLibrary> library = current.lock();
        if (library)
            return library;
        if (TTF_Init() != 0) {
            log("font library: cannot start: %s", TTF_GetError());
            return nullptr;
        }
        library.reset(new FontLibrary());
        current = library;
        return library;
    }
    ~FontLibrary() { TTF_Quit(); }

  private:
    FontLibrary() = default;
};

}  // namespace

struct TrueTypeFont::Handle {
    std::shared_ptr<FontLibrary> library;  // outlives `font`
    TTF_Font* font = nullptr;
    ~Handle() { TTF_CloseFont(font); }
};

std::shared_ptr<TrueTypeFont> TrueTypeFont::open(
    const std::string& path, std::shared_ptr<const std::vector<uint8_t>> fileBytes, int pixelSize) {
    assert(fileBytes && pixelSize > 0);
    auto handle = std::make_unique<Handle>();
    handle->library = FontLibrary::acquire();
    if (!handle->library)
        return nullptr;
    SDL_RWops* stream = SDL_RWFromConstMem(fileBytes->data(), int(fileBytes->size()));
    handle->font = stream ? TTF_OpenFontRW(stream, 1, pixelSize) : nullptr;
    if (!handle->font) {
        log("font %s: cannot open: %s", path.c_str(), TTF_GetError());
        return nullptr;
    }
    return std::shared_ptr<TrueTypeFont>(
        new TrueTypeFont(path, std::move(fileBytes), pixelSize, std::move(handle)));
}

TrueTypeFont::TrueTypeFont(const std::string& path,
                           std::shared_ptr<const std::vector<uint8_t>> fileBytes, int pixelSize,
                           std::unique_ptr<Handle> handle)
    : path_(path),
      fileBytes_(std::move(fileBytes)),
      pixelSize_(pixelSize),
      handle_(std::move(handle)) {}

TrueTypeFont::~TrueTypeFont() = default;

int TrueTypeFont::getAscent() const {
    return TTF_FontAscent(handle_->font);
}
int TrueTypeFont::getDescent() const {
    return TTF_FontDescent(handle_->font);
}
int TrueTypeFont::getHeight() const {
    return TTF_FontHeight(handle_->font);
}
int TrueTypeFont::getLineSkip() const {
    return TTF_FontLineSkip(handle_->font);
}

int TrueTypeFont::measureWidth(const std::string& utf8) const {
    if (utf8.empty())
        return 0;
    int width = 0;
    if (TTF_SizeUTF8(handle_->font, utf8.c_str(), &width, nullptr) != 0) {
        log("font %s: cannot measure text: %s", path_.c_str(), TTF_GetError());
        return 0;
    }
    return width;
}

}  // namespace eng
