#include "engine/backend/sdl/sdl_surface_canvas.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/backend/sdl/sdl_pixel_ops.h"
#include "engine/backend/sdl/sdl_pixel_spans.h"

namespace eng {
namespace {

namespace ops = pixel_ops;

// Texel coordinates step in 16.16 fixed point along a row.
constexpr double kFixedOne = 65536;

constexpr SDL_Color kUntinted{255, 255, 255, 255};

bool isUntinted(SDL_Color color) {
    return color.r == 255 && color.g == 255 && color.b == 255 && color.a == 255;
}

uint32_t* rowOf(SDL_Surface* surface, int y) {
    return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(surface->pixels) + y * surface->pitch);
}

const uint32_t* rowOf(const SDL_Surface* surface, int y) {
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface->pixels) +
                                             y * surface->pitch);
}

// Pixels [first, last) along one axis.
struct Span {
    int first = 0;
    int last = 0;
    bool isEmpty() const { return first >= last; }
};

// floor(value) clamped to [low, high]; `low` is not negative, so truncating floors.
int clampedFloor(double value, int low, int high) {
    assert(low >= 0);
    if (!(value > low))
        return low;  // NaN too
    return value < high ? int(value) : high;
}

// ceil(value) clamped to [low, high].
int clampedCeil(double value, int low, int high) {
    const int floor = clampedFloor(value, low, high);
    return floor < high && floor < value ? floor + 1 : floor;
}

// The least integer above `value`, clamped to [low, high].
int clampedAbove(double value, int low, int high) {
    const int floor = clampedFloor(value, low, high);
    return floor < high && floor <= value ? floor + 1 : floor;
}

// The pixels, within `within`, whose centres lie in [from, to).
Span pixelsBetween(double from, double to, Span within) {
    if (!(from < to))
        return {};  // also when either is NaN
    return {clampedCeil(from - 0.5, within.first, within.last),
            clampedCeil(to - 0.5, within.first, within.last)};
}

// The x, within `within`, for which `start + x * step` lies in [low, high).
// `inverse` is 1 / step, or 0 when the step is too small to divide by.
Span solveSpan(double start, double step, double inverse, double low, double high, Span within) {
    if (inverse == 0)
        return start >= low && start < high ? within : Span{};
    if (step > 0)
        return {clampedCeil((low - start) * inverse, within.first, within.last),
                clampedCeil((high - start) * inverse, within.first, within.last)};
    return {clampedAbove((high - start) * inverse, within.first, within.last),
            clampedAbove((low - start) * inverse, within.first, within.last)};
}

double inverseOf(double step) {
    return std::fabs(step) < 1e-9 ? 0 : 1 / step;
}

// Texel coordinates in 16.16 fixed point; callers keep them far inside int64.
int64_t toFixed(double value) {
    return int64_t(value * kFixedOne + (value >= 0 ? 0.5 : -0.5));
}

// Whether pixel centres on the right and bottom edges of a box count.
enum class FarEdges { kOut, kIn };

// The output pixels whose centres lie in the bounding box of `corners`. A
// rectangle's own pixels leave its far edges out; a bound for shapes that
// decide their edges themselves takes them in.
SDL_Rect pixelsCovering(const Vec2* corners, int count, const SDL_Rect& clip, FarEdges farEdges) {
    double minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (int i = 1; i < count; ++i) {
        minX = std::min(minX, double(corners[i].x));
        maxX = std::max(maxX, double(corners[i].x));
        minY = std::min(minY, double(corners[i].y));
        maxY = std::max(maxY, double(corners[i].y));
    }
    const Span clipXs{clip.x, clip.x + clip.w};
    const Span clipYs{clip.y, clip.y + clip.h};
    Span xs = pixelsBetween(minX, maxX, clipXs);
    Span ys = pixelsBetween(minY, maxY, clipYs);
    if (farEdges == FarEdges::kIn && minX <= maxX && minY <= maxY) {  // false for NaN
        xs = {clampedCeil(minX - 0.5, clipXs.first, clipXs.last),
              clampedAbove(maxX - 0.5, clipXs.first, clipXs.last)};
        ys = {clampedCeil(minY - 0.5, clipYs.first, clipYs.last),
              clampedAbove(maxY - 0.5, clipYs.first, clipYs.last)};
    }
    if (xs.isEmpty() || ys.isEmpty())
        return SDL_Rect{0, 0, 0, 0};
    return SDL_Rect{xs.first, ys.first, xs.last - xs.first, ys.last - ys.first};
}

