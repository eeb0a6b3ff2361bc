#pragma once

#include <SDL.h>

#include <memory>
#include <string>

#include "engine/base/geometry.h"

namespace eng {

class SdlRenderer;

// The buffers a GL window asks for, in bits. SDL takes them when its renderer
// makes the window a GL one; a default one asks for SDL's own defaults.
struct GlContextAttributes {
    int redBits = 3;
    int greenBits = 3;
    int blueBits = 2;
    int alphaBits = 0;
    int depthBits = 16;
    int stencilBits = 0;
};

// The desktop window: portrait, the design area scaled down to fit the
// screen's usable area (never up), resizable, with its renderer. While it is
// open, typed text is taken only when the input method has a delegate
// attached (it owns ImeDispatcher's keyboard hook).
//
// Owns SDL's video subsystem while it lives: one at a time.
class SdlWindow {
  public:
    // Null, logged, when no window opens (no display, or no renderer). A GL
    // window asks for `contextAttributes` and logs the buffers it was given.
    static std::unique_ptr<SdlWindow> open(const std::string& title, const Size& designSize,
                                           const GlContextAttributes& contextAttributes);
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Shows the image file `path` (found and read through FileUtils) as the
    // window's icon and logs "window: icon <full path>". False, logged, when it
    // cannot be read or decoded; the window keeps the icon it had.
    bool setIcon(const std::string& path);

    SdlRenderer& renderer() { return *renderer_; }
    // In window coordinates, the ones mouse events use.
    Size getSize() const;

  private:
    SdlWindow(SDL_Window* window, std::unique_ptr<SdlRenderer> renderer);

    SDL_Window* window_;
    std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace eng
