// Painters of the textured kinds: sprites, nine-slice sprites, progress timers.
#include "engine/backend/sdl/sdl_mesh.h"
#include "engine/backend/sdl/sdl_painters.h"
#include "engine/backend/sdl/sdl_texture_store.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "engine/ui/scale9_sprite.h"

namespace eng {
namespace {

// The sprite's texture, decoded; null when it has none, has no size, or
// does not decode.
SDL_Texture* textureOf(const Sprite& sprite, SdlPaintContext& context) {
    Texture* texture = sprite.getTexture();
    if (!texture || texture->getPixelsWide() <= 0 || texture->getPixelsHigh() <= 0)
        return nullptr;
    return context.textures.get(*texture);
}

// Texture coordinates of a point of the sprite's picture given as a fraction
// of it ((0,0) bottom left), with flips and atlas frames stored turned
// clockwise.
Vec2 texCoordAt(const Sprite& sprite, Vec2 fraction) {
    const Texture& texture = *sprite.getTexture();
    float fx = sprite.isFlippedX() ? 1 - fraction.x : fraction.x;
    float fy = sprite.isFlippedY() ? 1 - fraction.y : fraction.y;
    const Rect& rect = sprite.getTextureRect();
    Vec2 pixel = sprite.isTextureRectRotated() ? Vec2(rect.origin.x + fy * rect.size.height,
                                                      rect.origin.y + fx * rect.size.width)
                                               : Vec2(rect.origin.x + fx * rect.size.width,
                                                      rect.origin.y + (1 - fy) * rect.size.height);
    return Vec2(pixel.x / float(texture.getPixelsWide()), pixel.y / float(texture.getPixelsHigh()));
}

SDL_Color displayedColor(const Node& node) {
    return sdlColor(node.getDisplayedColor(), node.getDisplayedOpacity());
}

}  // namespace

void paintSprite(const Sprite& sprite, SdlPaintContext& context) {
    SDL_Texture* texture = textureOf(sprite, context);
    if (!texture)
        return;
    const Rect drawn = sprite.getDrawRect();
    const Vec2 fractions[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Vec2 corners[4];
    Vec2 coords[4];
    for (int i = 0; i < 4; ++i) {
        corners[i] = Vec2(drawn.origin.x + fractions[i].x * drawn.size.width,
                          drawn.origin.y + fractions[i].y * drawn.size.height);
        coords[i] = texCoordAt(sprite, fractions[i]);
    }
    context.mesh.addQuad(corners, coords, displayedColor(sprite));
    context.mesh.draw(context.renderer, texture);
}

void paintScale9Sprite(const ui::Scale9Sprite& sprite, SdlPaintContext& context) {
    SDL_Texture* texture = textureOf(sprite, context);
    if (!texture)
        return;
    const float width = float(sprite.getTexture()->getPixelsWide());
    const float height = float(sprite.getTexture()->getPixelsHigh());
    const SDL_Color color = displayedColor(sprite);
    for (const ui::Scale9Sprite::Slice& slice : sprite.getSlices()) {
        const Rect& s = slice.source;
        context.mesh.addRect(slice.destination,
                             Rect(s.origin.x / width, s.origin.y / height, s.size.width / width,
                                  s.size.height / height),
                             color);
    }
    context.mesh.draw(context.renderer, texture);
}

void paintProgressTimer(const ProgressTimer& timer, SdlPaintContext& context) {
    const Sprite* sprite = timer.getSprite();
    SDL_Texture* texture = sprite ? textureOf(*sprite, context) : nullptr;
    if (!texture)
        return;
    const std::vector<ProgressTimer::Vertex> fan = timer.getVertices();
    if (fan.size() < 3)
        return;
    const SDL_Color color = displayedColor(timer);
    const int first = context.mesh.addVertex(fan[0].position, color, fan[0].texCoord);
    for (std::size_t i = 1; i < fan.size(); ++i)
        context.mesh.addVertex(fan[i].position, color, fan[i].texCoord);
    for (int i = 1; i + 1 < int(fan.size()); ++i)
        context.mesh.addTriangle(first, first + i, first + i + 1);
    context.mesh.draw(context.renderer, texture);
}

}  // namespace eng
