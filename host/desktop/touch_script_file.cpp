/*
 * Loads a --taps file in two passes over the same text: the first picks out the clock and typing
 * lines, the second gives what is left to play_driver::parseTouchLines(). loadTouchScript()
 * empties the script first and fills it only after both passes succeeded, so a failure leaves
 * nothing half loaded. runFrames() then reads just the last entry of each list, which relies on
 * the lists being in frame order.
 */
#include "touch_script_file.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace host {
namespace {

constexpr int kFramesAfterTheScript = 60;
const char* const kClockWord = "clock";
const char* const kTextWord = "text";
const char* const kDeleteWord = "delete";
// More deletions than any field holds; a bigger count is a typo.
constexpr unsigned long long kMaxDeletions = 1000;

// Commas count as blanks and a run of either as one gap, so "30, 320,500" and "30 320 500" give
// the same three fields. A carriage return at the line's end disappears too. The line is a copy,
// so the caller's text keeps its commas.
std::vector<std::string> fieldsOf(std::string line) {
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;)
        fields.push_back(word);
    return fields;
}

// The length limit keeps std::stoull from throwing: the largest number of 19 digits,
// 9999999999999999999, still fits in 64 unsigned bits. Leading zeros count towards the 19.
bool readWhole(const std::string& text, unsigned long long max, unsigned long long* value) {
    if (text.empty() || text.size() > 19 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *value = std::stoull(text);
    return *value <= max;
}

// The frame field of a clock or typing line; empty, or what is wrong with it.
std::string readFrame(const std::string& field, int frames, int* frame) {
    unsigned long long number = 0;
    const std::string range = " (a whole number from 0 to " + std::to_string(frames - 1) + ")";
    if (!readWhole(field, static_cast<unsigned long long>(frames - 1), &number)) {
        // A field of digits alone was refused for its size, so it gets its own message: with 60
        // frames, "60" is past the last frame while "6x" is a bad frame.
        if (field.find_first_not_of("0123456789") == std::string::npos)
            return "frame " + field + " is past the last frame of a run" + range;
        return "bad frame \"" + field + "\"" + range;
    }
    *frame = static_cast<int>(number);
    return {};
}

// A clock line's fields; empty, or what is wrong with them.
std::string readClockLine(const std::vector<std::string>& fields, int frames,
                          ClockSetting* setting) {
    if (fields.size() != 3)
        return "expected FRAME clock SECONDS, got " + std::to_string(fields.size()) + " fields";
    if (const std::string why = readFrame(fields[0], frames, &setting->frame); !why.empty())
        return why;
    unsigned long long number = 0;
    if (!readWhole(fields[2], HostOptions::kMaxNow, &number))
        return "bad clock \"" + fields[2] + "\" (whole seconds since 1970, at most " +
               std::to_string(HostOptions::kMaxNow) + ")";
    setting->wallSeconds = static_cast<int64_t>(number);
    return {};
}

// A typing line; empty, or what is wrong with it. The text is taken from the
// raw line, not its fields, so that commas, spaces and tabs in it stay.
std::string readTypingLine(const std::string& raw, const std::vector<std::string>& fields,
                           int frames, TypingStep* step) {
    if (const std::string why = readFrame(fields[0], frames, &step->frame); !why.empty())
        return why;
    if (fields[1] == kDeleteWord) {
        unsigned long long count = 0;
        // The number of fields is checked for deletions but not for typed text, which may hold any
        // number of words.
        if (fields.size() != 3)
            return "expected FRAME delete N, got " + std::to_string(fields.size()) + " fields";
        if (!readWhole(fields[2], kMaxDeletions, &count) || count == 0)
            return "bad count \"" + fields[2] + "\" (a whole number from 1 to " +
                   std::to_string(kMaxDeletions) + ")";
        step->deletions = static_cast<int>(count);
        return {};
    }
    std::string line = raw;
    // std::getline removes only the line feed, so a file with Windows line ends would otherwise
    // type a carriage return after the text.
    if (!line.empty() && line.back() == '\r')
        line.pop_back();
    // The search starts behind the frame field and finds the keyword itself. In "30 text a, b" it
    // starts at 2 and finds 3, so the text begins at 3 + 4 + 1 = 8 and is "a, b".
    const size_t word = line.find(kTextWord, line.find(fields[0]) + fields[0].size());
    const size_t start = word + std::string(kTextWord).size() + 1;
    // substr() throws when its start is past the end. "30 text" has size 7 and start 8 and is
    // refused; with one blank after the word both are 8, and the text is empty.
    if (start > line.size())
        return "expected FRAME text TEXT, the text is missing";
    step->text = line.substr(start);
    return {};
}

// Takes the clock and typing lines out of `text`, leaving their lines blank
// so that the touch lines keep their numbers.
bool takeClockAndTypingLines(std::string* text, int frames, std::vector<ClockSetting>* settings,
                             std::vector<TypingStep>* typing, std::string* error) {
    std::istringstream input(*text);
    std::string rest;
    size_t lineNumber = 0;
    for (std::string raw; std::getline(input, raw);) {
        ++lineNumber;
        const std::vector<std::string> fields = fieldsOf(raw);
        const bool typed =
            fields.size() >= 2 && (fields[1] == kTextWord || fields[1] == kDeleteWord);
        // The field count comes first because the other tests index into the fields. The '#' test
        // is needed for comments such as "# clock notes", whose second word would pass for a
        // keyword. Lines not taken here go on unchanged to the touch parser, which judges them.
        if (fields.size() < 2 || fields[0][0] == '#' || (fields[1] != kClockWord && !typed)) {
            rest += raw + "\n";
            continue;
        }
        if (typed) {
            TypingStep step;
            if (const std::string why = readTypingLine(raw, fields, frames, &step); !why.empty()) {
                *error = "line " + std::to_string(lineNumber) + ": " + why;
                return false;
            }
            typing->push_back(std::move(step));
            rest += "\n";
            continue;
        }
        ClockSetting setting;
        if (const std::string why = readClockLine(fields, frames, &setting); !why.empty()) {
            *error = "line " + std::to_string(lineNumber) + ": " + why;
            return false;
        }
        settings->push_back(setting);
        rest += "\n";
    }
    *text = rest;
    // The sorts are stable so that entries of one frame keep the file's order: swapping a text and
    // a deletion on the same frame would change what ends up typed.
    std::stable_sort(
        settings->begin(), settings->end(),
        [](const ClockSetting& a, const ClockSetting& b) { return a.frame < b.frame; });
    std::stable_sort(typing->begin(), typing->end(),
                     [](const TypingStep& a, const TypingStep& b) { return a.frame < b.frame; });
    return true;
}

}  // namespace

