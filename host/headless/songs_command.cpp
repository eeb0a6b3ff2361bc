// `songs [--lang en|zh]`: every game that replay and autoplay (and the
// desktop's --song) can start, one line each: the game type as --type takes
// it, the id --song takes, the catalogue id and the song's name.
#include <cstdio>
#include <string>
#include <vector>

#include "ResourceDecrypt.h"
#include "command.h"
#include "engine/platform/device.h"
#include "engine/platform/file_utils.h"
#include "host/play_driver/game_catalogue.h"

namespace {

constexpr const char* kUsage = "songs [--lang en|zh]";

int runSongs(const std::vector<std::string>& args) {
    if (args.size() == 2 && args[0] == "--lang" && (args[1] == "en" || args[1] == "zh")) {
        eng::Device::overrideLanguage(args[1] == "zh" ? eng::Language::Chinese
                                                      : eng::Language::English);
    } else if (!args.empty()) {
        std::fprintf(stderr, "songs: unexpected arguments\nusage: %s\n", kUsage);
        return 2;
    }
    // The tables may ship encrypted; read them as the game does.
    resource_crypt::installResourceDecryption(eng::FileUtils::instance());
    const std::vector<play_driver::GameListing> games = play_driver::listGames();
    if (games.empty()) {
        std::fprintf(stderr, "songs: the design tables hold no game\n");
        return 1;
    }
    std::printf("%-17s %-6s %-9s %s\n", "type", "song", "catalogue", "name");
    for (const play_driver::GameListing& game : games) {
        const std::string type =
            std::to_string(static_cast<int>(game.type)) + " " + play_driver::gameTypeName(game.type);
        const std::string catalogue = game.catalogueId ? std::to_string(*game.catalogueId) : "-";
        std::printf("%-17s %-6d %-9s %s\n", type.c_str(), game.songId, catalogue.c_str(),
                    game.name.c_str());
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

const std::string kHelp =
    std::string(kUsage) + "  every game replay and autoplay can start: type, song id, catalogue id, name";

host::CommandRegistration registration{{"songs", kHelp.c_str(), &runSongs}};

}  // namespace