// An image drawn through an affine map from output pixels to its texels.
struct ImageJob {
    const SDL_Surface* pixels = nullptr;
    SDL_Rect source{};  // the texels that may be read
    // Texel coordinates at the centre of output pixel (0, 0), and their steps.
    double u0 = 0, v0 = 0;
    double dudx = 0, dudy = 0, dvdx = 0, dvdy = 0;
    SDL_Color color = kUntinted;
};

// `count` texel coordinates in 16.16 fixed point, from `start` by `step`.
struct FixedWalk {
    int64_t start = 0;
    int64_t step = 0;
};

// The walk kept inside texels [low, high]: when rounding puts an end outside,
// the ends are clamped and the step recomputed between them, so no texel
// outside is ever read.
FixedWalk walkWithin(int64_t start, int64_t step, int count, int low, int high) {
    const int64_t lowest = int64_t(low) << 16;
    const int64_t highest = int64_t(high) << 16 | 0xffff;
    const int64_t end = start + step * (count - 1);
    if (start >= lowest && start <= highest && end >= lowest && end <= highest)
        return {start, step};
    const int64_t first = std::clamp(start, lowest, highest);
    const int64_t last = std::clamp(end, lowest, highest);
    return {first, count > 1 ? (last - first) / (count - 1) : 0};
}

SpanBlend spanBlendOf(SDL_BlendMode blend) {
    // The painters ask for no other modes; anything else blends by alpha.
    if (blend == SDL_BLENDMODE_NONE)
        return SpanBlend::kCopy;
    return blend == SDL_BLENDMODE_ADD ? SpanBlend::kAdd : SpanBlend::kOver;
}

// Draws the image's rows into `area`, sampling into `samples` (grown as needed) where the
// texels of an output row are not side by side in the image.
void drawImageRows(SDL_Surface* target, const SDL_Rect& area, const ImageJob& job, SpanBlend blend,
                   std::vector<uint32_t>& samples) {
    const int64_t du = toFixed(job.dudx);
    const int64_t dv = toFixed(job.dvdx);
    const double uInverse = inverseOf(job.dudx);
    const double vInverse = inverseOf(job.dvdx);
    const int uMin = job.source.x, uMax = job.source.x + job.source.w - 1;
    const int vMin = job.source.y, vMax = job.source.y + job.source.h - 1;
    if (samples.size() < std::size_t(area.w))
        samples.resize(std::size_t(area.w));
    const Span whole{area.x, area.x + area.w};
    // Unturned, every row covers the same columns.
    const bool columnsByRow = job.dudy != 0;
    const Span columns =
        columnsByRow ? whole : solveSpan(job.u0, job.dudx, uInverse, uMin, uMax + 1, whole);
    for (int y = area.y; y < area.y + area.h; ++y) {
        const double uRow = job.u0 + y * job.dudy;
        const double vRow = job.v0 + y * job.dvdy;
        Span span =
            columnsByRow ? solveSpan(uRow, job.dudx, uInverse, uMin, uMax + 1, whole) : columns;
        span = solveSpan(vRow, job.dvdx, vInverse, vMin, vMax + 1, span);
        if (span.isEmpty())
            continue;
        const int count = span.last - span.first;
        const FixedWalk u =
            walkWithin(toFixed(uRow + span.first * job.dudx), du, count, uMin, uMax);
        const FixedWalk v =
            walkWithin(toFixed(vRow + span.first * job.dvdx), dv, count, vMin, vMax);
        const auto* texels = static_cast<const uint8_t*>(job.pixels->pixels);
        const int pitch = job.pixels->pitch;
        const uint32_t* source = samples.data();
        if (v.step == 0) {
            const auto* row = reinterpret_cast<const uint32_t*>(texels + (v.start >> 16) * pitch);
            if (u.step == int64_t(kFixedOne)) {
                source = row + (u.start >> 16);  // drawn at its own size: no sampling
            } else {
                int64_t at = u.start;
                for (int i = 0; i < count; ++i, at += u.step)
                    samples[i] = row[at >> 16];
            }
        } else {
            int64_t uAt = u.start;
            int64_t vAt = v.start;
            for (int i = 0; i < count; ++i, uAt += u.step, vAt += v.step)
                samples[i] =
                    reinterpret_cast<const uint32_t*>(texels + (vAt >> 16) * pitch)[uAt >> 16];
        }
        blendSpan(blend, job.color, source, rowOf(target, y) + span.first, count);
    }
}

