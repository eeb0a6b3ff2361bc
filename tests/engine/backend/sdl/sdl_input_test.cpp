/*
 * Feeds hand-built SDL events to an SdlInput and checks which touches, keys, lifecycle changes and
 * frame sizes come out of it. Listeners set up by the fixture append a line to heard_ for what
 * they receive, and take() returns those lines and empties the list, so a test compares the whole
 * sequence, order included. Static helpers build the events and leave the fields they don't set at
 * zero. Text goes to an attached input delegate instead of the listeners, and the fullscreen test
 * opens an SDL window and passes on the events SDL queues for it.
 */
#include "engine/backend/sdl/sdl_input.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/event_dispatcher.h"
#include "engine/core/event_listener.h"
#include "engine/core/touch.h"
#include "engine/platform/device.h"
#include "engine/ui/ime.h"
#include "support/director_fixture.h"

namespace {

// What the scene heard, one line per touch or key: "began 1 (320, 568)".
class SdlInputTest : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        // The base goes first because the lines below already use its director and scene.
        DirectorFixture::SetUp();
        // Half the design size: window pixels are two design points.
        director().setFrameSize(eng::Size(320, 568));
        auto* touches = eng::EventListenerTouchAllAtOnce::create();
        // Makes one handler per phase. The phase is kept as a bare pointer, so only string
        // literals, which live as long as the program, may be passed.
        auto record = [this](const char* phase) {
            return [this, phase](const std::vector<eng::Touch*>& list, eng::Event*) {
                for (const eng::Touch* t : list)
                    heard_.push_back(std::string(phase) + " " + std::to_string(t->getId()) + " (" +
                                     std::to_string(int(t->getLocation().x)) + ", " +
                                     std::to_string(int(t->getLocation().y)) + ")");
            };
        };
        touches->onTouchesBegan = record("began");
        touches->onTouchesMoved = record("moved");
        touches->onTouchesEnded = record("ended");
        touches->onTouchesCancelled = record("cancelled");
        director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, scene());
        auto* keys = eng::EventListenerKeyboard::create();
        // Only releases are recorded. The tests send SDL_KEYDOWN and no SDL_KEYUP, so "back" is
        // heard only if the key press alone leads to a release.
        keys->onKeyReleased = [this](eng::KeyCode key, eng::Event*) {
            if (key == eng::KeyCode::Back)
                heard_.push_back("back");
        };
        director().getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene());
        lifecycle_.addListener(eng::AppEvent::EnterBackground,
                               [this] { heard_.push_back("background"); });
        lifecycle_.addListener(eng::AppEvent::EnterForeground,
                               [this] { heard_.push_back("foreground"); });
    }

    // Leaves heard_ empty, so a second take() in a test sees only what happened since the first.
    std::vector<std::string> take() { return std::exchange(heard_, {}); }

    // The last argument is the mouse the event claims to come from. SDL_TOUCH_MOUSEID there marks
    // an event SDL derived from a finger.
    static SDL_Event mouseButton(Uint32 type, int x, int y, Uint8 button = SDL_BUTTON_LEFT,
                                 Uint32 which = 0) {
        SDL_Event e{};
        e.type = type;
        e.button.button = button;
        e.button.which = which;
        e.button.x = x;
        e.button.y = y;
        return e;
    }
    static SDL_Event mouseMotion(int x, int y, Uint32 which = 0) {
        SDL_Event e{};
        e.type = SDL_MOUSEMOTION;
        e.motion.which = which;
        e.motion.x = x;
        e.motion.y = y;
        return e;
    }
    // SDL gives finger positions as fractions of the window from 0 to 1 with y down, unlike the
    // mouse's pixels.
    static SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.touchId = 7;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    // Leaves the window id at zero; the F11 test fills it in because its key has to reach a
    // certain window.
    static SDL_Event key(SDL_Keycode code, bool repeat = false) {
        SDL_Event e{};
        e.type = SDL_KEYDOWN;
        e.key.keysym.sym = code;
        e.key.repeat = repeat ? 1 : 0;
        return e;
    }
    // For a size change the two data fields are the new width and height.
    static SDL_Event window(Uint8 what, int data1 = 0, int data2 = 0) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        e.window.data1 = data1;
        e.window.data2 = data2;
        return e;
    }

    // Declared before input_, which is constructed from it and must be destroyed first.
    eng::AppLifecycle lifecycle_;
    eng::SdlInput input_{lifecycle_};
    std::vector<std::string> heard_;
};

using Heard = std::vector<std::string>;

