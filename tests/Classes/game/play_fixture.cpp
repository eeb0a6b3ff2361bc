/*
 * Gives play tests a private world and the steps to start, steer and leave a real play screen in
 * it. SetUp replaces the surroundings (store, audio, language, seed, search paths) and drops the
 * game singletons, so that they are created anew inside it. A test then writes its songs, sets
 * guide, style or items, and starts a song; the start helpers store the choice in the singletons
 * and leave the rest to openPlayScreen. writeSongs releases the singletons again, so it belongs
 * before the other settings.
 */
#include "play_fixture.h"

#include <filesystem>
#include <fstream>

#include "GameSingletons.h"
#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/MusicOpern.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"
#include "game/MainGame.h"
#include "game/TileBase.h"
#include "game/Tiles.h"
#include "host/play_driver/running_play_screen.h"
#include "tools/score_compiler/score_chapters.h"
#include "tools/score_compiler/score_notation.h"
#include "tools/score_compiler/score_xml.h"

void PlayFixture::SetUp() {
    DirectorFixture::SetUp();
    eng::HeadlessEnvironment::Options options;
    // Saved values live in memory, so no progress or setting passes from one test to the next.
    options.store = eng::KeyValueStore::createInMemory();
    options.recordingAudio = true;
    options.language = eng::Language::English;
    options.seed = 7;
    std::vector<std::string> paths = eng::FileUtils::instance().defaultSearchPaths();
    // The temporary folder is searched first, so a file written by a test is found ahead of
    // another with the same relative path.
    paths.insert(paths.begin(), dir_.path());
    options.searchPaths = std::move(paths);
    options.emptyTextureCache = true;
    environment_.emplace(std::move(options));
    releaseGameSingletons();
}

void PlayFixture::TearDown() {
    // The play screen goes first: its destructor still reads the data.
    leavePlayScreen();
    // Released while the environment is still in place, the reverse of the order in SetUp.
    releaseGameSingletons();
    environment_.reset();
    DirectorFixture::TearDown();
}

void PlayFixture::writeFile(const std::string& relative, const std::string& text) {
    // Plain concatenation, so the folder's path has to end with a separator.
    const std::filesystem::path path = dir_.path() + relative;
    std::filesystem::create_directories(path.parent_path());
    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // when the method returns.
    std::ofstream(path, std::ios::binary) << text;
}

// Writes three JSON tables and one score file per listed song. The texts go into the JSON as they
// are, so they must not need escaping.
void PlayFixture::writeSongs(const std::vector<TestSong>& songs) {
    std::string music = "[", configure = "[", competitive = "[";
    for (const TestSong& song : songs) {
        // A competitive id of 0 means that the song has no challenge entry.
        if (song.competitiveId != 0) {
            // A length above 1 means that an entry already follows the opening bracket and a comma
            // is due.
            if (competitive.size() > 1)
                competitive += ",";
            competitive += "{\"ID\":" + std::to_string(song.competitiveId) +
                           ",\"MusicID\":" + std::to_string(song.musicId) +
                           ",\"Type\":" + std::to_string(song.competitiveType) +
                           ",\"SpeedPVP\":" + std::to_string(song.speedPvp) + ",\"MaxPoint\":100}";
        }
        // Such a song keeps its challenge entry, which then refers to a MusicID that the music
        // table lacks.
        if (!song.inMusicTable)
            continue;
        // This name links the table to the score: it is the PianoSpectrum value and also the name
        // of the XML file.
        const std::string spectrum = "test_song_" + std::to_string(song.musicId);
        if (music.size() > 1)
            music += ",";
        music += "{\"MusicID\":" + std::to_string(song.musicId) + ",\"Name\":\"" + song.name +
                 "\",\"Author\":\"Test\",\"Difficulty\":1,\"PianoSpectrum\":\"" + spectrum +
                 "\",\"Speed\":" + std::to_string(song.speed) +
                 ",\"NoteNum\":" + std::to_string(song.noteNum) + ",\"SpeedUp\":\"" + song.speedUp +
                 "\",\"BackgroundUp\":\"" + song.backgroundUp + "\",\"Background\":\"" +
                 song.background +
                 "\",\"AchievementID\":0,\"NormalNum\":" + std::to_string(song.normalNum) + "}";
        if (configure.size() > 1)
            configure += ",";
        // The catalogue id is the music id plus 10000, and startClassic relies on the same offset.
        configure += "{\"ID\":" + std::to_string(song.musicId + 10000) +
                     ",\"MusicID\":" + std::to_string(song.musicId) +
                     ",\"Limit\":1,\"UnlockPrice\":0,\"UnlockType\":1,\"Exp\":40,"
                     "\"ExtraExp\":50,\"Reward\":0,\"MaxPoint\":100,\"Type\":1,\"New\":0}";
        // A notation error fails the test but does not stop the writing.
        const score::ParseResult parsed = score::parseNotation(song.notation, spectrum);
        for (const std::string& error : parsed.errors)
            ADD_FAILURE() << error;
        writeFile("musicXML/" + spectrum + ".xml",
                  score::writeScoreXml(score::toChapters(parsed.score), spectrum));
    }
    writeFile("English_Json/Music.json", music + "]");
    writeFile("English_Json/Configure.json", configure + "]");
    writeFile("English_Json/CompetitiveMode.json", competitive + "]");
    // The next use of a singleton creates it afresh, so that it can pick up the tables just
    // written.
    releaseGameSingletons();
}

