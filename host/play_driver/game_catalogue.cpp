/*
 * Joins rows of the design tables into one flat list of games and answers lookups by scanning that
 * list, so findGame succeeds exactly for what listGames returns. The list is built anew on each
 * call and holds its own copies of the names, so it stays valid after the tables are released.
 */
#include "host/play_driver/game_catalogue.h"

#include <set>

#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicTableRecords.h"

namespace play_driver {
namespace {

// Takes the raw table value before it is cast to GameType. The test is an inclusive range, so
// ZeroError is listed only while its value lies between the other two.
bool isChallenge(int type) {
    return type >= static_cast<int>(GameType::HandSpeed) &&
           type <= static_cast<int>(GameType::StarChallenge);
}

// The first catalogue row of a Music.json id; none when the song is not in the catalogue.
std::optional<int> catalogueIdOfMusic(int musicId) {
    for (const auto& [id, row] : JsonManager::getInstance()->getConfigure())
        if (row->MusicID == musicId)
            return id;
    return std::nullopt;
}

}  // namespace

const char* gameTypeName(GameType type) {
    switch (type) {
        case GameType::Classic:
            return "Classic";
        case GameType::HandSpeed:
            return "HandSpeed";
        case GameType::ZeroError:
            return "ZeroError";
        case GameType::StarChallenge:
            return "StarChallenge";
    }
    return "?";
}

std::vector<GameListing> listGames() {
    const JsonManager* tables = JsonManager::getInstance();
    std::vector<GameListing> games;
    std::set<int> listedMusic;
    for (const auto& [id, row] : tables->getConfigure()) {
        // The row's song is checked before its id goes into listedMusic. If rows 1 and 2 both name
        // song 7, the insert for row 2 reports false and only row 1 is listed.
        const DataMusic* music = tables->getMusicWithID(row->MusicID);
        if (music && listedMusic.insert(row->MusicID).second)
            games.push_back({GameType::Classic, row->MusicID, id, music->Name});
    }
    // No duplicates are dropped here: a challenge is identified by its own row id, so two rows may
    // share one song.
    for (const auto& [id, row] : tables->getCompetitive()) {
        const DataMusic* music = tables->getMusicWithID(row->MusicID);
        if (music && isChallenge(row->Type))
            games.push_back({static_cast<GameType>(row->Type), id,
                             catalogueIdOfMusic(row->MusicID), music->Name});
    }
    return games;
}

std::optional<GameListing> findGame(GameType type, int songId) {
    // The temporary list lives until the loop ends, which is why the match can be moved out
    // instead of copied.
    for (GameListing& game : listGames())
        if (game.type == type && game.songId == songId)
            return std::move(game);
    return std::nullopt;
}

std::string noSuchGame(GameType type, int songId) {
    const std::string what = type == GameType::Classic ? "classic song with Music id "
                                                       : std::string(gameTypeName(type)) +
                                                             " song with CompetitiveMode id ";
    return "no " + what + std::to_string(songId) +
           " (\"./play --headless songs\" lists every game)";
}

}  // namespace play_driver
