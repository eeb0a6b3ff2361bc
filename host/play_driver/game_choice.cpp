/*
 * Turns a GameChoice into the state the play screen is built from, held in the DekaronDataManager,
 * DataManager and MusicOpern singletons. setUpGame first checks the choice against the catalogue,
 * then takes the classic or the challenge path, stores the player options and parses the score.
 * buildPlayScene takes no arguments, so it has to follow a setUpGame that returned true.
 */
#include "host/play_driver/game_choice.h"

#include <algorithm>
#include <vector>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronCycle.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicOpern.h"
#include "data/MusicTableRecords.h"
#include "data/PlayerTypes.h"
#include "host/play_driver/game_catalogue.h"

namespace play_driver {
namespace {

// Takes the Configure.json id, not the Music.json id that GameChoice carries for a classic song.
void setUpClassic(int catalogueId) {
    DekaronDataManager::getInstance()->setGameType(GameType::Classic);
    DataManager::getInstance()->setGameStartData(GameStartData{catalogueId});
}

// Rolls the mode to its current cycle, as the challenge tab does when it is
// built; false when the mode is not open now (its entry would refuse).
bool rollToOpenCycle(GameType type, std::string* error) {
    const int mode = static_cast<int>(type);
    const DataDekaronMode* row = JsonManager::getInstance()->getDekaronModeWithID(mode);
    const DekaronCycle cycle =
        row ? dekaronCycleAt(*row, DataManager::getInstance()->getCurSystemTime()) : DekaronCycle{};
    if (!cycle.exists) {
        *error = std::string(gameTypeName(type)) + " is never open (DekaronMode.json)";
        return false;
    }
    // The mode is rolled before it is asked whether it is closed, so the answer concerns the
    // current cycle and not one stored earlier.
    DekaronDataManager* challenges = DekaronDataManager::getInstance();
    challenges->updateDekaronData(mode, cycle.start);
    // The wait is the cycle length less the time already gone: a circle of 86400 with 80000
    // elapsed reports 6400 s.
    if (challenges->isEndActiveWithID(mode)) {
        *error = std::string(gameTypeName(type)) + " is closed now; it opens again in " +
                 std::to_string(row->circle - cycle.elapsed) + " s";
        return false;
    }
    return true;
}

// Whether the entry would let the song at `index` of the mode's list start:
// HandSpeed needs a free play, a ZeroError song a play of its own.
bool playLeft(GameType type, int index) {
    // HandSpeed has one count for the whole mode, while ZeroError is counted by position in the
    // song list, so `index` must not be a CompetitiveMode id. The other types are not limited
    // here.
    DekaronDataManager* challenges = DekaronDataManager::getInstance();
    switch (type) {
        case GameType::HandSpeed:
            return challenges->getNumberHandSpeed() > 0;
        case GameType::ZeroError:
            return challenges->getNumberWithID(index) > 0;
        default:
            return true;
    }
}

bool setUpChallenge(GameType type, int competitiveId, std::string* error) {
    if (!rollToOpenCycle(type, error))
        return false;
    DekaronDataManager* challenges = DekaronDataManager::getInstance();
    // The mode has to be selected first, since getAllDekaronID takes no mode of its own.
    challenges->setCurIDWithType(type);
    std::vector<int> songs = challenges->getAllDekaronID();
    const auto chosen = std::find(songs.begin(), songs.end(), competitiveId);
    if (chosen == songs.end()) {
        std::string offered;
        for (int id : songs)
            offered += (offered.empty() ? "" : ", ") + std::to_string(id);
        *error = "song " + std::to_string(competitiveId) + " is not offered in this " +
                 gameTypeName(type) + " cycle (offered: " + offered + ")";
        return false;
    }
    // The position is taken from the list in its original order; the rotation further down would
    // turn it into 0.
    const int index = static_cast<int>(chosen - songs.begin());
    if (!playLeft(type, index)) {
        *error = std::string("no ") + gameTypeName(type) + " play left for song " +
                 std::to_string(competitiveId) + " in this cycle";
        return false;
    }
    // The game type and song are set only after the checks have passed, so a refused song leaves
    // both as they were.
    challenges->setGameType(type);
    challenges->setCurCompetitiveID(competitiveId);
    // With songs 11, 12, 13, 14 and 13 chosen, index is 2 and the rotated list is 13, 14, 11, 12.
    // The other modes keep the list and store the position instead.
    if (type == GameType::HandSpeed) {
        // The endless chain starts at the chosen song and goes on through the list.
        std::rotate(songs.begin(), songs.begin() + index, songs.end());
        challenges->setCurDekaronID(songs);
    } else {
        challenges->setIdx(index);
    }
    return true;
}

}  // namespace

bool setUpGame(const GameChoice& choice, std::string* error) {
    // For a classic game catalogueId can be dereferenced below without a test, because listGames
    // fills it for each classic entry.
    const std::optional<GameListing> game = findGame(choice.type, choice.songId);
    if (!game) {
        *error = noSuchGame(choice.type, choice.songId);
        return false;
    }
    if (choice.type == GameType::Classic)
        setUpClassic(*game->catalogueId);
    else if (!setUpChallenge(choice.type, choice.songId, error))
        return false;
    if (choice.style)
        DataManager::getInstance()->setStyle(*choice.style);
    if (choice.returning)
        DataManager::getInstance()->setFinishNewbieGuide(true);
    // The score is parsed last, once the game type and song are in place. A song without tiles is
    // refused only here, when the style and the guide flag have already been stored.
    MusicOpern* music = MusicOpern::GetInstance();
    music->infoMusicMap();
    music->initAnalyticalData();
    music->analyticalData();
    if (music->getBigTiles().empty()) {
        *error = "song " + std::to_string(choice.songId) + " has no score rows";
        return false;
    }
    return true;
}

eng::Scene* buildPlayScene() {
    return SceneManager::getInstance()->getScene(SceneManager::SCENE_GAME, false);
}

}  // namespace play_driver
