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

std::vector<std::string> fieldsOf(std::string line) {
    std::replace(line.begin(), line.end(), ',', ' ');
    std::istringstream words(line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;)
        fields.push_back(word);
    return fields;
}

bool readWhole(const std::string& text, unsigned long long max, unsigned long long* value) {
    if (text.empty() || text.size() > 19 ||
        text.find_first_not_of("0123456789") != std::string::npos)
        return false;
    *value = std::stoull(text);
    return *value <= max;
}

// A clock line's fields; empty, or what is wrong with them.
std::string readClockLine(const std::vector<std::string>& fields, int frames,
                          ClockSetting* setting) {
    if (fields.size() != 3)
        return "expected FRAME clock SECONDS, got " + std::to_string(fields.size()) + " fields";
    unsigned long long number = 0;
    const std::string range = " (a whole number from 0 to " + std::to_string(frames - 1) + ")";
    if (!readWhole(fields[0], static_cast<unsigned long long>(frames - 1), &number)) {
        if (fields[0].find_first_not_of("0123456789") == std::string::npos)
            return "frame " + fields[0] + " is past the last frame of a run" + range;
        return "bad frame \"" + fields[0] + "\"" + range;
    }
    setting->frame = static_cast<int>(number);
    if (!readWhole(fields[2], HostOptions::kMaxNow, &number))
        return "bad clock \"" + fields[2] + "\" (whole seconds since 1970, at most " +
               std::to_string(HostOptions::kMaxNow) + ")";
    setting->wallSeconds = static_cast<int64_t>(number);
    return {};
}

// Takes the clock lines out of `text`, leaving their lines blank so that the
// touch lines keep their numbers.
bool takeClockLines(std::string* text, int frames, std::vector<ClockSetting>* settings,
                    std::string* error) {
    std::istringstream input(*text);
    std::string rest;
    size_t lineNumber = 0;
    for (std::string raw; std::getline(input, raw);) {
        ++lineNumber;
        const std::vector<std::string> fields = fieldsOf(raw);
        if (fields.size() < 2 || fields[0][0] == '#' || fields[1] != kClockWord) {
            rest += raw + "\n";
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
    std::stable_sort(
        settings->begin(), settings->end(),
        [](const ClockSetting& a, const ClockSetting& b) { return a.frame < b.frame; });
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
    std::error_code status;
    if (!std::filesystem::is_regular_file(file, status))
        return fail(std::filesystem::exists(file, status) ? "not a file" : "no such file");
    std::ifstream in(file, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return fail("cannot be read");
    const int frames = options.frames.value_or(HostOptions::kMaxFrames);
    std::vector<ClockSetting> settings;
    std::vector<play_driver::TouchLine> lines;
    std::string why;
    if (!takeClockLines(&text, frames, &settings, &why) ||
        !play_driver::parseTouchLines(text, frames, &lines, &why))
        return fail(why);
    script->touches = play_driver::scheduleTouches(lines);
    script->clockSettings = std::move(settings);
    return true;
}

int runFrames(const HostOptions& options, const DesktopScript& script) {
    if (options.frames)
        return *options.frames;
    int last = -1;
    if (!script.touches.empty())
        last = script.touches.back().frame;
    if (!script.clockSettings.empty())
        last = std::max(last, script.clockSettings.back().frame);
    return last >= 0 ? last + kFramesAfterTheScript : HostOptions::kDefaultFrames;
}

}  // namespace host
