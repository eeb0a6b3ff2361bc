#pragma once

#include <optional>
#include <string>
#include <vector>

enum class GameType : int;

namespace play_driver {

// One game the driver can set up, named as a GameChoice names it.
struct GameListing {
    GameType type{100};
    // Classic: the Music.json id; a challenge: the CompetitiveMode.json id.
    int songId = 0;
    // The Configure.json ID of the song's Music id; none for a challenge
    // song that is not in the catalogue.
    std::optional<int> catalogueId;
    std::string name;  // the song's Music.json Name
};

// "Classic", "HandSpeed", "ZeroError" or "StarChallenge".
const char* gameTypeName(GameType type);

// Every game of the design tables (loading them on first use): the classic
// songs in catalogue order (each Music id once, with its first Configure.json
// row), then the challenge songs in CompetitiveMode.json id order. Only songs
// with a Music.json row are games. Whether a challenge song can be played
// now (its mode open, the song in the cycle, a play left) is not looked at.
std::vector<GameListing> listGames();

// The game of that type and song id; none when listGames() has no such game.
std::optional<GameListing> findGame(GameType type, int songId);

// The one-line refusal of a type and song id that name no game; it says how
// to list the games.
std::string noSuchGame(GameType type, int songId);

}  // namespace play_driver
