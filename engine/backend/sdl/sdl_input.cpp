/*
 * Routes each SDL event to the touches, the input method, the director or the app lifecycle. Mouse
 * and finger positions are turned into design points before they reach touches_. mouseDown_ and
 * fingers_ remember what is held, so moves and releases without a matching press are dropped.
 * Going to the background empties that state first and then tells the lifecycle.
 */
#include "engine/backend/sdl/sdl_input.h"

#include "engine/base/log.h"
#include "engine/core/director.h"
#include "engine/platform/device.h"
#include "engine/ui/ime.h"

namespace eng {

SdlInput::SdlInput(AppLifecycle& lifecycle) : lifecycle_(lifecycle) {}

Vec2 SdlInput::windowToDesign(float x, float y) {
    return Director::getInstance()->convertFrameToDesign(Vec2(x, y));
}

Vec2 SdlInput::fingerToDesign(float x, float y) {
    // SDL gives fingers as fractions of the window: x = 0.5 on a frame 1280 wide becomes 640,
    // which then takes the same path as a mouse position.
    const Size& frame = Director::getInstance()->getFrameSize();
    return windowToDesign(x * frame.width, y * frame.height);
}

void SdlInput::handleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION:
            handleMouse(event);
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP:
            handleFinger(event);
            break;
        case SDL_KEYDOWN:
            handleKey(event.key);
            break;
        case SDL_TEXTINPUT:
            ImeDispatcher::instance().dispatchInsertText(event.text.text);
            break;
        case SDL_WINDOWEVENT:
            handleWindow(event.window);
            break;
        case SDL_QUIT:
            Director::getInstance()->end();
            break;
        default:
            break;
    }
}

void SdlInput::handleMouse(const SDL_Event& event) {
    if (event.type == SDL_MOUSEMOTION) {
        // Motion with no button held is hovering and has no touch to move.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_)
            return;
        touches_.touchesMoved({{0, windowToDesign(float(event.motion.x), float(event.motion.y))}});
        return;
    }
    const SDL_MouseButtonEvent& button = event.button;
    if (button.which == SDL_TOUCH_MOUSEID || button.button != SDL_BUTTON_LEFT)
        return;
    const Vec2 point = windowToDesign(float(button.x), float(button.y));
    // The flag keeps begin and end paired: a second press while held is ignored, and so is the
    // release that follows a cancelled touch.
    if (event.type == SDL_MOUSEBUTTONDOWN && !mouseDown_) {
        mouseDown_ = true;
        touches_.touchesBegan({{0, point}});
    } else if (event.type == SDL_MOUSEBUTTONUP && mouseDown_) {
        mouseDown_ = false;
        touches_.touchesEnded({{0, point}});
    }
}

// Tries 1, 2, 3 and so on until no held finger has the number: with 1 and 3 held, the next finger
// gets 2. Id 0 is left out because it belongs to the mouse. The loop ends because fingers_ is
// finite.
int SdlInput::freeFingerId() const {
    for (int id = 1;; ++id) {
        bool taken = false;
        for (const auto& finger : fingers_)
            taken = taken || finger.second == id;
        if (!taken)
            return id;
    }
}

void SdlInput::handleFinger(const SDL_Event& event) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    const auto key = std::make_pair(finger.touchId, finger.fingerId);
    const Vec2 point = fingerToDesign(finger.x, finger.y);
    auto known = fingers_.find(key);
    if (event.type == SDL_FINGERDOWN) {
        // A repeated press of a finger already held must not give it a second id, or the first one
        // would never end.
        if (known != fingers_.end())
            return;
        int id = freeFingerId();
        fingers_[key] = id;
        touches_.touchesBegan({{id, point}});
        return;
    }
    // The finger may have been dropped by cancelAllTouches while still on the glass; its later
    // moves and lift are then ignored.
    if (known == fingers_.end())
        return;
    // Copied out, because erasing the entry below invalidates `known` while the id is still needed
    // for touchesEnded.
    const int id = known->second;
    if (event.type == SDL_FINGERMOTION) {
        touches_.touchesMoved({{id, point}});
    } else {
        fingers_.erase(known);
        touches_.touchesEnded({{id, point}});
    }
}

void SdlInput::handleKey(const SDL_KeyboardEvent& key) {
    ImeDispatcher& ime = ImeDispatcher::instance();
    const bool typing = ime.getAttachedDelegate() != nullptr;
    switch (key.keysym.sym) {
        case SDLK_BACKSPACE:
            if (typing) {
                // Key repeats are not filtered here, so holding Backspace keeps deleting.
                ime.dispatchDeleteBackward();
                return;
            }
            [[fallthrough]];
        case SDLK_ESCAPE:
        case SDLK_AC_BACK:
            // Holding the key down presses back once.
            if (!key.repeat)
                touches_.keyBack();
            return;
        case SDLK_RETURN:
        case SDLK_KP_ENTER:
            // SDL reports Return as a key and not as typed text, so the line break is inserted by
            // hand. Without a delegate the key does nothing.
            if (typing)
                ime.dispatchInsertText("\n");
            return;
        case SDLK_F11:
            if (!key.repeat)
                toggleFullscreen(key.windowID);
            return;
        default:
            return;
    }
}

void SdlInput::toggleFullscreen(Uint32 windowId) {
    SDL_Window* window = SDL_GetWindowFromID(windowId);
    if (!window)
        return;
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains the SDL_WINDOW_FULLSCREEN bit, so the test is true
    // for either kind of fullscreen.
    const bool fullscreen = SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP;
    if (SDL_SetWindowFullscreen(window, fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        log("window: cannot %s fullscreen: %s", fullscreen ? "leave" : "enter", SDL_GetError());
        return;
    }
    // Not every driver reports the new size as an event; a later one still wins.
    int width = 0, height = 0;
    SDL_GetWindowSize(window, &width, &height);
    Director::getInstance()->setFrameSize(Size(float(width), float(height)));
}

void SdlInput::handleWindow(const SDL_WindowEvent& window) {
    switch (window.event) {
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            Director::getInstance()->setFrameSize(Size(float(window.data1), float(window.data2)));
            break;
        case SDL_WINDOWEVENT_MINIMIZED:
            enterBackground();
            break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            // Maximising also happens to a window that was never minimised; the flag limits
            // EnterForeground to a real return from the background.
            if (inBackground_) {
                inBackground_ = false;
                lifecycle_.trigger(AppEvent::EnterForeground);
            }
            break;
        default:
            break;
    }
}

void SdlInput::enterBackground() {
    if (inBackground_)
        return;
    inBackground_ = true;
    // A finger cannot stay on a window that is gone.
    cancelAllTouches();
    lifecycle_.trigger(AppEvent::EnterBackground);
}

// Ends each held touch as cancelled, at the last place touches_ knows for it, since a window event
// carries no pointer position. The held state is cleared even for an id that touches_ no longer
// finds, and before touchesCancelled is called. With nothing held no call is made.
void SdlInput::cancelAllTouches() {
    std::vector<TouchPoint> held;
    if (mouseDown_) {
        if (const Touch* touch = touches_.findTouch(0))
            held.push_back({0, touch->getLocation()});
        mouseDown_ = false;
    }
    for (const auto& finger : fingers_) {
        if (const Touch* touch = touches_.findTouch(finger.second))
            held.push_back({finger.second, touch->getLocation()});
    }
    fingers_.clear();
    if (!held.empty())
        touches_.touchesCancelled(held);
}

}  // namespace eng
