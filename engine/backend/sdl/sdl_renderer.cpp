/*
 * Turns the director's node calls into drawing on a canvas, either a window's SDL renderer or an
 * offscreen surface. A frame runs beginFrame, then drawNode with nested pushClip and popClip, then
 * endFrame and, for a window, present. startDrawing sets up the design-to-pixel mapping and the
 * clip stack that the later calls depend on. drawNode hands the canvas a combined transform and
 * passes the node to the painter for its kind. renderToImage reuses the same path with the canvas
 * turned towards a temporary surface, so it replaces the mapping and clips and must stay outside a
 * frame.
 */
#include "engine/backend/sdl/sdl_renderer.h"

#include <algorithm>
#include <cassert>
#include <chrono>
#include <cmath>
#include <typeinfo>

#include "engine/backend/sdl/sdl_image_file.h"
#include "engine/backend/sdl/sdl_painters.h"
#include "engine/backend/sdl/sdl_renderer_canvas.h"
#include "engine/backend/sdl/sdl_surface_canvas.h"
#include "engine/backend/sdl/sdl_text_cache.h"
#include "engine/backend/sdl/sdl_texture_store.h"
#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/draw_node.h"
#include "engine/scene/label.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/particle_system.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/scene.h"
#include "engine/scene/sprite.h"
#include "engine/ui/layout.h"
#include "engine/ui/scale9_sprite.h"

