// The shipped scores: every song of the tables has one, and it is a song the
// play screen can run: a normal start tile first, the hidden closing row last,
// every note in the note table.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicNoteTable.h"
#include "data/MusicScoreParser.h"
#include "engine/platform/file_utils.h"
#include "table_sandbox.h"

namespace {

// The trailing slash is needed because "musicXML" is appended directly to this path, and the same
// string is later used as a search path.
const std::string kResources = std::string(TILES_SOURCE_DIR) + "/Resources/";

// Decides between skipping and checking: one .xml file is enough for true. With an error code
// passed in, a missing folder gives an empty iteration and so false, not an exception.
bool anyScoreShipped() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(kResources + "musicXML", error)) {
        if (entry.path().extension() == ".xml") {
            return true;
        }
    }
    return false;
}

// What is wrong with one score; empty when nothing is.
std::vector<std::string> problemsOf(const std::string& spectrum, bool handSpeed) {
    const std::string path = "musicXML/" + spectrum + ".xml";
    eng::FileUtils& files = eng::FileUtils::instance();
    if (!files.isFileExist(path)) {
        return {"no file " + path};
    }
    std::vector<structMusicOpern> chapters;
    std::string error;
    if (!readScoreChapters(files.getStringFromFile(path), chapters, &error)) {
        return {"does not parse: " + error};
    }
    std::vector<std::string> problems;
    // Every score is checked against the note table of this one instrument folder, whatever song
    // it belongs to.
    const NoteTable notes = buildNoteTable("Instrment_Piano/");
    for (size_t i = 0; i < chapters.size(); ++i) {
        if (notes.count(chapters[i].MusicNum) == 0) {
            problems.push_back("chapter " + std::to_string(i + 1) + ": MusicNum " +
                               std::to_string(chapters[i].MusicNum) + " not in the note table");
        }
    }
    // The chapters become tile segments, and those are cut into rows. The lambda resolves each key
    // to a note path in the table built above, so unknown keys go through the same lookup.
    auto rows = cutTileRows(
        buildTileSegments(chapters, [&notes](int key) { return notePathInTable(notes, key); }));
    // Returns early because front() and back() below are undefined on an empty list.
    if (rows.empty()) {
        problems.push_back("no rows");
        return problems;
    }
    const TileRow& first = rows.front();
    const structStandardTile& start = *first.front();
    // A start tile stands alone in its row, is none of the three special kinds and carries exactly
    // one note.
    if (first.size() != 1 || start.isDoubleRow || start.isBigTile || start.isHidden ||
        start.notes.size() != 1) {
        problems.push_back("first row is not a normal start tile");
    }
    const TileRow& last = rows.back();
    if (last.size() != 1 || !last.front()->isHidden) {
        problems.push_back("last row is not the hidden closing row");
    }
    // Two rows would be just the start tile and the closing row, so a HandSpeed song needs at
    // least one row between them.
    if (handSpeed && rows.size() < 3) {
        problems.push_back("a HandSpeed song of " + std::to_string(rows.size()) + " rows");
    }
    return problems;
}

TEST(MusicShippedScoresTest, EverySongOfTheTablesHasAPlayableScore) {
    if (!anyScoreShipped()) {
        GTEST_SKIP() << "no score in Resources/musicXML yet";
    }
    TableSandbox sandbox;
    for (eng::Language language : {eng::Language::English, eng::Language::Chinese}) {
        sandbox.reload();
        // This replaces the sandbox's scratch folder. It has to come after reload() and before
        // getInstance(), so that the tables are loaded from the shipped resources.
        eng::FileUtils::instance().setSearchPaths({kResources});
        eng::Device::overrideLanguage(language);
        JsonManager* tables = JsonManager::getInstance();
        SCOPED_TRACE(tables->getTableFolder());
        // Stops here on an empty table, since the loop below would otherwise pass without checking
        // a song.
        ASSERT_FALSE(tables->getMusic().empty());

        // Challenge ids are mapped to song ids, and several challenges on one song collapse into
        // one entry. Ids without a row are passed over.
        std::set<int> handSpeedSongs;
        for (int id : DekaronDataManager::getInstance()->getHandSpeedIDs()) {
            if (const DataCompetitive* song = tables->getCompetitiveWithID(id)) {
                handSpeedSongs.insert(song->MusicID);
            }
        }
        for (const auto& [musicId, music] : tables->getMusic()) {
            for (const std::string& problem :
                 problemsOf(music->PianoSpectrum, handSpeedSongs.count(musicId) > 0)) {
                // A non-fatal failure, so one run reports the problems of all songs in both
                // languages.
                ADD_FAILURE() << "song " << musicId << " (" << music->PianoSpectrum
                              << "): " << problem;
            }
        }
    }
}

}  // namespace
