#pragma once

#include <string>

namespace testing_support {

// The desktop program beside the test program in the build tree
// (build/host/desktop/tiles); empty when it is not built.
std::string desktopProgram();
// A test program beside the test program (tests/programs/, e.g. "touch_log");
// empty when it is not built.
std::string testProgram(const std::string& name);

struct ProgramRun {
    int exitCode = -1;   // -1 when it could not start or did not exit normally
    std::string output;  // stdout and stderr
};

// Runs `command` through the shell and collects both streams; callers quote
// the paths they put in it.
ProgramRun runCommand(const std::string& command);

}  // namespace testing_support
