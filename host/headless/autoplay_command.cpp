// `autoplay --song ID ...`: one game played by a perfect player, from the
// first frame of the play screen to the hand-over, printed as JSON.
#include <string>
#include <vector>

#include "command.h"
#include "play_command.h"

namespace {

constexpr const char* kName = "autoplay";

int runAutoplay(const std::vector<std::string>& args) {
    return host::runPlayCommand(kName, args, false);
}

const std::string kUsage =
    host::playCommandUsage(kName, false) + "  one game by a perfect player; the hand-over as JSON";

host::CommandRegistration registration{{kName, kUsage.c_str(), &runAutoplay}};

}  // namespace
