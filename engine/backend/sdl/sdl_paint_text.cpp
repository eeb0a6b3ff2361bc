// The label painter: TrueType lines from the text cache, bitmap glyphs from
// their page textures.
#include "engine/backend/sdl/sdl_canvas.h"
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
        // The line is rendered in the colour; only the alpha remains to apply.
        const SdlImage& drawn = context.text.line(*font, line.text, color);
        if (!drawn.isLoaded())
            continue;
        // Layout has y up and the origin at the lower left, so the lower edge is the top edge less
        // the height. With the baseline at 100, ascent 20 and height 26, the top is at 120 and the
        // origin at 94.
        const Size size(float(drawn.width), float(drawn.height));
        // The rendered line has its baseline `ascent` below its top.
        const Vec2 origin = line.baseline + offset + Vec2(0, ascent - size.height);
        // White keeps the glyph colour from being multiplied in twice: a red of 128 would come out
        // as 64.
        context.canvas.drawImage(drawn, Rect(Vec2(), size), Rect(origin, size),
                                 SDL_Color{255, 255, 255, color.a});
    }
}

void paintGlyphs(const Label& label, Vec2 offset, SDL_Color color, SdlPaintContext& context) {
    for (const GlyphQuad& quad : label.getGlyphQuads()) {
        // A quad without a texture is left out; the quads after it still draw.
        if (!quad.texture)
            continue;
        // A copy takes the offset, because the label's own quads are read again for the text after
        // the shadow pass.
        Rect destination = quad.destination;
        destination.origin += offset;
        context.canvas.drawImage(context.textures.get(*quad.texture), quad.source, destination,
                                 color);
    }
}

void paintText(const Label& label, Vec2 offset, SDL_Color color, SdlPaintContext& context) {
    if (label.getKind() == Label::Kind::BitmapFont)
        paintGlyphs(label, offset, color, context);
    else
        paintLines(label, offset, color, context);
}

}  // namespace

// The shadow goes first so that the text covers it. Both passes share the displayed opacity, but
// the shadow's tint is white, so the node's colour changes the text and not its shadow.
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