// Window positions are doubled and y is flipped: (160, 284) becomes (320, 1136 - 568) = (320,
// 568). The right button pressed in the middle of the drag neither starts a touch nor ends the one
// under way.
TEST_F(SdlInputTest, LeftMouseButtonIsTouchZero) {
    input_.handleEvent(mouseMotion(10, 10));  // not pressed: nothing
    input_.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 160, 284));
    input_.handleEvent(mouseMotion(170, 284));
    input_.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 0, 0, SDL_BUTTON_RIGHT));
    input_.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 180, 0));
    EXPECT_EQ(take(), (Heard{"began 0 (320, 568)", "moved 0 (340, 568)", "ended 0 (360, 1136)"}));
}

// SDL can report one finger both as a finger and as a mouse. Taking both would give two touches
// for it.
TEST_F(SdlInputTest, MouseEventsMadeUpFromFingersAreIgnored) {
    input_.handleEvent(
        mouseButton(SDL_MOUSEBUTTONDOWN, 160, 284, SDL_BUTTON_LEFT, SDL_TOUCH_MOUSEID));
    input_.handleEvent(mouseMotion(170, 284, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(take().empty());
}

// Finger ids start at 1, since 0 belongs to the mouse. The position (0.25, 0.75) of the 640 x 1136
// design area becomes (160, 1136 - 852) = (160, 284).
TEST_F(SdlInputTest, FingersKeepTheirIdsFromDownToUp) {
    input_.handleEvent(finger(SDL_FINGERDOWN, 100, 0.5f, 0.5f));
    input_.handleEvent(finger(SDL_FINGERDOWN, 200, 0.25f, 0.75f));
    input_.handleEvent(finger(SDL_FINGERUP, 100, 0.5f, 0.5f));
    // The lowest free id is taken again; the other finger keeps its own.
    input_.handleEvent(finger(SDL_FINGERDOWN, 300, 1.0f, 0.0f));
    input_.handleEvent(finger(SDL_FINGERMOTION, 200, 0.25f, 0.5f));
    input_.handleEvent(finger(SDL_FINGERUP, 999, 0.0f, 0.0f));  // never down: nothing
    EXPECT_EQ(take(), (Heard{"began 1 (320, 568)", "began 2 (160, 284)", "ended 1 (320, 568)",
                             "began 1 (640, 1136)", "moved 2 (160, 568)"}));
}

// Types what it is given, for the keys a text field takes.
class TypingDelegate : public eng::ImeDelegate {
  public:
    // Collects text and deletions in order, so one comparison covers both.
    std::string typed;

  protected:
    void insertText(const std::string& text) override { typed += text; }
    void deleteBackward() override { typed += "<del>"; }
};

TEST_F(SdlInputTest, BackKeysPressBackUnlessTextIsTyped) {
    input_.handleEvent(key(SDLK_ESCAPE));
    input_.handleEvent(key(SDLK_ESCAPE, true));  // held down: once
    // With no text field attached, backspace counts as a back key like the other two.
    input_.handleEvent(key(SDLK_BACKSPACE));
    input_.handleEvent(key(SDLK_AC_BACK));
    EXPECT_EQ(take(), (Heard{"back", "back", "back"}));

    TypingDelegate field;
    ASSERT_TRUE(field.attachWithIME());
    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The literal is split because a hex escape takes in every hex digit after it, and the letter
    // a is one.
    std::strcpy(text.text.text,
                "\xe4\xbd\xa0"
                "a");
    input_.handleEvent(text);
    input_.handleEvent(key(SDLK_BACKSPACE));
    // A held backspace goes on deleting, unlike a held back key, which counts once. That is why
    // two deletions are expected.
    input_.handleEvent(key(SDLK_BACKSPACE, true));
    input_.handleEvent(key(SDLK_RETURN));
    EXPECT_EQ(field.typed,
              "\xe4\xbd\xa0"
              "a<del><del>\n");
    // Escape types nothing, so it still means back while the field is attached.
    input_.handleEvent(key(SDLK_ESCAPE));
    EXPECT_EQ(take(), (Heard{"back"}));
    field.detachWithIME();
}

TEST_F(SdlInputTest, MinimiseAndRestoreSwitchBackgroundAndForeground) {
    input_.handleEvent(window(SDL_WINDOWEVENT_RESTORED));  // not in the background: nothing
    input_.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 160, 284));
    input_.handleEvent(finger(SDL_FINGERDOWN, 100, 0.5f, 0.5f));
    input_.handleEvent(window(SDL_WINDOWEVENT_MINIMIZED));
    // The repeated minimise must not report the background a second time.
    input_.handleEvent(window(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(input_.isInBackground());
    input_.handleEvent(window(SDL_WINDOWEVENT_RESTORED));
    // The cancelled touches are gone: lifting them later reports nothing.
    input_.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 160, 284));
    input_.handleEvent(finger(SDL_FINGERUP, 100, 0.5f, 0.5f));
    // The touches are cancelled before the background is announced, so by then the scene has no
    // touch under way.
    EXPECT_EQ(take(), (Heard{"began 0 (320, 568)", "began 1 (320, 568)", "cancelled 0 (320, 568)",
                             "cancelled 1 (320, 568)", "background", "foreground"}));
    EXPECT_EQ(input_.touchInput().touchesDown(), 0u);
}

