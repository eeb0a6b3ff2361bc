// Painters of the textured kinds: sprites, nine-slice sprites, progress timers.
#include "engine/backend/sdl/sdl_canvas.h"
#include "engine/backend/sdl/sdl_painters.h"
#include "engine/backend/sdl/sdl_texture_store.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "engine/ui/scale9_sprite.h"

namespace eng {
namespace {

// The sprite's image; null when it has no texture or it does not decode.
const SdlImage* imageOf(const Sprite& sprite, SdlPaintContext& context) {
    Texture* texture = sprite.getTexture();
    if (!texture)
        return nullptr;
    const SdlImage& image = context.textures.get(*texture);
    return image.isLoaded() ? &image : nullptr;
}

// Texture coordinates of a point of the sprite's picture given as a fraction
// of it ((0,0) bottom left), with flips and atlas frames stored turned
// clockwise.
Vec2 texCoordAt(const Sprite& sprite, const SdlImage& image, Vec2 fraction) {
    // Flips act on the fraction, before the atlas turn is considered, so they mirror the picture
    // as it is seen and not as it is stored.
    float fx = sprite.isFlippedX() ? 1 - fraction.x : fraction.x;
    float fy = sprite.isFlippedY() ? 1 - fraction.y : fraction.y;
    const Rect& rect = sprite.getTextureRect();
    // The rect's size is that of the unturned picture, so in a turned frame the picture's width
    // runs down the image and its height runs right. With origin (100,200) and size 30 x 50, the
    // bottom left maps to (100,200), the bottom right to (100,230) and the top left to (150,200).
    // An upright frame only needs y reversed, as image rows count downwards.
    Vec2 pixel = sprite.isTextureRectRotated() ? Vec2(rect.origin.x + fy * rect.size.height,
                                                      rect.origin.y + fx * rect.size.width)
                                               : Vec2(rect.origin.x + fx * rect.size.width,
                                                      rect.origin.y + (1 - fy) * rect.size.height);
    return Vec2(pixel.x / float(image.width), pixel.y / float(image.height));
}

SDL_Color displayedColor(const Node& node) {
    return sdlColor(node.getDisplayedColor(), node.getDisplayedOpacity());
}

}  // namespace

void paintSprite(const Sprite& sprite, SdlPaintContext& context) {
    const SdlImage* image = imageOf(sprite, context);
    if (!image)
        return;
    const Rect drawn = sprite.getDrawRect();
    if (!sprite.isTextureRectRotated()) {
        context.canvas.drawImage(*image, sprite.getTextureRect(), drawn, displayedColor(sprite),
                                 sprite.isFlippedX(), sprite.isFlippedY());
        return;
    }
    // A frame stored turned in its atlas cannot be copied upright.
    const Vec2 fractions[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    Vec2 corners[4];
    Vec2 coords[4];
    for (int i = 0; i < 4; ++i) {
        // One fraction gives both the corner and its texture point, which keeps the two arrays
        // paired in the order addQuad expects. Flips are left to texCoordAt; the corners
        // themselves do not move.
        corners[i] = Vec2(drawn.origin.x + fractions[i].x * drawn.size.width,
                          drawn.origin.y + fractions[i].y * drawn.size.height);
        coords[i] = texCoordAt(sprite, *image, fractions[i]);
    }
    context.canvas.addQuad(corners, coords, displayedColor(sprite));
    // addQuad only gathers; this call draws the quad with its image and empties the buffers for
    // the next painter.
    context.canvas.drawTriangles(image);
}

void paintScale9Sprite(const ui::Scale9Sprite& sprite, SdlPaintContext& context) {
    const SdlImage* image = imageOf(sprite, context);
    if (!image)
        return;
    const SDL_Color color = displayedColor(sprite);
    // Slice sources are in image pixels and destinations in node space, as drawImage takes them,
    // so each slice is stretched on its own.
    for (const ui::Scale9Sprite::Slice& slice : sprite.getSlices())
        context.canvas.drawImage(*image, slice.source, slice.destination, color);
}

// The picture comes from the timer's sprite, but colour and opacity come from the timer node
// itself.
void paintProgressTimer(const ProgressTimer& timer, SdlPaintContext& context) {
    const Sprite* sprite = timer.getSprite();
    const SdlImage* image = sprite ? imageOf(*sprite, context) : nullptr;
    if (!image)
        return;
    const std::vector<ProgressTimer::Vertex> fan = timer.getVertices();
    // Fewer than three vertices enclose no area. Leaving before the first addVertex keeps stray
    // vertices out of the shared canvas buffers.
    if (fan.size() < 3)
        return;
    const SDL_Color color = displayedColor(timer);
    // Built by hand because the canvas's addFan takes no texture coordinates. The vertices go in
    // one after another, so vertex i has index first + i.
    const int first = context.canvas.addVertex(fan[0].position, color, fan[0].texCoord);
    for (std::size_t i = 1; i < fan.size(); ++i)
        context.canvas.addVertex(fan[i].position, color, fan[i].texCoord);
    // Every triangle starts at the fan's first vertex: six vertices give four triangles, the last
    // being (0,4,5) counted from `first`.
    for (int i = 1; i + 1 < int(fan.size()); ++i)
        context.canvas.addTriangle(first, first + i, first + i + 1);
    context.canvas.drawTriangles(image);
}

}  // namespace eng
