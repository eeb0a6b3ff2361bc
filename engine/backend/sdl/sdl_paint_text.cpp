// The label painter: TrueType lines from the text cache, bitmap glyphs from
// their page textures.
#include "engine/backend/sdl/sdl_mesh.h"
#include "engine/backend/sdl/sdl_painters.h"
#include "engine/backend/sdl/sdl_text_cache.h"
#include "engine/backend/sdl/sdl_texture_store.h"
#include "engine/scene/font.h"
#include "engine/scene/label.h"
#include "engine/scene/texture.h"

namespace eng {
namespace {

void paintLines(const Label& label, Vec2 offset, SDL_Color color, SdlPaintContext& context) {
    const TrueTypeFont* font = label.getTrueTypeFont();
    if (!font)
        return;
    const float ascent = float(font->getAscent());
    for (const LabelLine& line : label.getLines()) {
        SdlTextCache::Line drawn = context.text.line(*font, line.text);
        if (!drawn.texture)
            continue;
        // The rendered line has its baseline `ascent` below its top.
        const Vec2 origin = line.baseline + offset + Vec2(0, ascent - float(drawn.height));
        context.mesh.addRect(Rect(origin, Size(float(drawn.width), float(drawn.height))), color);
        context.mesh.draw(context.renderer, drawn.texture);
    }
}

void paintGlyphs(const Label& label, Vec2 offset, SDL_Color color, SdlPaintContext& context) {
    // Glyphs of one page go out in one draw; pages change rarely within a text.
    Texture* page = nullptr;
    SDL_Texture* pageTexture = nullptr;
    for (const GlyphQuad& quad : label.getGlyphQuads()) {
        if (!quad.texture || quad.texture->getPixelsWide() <= 0 ||
            quad.texture->getPixelsHigh() <= 0)
            continue;
        if (quad.texture != page) {
            context.mesh.draw(context.renderer, pageTexture);
            page = quad.texture;
            pageTexture = context.textures.get(*page);
        }
        if (!pageTexture)
            continue;
        const float width = float(page->getPixelsWide());
        const float height = float(page->getPixelsHigh());
        const Rect& s = quad.source;
        Rect destination = quad.destination;
        destination.origin += offset;
        context.mesh.addRect(destination,
                             Rect(s.origin.x / width, s.origin.y / height, s.size.width / width,
                                  s.size.height / height),
                             color);
    }
    context.mesh.draw(context.renderer, pageTexture);
}

void paintText(const Label& label, Vec2 offset, SDL_Color color, SdlPaintContext& context) {
    if (label.getKind() == Label::Kind::BitmapFont)
        paintGlyphs(label, offset, color, context);
    else
        paintLines(label, offset, color, context);
}

}  // namespace

void paintLabel(const Label& label, SdlPaintContext& context) {
    const uint8_t opacity = label.getDisplayedOpacity();
    if (label.isShadowEnabled()) {
        const Size& offset = label.getShadowOffset();
        paintText(label, Vec2(offset.width, offset.height),
                  sdlColor(label.getShadowColor(), Color3B::white(), opacity), context);
    }
    paintText(label, Vec2(), sdlColor(label.getTextColor(), label.getDisplayedColor(), opacity),
              context);
}

}  // namespace eng