TEST_F(SdlInputTest, WindowSizeMovesTheViewportAndQuitEndsTheDirector) {
    // 640 x 568 shows the design area at half size with 160-pixel bars.
    input_.handleEvent(window(SDL_WINDOWEVENT_SIZE_CHANGED, 640, 568));
    EXPECT_EQ(director().getFrameSize(), eng::Size(640, 568));
    // The scale is min(640 / 640, 568 / 1136) = 0.5, so the design area is 320 pixels wide and
    // starts at x = 160. This click is its bottom left corner, the design's origin.
    input_.handleEvent(mouseButton(SDL_MOUSEBUTTONDOWN, 160, 568));
    input_.handleEvent(mouseButton(SDL_MOUSEBUTTONUP, 160, 568));
    EXPECT_EQ(take(), (Heard{"began 0 (0, 0)", "ended 0 (0, 0)"}));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    input_.handleEvent(quit);
    // The end is checked only after a frame, so the quit need not take effect within handleEvent.
    stepFrame();
    EXPECT_TRUE(director().hasEnded());
}

// F11 in a window of SDL's dummy driver: the window goes fullscreen at the
// desktop's size and back, and the size it reports keeps the design area
// letterboxed in the middle.
TEST_F(SdlInputTest, F11SwitchesTheWindowBetweenFullscreenAndWindowed) {
    // SDL reads the hint when the video subsystem starts, so it has to be set first.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* sdlWindow = SDL_CreateWindow("F11", 0, 0, 320, 568, SDL_WINDOW_RESIZABLE);
    ASSERT_NE(sdlWindow, nullptr) << SDL_GetError();
    auto pressF11 = [&](bool repeat = false) {
        SDL_Event press = key(SDLK_F11, repeat);
        press.key.windowID = SDL_GetWindowID(sdlWindow);
        input_.handleEvent(press);
        // The size changes the window reports, as the host's loop passes them on.
        SDL_Event event;
        // Switching the window queues its size events in SDL. Without this loop the input would
        // never see them and the frame size would stay old.
        while (SDL_PollEvent(&event))
            input_.handleEvent(event);
    };
    auto fullscreen = [&] {
        // SDL_WINDOW_FULLSCREEN_DESKTOP is made of more than one bit and shares one with plain
        // fullscreen, so all of its bits are compared.
        return (SDL_GetWindowFlags(sdlWindow) & SDL_WINDOW_FULLSCREEN_DESKTOP) ==
               SDL_WINDOW_FULLSCREEN_DESKTOP;
    };

    pressF11();
    EXPECT_TRUE(fullscreen());
    SDL_DisplayMode desktop{};
    ASSERT_EQ(SDL_GetDesktopDisplayMode(0, &desktop), 0) << SDL_GetError();
    EXPECT_EQ(director().getFrameSize(), eng::Size(float(desktop.w), float(desktop.h)));
    // Shown whole and centred: the window's middle and top edge are the design's.
    const eng::Vec2 middle =
        director().convertFrameToDesign(eng::Vec2(desktop.w / 2.0f, desktop.h / 2.0f));
    EXPECT_NEAR(middle.x, 320, 1);
    EXPECT_NEAR(middle.y, 568, 1);
    // The smaller ratio fits the whole design area. On a 1024 x 768 desktop it is 768 / 1136 =
    // 0.676, which makes the area about 433 pixels wide and its left edge about 296.
    const float scale = std::min(desktop.w / 640.0f, desktop.h / 1136.0f);
    const eng::Vec2 designLeft((desktop.w - 640 * scale) / 2, (desktop.h - 1136 * scale) / 2);
    const eng::Vec2 topLeft = director().convertFrameToDesign(designLeft);
    EXPECT_NEAR(topLeft.x, 0, 1);
    // The frame's y runs down and the design's runs up, so the top edge is 1136.
    EXPECT_NEAR(topLeft.y, 1136, 1);
    pressF11(true);  // held down: no second switch
    EXPECT_TRUE(fullscreen());

    pressF11();
    EXPECT_FALSE(fullscreen());
    // The dummy driver keeps the desktop's size; a desktop's window manager
    // gives the old one back. Either way the frame follows the window.
    int width = 0, height = 0;
    SDL_GetWindowSize(sdlWindow, &width, &height);
    EXPECT_EQ(director().getFrameSize(), eng::Size(float(width), float(height)));

    SDL_DestroyWindow(sdlWindow);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    // The hint is global to SDL, so it is put back for whatever runs next in this process.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
}

}  // namespace
