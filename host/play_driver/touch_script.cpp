/*
 * Turns the text of a taps file into finger events ready to dispatch. Each line is split into
 * fields, checked and stored as a TouchLine; scheduling then expands lines without a phase into a
 * down and an up and sorts the result. Helpers report a problem as a non-empty string, which the
 * line loop prefixes with the line number, and the first problem ends the parse.
 */
#include "host/play_driver/touch_script.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <utility>

namespace play_driver {
namespace {

// A touch with its place in dispatch order.
struct Ordered {
    ScriptedTouch touch;
    // Set on the up generated for a tap, not on an up written in the file; it decides the order
    // within a frame.
    bool endsTap = false;
    size_t line = 0;
};

// Runs of separators count as one, so "5,,10 20" gives three fields and no field is ever empty. A
// carriage return at the line's end is dropped as white space.
std::vector<std::string> fieldsOf(std::string line) {
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;)
        fields.push_back(word);
    return fields;
}

bool readInt(const std::string& text, int low, int high, int* value) {
    // strtol reports overflow through errno but does not clear it on success, so an old error
    // would otherwise reject a good number.
    errno = 0;
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (errno != 0 || end == text.c_str() || *end != '\0' || number < low || number > high)
        return false;
    *value = static_cast<int>(number);
    return true;
}

bool readCoordinate(const std::string& text, float* value) {
    char* end = nullptr;
    const float number = std::strtof(text.c_str(), &end);
    // The whole text must be a number. Overflow yields infinity, so the finite check rejects it
    // along with a written "inf" or "nan".
    if (end == text.c_str() || *end != '\0' || !std::isfinite(number))
        return false;
    *value = number;
    return true;
}

// A frame number, or what is wrong with it and which frames a line may name.
std::string readFrame(const std::string& text, int frames, int* frame) {
    const std::string range =
        " (a whole number from 0 to " + std::to_string(frames - 1) + ")";
    if (readInt(text, 0, frames - 1, frame))
        return {};
    // Text of digits alone can only have failed by being too large: with 100 frames, "100" is past
    // the last frame, while "-1" and "3x" are bad frames.
    if (text.find_first_not_of("0123456789") == std::string::npos)
        return "frame " + text + " is past the last frame of a run" + range;
    return "bad frame \"" + text + "\"" + range;
}

// One non-blank line of a taps file; empty, or what is wrong with it.
std::string readLine(const std::vector<std::string>& fields, int frames, TouchLine* line) {
    if (fields.size() < 3 || fields.size() > 5)
        return "expected FRAME X Y [ID [down|up]], got " + std::to_string(fields.size()) +
               " fields";
    if (std::string why = readFrame(fields[0], frames, &line->frame); !why.empty())
        return why;
    if (!readCoordinate(fields[1], &line->point.x) || !readCoordinate(fields[2], &line->point.y))
        return "bad point \"" + fields[1] + " " + fields[2] + "\"";
    // Without a fourth field the id keeps its default of 0, so such lines share one finger.
    if (fields.size() >= 4 && !readInt(fields[3], 0, 1000000, &line->id))
        return "bad touch id \"" + fields[3] + "\"";
    if (fields.size() == 5) {
        if (fields[4] == "down")
            line->phase = ScriptedTouch::Phase::Down;
        else if (fields[4] == "up")
            line->phase = ScriptedTouch::Phase::Up;
        else
            return "bad phase \"" + fields[4] + "\" (down or up)";
    }
    return {};
}

}  // namespace

std::vector<ScriptedTouch> scheduleTouches(const std::vector<TouchLine>& lines) {
    std::vector<Ordered> ordered;
    for (size_t i = 0; i < lines.size(); ++i) {
        const TouchLine& line = lines[i];
        const ScriptedTouch::Phase phase = line.phase.value_or(ScriptedTouch::Phase::Down);
        ordered.push_back({{line.frame, line.point, line.id, phase}, false, i});
        // A line "4 100 200" becomes a down at frame 4 and an up at frame 5, both carrying the
        // index of their line.
        if (!line.phase)
            ordered.push_back(
                {{line.frame + 1, line.point, line.id, ScriptedTouch::Phase::Up}, true, i});
    }
    std::stable_sort(ordered.begin(), ordered.end(), [](const Ordered& a, const Ordered& b) {
        if (a.touch.frame != b.touch.frame)
            return a.touch.frame < b.touch.frame;
        // A tap's up goes before the other events of its frame, so a tap at frame 5 can reuse the
        // finger of a tap at frame 4.
        if (a.endsTap != b.endsTap)
            return a.endsTap;
        return a.line < b.line;
    });
    std::vector<ScriptedTouch> touches;
    for (const Ordered& entry : ordered)
        touches.push_back(entry.touch);
    return touches;
}

bool parseTouchLines(const std::string& text, int frames, std::vector<TouchLine>* lines,
                     std::string* error) {
    assert(frames > 0 && "a run lasts at least one frame");
    // Lines are gathered here and moved out at the end, so a failed parse leaves the caller's list
    // as it was.
    std::vector<TouchLine> read;
    std::istringstream input(text);
    size_t lineNumber = 0;
    for (std::string raw; std::getline(input, raw);) {
        // Skipped lines are counted as well, so the number in an error matches the file.
        ++lineNumber;
        const std::vector<std::string> fields = fieldsOf(raw);
        // Reading the first character is valid because a field has at least one. A '#' in a later
        // field does not start a comment.
        if (fields.empty() || fields[0][0] == '#')
            continue;
        TouchLine line;
        if (const std::string why = readLine(fields, frames, &line); !why.empty()) {
            *error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
        read.push_back(line);
    }
    *lines = std::move(read);
    return true;
}

bool parseTouchScript(const std::string& text, int frames, std::vector<ScriptedTouch>* touches,
                      std::string* error) {
    std::vector<TouchLine> lines;
    if (!parseTouchLines(text, frames, &lines, error))
        return false;
    if (lines.empty()) {
        *error = "no touches";
        return false;
    }
    *touches = scheduleTouches(lines);
    return true;
}

}  // namespace play_driver
