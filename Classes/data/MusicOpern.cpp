/*
 * Takes a song's score from XML text to rows of tiles and swaps the instrument sounds those tiles
 * name. analyticalData() empties the lists, picks the song by game type and passes its
 * PianoSpectrum to parseScore(), which fills chapters, then segments, then rows, each list built
 * from the one before. Sound paths are looked up while segments are built, so the instrument has
 * to be loaded before the parse. Loading another one later replaces noteMap_ but leaves the paths
 * already stored in the notes as they were.
 */
#include "data/MusicOpern.h"

#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicScoreParser.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/platform/audio_engine.h"
#include "engine/platform/file_utils.h"

namespace {

MusicOpern* g_instance = nullptr;

}  // namespace

MusicOpern* MusicOpern::GetInstance() {
    if (!g_instance) {
        g_instance = new MusicOpern();
    }
    return g_instance;
}

void MusicOpern::release() {
    delete g_instance;
    g_instance = nullptr;
}

// --- score -------------------------------------------------------------------

void MusicOpern::analyticalData() {
    // Clearing comes first because xmlToVector() appends, and because a branch below that finds no
    // record then leaves an empty song instead of the previous one.
    clearData();
    DekaronDataManager* challenges = DekaronDataManager::getInstance();
    JsonManager* tables = JsonManager::getInstance();
    switch (challenges->getGameType()) {
        case GameType::Classic: {
            const GameStartData* start = DataManager::getInstance()->getGameStartData();
            const DataConfigure* song = tables->getConfigureWithID(start->configureId);
            const DataMusic* music = song ? tables->getMusicWithID(song->MusicID) : nullptr;
            if (music) {
                parseScore(music->PianoSpectrum);
            }
            break;
        }
        case GameType::HandSpeed:
            chooseHandSpeedSong();
            break;
        default: {
            // The position comes from the challenge manager here, while handSpeedIndex_ is left
            // alone: it belongs to the HandSpeed branch only.
            playIndex_ = challenges->getIdx();
            const DataCompetitive* song =
                tables->getCompetitiveWithID(challenges->getCurCompetitiveID());
            const DataMusic* music = song ? tables->getMusicWithID(song->MusicID) : nullptr;
            if (music) {
                parseScore(music->PianoSpectrum);
            }
            break;
        }
    }
}

void MusicOpern::chooseHandSpeedSong() {
    // Wraps the index to the first song when it ran past the end.
    int id = DekaronDataManager::getInstance()->getDearonWithIndex(handSpeedIndex_);
    // Leaving here skips the increment below and keeps playIndex_ as it was.
    if (id == -1) {
        return;
    }
    // A song without its records is passed over: the next parse takes the
    // song after it, and the song being played stays the last one parsed.
    const int index = handSpeedIndex_++;
    JsonManager* tables = JsonManager::getInstance();
    const DataCompetitive* song = tables->getCompetitiveWithID(id);
    const DataMusic* music = song ? tables->getMusicWithID(song->MusicID) : nullptr;
    if (!music) {
        return;
    }
    // Uses the position saved before the increment: if the lookup leaves handSpeedIndex_ at 2,
    // playIndex_ becomes 2 while handSpeedIndex_ is already 3 for the next parse.
    playIndex_ = index;
    parseScore(music->PianoSpectrum);
}

int MusicOpern::getCurDekronID() const {
    return DekaronDataManager::getInstance()->getCurDekaronID(playIndex_);
}

const DataCompetitive* MusicOpern::getCurCompetitive() const {
    DekaronDataManager* challenges = DekaronDataManager::getInstance();
    // HandSpeed goes through playIndex_ because handSpeedIndex_ has already moved on to the next
    // song by the time a song is played.
    int id = challenges->getGameType() == GameType::HandSpeed ? getCurDekronID()
                                                              : challenges->getCurCompetitiveID();
    return JsonManager::getInstance()->getCompetitiveWithID(id);
}

void MusicOpern::parseScore(const std::string& name) {
    xmlToVector(name);
    // The lookup runs only inside this call, so capturing this is enough and each note gets its
    // own copy of the path.
    segmentList_ = buildTileSegments(chapterList_, [this](int key) { return getMusicName(key); });
    loadTileData();
}

void MusicOpern::xmlToVector(const std::string& name) {
    std::string path = "musicXML/" + name + ".xml";
    eng::FileUtils& files = eng::FileUtils::instance();
    std::string fullPath = files.fullPathForFilename(path);
    // An empty full path means the file was not found, so the log falls back to the relative path
    // to show what was asked for.
    eng::log("str=============%s", fullPath.empty() ? path.c_str() : fullPath.c_str());
    if (!fullPath.empty()) {
        readScoreChapters(files.getStringFromFile(fullPath), chapterList_);
    }
}

void MusicOpern::loadTileData() {
    vecBigTile_ = cutTileRows(segmentList_);
}

void MusicOpern::clearData() {
    chapterList_.clear();
    segmentList_.clear();
    vecBigTile_.clear();
}

void MusicOpern::analyticalTest() const {
    eng::log("vec_bigTile++++++++++++++++++++++++++++++++++++++++++++++++++++++++++%lu",
             static_cast<unsigned long>(vecBigTile_.size()));
    for (const TileRow& row : vecBigTile_) {
        for (const StandardTileRef& segment : row) {
            for (const MusicNoteRef& note : segment->notes) {
                eng::log("mp3=%s", note->name.c_str());
            }
        }
        eng::log("++++++++++++++++++++++++++++++++++++++++++++++++++++++++++%lu",
                 static_cast<unsigned long>(row.size()));
    }
}

// --- note table --------------------------------------------------------------

void MusicOpern::infoMusicMap() {
    loadInstrument(DataManager::getInstance()->getInstrument());
}

void MusicOpern::loadingInstrumentWithID(int id) {
    if (loadedInstrument_ != id) {
        loadInstrument(id);
    }
}

bool MusicOpern::isAfreshLoadingInstrument() const {
    return loadedInstrument_ != DataManager::getInstance()->getInstrument();
}

std::string MusicOpern::getMusicName(int key) const {
    return notePathInTable(noteMap_, key);
}

std::string MusicOpern::getRandMusicName() const {
    const std::vector<std::string>& clicks =
        JsonManager::getInstance()->getClickMusic(loadedInstrument_);
    if (clicks.empty()) {
        return std::string();
    }
    // The empty check above also keeps this remainder from dividing by zero. With 5 clicks and a
    // draw of 13 the index is 3.
    size_t index = static_cast<size_t>(eng::random().lrand48()) % clicks.size();
    return instrumentFolder_ + clicks[index];
}

void MusicOpern::loadInstrument(int id) {
    // Stored before the folder lookup, so even an unknown id counts as loaded and
    // loadingInstrumentWithID() does nothing when given it again.
    loadedInstrument_ = id;
    // An unknown id keeps the folder of the instrument before.
    if (const char* folder = instrumentFolderWithID(id)) {
        instrumentFolder_ = folder;
    }
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    // The old sounds must be unloaded before noteMap_ is replaced, since its paths are what tells
    // which effects were preloaded. On the first load the table is empty and the loop does
    // nothing.
    for (const auto& entry : noteMap_) {
        audio.unloadEffect(entry.second);
    }
    noteMap_ = buildNoteTable(instrumentFolder_);
    for (const auto& entry : noteMap_) {
        audio.preloadEffect(entry.second);
    }
}
