#pragma once

#include <string>
#include <vector>

namespace host {

// One command of the headless host: `tiles-headless NAME ARGS...`.
// Output meant for piping goes to stdout; logs and errors go to stderr.
// A command returns the process exit code: 0 on success, non-zero with one
// clear message on stderr otherwise.
struct Command {
    const char* name;
    const char* usage;  // one line, shown by `help`
    int (*run)(const std::vector<std::string>& args);
};

// Adds a command at static-initialisation time; each command file holds one:
//   static host::CommandRegistration reg{{"demo", "demo  ...", &runDemo}};
struct CommandRegistration {
    explicit CommandRegistration(Command command);
};

const std::vector<Command>& allCommands();

}  // namespace host
