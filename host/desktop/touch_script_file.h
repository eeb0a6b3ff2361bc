#pragma once

#include <string>
#include <vector>

#include "host/play_driver/touch_script.h"
#include "options.h"

namespace host {

// The touches of --taps FILE in dispatch order (none without the option),
// frames counted from start-up: frame 0 is the program's first frame, and a
// touch of frame F goes in after F frames. With --frames N the script may
// touch at frames 0 to N - 1, the frames the run reaches. A file of comments
// alone has no touches. False, with one line in `error` naming the file (and
// the line), when the file cannot be read or a line is malformed or names a
// frame the run never reaches.
bool loadTouchScript(const HostOptions& options, std::vector<play_driver::ScriptedTouch>* touches,
                     std::string* error);

// The frames a headless run lasts, and the frame after which any run saves
// its screenshot: --frames when given, else one second (60 frames) after the
// script's last touch, else HostOptions::kDefaultFrames.
int runFrames(const HostOptions& options, const std::vector<play_driver::ScriptedTouch>& touches);

}  // namespace host
