#pragma once

#include <functional>

#include "options.h"

namespace host {

// What the desktop host runs. `start` puts the first scene in place once the
// director has its renderer, sound and input; `stop` (may be empty) runs
// after the director ended. Headless runs only (both may be empty):
// `beforeFrame` runs before every frame (and before its scripted touches);
// `awaitsReports` says whether something the app started (a store
// purchase) will still report in a later frame: a run whose frames are over
// goes on while it is true, for at most kMaxAwaitedFrames frames (logged).
struct HostedApp {
    std::function<void()> start;
    std::function<void()> stop;
    std::function<void()> beforeFrame;
    std::function<bool()> awaitsReports;
};

// How long a finished headless run waits for the app's reports: 10 s of game time.
constexpr int kMaxAwaitedFrames = 600;

// Whether runDesktopHost() runs offscreen on a simulated clock: --headless,
// or no display to open a window on.
bool runsHeadless(const HostOptions& options);

// Runs `app` until the director ends: in a window, at the director's frame
// rate with the mouse, touch screens and keyboard for input, when a display
// is there; without one (and with --headless) offscreen, frame after frame on
// a simulated clock, for runFrames() frames (touch_script_file.h) and then
// while app.awaitsReports() (see HostedApp). The
// touches of --taps go in through the engine's touch input before the frames
// they are due, in design points whatever the window's size; in a window the
// game goes on after them. The wall clock starts at options.now when set
// (headless a simulated clock, in a window the real one shifted) and the
// script's clock lines set it before their frames. A window's run seeds the
// random source from the clock unless options.seed is set (logged, so that
// --seed repeats it); a headless run keeps the fixed seed. Sound goes
// through SDL_mixer (the dummy driver headless, or when no sound device
// opens) with options.audioBufferFrames frames per buffer, 512 when the
// device refuses fewer (logged); a window's run logs at its end how many
// buffers were mixed too late (underruns), --stats prints the count in any
// run. options.style is stored once `app` has started, before the first
// frame. With a screenshot asked for, the frame after runFrames() frames is
// saved and the run ends (headless, once the awaited reports are in). With options.game, that game replaces the
// title screen as soon as the start-up shows it; a song id that names no
// game ends the run, another game that cannot be set up is logged and the
// title stays. Returns the exit code: 0; 1 (logged) when a display is
// there but no window opens on it, the renderer or the screenshot failed, or
// the song id names no game; 2, before anything starts, with one line on
// stderr naming the file and line, when the --taps file cannot be read or
// parsed.
int runDesktopHost(const HostOptions& options, const HostedApp& app);

}  // namespace host