// --- Triangles ---------------------------------------------------------

struct Point {
    double x, y;
};

// Positive on the inner side of a→b for a triangle of positive area.
double edge(Point a, Point b, Point p) {
    return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
}

// Whether a pixel centre exactly on a→b is the triangle's: an edge shared by
// two triangles runs opposite ways in them, so exactly one takes it.
bool ownsEdge(Point a, Point b) {
    return b.y > a.y || (b.y == a.y && b.x > a.x);
}

bool isInside(double weight, bool owned) {
    return weight > 0 || (weight == 0 && owned);
}

uint8_t mixed(double w0, double w1, double w2, uint8_t c0, uint8_t c1, uint8_t c2) {
    return uint8_t(std::clamp(std::lround(w0 * c0 + w1 * c1 + w2 * c2), 0L, 255L));
}

// A row's covered pixels are side by side, as triangles are convex: they are
// shaded into `samples` (grown as needed) and blended as one span.
void drawTriangle(SDL_Surface* target, const SDL_Rect& clip, const SDL_Vertex* corner[3],
                  const SDL_Surface* texture, SpanBlend blend, std::vector<uint32_t>& samples) {
    Point p[3];
    for (int i = 0; i < 3; ++i)
        p[i] = {corner[i]->position.x, corner[i]->position.y};
    double area = edge(p[0], p[1], p[2]);
    if (!(std::fabs(area) > 1e-12))
        return;
    if (area < 0) {
        std::swap(p[1], p[2]);
        std::swap(corner[1], corner[2]);
        area = -area;
    }
    const Vec2 points[3] = {{float(p[0].x), float(p[0].y)},
                            {float(p[1].x), float(p[1].y)},
                            {float(p[2].x), float(p[2].y)}};
    const SDL_Rect box = pixelsCovering(points, 3, clip, FarEdges::kIn);
    if (samples.size() < std::size_t(box.w))
        samples.resize(std::size_t(box.w));
    const bool owns[3] = {ownsEdge(p[1], p[2]), ownsEdge(p[2], p[0]), ownsEdge(p[0], p[1])};
    const SDL_Color c[3] = {corner[0]->color, corner[1]->color, corner[2]->color};
    const bool flat = std::equal(c + 1, c + 3, c, [](SDL_Color a, SDL_Color b) {
        return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
    });
    for (int y = box.y; y < box.y + box.h; ++y) {
        int first = box.x + box.w;
        int last = box.x;
        for (int x = box.x; x < box.x + box.w; ++x) {
            const Point centre{x + 0.5, y + 0.5};
            // Each corner's weight: the edge opposite it, over the whole area.
            const double w0 = edge(p[1], p[2], centre) / area;
            const double w1 = edge(p[2], p[0], centre) / area;
            const double w2 = edge(p[0], p[1], centre) / area;
            if (!isInside(w0, owns[0]) || !isInside(w1, owns[1]) || !isInside(w2, owns[2])) {
                if (last > first)
                    break;  // past the covered run
                continue;
            }
            first = std::min(first, x);
            last = x + 1;
            const SDL_Color color = flat ? c[0]
                                         : SDL_Color{mixed(w0, w1, w2, c[0].r, c[1].r, c[2].r),
                                                     mixed(w0, w1, w2, c[0].g, c[1].g, c[2].g),
                                                     mixed(w0, w1, w2, c[0].b, c[1].b, c[2].b),
                                                     mixed(w0, w1, w2, c[0].a, c[1].a, c[2].a)};
            uint32_t& sample = samples[std::size_t(x - box.x)];
            if (!texture) {
                sample = ops::argb(color);
                continue;
            }
            const double u = w0 * corner[0]->tex_coord.x + w1 * corner[1]->tex_coord.x +
                             w2 * corner[2]->tex_coord.x;
            const double v = w0 * corner[0]->tex_coord.y + w1 * corner[1]->tex_coord.y +
                             w2 * corner[2]->tex_coord.y;
            const int tu = clampedFloor(u * texture->w, 0, texture->w - 1);
            const int tv = clampedFloor(v * texture->h, 0, texture->h - 1);
            const uint32_t texel = rowOf(texture, tv)[tu];
            sample = isUntinted(color) ? texel : ops::tint(texel, color);
        }
        if (last > first)
            blendSpan(blend, kUntinted, samples.data() + (first - box.x), rowOf(target, y) + first,
                      last - first);
    }
}

}  // namespace

