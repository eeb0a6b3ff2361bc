#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace play_driver {

// One finger event of a scripted game, dispatched before the frame step that
// follows frame `frame` (frame 0: the play screen is in place, nothing has
// run yet). Points are window points (origin bottom left, 640 x 1136).
struct ScriptedTouch {
    enum class Phase { Down, Up };

    int frame = 0;
    eng::Vec2 point;
    int id = 0;
    Phase phase = Phase::Down;
};

// One entry of a touch list as a taps file or a test writes it: a touch with
// its phase, or without one a tap.
struct TouchLine {
    int frame = 0;
    eng::Vec2 point;
    int id = 0;
    std::optional<ScriptedTouch::Phase> phase;
};

// The touches of `lines` in dispatch order: by frame; within a frame, first
// the ups that end the taps of the frame before, then the lines in order. A
// tap is a down at its frame and an up at the next.
std::vector<ScriptedTouch> scheduleTouches(const std::vector<TouchLine>& lines);

// Reads a taps file for a run of `frames` frames: one touch per line,
// "FRAME X Y [ID [down|up]]", FRAME from 0 to frames - 1, fields separated by
// spaces, tabs or commas; blank lines and lines starting with '#' are
// skipped; a line without a phase is a tap. The lines come out in file
// order; a file of comments alone has none. False, with `error` naming the
// line (and for a bad frame the frames allowed), for a malformed line or a
// frame the run never reaches.
bool parseTouchLines(const std::string& text, int frames, std::vector<TouchLine>* lines,
                     std::string* error);

// parseTouchLines for a game, whose script must touch: the touches in
// scheduleTouches' order; also false for a file without any touch.
bool parseTouchScript(const std::string& text, int frames, std::vector<ScriptedTouch>* touches,
                      std::string* error);

}  // namespace play_driver
