#pragma once

#include <SDL.h>

#include <functional>
#include <memory>
#include <set>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/backend/sdl/sdl_canvas.h"
#include "engine/core/renderer.h"

namespace eng {

class SdlTextCache;
class SdlTextureStore;

// The SDL2 renderer: draws every drawable node kind the director hands it,
// in the order it hands them (armatures and widgets draw through the sprites
// and labels they are made of). The director's design area is shown whole,
// scaled uniformly and centred in the output (show-all); the bars around it
// stay black and nothing is drawn into them.
//
// It draws into a window through an SDL renderer (accelerated when the
// system offers it, else software), or offscreen into a surface of its own
// with its own software canvas (needs no display, so CI and tests use it).
// Textures are decoded once per image and kept with the engine's texture
// (see SdlTextureStore); text lines are kept while they are shown (see
// SdlTextCache).
//
// Owns its SDL renderer (windows only); a window renderer must go before its
// window.
// GL thread only.
class SdlRenderer final : public Renderer {
  public:
    // Null, logged, when the window gets no renderer at all.
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window);
    // A renderer drawing in software into a `width` x `height` surface;
    // null, logged, when it cannot be made.
    static std::unique_ptr<SdlRenderer> createOffscreen(int width, int height);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    void beginFrame() override;
    // Finishes the drawing; present() shows it.
    void endFrame() override;
    void drawNode(const Node& node, const AffineTransform& world) override;
    // Clip rects nest: each is cut to the one it is pushed inside, the first
    // to the design area.
    void pushClip(const Rect& windowRect) override;
    void popClip() override;

    // Draws the director's running scene into a `width` x `height` image (the
    // design area shown all, as on screen) and saves it as `file`: PNG for
    // ".png", JPEG for ".jpg" / ".jpeg". A relative name is taken in the
    // writable path. `done` (may be empty) hears the outcome before this
    // returns; any failure is logged. Not to be called while a frame draws.
    bool renderToImage(const std::string& file, int width, int height,
                       const ImageCallback& done = nullptr) override;

    // Shows the last frame in the window (may wait for the display);
    // nothing offscreen. Hosts call it after each frame.
    void present();

    // Seconds the last frame took from beginFrame until its drawing was done.
    double getLastDrawSeconds() const { return lastDrawSeconds_; }
    // The renderer's name as SDL reports it ("software", "opengl" ...);
    // "software" offscreen.
    std::string getName() const;

  private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* surface);
    // Sets the show-all mapping for an output of that size, clears it and
    // clips to the design area.
    void startDrawing(int width, int height);
    void applyClip();
    SDL_Rect toPixels(const Rect& designRect) const;
    void reportUnknownKind(const Node& node);

    SDL_Renderer* renderer_;  // owned; windows only
    SDL_Surface* surface_;    // owned; offscreen only
    std::unique_ptr<SdlTextureStore> textures_;
    std::unique_ptr<SdlTextCache> text_;
    std::unique_ptr<SdlCanvas> canvas_;

    AffineTransform designToPixels_;
    std::vector<SDL_Rect> clips_;  // the design area first
    bool drawing_ = false;
    double frameStart_ = 0;
    double lastDrawSeconds_ = 0;
    std::set<std::type_index> unknownKinds_;  // logged once each
};

}  // namespace eng