SdlSurfaceCanvas::SdlSurfaceCanvas(SDL_Surface* output)
    : target_(output), clip_{0, 0, output->w, output->h} {}

void SdlSurfaceCanvas::getOutputSize(int* width, int* height) const {
    *width = target_->w;
    *height = target_->h;
}

void SdlSurfaceCanvas::clear() {
    clearPending_ = true;
}

void SdlSurfaceCanvas::finish() {
    paintPendingClear(nullptr);
}

void SdlSurfaceCanvas::paintPendingClear(const SDL_Rect* opaqueCover) {
    if (!clearPending_)
        return;
    clearPending_ = false;
    const bool coversAll = opaqueCover && opaqueCover->x == 0 && opaqueCover->y == 0 &&
                           opaqueCover->w == target_->w && opaqueCover->h == target_->h;
    if (!coversAll)
        SDL_FillRect(target_, nullptr, 0xff000000u);
}

void SdlSurfaceCanvas::setClip(const SDL_Rect& pixels) {
    const SDL_Rect whole{0, 0, target_->w, target_->h};
    if (!SDL_IntersectRect(&pixels, &whole, &clip_))
        clip_ = SDL_Rect{0, 0, 0, 0};
}

bool SdlSurfaceCanvas::drawInto(SDL_Surface* image, const std::function<void()>& draw) {
    if (image->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_SetError("the software canvas draws into ARGB8888 only");
        return false;
    }
    paintPendingClear(nullptr);
    SDL_Surface* previous = target_;
    const SDL_Rect previousClip = clip_;
    target_ = image;
    clip_ = SDL_Rect{0, 0, image->w, image->h};
    draw();
    paintPendingClear(nullptr);
    target_ = previous;
    clip_ = previousClip;
    return true;
}

void SdlSurfaceCanvas::fillRect(const Rect& rect, SDL_Color color) {
    const Vec2 corners[4] = {{rect.getMinX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMinY()},
                             {rect.getMaxX(), rect.getMaxY()},
                             {rect.getMinX(), rect.getMaxY()}};
    if (!isUpright()) {
        const Vec2 coords[4] = {};
        addQuad(corners, coords, color);
        drawTriangles(nullptr);
        return;
    }
    Vec2 pixels[4];
    for (int i = 0; i < 4; ++i)
        pixels[i] = toPixels_.apply(corners[i]);
    SDL_Rect area = pixelsCovering(pixels, 4, clip_, FarEdges::kOut);
    if (area.w <= 0 || area.h <= 0 || color.a == 0)
        return;
    const uint32_t source = ops::argb(color);
    if (color.a == 255) {
        paintPendingClear(&area);
        SDL_FillRect(target_, &area, source);
        return;
    }
    paintPendingClear(nullptr);
    samples_.assign(std::size_t(area.w), source);
    for (int y = area.y; y < area.y + area.h; ++y)
        blendSpan(SpanBlend::kOver, kUntinted, samples_.data(), rowOf(target_, y) + area.x, area.w);
}

