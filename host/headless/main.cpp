/*
 * Runs the command named by the first argument. CommandRegistration objects add their commands to
 * one shared list during static initialisation; main then searches it by name and returns that
 * command's exit code, or 2 with the usage on stderr when nothing matches.
 */
#include <cstdio>
#include <string>
#include <vector>

#include "command.h"

namespace host {

namespace {
std::vector<Command>& registry() {
    // Built on first use, because registrations in other files may run before this file's own
    // statics.
    static std::vector<Command> commands;
    return commands;
}

void printUsage(std::FILE* out) {
    std::fprintf(out, "usage: tiles-headless [COMMAND [ARGS]] (no command: start)\ncommands:\n");
    for (const Command& c : registry())
        std::fprintf(out, "  %s\n", c.usage);
}
}  // namespace

CommandRegistration::CommandRegistration(Command command) {
    registry().push_back(command);
}

const std::vector<Command>& allCommands() {
    return registry();
}

}  // namespace host

int main(int argc, char** argv) {
    // Without a command the host runs the game's start-up.
    const std::string name = argc < 2 ? "start" : argv[1];
    if (name == "help" || name == "--help") {
        host::printUsage(stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    // Below two arguments the range is empty; argv + 2 would start past its end.
    std::vector<std::string> args(argc < 2 ? argv + argc : argv + 2, argv + argc);
    for (const host::Command& c : host::allCommands()) {
        if (name == c.name)
            return c.run(args);
    }
    std::fprintf(stderr, "unknown command: %s\n", name.c_str());
    host::printUsage(stderr);
    return 2;
}
