/*
 * Draws a text layer by rendering white glyphs with SDL_ttf and using their alpha as a mask for
 * the layer's paint. One font file is chosen for the whole text, then the text is rendered,
 * measured by its visible pixels, checked against the box and centred in it. A border is a second
 * rendering with an outlined font, painted beneath the glyphs. Fonts stay open in the renderer's
 * cache until it is destroyed, while a lock shared by all renderers guards opening and closing.
 */
#include "tools/art_gen/text_renderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <mutex>
#include <tuple>

#include "tools/art_gen/font_files.h"

namespace art {

namespace {

// FreeType shares one library between all fonts: opening and closing must not
// run on two threads at once.
std::mutex& fontLifetimeMutex() {
    // Shared by all renderers, as a lock held by each one would not keep two of them apart.
    static std::mutex mutex;
    return mutex;
}

// Lets a unique_ptr own a rendered surface, so each early return in draw() frees it.
struct SurfaceDeleter {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using Surface = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// The rectangle of visible pixels, with right and bottom exclusive, so a width is simply right -
// left.
struct Ink {
    int left = 0;
    int top = 0;
    int right = 0;  // one past
    int bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
};

// The glyph coverage of a rendered text: white glyphs on transparency, so the
// alpha channel is all we use.
float alphaAt(const SDL_Surface* surface, int x, int y) {
    // The pitch counts bytes and may include padding, so the row is found in bytes before it is
    // read as 32-bit pixels. Surfaces of any other depth would be misread.
    const uint8_t* row = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch;
    Uint32 value = reinterpret_cast<const Uint32*>(row)[x];
    Uint8 r, g, b, a;
    SDL_GetRGBA(value, surface->format, &r, &g, &b, &a);
    return float(a) / 255.0f;
}

Ink inkOf(const SDL_Surface* surface) {
    // Starts inside out, so the first visible pixel sets all four sides. A blank 8 x 8 surface
    // stays at 8, 8, 0, 0, which empty() reports.
    Ink ink{surface->w, surface->h, 0, 0};
    for (int y = 0; y < surface->h; ++y) {
        for (int x = 0; x < surface->w; ++x) {
            if (alphaAt(surface, x, y) > 0.0f) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x + 1);
                ink.bottom = std::max(ink.bottom, y + 1);
            }
        }
    }
    return ink;
}

// `ink` is in canvas pixels: a gradient runs from its top to its bottom.
void blendText(const SDL_Surface* surface, int originX, int originY, const Paint& paint,
               const Ink& ink, float alpha, Canvas* canvas) {
    for (int y = 0; y < surface->h; ++y) {
        int canvasY = originY + y;
        if (canvasY < 0 || canvasY >= canvas->height()) {
            continue;
        }
        // Needs ink of non-zero height, which draw() checks first. For ink from 10 to 30, row 10
        // gives 0.025 and row 29 gives 0.975. Rows outside the ink may fall outside 0..1, but they
        // have no coverage and paint nothing.
        float t = (float(canvasY) + 0.5f - float(ink.top)) / float(ink.bottom - ink.top);
        Rgba colour = paintAt(paint, t);
        for (int x = 0; x < surface->w; ++x) {
            int canvasX = originX + x;
            float coverage = alphaAt(surface, x, y) * alpha;
            if (coverage <= 0.0f || canvasX < 0 || canvasX >= canvas->width()) {
                continue;
            }
            // The colour is already premultiplied, so coverage scales all four channels, alpha
            // included.
            canvas->blend(canvasX, canvasY,
                          {colour.r * coverage, colour.g * coverage, colour.b * coverage,
                           colour.a * coverage});
        }
    }
}

// The first character of `text` that `font` lacks; 0 when it has them all.
char32_t firstMissing(TTF_Font* font, const std::string& text) {
    for (const TextChar& character : splitUtf8(text)) {
        // A newline only breaks the line and is never drawn, so no glyph is required for it.
        if (character.code != '\n' && !TTF_GlyphIsProvided32(font, Uint32(character.code))) {
            return character.code;
        }
    }
    return 0;
}

}  // namespace

// The cache owns its fonts, and callers must not close them. It is searched before the lock is
// taken, so one renderer must not be used by two threads at once.
struct TextRenderer::Fonts {
    std::map<std::tuple<std::string, int, int>, TTF_Font*> open;

    // Null, with a message, when the font cannot be opened.
    TTF_Font* get(const std::string& file, int size, int outline, std::string* error) {
        // The outline width is a setting of the opened font, so it belongs in the key: the plain
        // and the outlined rendering of one text use two separate fonts.
        auto key = std::make_tuple(file, size, outline);
        auto found = open.find(key);
        if (found != open.end()) {
            return found->second;
        }
        std::lock_guard<std::mutex> lock(fontLifetimeMutex());
        TTF_Font* font = TTF_OpenFont(file.c_str(), size);
        if (!font) {
            *error = "cannot open the font " + file + ": " + TTF_GetError();
            return nullptr;
        }
        TTF_SetFontOutline(font, outline);
        TTF_SetFontWrappedAlign(font, TTF_WRAPPED_ALIGN_CENTER);
        open.emplace(key, font);
        return font;
    }
};

