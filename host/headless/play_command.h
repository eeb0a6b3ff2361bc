#pragma once

#include <string>
#include <vector>

namespace host {

// What `replay` and `autoplay` share: their options, one game played on a
// fresh headless environment with the play driver, and its hand-over printed
// as one JSON object on stdout. `withTaps`: the command plays the touches of
// its --taps file; otherwise a perfect player plays, who stops touching at
// --miss-at FRAME when that is given. --returning plays as a player who has
// finished the newcomer guide. Returns the exit code:
// 0; 2 for bad arguments; 1 for a bad taps file, data folder or song, each
// with one message on stderr naming the command. The game's log lines go to
// stderr after a successful run only.
int runPlayCommand(const char* name, const std::vector<std::string>& args, bool withTaps);

// The options' usage line of a command.
std::string playCommandUsage(const char* name, bool withTaps);

}  // namespace host
