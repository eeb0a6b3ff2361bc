#include "touch_script_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace host {
namespace {

constexpr int kFramesAfterTheScript = 60;

}  // namespace

bool loadTouchScript(const HostOptions& options, std::vector<play_driver::ScriptedTouch>* touches,
                     std::string* error) {
    touches->clear();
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
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (!in.good() && !in.eof())
        return fail("cannot be read");
    std::vector<play_driver::TouchLine> lines;
    std::string why;
    if (!play_driver::parseTouchLines(text, options.frames.value_or(HostOptions::kMaxFrames),
                                      &lines, &why))
        return fail(why);
    *touches = play_driver::scheduleTouches(lines);
    return true;
}

int runFrames(const HostOptions& options, const std::vector<play_driver::ScriptedTouch>& touches) {
    if (options.frames)
        return *options.frames;
    if (!touches.empty())
        return touches.back().frame + kFramesAfterTheScript;
    return HostOptions::kDefaultFrames;
}

}  // namespace host
