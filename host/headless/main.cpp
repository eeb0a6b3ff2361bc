#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "command.h"

namespace host {

namespace {
std::vector<Command>& registry() {
    static std::vector<Command> commands;
    return commands;
}

int printHelp() {
    std::fprintf(stderr, "usage: tiles-headless COMMAND [ARGS]\ncommands:\n");
    for (const Command& c : registry()) std::fprintf(stderr, "  %s\n", c.usage);
    return 2;
}
}  // namespace

CommandRegistration::CommandRegistration(Command command) { registry().push_back(command); }

const std::vector<Command>& allCommands() { return registry(); }

}  // namespace host

int main(int argc, char** argv) {
    if (argc < 2 || std::strcmp(argv[1], "help") == 0 || std::strcmp(argv[1], "--help") == 0)
        return host::printHelp();
    std::vector<std::string> args(argv + 2, argv + argc);
    for (const host::Command& c : host::allCommands()) {
        if (argv[1] == std::string(c.name)) return c.run(args);
    }
    std::fprintf(stderr, "unknown command: %s\n", argv[1]);
    return host::printHelp();
}
