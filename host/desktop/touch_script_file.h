#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/play_driver/touch_script.h"
#include "options.h"

namespace host {

// A "FRAME clock SECONDS" line of a --taps file: before frame FRAME runs, the
// wall clock is set to SECONDS (since the Unix epoch) and runs on from there.
struct ClockSetting {
    int frame = 0;
    int64_t wallSeconds = 0;
};

// A "FRAME text TEXT" or "FRAME delete N" line of a --taps file: after the
// touches of frame FRAME, TEXT (the rest of the line after the one blank that
// follows "text", UTF-8, blanks kept) is typed, or the delete key is pressed N
// times, through the input method, as the desktop's text input types.
struct TypingStep {
    int frame = 0;
    std::string text;  // typed when not empty
    int deletions = 0;
};

// What a --taps file plays: its touches in dispatch order, its clock
// settings (a setting of a frame comes before that frame's touches) and its
// typing (after that frame's touches), each in frame order, file order within
// a frame.
struct DesktopScript {
    std::vector<play_driver::ScriptedTouch> touches;
    std::vector<ClockSetting> clockSettings;
    std::vector<TypingStep> typing;
};

// The script of --taps FILE (empty without the option), frames counted from
// start-up: frame 0 is the program's first frame, and a line of frame F goes
// in after F frames. With --frames N the script may name frames 0 to N - 1,
// the frames the run reaches. A file of comments alone plays nothing. False,
// with one line in `error` naming the file (and the line), when the file
// cannot be read or a line is malformed or names a frame the run never
// reaches.
bool loadTouchScript(const HostOptions& options, DesktopScript* script, std::string* error);

// The frames a headless run lasts, and the frame after which any run saves
// its screenshot: --frames when given, else one second (60 frames) after the
// script's last line, else HostOptions::kDefaultFrames.
int runFrames(const HostOptions& options, const DesktopScript& script);

}  // namespace host