bool loadTouchScript(const HostOptions& options, DesktopScript* script, std::string* error) {
    *script = DesktopScript();
    if (options.tapsFile.empty())
        return true;
    const std::string& file = options.tapsFile;
    const auto fail = [&](const std::string& why) {
        *error = "--taps " + file + ": " + why;
        return false;
    };
    // With an error code these queries do not throw; one that fails counts as false, so a path
    // that cannot be examined is reported as "no such file". A folder gives "not a file".
    std::error_code status;
    if (!std::filesystem::is_regular_file(file, status))
        return fail(std::filesystem::exists(file, status) ? "not a file" : "no such file");
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Catches a file that could not be opened, which sets the fail bit. The buffer iterators leave
    // the stream's state alone, so good() still holds after a full read.
    if (!in.good() && !in.eof())
        return fail("cannot be read");
    // Without --frames the script may name frames 0 to 999999.
    const int frames = options.frames.value_or(HostOptions::kMaxFrames);
    std::vector<ClockSetting> settings;
    std::vector<TypingStep> typing;
    std::vector<play_driver::TouchLine> lines;
    std::string why;
    if (!takeClockAndTypingLines(&text, frames, &settings, &typing, &why) ||
        !play_driver::parseTouchLines(text, frames, &lines, &why))
        return fail(why);
    script->touches = play_driver::scheduleTouches(lines);
    script->clockSettings = std::move(settings);
    script->typing = std::move(typing);
    return true;
}

int runFrames(const HostOptions& options, const DesktopScript& script) {
    if (options.frames)
        return *options.frames;
    // -1 means no line at all, because 0 is a real frame. A script whose last entry is on frame 0
    // runs 60 frames, one ending on frame 200 runs 260.
    int last = -1;
    if (!script.touches.empty())
        last = script.touches.back().frame;
    if (!script.clockSettings.empty())
        last = std::max(last, script.clockSettings.back().frame);
    if (!script.typing.empty())
        last = std::max(last, script.typing.back().frame);
    return last >= 0 ? last + kFramesAfterTheScript : HostOptions::kDefaultFrames;
}

}  // namespace host
