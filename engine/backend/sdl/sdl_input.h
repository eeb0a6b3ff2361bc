#pragma once

#include <SDL.h>

#include <map>
#include <utility>

#include "engine/base/geometry.h"
#include "engine/core/touch_input.h"

namespace eng {

class AppLifecycle;

// Turns the desktop's SDL events into the engine's input, between frames:
// - the left mouse button is touch id 0 (down, moves while held, up);
// - each finger of a touch screen is a touch of its own, with the lowest id
//   from 1 up that is free when it lands, kept until it lifts (the mouse
//   events SDL makes up from fingers are ignored);
// - Escape and the system back key press the back key, and so does
//   Backspace unless a text field takes typed text (then it deletes);
// - typed text and Return go to the input method's attached delegate;
// - F11 takes the window it was pressed in to fullscreen at the desktop's
//   size, and back; the frame size follows at once, so the design area stays
//   letterboxed (holding the key switches once);
// - minimising the window sends the app to the background (cancelling the
//   touches held), restoring it brings it back to the foreground;
// - a window size change becomes the director's frame size; quitting ends
//   the director.
// Window positions map to design points through the director's show-all
// viewport. GL thread only.
class SdlInput {
  public:
    // Background and foreground go to `lifecycle`.
    explicit SdlInput(AppLifecycle& lifecycle);
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Events of other kinds are ignored.
    void handleEvent(const SDL_Event& event);

    const TouchInput& touchInput() const { return touches_; }
    bool isInBackground() const { return inBackground_; }

  private:
    void handleMouse(const SDL_Event& event);
    void handleFinger(const SDL_Event& event);
    void handleKey(const SDL_KeyboardEvent& key);
    static void toggleFullscreen(Uint32 windowId);
    void handleWindow(const SDL_WindowEvent& window);
    void enterBackground();
    void cancelAllTouches();
    int freeFingerId() const;
    // SDL window coordinates, or a finger's 0..1 fractions of the window.
    static Vec2 windowToDesign(float x, float y);
    static Vec2 fingerToDesign(float x, float y);

    AppLifecycle& lifecycle_;
    TouchInput touches_;
    bool mouseDown_ = false;
    // (touch device, finger) -> engine touch id
    std::map<std::pair<SDL_TouchID, SDL_FingerID>, int> fingers_;
    bool inBackground_ = false;
};

}  // namespace eng
