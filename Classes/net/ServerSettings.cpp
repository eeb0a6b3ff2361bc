/*
 * Resolves each server host from its environment variable first and the compiled-in value second,
 * through one shared helper. The signing key skips that helper and comes from the build alone.
 */
#include "net/ServerSettings.h"

#include <cstdlib>

#if !defined(TILES_SIGNING_KEY) || !defined(TILES_GAME_SERVER_HOST) || \
    !defined(TILES_GAME_SERVER_FALLBACK_HOST) || !defined(TILES_RANKING_SERVER_HOST)
#error "the online services' settings are set by Classes/CMakeLists.txt"
#endif

namespace net {
namespace {

std::string hostFrom(const char* variable, const char* built) {
    const char* fromEnvironment = std::getenv(variable);
    // A variable that is set but empty counts as unset, so clearing it falls back to the built
    // host.
    return fromEnvironment != nullptr && *fromEnvironment != '\0' ? fromEnvironment : built;
}

}  // namespace

const std::string& signingKey() {
    static const std::string key = TILES_SIGNING_KEY;
    return key;
}

std::string gameServerHost() {
    return hostFrom("TILES_GAME_SERVER", TILES_GAME_SERVER_HOST);
}

std::string gameServerFallbackHost() {
    return hostFrom("TILES_GAME_SERVER_FALLBACK", TILES_GAME_SERVER_FALLBACK_HOST);
}

std::string rankingServerHost() {
    return hostFrom("TILES_RANKING_SERVER", TILES_RANKING_SERVER_HOST);
}

}  // namespace net
