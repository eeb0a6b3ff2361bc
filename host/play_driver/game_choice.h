#pragma once

#include <optional>
#include <string>

enum class GameType : int;

namespace eng {
class Scene;
}

namespace play_driver {

// One game to play, as the song lists and the challenge windows name it.
struct GameChoice {
    GameType type{100};  // Classic unless told otherwise
    // Classic: a Music.json id (its Configure.json row is the catalogue
    // song); a challenge: a CompetitiveMode.json id of that mode.
    int songId = 0;
    std::optional<int> style;  // InterfaceStyle to store first; none: keep the stored one
    // A returning player: the newcomer guide stored as finished first, so the
    // first tap charges the game, the start area shows the items and a
    // classic game has its pause button and pays the table's experience.
    // False keeps the stored flag (a new store: the newcomer's first game).
    bool returning = false;
};

// Puts the game in place the way a song list or challenge window does before
// it asks for the play screen: the game type and the song; for a challenge
// the mode rolled to its current cycle (as the challenge tab does), the song
// looked up in the mode's list (HandSpeed's list then starts at it) and the
// game admitted as the mode's entry would, open now with a play left; then
// the style, the newcomer guide for a returning player, the instrument and
// the parsed score. Reads the design tables (loading them on first use) and
// writes the player's store. False, with one line in `error`, for a song
// that names no game (noSuchGame, game_catalogue.h), a song the mode's
// current list does not have, a closed mode, no play left, or a score
// without rows; the cycle may have been rolled by then.
bool setUpGame(const GameChoice& choice, std::string* error);

// The play screen for the game set up last, built through scene switching
// (scene key 4, without the result animation flag). Null when it failed to build.
eng::Scene* buildPlayScene();

}  // namespace play_driver
