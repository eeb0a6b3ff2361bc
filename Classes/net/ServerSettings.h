#pragma once

#include <string>

// Where the online services live and the key that signs their requests. All
// are build settings; each host may be replaced at run time by its
// environment variable (read at every call, so a client built later sees a
// change). Hosts carry their scheme and no path ("http://127.0.0.1:8701").
namespace net {

// The request-signing key shared with both servers. Never log it or send it.
const std::string& signingKey();

// TILES_GAME_SERVER, else the build's game-server host.
std::string gameServerHost();
// TILES_GAME_SERVER_FALLBACK, else the build's fallback host.
std::string gameServerFallbackHost();
// TILES_RANKING_SERVER, else the build's ranking-server host.
std::string rankingServerHost();

}  // namespace net
