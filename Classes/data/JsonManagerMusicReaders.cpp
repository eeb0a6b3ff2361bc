// Readers of the music, instrument and challenge tables; their columns are in
// JsonTables.cpp.
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/JsonTableReader.h"
#include "data/JsonTables.h"
#include "data/PlayerTypes.h"
#include "engine/base/log.h"

using jsontable::readKeyedTable;
using jsontable::Row;

namespace {

// Decides which list readConfigure puts a catalogue song in.
constexpr int kRareSongType = 3;

// A column taken only when it holds a string (the free-text columns of Music.json).
const char* stringColumn(const Row& row, const char* column) {
    // The row must be a JSON object, which FindMember requires. The returned pointer belongs to
    // the parsed document and is valid only while that lives.
    auto it = row.FindMember(column);
    return it != row.MemberEnd() && it->value.IsString() ? it->value.GetString() : nullptr;
}

// The challenge mode of a song is in the range of its id.
void registerChallengeSong(int id) {
    DekaronDataManager* challenges = DekaronDataManager::getInstance();
    // The tests run upward, so each needs only its upper bound: 2150 fails the first two and lands
    // in the third, difficulty 2. Ids 2300 to 3000 match no branch and register nothing.
    if (id <= 1999) {
        challenges->addHandSpeedID(id);
    } else if (id <= 2099) {
        challenges->addZeroErrorDifficultID(id, 1);
    } else if (id <= 2199) {
        challenges->addZeroErrorDifficultID(id, 2);
    } else if (id <= 2299) {
        challenges->addZeroErrorDifficultID(id, 3);
    } else if (id > 3000) {
        challenges->addStarChallengeID(id);
    }
}

}  // namespace

void JsonManager::readConfigure() {
    // The two lists point into configure_, so it must not be cleared while they are in use. The
    // callback relies on Type having been filled from the row.
    readKeyedTable(folder_, chinese_, jsontable::configureTable(), configure_,
                   [this](const Row&, DataConfigure& song) {
                       (song.Type == kRareSongType ? rareMusic_ : commonMusic_).push_back(&song);
                   });
}

void JsonManager::readMusic() {
    readKeyedTable(folder_, chinese_, jsontable::musicTable(), music_,
                   [](const Row& row, DataMusic& song) {
                       // "10|200,30|400" gives the percents 10 and 30 and the speeds 200 and 400.
                       if (const char* steps = stringColumn(row, "SpeedUp")) {
                           explainMusicSpeed(song.speedUpPercents, song.speedUpSpeeds, steps);
                       }
                       // "(1,2,3)|(300,5,6)" appends 1,2,3 and then 44,5,6, because 300 keeps only
                       // its low 8 bits.
                       if (const char* colors = stringColumn(row, "BackgroundUp")) {
                           explainMusicColor(song.backgroundUpColors, colors);
                       }
                       // The type of the first argument picks the single-colour overload here,
                       // which overwrites instead of appending.
                       if (const char* color = stringColumn(row, "Background")) {
                           explainMusicColor(song.backgroundColor, color);
                       }
                   });
}

void JsonManager::readCompetitive() {
    // Loading this table also changes state outside the store, so reading it a second time would
    // pass the same ids on again.
    readKeyedTable(folder_, chinese_, jsontable::competitiveTable(), competitive_,
                   [](const Row&, const DataCompetitive& song) { registerChallengeSong(song.ID); });
}

void JsonManager::readDekaronMode() {
    readKeyedTable(folder_, chinese_, jsontable::dekaronModeTable(), dekaronMode_);
}

void JsonManager::readBox() {
    readKeyedTable(folder_, chinese_, jsontable::boxTable(), box_);
}

void JsonManager::readRewardExplain() {
    readKeyedTable(folder_, chinese_, jsontable::rewardExplainTable(), rewardExplain_);
}

void JsonManager::readCoverMusic() {
    const jsontable::Table<DataCoverMusic>& table = jsontable::coverMusicTable();
    rapidjson::Document doc;
    // Loading and reading are separate steps here so that the row count can be logged in between.
    // Size() requires an array, which loadArray guarantees when it returns true.
    if (!jsontable::loadArray(folder_, table.file, doc)) {
        return;
    }
    eng::log("document.Size()===========%d", static_cast<int>(doc.Size()));
    jsontable::readKeyedRows(doc, table, chinese_, coverMusic_);
}

void JsonManager::readInstrument() {
    readKeyedTable(folder_, chinese_, jsontable::instrumentTable(), instrument_);
}

void JsonManager::readClickMusic() {
    rapidjson::Document doc;
    if (!jsontable::loadArray(folder_, "Click_sound.json", doc)) {
        return;
    }
    static const struct {
        const char* column;
        int instrumentId;
    } kColumns[] = {
        {"piano", INSTRUMENT_PIANO}, {"fc", INSTRUMENT_CHIPTUNE}, {"Ocarina", INSTRUMENT_OCARINA}};
    // One row can add a sound to each of the lists. An instrument gets its map entry with its
    // first sound, so a column without sounds leaves no key.
    for (const Row& row : doc.GetArray()) {
        for (const auto& entry : kColumns) {
            // A fresh string for each column, because readTextColumn leaves its argument alone
            // when the column is missing; a reused one would add the previous sound again.
            std::string sound;
            jsontable::readTextColumn(row, entry.column, sound);
            if (!sound.empty()) {
                clickMusic_[entry.instrumentId].push_back(sound);
            }
        }
    }
}
