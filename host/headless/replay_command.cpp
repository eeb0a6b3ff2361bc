// `replay --song ID --taps FILE ...`: one game played from a taps file, from
// the first frame of the play screen to the hand-over, printed as JSON.
#include <string>
#include <vector>

#include "command.h"
#include "play_command.h"

namespace {

constexpr const char* kName = "replay";

int runReplay(const std::vector<std::string>& args) {
    return host::runPlayCommand(kName, args, true);
}

const std::string kUsage =
    host::playCommandUsage(kName, true) + "  one game from a taps file; the hand-over as JSON";

host::CommandRegistration registration{{kName, kUsage.c_str(), &runReplay}};

}  // namespace
