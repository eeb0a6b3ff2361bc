// Readers of the music, instrument and challenge tables.
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/JsonTableReader.h"
#include "data/PlayerTypes.h"
#include "engine/base/log.h"

using jsontable::readFloatColumn;
using jsontable::readIntColumn;
using jsontable::readKeyedTable;
using jsontable::readTextColumn;
using jsontable::readTruncatedIntColumn;
using jsontable::Row;

namespace {

constexpr int kRareSongType = 3;

// A column taken only when it holds a string (the free-text columns of Music.json).
const char* stringColumn(const Row& row, const char* column) {
    auto it = row.FindMember(column);
    return it != row.MemberEnd() && it->value.IsString() ? it->value.GetString() : nullptr;
}

// The challenge mode of a song is in the range of its id.
void registerChallengeSong(int id) {
    DekaronDataManager* challenges = DekaronDataManager::getInstance();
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
    readKeyedTable(tablePath("Configure.json"), "Configure.json", "ID", "ID", configure_,
                   [this](const Row& row, int key, DataConfigure& r) {
                       r.ID = key;
                       readIntColumn(row, "MusicID", r.MusicID);
                       readIntColumn(row, "Limit", r.Limit);
                       readIntColumn(row, "UnlockPrice", r.UnlockPrice);
                       readIntColumn(row, "UnlockType", r.UnlockType);
                       readIntColumn(row, "Exp", r.Exp);
                       readIntColumn(row, "ExtraExp", r.ExtraExp);
                       readIntColumn(row, "Reward", r.Reward);
                       readIntColumn(row, "MaxPoint", r.MaxPoint);
                       readIntColumn(row, "Type", r.Type);
                       readIntColumn(row, "New", r.New);
                       (r.Type == kRareSongType ? rareMusic_ : commonMusic_).push_back(&r);
                   });
}

void JsonManager::readMusic() {
    readKeyedTable(tablePath("Music.json"), "Music.json", "MusicID", "MusicID", music_,
                   [](const Row& row, int key, DataMusic& r) {
                       r.MusicID = key;
                       readTextColumn(row, "Name", r.Name);
                       readTextColumn(row, "Author", r.Author);
                       readIntColumn(row, "Difficulty", r.Difficulty);
                       readTextColumn(row, "PianoSpectrum", r.PianoSpectrum);
                       readIntColumn(row, "Speed", r.Speed);
                       readIntColumn(row, "NoteNum", r.NoteNum);
                       if (const char* steps = stringColumn(row, "SpeedUp")) {
                           explainMusicSpeed(r.speedUpPercents, r.speedUpSpeeds, steps);
                       }
                       if (const char* colors = stringColumn(row, "BackgroundUp")) {
                           explainMusicColor(r.backgroundUpColors, colors);
                       }
                       if (const char* color = stringColumn(row, "Background")) {
                           explainMusicColor(r.backgroundColor, color);
                       }
                       readIntColumn(row, "AchievementID", r.AchievementID);
                       readIntColumn(row, "NormalNum", r.NormalNum);
                   });
}

void JsonManager::readCompetitive() {
    readKeyedTable(tablePath("CompetitiveMode.json"), "CompetitiveMode.json", "ID", "ID",
                   competitive_, [](const Row& row, int key, DataCompetitive& r) {
                       registerChallengeSong(key);
                       r.ID = key;
                       readIntColumn(row, "MusicID", r.MusicID);
                       readIntColumn(row, "Type", r.Type);
                       readIntColumn(row, "SpeedPVP", r.SpeedPVP);
                       readIntColumn(row, "MaxPoint", r.MaxPoint);
                   });
}

void JsonManager::readDekaronMode() {
    readKeyedTable(tablePath("DekaronMode.json"), "DekaronMode.json", "ID", "ID", dekaronMode_,
                   [](const Row& row, int key, DataDekaronMode& r) {
                       r.ID = key;
                       readTextColumn(row, "title", r.title);
                       readTextColumn(row, "explain", r.explain);
                       readTextColumn(row, "explain2", r.explain2);
                       readTextColumn(row, "explain3", r.explain3);
                       readTextColumn(row, "explain4", r.explain4);
                       readIntColumn(row, "level", r.level);
                       readIntColumn(row, "circle", r.circle);
                       readIntColumn(row, "interval", r.interval);
                       readIntColumn(row, "begin_time", r.begin_time);
                       readTextColumn(row, "icon", r.icon);
                   });
}

void JsonManager::readBox() {
    readKeyedTable(tablePath("Box.json"), "Box.json", "ID", "ID", box_,
                   [](const Row& row, int key, DataRewardBox& r) {
                       r.ID = key;
                       readIntColumn(row, "Stars", r.Stars);
                       readTextColumn(row, "Icon", r.Icon);
                       readIntColumn(row, "Num", r.Num);
                       readIntColumn(row, "Random", r.Random);
                   });
}

void JsonManager::readRewardExplain() {
    readKeyedTable(tablePath("DekaronReward.json"), "DekaronReward.json", "ID", "ID",
                   rewardExplain_, [](const Row& row, int key, DataRewardExplain& r) {
                       r.ID = key;
                       readTextColumn(row, "Rank", r.Rank);
                       readIntColumn(row, "Reward", r.Reward);
                   });
}

void JsonManager::readCoverMusic() {
    const char* file = "Covermusic.json";
    rapidjson::Document doc;
    if (!jsontable::loadArray(tablePath(file), file, doc)) {
        return;
    }
    eng::log("document.Size()===========%d", static_cast<int>(doc.Size()));
    for (const Row& row : doc.GetArray()) {
        int key = 0;
        if (!jsontable::readKeyColumn(row, "id", key)) {
            jsontable::logBadRow(file, "ID");
            continue;
        }
        DataCoverMusic& r = coverMusic_.add(key);
        r.id = key;
        readIntColumn(row, "music_speed", r.music_speed);
        readIntColumn(row, "up_speed", r.up_speed);
        readIntColumn(row, "down_speed", r.down_speed);
    }
}

void JsonManager::readInstrument() {
    readKeyedTable(tablePath("Musical_Instruments.json"), "Musical_Instruments.json", "ID", "ID",
                   instrument_, [](const Row& row, int key, DataInstrument& r) {
                       r.ID = key;
                       readTextColumn(row, "name", r.name);
                       readIntColumn(row, "type", r.type);
                       readFloatColumn(row, "price", r.price);
                       readTruncatedIntColumn(row, "available", r.available);
                   });
}

void JsonManager::readClickMusic() {
    rapidjson::Document doc;
    if (!jsontable::loadArray(tablePath("Click_sound.json"), "Click_sound.json", doc)) {
        return;
    }
    static const struct {
        const char* column;
        int instrumentId;
    } kColumns[] = {
        {"piano", INSTRUMENT_PIANO}, {"fc", INSTRUMENT_CHIPTUNE}, {"Ocarina", INSTRUMENT_OCARINA}};
    for (const Row& row : doc.GetArray()) {
        for (const auto& entry : kColumns) {
            std::string sound;
            readTextColumn(row, entry.column, sound);
            if (!sound.empty()) {
                clickMusic_[entry.instrumentId].push_back(sound);
            }
        }
    }
}
