/*
 * Finds the built programs from the place of the running test program, and runs shell commands for
 * the tests. Both lookups resolve /proc/self/exe, so the working directory does not matter, and
 * both give an empty string on failure, which the caller has to check before putting the path in a
 * command.
 */
#include "support/desktop_runner.h"

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>

namespace testing_support {

std::string desktopProgram() {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "";
    // From <build>/tests/<program> two steps up give <build>, so the result is
    // <build>/host/desktop/tiles.
    const std::filesystem::path program = self.parent_path().parent_path() / "host/desktop/tiles";
    return std::filesystem::exists(program, error) ? program.string() : "";
}

std::string testProgram(const std::string& name) {
    std::error_code error;
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return "";
    const std::filesystem::path program = self.parent_path() / name;
    return std::filesystem::exists(program, error) ? program.string() : "";
}

ProgramRun runCommand(const std::string& command) {
    ProgramRun result;
    FILE* pipe = popen((command + " 2>&1").c_str(), "r");
    if (!pipe)
        return result;
    char buffer[512];
    while (std::fgets(buffer, sizeof buffer, pipe))
        result.output += buffer;
    const int status = pclose(pipe);
    // Exit code 7 gives 7; a shell ended by a signal gives -1.
    result.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return result;
}

}  // namespace testing_support