TextRenderer::TextRenderer() : fonts_(std::make_unique<Fonts>()) {
    // SDL_ttf counts its initialisations, so one renderer's TTF_Quit does not shut the library
    // down for the others.
    std::lock_guard<std::mutex> lock(fontLifetimeMutex());
    TTF_Init();
}

TextRenderer::~TextRenderer() {
    std::lock_guard<std::mutex> lock(fontLifetimeMutex());
    // Fonts have to be closed before TTF_Quit, while the library they belong to is still running.
    for (auto& entry : fonts_->open) {
        TTF_CloseFont(entry.second);
    }
    TTF_Quit();
}

bool TextRenderer::draw(const Layer& layer, Canvas* canvas, std::string* error) {
    std::string file = latinFontFile(layer.bold);
    TTF_Font* font = fonts_->get(file, layer.textSize, 0, error);
    if (!font) {
        return false;
    }
    char32_t missing = firstMissing(font, layer.text);
    std::string problem;
    // A single missing character moves the whole text to the Chinese font, so fonts are not mixed
    // within a layer. The check is then repeated, and an error names the first character that font
    // lacks. Without a Chinese font, the character missing from the first font is reported.
    if (missing && !chineseFontFile(&problem).empty()) {
        file = chineseFontFile(&problem);
        font = fonts_->get(file, layer.textSize, 0, error);
        if (!font) {
            return false;
        }
        missing = firstMissing(font, layer.text);
    }
    if (missing) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "U+%04X", unsigned(missing));
        *error = "the font has no glyph for " + std::string(hex) + " in \"" + layer.text + "\"";
        return false;
    }
    const SDL_Color white{255, 255, 255, 255};
    // A wrap width of 0 breaks lines only at newlines, so a long line is not folded to fit the
    // box.
    Surface glyphs(TTF_RenderUTF8_Blended_Wrapped(font, layer.text.c_str(), white, 0));
    if (!glyphs) {
        *error = "cannot render \"" + layer.text + "\": " + TTF_GetError();
        return false;
    }
    Surface outline;
    // SDL_ttf takes whole pixels: a border of 1.5 becomes 2, and one of 0.4 rounds to 0 and is not
    // drawn.
    int outlineWidth = layer.hasBorder ? int(std::lround(layer.borderWidth)) : 0;
    if (outlineWidth > 0) {
        TTF_Font* outlineFont = fonts_->get(file, layer.textSize, outlineWidth, error);
        if (!outlineFont) {
            return false;
        }
        outline.reset(TTF_RenderUTF8_Blended_Wrapped(outlineFont, layer.text.c_str(), white, 0));
        if (!outline) {
            *error = "cannot render \"" + layer.text + "\": " + TTF_GetError();
            return false;
        }
    }
    // The outline surface is larger by the outline width on every side.
    const SDL_Surface* outer = outline ? outline.get() : glyphs.get();
    const int inset = outline ? outlineWidth : 0;
    // Measured with the outline when there is one, so the border counts towards fitting the box
    // and centring.
    Ink ink = inkOf(outer);
    if (ink.empty()) {
        *error = "\"" + layer.text + "\" draws no pixels";
        return false;
    }
    const int inkWidth = ink.right - ink.left;
    const int inkHeight = ink.bottom - ink.top;
    if (float(inkWidth) > layer.box.width || float(inkHeight) > layer.box.height) {
        *error = "\"" + layer.text + "\" is " + std::to_string(inkWidth) + " x " +
                 std::to_string(inkHeight) + " pixels, more than its box of " +
                 std::to_string(int(layer.box.width)) + " x " +
                 std::to_string(int(layer.box.height));
        return false;
    }
    // Centres the ink, not the surface with its empty edges. With a box at x 10 and 100 wide, and
    // ink 40 wide starting at column 3, the origin is 10 + 30 - 3 = 37 and the ink covers 40 to
    // 80.
    const int originX =
        int(std::lround(layer.box.x + (layer.box.width - float(inkWidth)) / 2.0f)) - ink.left;
    const int originY =
        int(std::lround(layer.box.y + (layer.box.height - float(inkHeight)) / 2.0f)) - ink.top;
    const Ink canvasInk{originX + ink.left, originY + ink.top, originX + ink.right,
                        originY + ink.bottom};
    // The outline goes first so that the glyphs lie over it. Both passes share canvasInk, so with
    // a border the fill's gradient also spans the border's height.
    if (outline) {
        blendText(outline.get(), originX, originY, {layer.border, layer.border}, canvasInk,
                  layer.alpha, canvas);
    }
    blendText(glyphs.get(), originX + inset, originY + inset, layer.fill, canvasInk, layer.alpha,
              canvas);
    return true;
}

}  // namespace art
