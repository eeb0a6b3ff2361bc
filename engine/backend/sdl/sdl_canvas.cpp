#include "engine/backend/sdl/sdl_canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"

namespace eng {
namespace {

constexpr double kDegreesPerRadian = 180 / 3.14159265358979;

void reportFailure(const char* what) {
    log("renderer: cannot draw %s: %s", what, SDL_GetError());
}

void rectCorners(const Rect& rect, Vec2 corners[4]) {
    corners[0] = Vec2(rect.getMinX(), rect.getMinY());
    corners[1] = Vec2(rect.getMaxX(), rect.getMinY());
    corners[2] = Vec2(rect.getMaxX(), rect.getMaxY());
    corners[3] = Vec2(rect.getMinX(), rect.getMaxY());
}

}  // namespace

bool SdlCanvas::placeCopy(const Rect& rect, SDL_FRect* pixels, double* angle, int* flip) const {
    // The rect's sides in pixels, where y grows downwards.
    const Vec2 across(toPixels_.a * rect.size.width, toPixels_.b * rect.size.width);
    const Vec2 up(toPixels_.c * rect.size.height, toPixels_.d * rect.size.height);
    const float width = across.length();
    const float height = up.length();
    if (std::fabs(across.x * up.x + across.y * up.y) > 1e-3f * width * height)
        return false;
    const Vec2 center = toPixels_.apply(Vec2(rect.getMidX(), rect.getMidY()));
    *pixels = SDL_FRect{center.x - width / 2, center.y - height / 2, width, height};
    *flip = SDL_FLIP_NONE;
    if (isUpright()) {
        *angle = 0;
        if (across.x < 0)
            *flip |= SDL_FLIP_HORIZONTAL;
        if (up.y > 0)
            *flip |= SDL_FLIP_VERTICAL;
        return true;
    }
    const double turn = std::atan2(double(across.y), double(across.x));
    *angle = turn * kDegreesPerRadian;
    // Unmirrored, "up" is (0, -1) turned with the rest.
    if (std::sin(turn) * up.x - std::cos(turn) * up.y < 0)
        *flip |= SDL_FLIP_VERTICAL;
    return true;
}

void SdlCanvas::fillRect(const Rect& rect, SDL_Color color) {
    if (!isUpright()) {
        Vec2 corners[4];
        rectCorners(rect, corners);
        const Vec2 coords[4] = {};
        addQuad(corners, coords, color);
        drawTriangles(nullptr);
        return;
    }
    SDL_FRect pixels;
    double angle = 0;
    int flip = SDL_FLIP_NONE;
    placeCopy(rect, &pixels, &angle, &flip);
    // Opaque fills need no blending, which is far cheaper in software.
    SDL_SetRenderDrawBlendMode(renderer_,
                               color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(renderer_, color.r, color.g, color.b, color.a);
    if (SDL_RenderFillRectF(renderer_, &pixels) != 0)
        reportFailure("a rectangle");
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

void SdlCanvas::drawImage(const SdlImage& image, const Rect& source, const Rect& rect,
                          SDL_Color color, bool mirrorX, bool mirrorY, SDL_BlendMode blend) {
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
        const Vec2 coords[4] = {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}};
        addQuad(corners, coords, color);
        drawTriangles(&image, blend);
        return;
    }
    if (mirrorX)
        flip ^= SDL_FLIP_HORIZONTAL;
    if (mirrorY)
        flip ^= SDL_FLIP_VERTICAL;
    const SDL_Rect from{int(std::lround(source.origin.x)), int(std::lround(source.origin.y)),
                        int(std::lround(source.size.width)), int(std::lround(source.size.height))};
    SDL_SetTextureColorMod(image.texture, color.r, color.g, color.b);
    SDL_SetTextureAlphaMod(image.texture, color.a);
    const bool copyOnly = blend == SDL_BLENDMODE_BLEND && image.opaque && color.a == 255;
    SDL_SetTextureBlendMode(image.texture, copyOnly ? SDL_BLENDMODE_NONE : blend);
    const int result = flip == SDL_FLIP_NONE && angle == 0
                           ? SDL_RenderCopyF(renderer_, image.texture, &from, &pixels)
                           : SDL_RenderCopyExF(renderer_, image.texture, &from, &pixels, angle,
                                               nullptr, SDL_RendererFlip(flip));
    if (result != 0)
        reportFailure("an image");
}

int SdlCanvas::addVertex(const Vec2& point, SDL_Color color, const Vec2& texCoord) {
    Vec2 pixel = toPixels_.apply(point);
    vertices_.push_back({{pixel.x, pixel.y}, color, {texCoord.x, texCoord.y}});
    return int(vertices_.size()) - 1;
}

void SdlCanvas::addTriangle(int a, int b, int c) {
    indices_.push_back(a);
    indices_.push_back(b);
    indices_.push_back(c);
}

void SdlCanvas::addQuad(const Vec2 corners[4], const Vec2 uv[4], SDL_Color color) {
    int first = addVertex(corners[0], color, uv[0]);
    for (int i = 1; i < 4; ++i)
        addVertex(corners[i], color, uv[i]);
    // SDL's software renderer draws a quad that is upright on screen as a
    // texture copy, which cannot turn a texture by a quarter. When the
    // texture's u runs up or down the screen (a turned atlas frame, a node
    // turned a quarter), the quad goes out as four triangles around its
    // centre, which that shortcut does not take.
    const SDL_FPoint& a = vertices_[first].position;
    const SDL_FPoint& b = vertices_[first + 1].position;
    const bool uChanges = std::fabs(uv[1].x - uv[0].x) > 1e-6f;
    const bool xChanges = std::fabs(b.x - a.x) >= 0.5f;
    if (uChanges != xChanges) {
        Vec2 center = (corners[0] + corners[2]) / 2;
        int middle = addVertex(center, color, (uv[0] + uv[2]) / 2);
        for (int i = 0; i < 4; ++i)
            addTriangle(middle, first + i, first + (i + 1) % 4);
        return;
    }
    addTriangle(first, first + 1, first + 2);
    addTriangle(first, first + 2, first + 3);
}

void SdlCanvas::addFan(const std::vector<Vec2>& points, SDL_Color color) {
    if (points.size() < 3)
        return;
    int first = addVertex(points[0], color);
    for (std::size_t i = 1; i < points.size(); ++i)
        addVertex(points[i], color);
    for (int i = 1; i + 1 < int(points.size()); ++i)
        addTriangle(first, first + i, first + i + 1);
}

void SdlCanvas::drawTriangles(const SdlImage* image, SDL_BlendMode blend) {
    if (indices_.empty())
        return;
    SDL_Texture* texture = image ? image->texture : nullptr;
    if (texture) {
        // The vertex colours tint; the texture's own mods stay neutral.
        SDL_SetTextureColorMod(texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(texture, 255);
        SDL_SetTextureBlendMode(texture, blend);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, blend);
    }
    if (SDL_RenderGeometry(renderer_, texture, vertices_.data(), int(vertices_.size()),
                           indices_.data(), int(indices_.size())) != 0)
        reportFailure("triangles");
    if (!texture)
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    vertices_.clear();
    indices_.clear();
}

}  // namespace eng