void SdlSurfaceCanvas::drawImage(const SdlImage& image, const Rect& source, const Rect& rect,
                                 SDL_Color color, bool mirrorX, bool mirrorY, SDL_BlendMode blend) {
    const SDL_Surface* pixels = image.pixels;
    if (!pixels || rect.size.width == 0 || rect.size.height == 0 || color.a == 0)
        return;
    // The texels read: the source rounded to whole pixels, inside the image.
    const int left = std::clamp(int(std::lround(source.origin.x)), 0, pixels->w);
    const int top = std::clamp(int(std::lround(source.origin.y)), 0, pixels->h);
    const int right = std::clamp(left + int(std::lround(source.size.width)), 0, pixels->w);
    const int bottom = std::clamp(top + int(std::lround(source.size.height)), 0, pixels->h);
    if (right <= left || bottom <= top)
        return;

    // Node space to texels: u follows x, v runs down the image as y runs up.
    const double du = double(right - left) / rect.size.width;
    const double dv = double(bottom - top) / rect.size.height;
    const double uPerX = mirrorX ? -du : du;
    const double uAtZero = mirrorX ? left + du * rect.getMaxX() : left - du * rect.getMinX();
    const double vPerY = mirrorY ? dv : -dv;
    const double vAtZero = mirrorY ? top - dv * rect.getMinY() : top + dv * rect.getMaxY();

    // Output pixels to node space.
    const AffineTransform& m = toPixels_;
    const double det = double(m.a) * m.d - double(m.b) * m.c;
    if (!(std::fabs(det) > 1e-12))
        return;
    const double ia = m.d / det, ib = -m.b / det, ic = -m.c / det, id = m.a / det;
    const double itx = (double(m.c) * m.ty - double(m.d) * m.tx) / det;
    const double ity = (double(m.b) * m.tx - double(m.a) * m.ty) / det;

    ImageJob job;
    job.pixels = pixels;
    job.source = SDL_Rect{left, top, right - left, bottom - top};
    job.u0 = uPerX * (ia * 0.5 + ic * 0.5 + itx) + uAtZero;
    job.dudx = uPerX * ia;
    job.dudy = uPerX * ic;
    job.v0 = vPerY * (ib * 0.5 + id * 0.5 + ity) + vAtZero;
    job.dvdx = vPerY * ib;
    job.dvdy = vPerY * id;
    job.color = color;
    // Squeezed below a millionth of its size an image shows nothing, and its
    // fixed-point steps would overflow.
    constexpr double kMaxStep = 1e6;
    for (double step : {job.dudx, job.dudy, job.dvdx, job.dvdy})
        if (!(std::fabs(step) < kMaxStep))
            return;

    const Vec2 corners[4] = {m.apply(Vec2(rect.getMinX(), rect.getMinY())),
                             m.apply(Vec2(rect.getMaxX(), rect.getMinY())),
                             m.apply(Vec2(rect.getMaxX(), rect.getMaxY())),
                             m.apply(Vec2(rect.getMinX(), rect.getMaxY()))};
    const SDL_Rect area = pixelsCovering(corners, 4, clip_, FarEdges::kIn);
    if (area.w <= 0 || area.h <= 0)
        return;
    // An opaque image drawn as it is covers what is under it.
    if (blend == SDL_BLENDMODE_BLEND && image.opaque && isUntinted(color))
        blend = SDL_BLENDMODE_NONE;
    paintPendingClear(nullptr);
    drawImageRows(target_, area, job, spanBlendOf(blend), samples_);
}

void SdlSurfaceCanvas::drawTriangleList(const SdlImage* image, SDL_BlendMode blend) {
    paintPendingClear(nullptr);
    const SDL_Surface* texture = image ? image->pixels : nullptr;
    for (std::size_t i = 0; i + 2 < indices_.size(); i += 3) {
        const SDL_Vertex* corner[3] = {&vertices_[indices_[i]], &vertices_[indices_[i + 1]],
                                       &vertices_[indices_[i + 2]]};
        drawTriangle(target_, clip_, corner, texture, spanBlendOf(blend), samples_);
    }
}

}  // namespace eng