MainGame* PlayFixture::startClassic(int musicId) {
    return startCatalogueSong(musicId + 10000);
}

MainGame* PlayFixture::startCatalogueSong(int catalogueId) {
    DekaronDataManager::getInstance()->setGameType(GameType::Classic);
    DataManager::getInstance()->setGameStartData(GameStartData{catalogueId});
    return openPlayScreen();
}

MainGame* PlayFixture::startChallenge(GameType type, const std::vector<int>& competitiveIds) {
    DekaronDataManager* challenges = DekaronDataManager::getInstance();
    challenges->setGameType(type);
    challenges->setCurDekaronID(competitiveIds);
    // The first id becomes the current challenge; with an empty list the current one is left
    // alone.
    if (!competitiveIds.empty())
        challenges->setCurCompetitiveID(competitiveIds.front());
    MusicOpern::GetInstance()->initAnalyticalData();
    return openPlayScreen();
}

MainGame* PlayFixture::openPlayScreen() {
    MusicOpern::GetInstance()->infoMusicMap();
    MusicOpern::GetInstance()->analyticalData();
    // Type, ids and parsed score must be in place by now, because the scene is built here. Null is
    // passed on for the caller to check.
    eng::Scene* scene = SceneManager::getInstance()->getScene(SceneManager::SCENE_GAME, false);
    if (!scene)
        return nullptr;
    runScene(scene);
    return game();
}

void PlayFixture::finishNewbieGuide() {
    DataManager::getInstance()->setFinishNewbieGuide(true);
}

void PlayFixture::setStyle(int style) {
    DataManager::getInstance()->setStyle(style);
}

void PlayFixture::giveItem(int itemId, int count, bool armed) {
    DataManager* data = DataManager::getInstance();
    // The data takes a change, not a total: holding 5 and wanting 2 adds -3.
    data->addItemNumberWithItemID(itemId, count - data->getItemNumberWithItemID(itemId));
    data->setUsingItemWithItemID(itemId, armed);
}

MainGame* PlayFixture::game() const {
    return play_driver::runningPlayScreen();
}

void PlayFixture::leavePlayScreen() {
    // An empty scene takes over, and the frame after it carries out the switch.
    director().replaceScene(eng::Scene::create());
    stepFrame();
}

// Keeps the order of the children and skips those that are not Tiles.
std::vector<Tiles*> PlayFixture::rowObjects(const eng::Node* row) {
    std::vector<Tiles*> tiles;
    for (eng::Node* child : row->getChildren())
        if (auto* tile = dynamic_cast<Tiles*>(child))
            tiles.push_back(tile);
    return tiles;
}

Tiles* PlayFixture::firstTile(const eng::Node* row) {
    const std::vector<Tiles*> tiles = rowObjects(row);
    return tiles.empty() ? nullptr : tiles.front();
}

TileBase* PlayFixture::pending(const MainGame* play, size_t i) {
    return play->getPendingRows().at(i).get();
}

void PlayFixture::pin(MainGame* play, size_t i, float y) {
    // Moves the whole layer, so the other rows shift too. For a row at 700 in the layer and a
    // wanted y of 300, the layer goes to -400.
    play->getTileLayer()->setPositionY(y - pending(play, i)->getPositionY());
}

eng::Vec2 PlayFixture::windowPoint(const eng::Node* node, eng::Vec2 local) {
    return node->convertToWorldSpace(local);
}

eng::Vec2 PlayFixture::tileCentre(const Tiles* tile) {
    // A big tile's segment is twice as high as the others', so the point lies H / 4 above the
    // tile's origin instead of H / 8.
    const float segment = tile->tileType == Tiles::TILE_BIG ? H / 2 : H / 4;
    return windowPoint(tile, eng::Vec2(0, segment / 2));
}

std::vector<std::string> PlayFixture::playedEffects() const {
    std::vector<std::string> paths;
    for (const eng::RecordingAudio::Call& call :
         environment_->audio().callsOf(eng::RecordingAudio::Kind::PlayEffect))
        paths.push_back(call.path);
    return paths;
}
