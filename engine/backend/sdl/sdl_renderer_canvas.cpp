/*
 * Draws filled rects, images and triangle lists through an SDL renderer, placing them with the
 * current node-to-pixel transform. placeCopy tries to express a transformed rect as a box with an
 * angle and flips, which SDL can copy directly. Where that fails because the rect is sheared,
 * drawImage sends it as textured triangles; fillRect does so for any rect that is not upright.
 * Blend and colour settings live in the renderer and its textures, so drawing calls set what they
 * need, and the renderer's blend mode is put back to blending afterwards.
 */
#include "engine/backend/sdl/sdl_renderer_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"

namespace eng {
namespace {

// atan2 gives radians, while SDL's rotated copy takes degrees.
constexpr double kDegreesPerRadian = 180 / 3.14159265358979;

void reportFailure(const char* what) {
    // SDL_GetError holds the latest error, so call this straight after the failing SDL call.
    log("renderer: cannot draw %s: %s", what, SDL_GetError());
}

// The order is lower left, lower right, upper right, upper left with y up. The texture coordinates
// in drawImage follow the same order and must change with it.
void rectCorners(const Rect& rect, Vec2 corners[4]) {
    corners[0] = Vec2(rect.getMinX(), rect.getMinY());
    corners[1] = Vec2(rect.getMaxX(), rect.getMinY());
    corners[2] = Vec2(rect.getMaxX(), rect.getMaxY());
    corners[3] = Vec2(rect.getMinX(), rect.getMaxY());
}

}  // namespace

void SdlRendererCanvas::getOutputSize(int* width, int* height) const {
    SDL_GetRendererOutputSize(renderer_, width, height);
}

void SdlRendererCanvas::clear() {
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    // The clip is gone after this call, so the caller has to set it again, as startDrawing does.
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_RenderClear(renderer_);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRendererCanvas::setClip(const SDL_Rect& pixels) {
    SDL_RenderSetClipRect(renderer_, &pixels);
}

void SdlRendererCanvas::finish() {
    // SDL may batch drawing commands; this sends them off without showing the frame.
    SDL_RenderFlush(renderer_);
}

// Lends the renderer a temporary target texture for the length of one callback. When the texture
// cannot be made or selected, draw is not called and the result is false.
bool SdlRendererCanvas::drawInto(SDL_Surface* image, const std::function<void()>& draw) {
    SDL_Texture* target = SDL_CreateTexture(renderer_, image->format->format,
                                            SDL_TEXTUREACCESS_TARGET, image->w, image->h);
    SDL_Texture* previous = SDL_GetRenderTarget(renderer_);
    bool drawn = target && SDL_SetRenderTarget(renderer_, target) == 0;
    if (drawn) {
        draw();
        // The pixels are read while the texture is still the target; after switching back, the
        // read would come from the previous target.
        drawn = SDL_RenderReadPixels(renderer_, nullptr, image->format->format, image->pixels,
                                     image->pitch) == 0;
        SDL_SetRenderTarget(renderer_, previous);
    }
    if (target)
        SDL_DestroyTexture(target);
    return drawn;
}

bool SdlRendererCanvas::placeCopy(const Rect& rect, SDL_FRect* pixels, double* angle,
                                  int* flip) const {
    // The rect's sides in pixels, where y grows downwards.
    const Vec2 across(toPixels_.a * rect.size.width, toPixels_.b * rect.size.width);
    const Vec2 up(toPixels_.c * rect.size.height, toPixels_.d * rect.size.height);
    const float width = across.length();
    const float height = up.length();
    // The dot product of the sides is zero at a right angle. Scaling the limit by both lengths
    // makes it a test of the angle alone: a 100 by 50 box may reach 5. Beyond that the rect is
    // sheared, which turning and flipping cannot reproduce.
    if (std::fabs(across.x * up.x + across.y * up.y) > 1e-3f * width * height)
        return false;
    // SDL turns a copy about the middle of its box when given no other centre, so the box is laid
    // out around the transformed middle.
    const Vec2 center = toPixels_.apply(Vec2(rect.getMidX(), rect.getMidY()));
    *pixels = SDL_FRect{center.x - width / 2, center.y - height / 2, width, height};
    *flip = SDL_FLIP_NONE;
    // Unmirrored, across points right and up has a negative pixel y. A negative scale shows as the
    // opposite sign and becomes a flip, as SDL boxes have no negative sizes.
    if (isUpright()) {
        *angle = 0;
        if (across.x < 0)
            *flip |= SDL_FLIP_HORIZONTAL;
        if (up.y > 0)
            *flip |= SDL_FLIP_VERTICAL;
        return true;
    }
    // Pixel y grows downwards, so positive angles turn clockwise, as SDL expects. A quarter turn
    // anticlockwise in the design makes across point to negative y, giving -90.
    const double turn = std::atan2(double(across.y), double(across.x));
    *angle = turn * kDegreesPerRadian;
    // Unmirrored, "up" is (0, -1) turned with the rest.
    if (std::sin(turn) * up.x - std::cos(turn) * up.y < 0)
        *flip |= SDL_FLIP_VERTICAL;
    return true;
}

void SdlRendererCanvas::fillRect(const Rect& rect, SDL_Color color) {
    if (!isUpright()) {
        Vec2 corners[4];
        rectCorners(rect, corners);
        // Zero texture coordinates will do, since these triangles are drawn without a texture.
        const Vec2 coords[4] = {};
        addQuad(corners, coords, color);
        drawTriangles(nullptr);
        return;
    }
    SDL_FRect pixels;
    double angle = 0;
    int flip = SDL_FLIP_NONE;
    // Just the box matters here: the angle is 0 for an upright rect, and a flip makes no
    // difference to a single colour.
    placeCopy(rect, &pixels, &angle, &flip);
    // Opaque fills need no blending, which is far cheaper in software.
    SDL_SetRenderDrawBlendMode(renderer_,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    if (SDL_RenderFillRectF(renderer_, &pixels) != 0)
        reportFailure("a rectangle");
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlRendererCanvas::drawImage(const SdlImage& image, const Rect& source, const Rect& rect,
                                  SDL_Color color, bool mirrorX, bool mirrorY,
                                  SDL_BlendMode blend) {
    // Besides skipping empty images, this keeps the divisions by width and height below from
    // dividing by zero.
    if (!image.texture || image.width <= 0 || image.height <= 0)
        return;
    SDL_FRect pixels;
    double angle = 0;
    int flip = SDL_FLIP_NONE;
    if (!placeCopy(rect, &pixels, &angle, &flip)) {
        float u0 = source.getMinX() / float(image.width);
        float u1 = source.getMaxX() / float(image.width);
        float v0 = source.getMinY() / float(image.height);
        float v1 = source.getMaxY() / float(image.height);
        if (mirrorX)
            std::swap(u0, u1);
        if (mirrorY)
            std::swap(v0, v1);
        Vec2 corners[4];
        rectCorners(rect, corners);
        // Texture rows count from the top, so the lower corners take v1. For source rows 20 to 60
        // of an image 100 high, they get 0.6 and the upper corners 0.2.
        const Vec2 coords[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        addQuad(corners, coords, color);
        drawTriangles(&image, blend);
        return;
    }
    // Toggling instead of setting lets a requested mirror cancel one that the transform already
    // brought.
    if (mirrorX)
        flip ^= SDL_FLIP_HORIZONTAL;
    if (mirrorY)
        flip ^= SDL_FLIP_VERTICAL;
    // SDL takes the source in whole texels, so fractions are rounded here; the triangle path above
    // keeps them.
    const SDL_Rect from{int(std::lround(source.origin.x)), int(std::lround(source.origin.y)),
                        int(std::lround(source.size.width)), int(std::lround(source.size.height))};
    // These settings stay on the texture between draws, so they are set for each copy, even for
    // plain white.
    SDL_SetTextureColorMod(image.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(image.texture, color.a);
    // Blending an opaque image at full alpha gives the source itself, so plain copying yields the
    // same pixels with less work. Additive drawing does not qualify.
    const bool copyOnly = blend == SDL_BLENDMODE_BLEND && image.opaque && color.a == 255;
    SDL_SetTextureBlendMode(image.texture, copyOnly ? SDL_BLENDMODE_NONE : blend);
    const int result = flip == SDL_FLIP_NONE && angle == 0
                           ? SDL_RenderCopyF(renderer_, image.texture, &from, &pixels)
                           : SDL_RenderCopyExF(renderer_, image.texture, &from, &pixels, angle,
                                               nullptr, SDL_RendererFlip(flip));
    if (result != 0)
        reportFailure("an image");
}

void SdlRendererCanvas::drawTriangleList(const SdlImage* image, SDL_BlendMode blend) {
    SDL_Texture* texture = image ? image->texture : nullptr;
    if (texture) {
        // The vertex colours tint; the texture's own mods stay neutral.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        // A modulation left by an earlier drawImage would otherwise multiply with the vertex
        // colours.
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, blend);
    } else {
        // Without a texture, SDL blends geometry by the renderer's draw blend mode, which is put
        // back below for the fills that follow.
        SDL_SetRenderDrawBlendMode(renderer_, blend);
    }
    if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()),
                           indices_.data(), int(indices_.size())) != 0)
        reportFailure("triangles");
    if (!texture)
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

}  // namespace eng