namespace eng {
namespace {

constexpr Uint32 kPixelFormat = SDL_PIXELFORMAT_ARGB8888;

// A steady clock keeps frame times right when the system time is changed; only differences between
// two readings mean anything.
double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Smooth scaling where the hardware does it; software scales and turns four
// times faster with the nearest pixel (as the software canvas does).
SDL_ScaleMode scaleModeFor(SDL_Renderer* renderer) {
    SDL_RendererInfo info;
    // The null test comes first, so SDL is not queried for an offscreen renderer. A failed query
    // counts as software.
    bool software = !renderer || SDL_GetRendererInfo(renderer, &info) != 0 ||
                    (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    return software ? SDL_ScaleModeNearest : SDL_ScaleModeLinear;
}

// The two factories pass either a renderer or a surface and leave the other null, which is what
// decides the canvas here.
std::unique_ptr<SdlCanvas> canvasFor(SDL_Renderer* renderer, SDL_Surface* surface) {
    if (renderer)
        return std::make_unique<SdlRendererCanvas>(renderer);
    return std::make_unique<SdlSurfaceCanvas>(surface);
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window) {
    // The index -1 lets SDL take the first driver that supports the requested flags.
    SDL_Renderer* renderer =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!renderer) {
        log("renderer: no accelerated renderer (%s); drawing in software", SDL_GetError());
        renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!renderer) {
        log("renderer: cannot draw in the window: %s", SDL_GetError());
        return nullptr;
    }
    // The constructor is private, so std::make_unique could not call it.
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(renderer, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::createOffscreen(int width, int height) {
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat);
    if (!surface) {
        log("renderer: cannot draw offscreen at %dx%d: %s", width, height, SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(nullptr, surface));
}

// Offscreen, both caches are given a null renderer, and scaleModeFor then picks nearest-pixel
// scaling.
SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface)
    : renderer_(renderer),
      surface_(surface),
      textures_(std::make_unique<SdlTextureStore>(renderer, scaleModeFor(renderer))),
      text_(std::make_unique<SdlTextCache>(renderer, scaleModeFor(renderer))),
      canvas_(canvasFor(renderer, surface)) {}

// Destroying an SDL renderer also destroys its textures, so the caches have to let go of theirs
// before it. SDL_FreeSurface accepts the null surface of a window renderer.
SdlRenderer::~SdlRenderer() {
    // Both hold textures of the renderer.
    text_.reset();
    textures_.reset();
    if (renderer_)
        SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
}

std::string SdlRenderer::getName() const {
    if (!renderer_)
        return "software";
    SDL_RendererInfo info;
    return SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "unknown";
}

void SdlRenderer::startDrawing(int width, int height) {
    const Size design = Director::getInstance()->getWinSize();
    // The smaller ratio makes the whole design fit. A 1280x720 design in a 1920x1200 output gets
    // scale 1.5, left 0 and top 60; the vertical shift is 60 + 1080 = 1140, so design y 0 lands on
    // pixel row 1140 and y 720 on row 60.
    const float scale = std::min(float(width) / design.width, float(height) / design.height);
    const float left = (float(width) - design.width * scale) / 2;
    const float top = (float(height) - design.height * scale) / 2;
    // Design points have y up from the bottom; pixels have y down from the top.
    designToPixels_ = AffineTransform{scale, 0, 0, -scale, left, top + design.height * scale};
    clips_.clear();
    clips_.push_back(toPixels(Rect(Vec2(), design)));
    // Clearing comes before the clip is applied because the window canvas drops its clip when it
    // clears; the other way round, drawing could reach the bars.
    canvas_->clear();
    applyClip();
    drawing_ = true;
}

// The output size is read anew for each frame, so a resized window gets a fresh mapping.
void SdlRenderer::beginFrame() {
    frameStart_ = nowSeconds();
    int width = 0, height = 0;
    canvas_->getOutputSize(&width, &height);
    startDrawing(width, height);
}

void SdlRenderer::endFrame() {
    assert(drawing_);
    assert(clips_.size() == 1 && "a pushClip without its popClip");
    drawing_ = false;
    canvas_->finish();
    // Taken before present(), so waiting for the display is not counted, and before the text cache
    // does its end-of-frame work.
    lastDrawSeconds_ = nowSeconds() - frameStart_;
    text_->endFrame();
}

void SdlRenderer::present() {
    if (renderer_)
        SDL_RenderPresent(renderer_);
}

SDL_Rect SdlRenderer::toPixels(const Rect& designRect) const {
    // Edges rounded alike, so neighbouring rects share their edge pixels.
    Vec2 a = designToPixels_.apply(designRect.origin);
    Vec2 b = designToPixels_.apply(Vec2(designRect.getMaxX(), designRect.getMaxY()));
    // The y flip turns the rect's upper edge into the smaller pixel row, hence the min and max.
    // Rects spanning 0 to 10.5 and 10.5 to 21 both round the shared edge to 11, giving widths 11
    // and 10; rounding the widths on their own would make them overlap.
    int left = int(std::lround(std::min(a.x, b.x)));
    int right = int(std::lround(std::max(a.x, b.x)));
    int top = int(std::lround(std::min(a.y, b.y)));
    int bottom = int(std::lround(std::max(a.y, b.y)));
    return SDL_Rect{left, top, right - left, bottom - top};
}

void SdlRenderer::applyClip() {
    canvas_->setClip(clips_.back());
}

void SdlRenderer::pushClip(const Rect& windowRect) {
    assert(drawing_);
    SDL_Rect wanted = toPixels(windowRect);
    SDL_Rect clipped{0, 0, 0, 0};
    // Without any overlap an empty rect is still pushed, so the matching popClip removes this
    // entry and not its parent's.
    if (!SDL_IntersectRect(&clips_.back(), &wanted, &clipped))
        clipped = SDL_Rect{0, 0, 0, 0};
    clips_.push_back(clipped);
    applyClip();
}

void SdlRenderer::popClip() {
    // The design-area entry at the bottom has to stay, as applyClip and pushClip read the back of
    // the stack.
    assert(clips_.size() > 1 && "popClip without pushClip");
    clips_.pop_back();
    applyClip();
}

void SdlRenderer::drawNode(const Node& node, const AffineTransform& world) {
    assert(drawing_);
    // The node's points go to design space first and to pixels second; swapping the two would
    // scale and flip the node's own offsets wrongly.
    canvas_->setTransform(world.then(designToPixels_));
    SdlPaintContext context{*canvas_, *textures_, *text_};
    // The kind names the node's class, so each cast below holds.
    switch (node.drawKind()) {
        case DrawKind::Label:
            paintLabel(static_cast<const Label&>(node), context);
            break;
        case DrawKind::Scale9Sprite:
            paintScale9Sprite(static_cast<const ui::Scale9Sprite&>(node), context);
            break;
        case DrawKind::Sprite:
            paintSprite(static_cast<const Sprite&>(node), context);
            break;
        case DrawKind::LayerColor:
            paintLayerColor(static_cast<const LayerColor&>(node), context);
            break;
        case DrawKind::Layout:
            paintPanelBackground(static_cast<const ui::Layout&>(node), context);
            break;
        case DrawKind::ParticleSystem:
            paintParticles(static_cast<const ParticleSystem&>(node), context);
            break;
        case DrawKind::ProgressTimer:
            paintProgressTimer(static_cast<const ProgressTimer&>(node), context);
            break;
        case DrawKind::DrawNode:
            paintDrawNode(static_cast<const DrawNode&>(node), context);
            break;
        // Nothing is drawn for such a node; the frame goes on after the report.
        case DrawKind::None:
            reportUnknownKind(node);
            break;
    }
}

void SdlRenderer::reportUnknownKind(const Node& node) {
    // insert reports true just for a type not yet in the set, so a node drawn in each frame does
    // not flood the log.
    if (unknownKinds_.insert(std::type_index(typeid(node))).second)
        log("renderer: no painter for drawable nodes of type %s", typeid(node).name());
}

bool SdlRenderer::renderToImage(const std::string& file, int width, int height,
                                const ImageCallback& done) {
    // startDrawing below overwrites the clip stack and the mapping, which a frame in progress
    // still needs.
    assert(!drawing_ && "renderToImage while a frame draws");
    const std::string path =
        !file.empty() && file[0] == '/' ? file : FileUtils::instance().getWritablePath() + file;
    // Each way out goes through here, so the callback hears failures as well as success, with the
    // full path.
    auto finish = [&](bool saved) {
        if (done)
            done(saved, path);
        return saved;
    };
    ImageFormat format = ImageFormat::Png;
    if (!imageFormatForName(file, &format)) {
        log("render to image: %s: not a .png, .jpg or .jpeg name", path.c_str());
        return finish(false);
    }
    if (width <= 0 || height <= 0) {
        log("render to image: %s: bad size %dx%d", path.c_str(), width, height);
        return finish(false);
    }
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, kPixelFormat);
    // A failed surface allocation skips the drawing. The callback leaves out beginFrame and
    // endFrame, so the last frame time and the text cache's frame count of work are untouched by
    // an image.
    const bool drawn = image && canvas_->drawInto(image, [&] {
        startDrawing(width, height);
        // With no running scene the image holds just the cleared background and is still saved.
        if (Scene* scene = Director::getInstance()->getRunningScene())
            scene->visit(*this, AffineTransform::identity());
        drawing_ = false;
        canvas_->finish();
    });
    if (!drawn)
        log("render to image: %s: cannot draw offscreen: %s", path.c_str(), SDL_GetError());
    const bool saved = drawn && saveSurfaceAsImage(image, format, path);
    SDL_FreeSurface(image);
    return finish(saved);
}

}  // namespace eng
