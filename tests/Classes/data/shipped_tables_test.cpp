// The shipped design tables, in both languages: they load without a bad row
// and every id one table names exists in the table it points into.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>

#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "engine/platform/file_utils.h"
#include "table_sandbox.h"

namespace {

using ::testing::IsEmpty;

// Works for the map of any record type, as only the keys are read. The result is a copy that stays
// valid after the tables are deleted.
template <class Record>
std::set<int> keysOf(const RecordMap<Record>& map) {
    std::set<int> keys;
    for (const auto& entry : map)
        keys.insert(entry.first);
    return keys;
}

// Collects one line per broken reference, naming the table and the row.
class Problems {
  public:
    // Records a failure and carries on, so one run lists them all. The message arguments are built
    // even when ok is true, so they must not dereference a record that may be missing.
    void check(bool ok, const std::string& where, const std::string& what) {
        if (!ok)
            lines_.push_back(where + ": " + what);
    }
    const std::vector<std::string>& lines() const { return lines_; }

  private:
    std::vector<std::string> lines_;
};

// Names a row in messages: row("Box.json", 101) gives "Box.json 101".
std::string row(const char* file, int key) {
    return std::string(file) + " " + std::to_string(key);
}

// Accepts 1, 3, 4 and 201 to 203. The last three are the ids that the Item.json check below
// requires to exist, while 2 is refused.
bool isRewardType(int type) {
    return type == 1 || type == 3 || type == 4 || (type >= 201 && type <= 203);
}

// Two kinds of check alternate here. Loops over a table test the rows that exist, and loops over
// fixed ids test that required rows are present, which a loop over the table could not notice.
void checkReferences(const JsonManager& t, Problems& p) {
    for (const auto& [id, c] : t.getConfigure()) {
        p.check(t.getMusicWithID(c->MusicID) != nullptr, row("Configure.json", id),
                "MusicID " + std::to_string(c->MusicID) + " not in Music.json");
        p.check(c->MaxPoint > 0, row("Configure.json", id), "MaxPoint not positive");
        p.check(id >= 1001, row("Configure.json", id), "catalogue ids start at 1001");
    }
    p.check(t.getCommonMusic().size() >= 8, "Configure.json", "fewer than 8 common songs");
    p.check(t.getRareMusic().size() >= 3, "Configure.json", "fewer than 3 rare songs");

    for (const auto& [id, m] : t.getMusic()) {
        p.check(!m->PianoSpectrum.empty(), row("Music.json", id), "no PianoSpectrum");
        p.check(m->Difficulty >= 1 && m->Difficulty <= 5, row("Music.json", id),
                "Difficulty outside 1..5");
        // The two lists are paired by position, so their lengths must match. A song with neither
        // passes.
        p.check(m->speedUpPercents.size() == m->backgroundUpColors.size(), row("Music.json", id),
                "one BackgroundUp colour per SpeedUp step");
        // An AchievementID of 0 means the song has none and skips the lookup.
        p.check(m->AchievementID == 0 || t.getAchievementWithID(m->AchievementID),
                row("Music.json", id),
                "AchievementID " + std::to_string(m->AchievementID) + " not in Achievement.json");
    }

    // Marks the first row met in iteration order, whatever its key is. That row is excused from
    // naming a song.
    bool first = true;
    for (const auto& [order, a] : t.getAchievement()) {
        p.check(!a->stages.empty(), row("Achievement.json", order), "no stage");
        // Position 0 counts every song's stars; the others count one song's.
        p.check(first || t.getMusicWithID(a->Associated_ID), row("Achievement.json", order),
                "Associated_ID " + std::to_string(a->Associated_ID) + " not in Music.json");
        for (const RewardData& stage : a->stages) {
            p.check(isRewardType(stage.Reward_type), row("Achievement.json", order),
                    "bad Reward_type");
        }
        first = false;
    }

    for (const auto& [id, c] : t.getCompetitive()) {
        p.check(t.getMusicWithID(c->MusicID) != nullptr, row("CompetitiveMode.json", id),
                "MusicID " + std::to_string(c->MusicID) + " not in Music.json");
        p.check(c->SpeedPVP > 0, row("CompetitiveMode.json", id), "SpeedPVP not positive");
        // Only rows with ids from 2000 up need a MaxPoint: 1999 passes with 0, 2000 does not.
        p.check(id < 2000 || c->MaxPoint > 0, row("CompetitiveMode.json", id),
                "MaxPoint not positive");
    }
    // The challenge lists come from this singleton and not from the parameter t, so t should be
    // the live JsonManager instance for both to describe the same tables.
    DekaronDataManager* challenges = DekaronDataManager::getInstance();
    p.check(!challenges->getHandSpeedIDs().empty(), "CompetitiveMode.json", "no HandSpeed song");
    for (int difficulty = 1; difficulty <= 3; ++difficulty) {
        // Each of the difficulties 1, 2 and 3 needs two songs of its own; a surplus in one does
        // not make up for another.
        p.check(challenges->getZeroErrorIDs(difficulty).size() >= 2, "CompetitiveMode.json",
                "fewer than 2 ZeroError songs of difficulty " + std::to_string(difficulty));
    }
    p.check(challenges->getStarChallengeIDs().size() == 10, "CompetitiveMode.json",
            "not exactly 10 StarChallenge stages");

    // The key of a cover row is itself the reference, so the record is not looked at.
    for (const auto& [id, cover] : t.getCoverMusic()) {
        p.check(t.getConfigureWithID(id) != nullptr, row("Covermusic.json", id),
                "not a Configure.json ID");
    }
    for (int mode = 101; mode <= 103; ++mode) {
        const DataDekaronMode* m = t.getDekaronModeWithID(mode);
        // The null test comes first and guards the field reads. The interval must be strictly
        // shorter than the circle: with a circle of 10, an interval of 9 passes and 10 fails.
        p.check(m && m->circle > 0 && m->interval > 0 && m->interval < m->circle,
                row("DekaronMode.json", mode), "missing, or its cycle does not open and close");
    }
    for (int box = 101; box <= 106; ++box) {
        p.check(t.getBoxWithID(box) != nullptr, row("Box.json", box), "missing");
    }
    std::set<int> rewardLines = keysOf(t.getRewardExplain());
    for (int base : {100, 200, 300}) {
        for (int line = 1; line <= (base == 200 ? 8 : 6); ++line) {
            p.check(rewardLines.count(base + line) == 1, row("DekaronReward.json", base + line),
                    "missing");
        }
    }

    // The run has gaps: 103 to 105 and 137 are not required. Rows beyond this list are accepted
    // without a message.
    const int initIds[] = {101, 102, 106, 107, 108, 109, 110, 111, 112, 113, 114, 115, 116,
                           117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128, 129,
                           130, 131, 132, 133, 134, 135, 136, 138, 139, 140, 141, 142};
    for (int id : initIds) {
        p.check(t.getInit().count(id) == 1, row("Initialize.json", id), "missing");
    }
    // Presence alone is not enough for this row; its value must also be above zero.
    p.check(t.getInitValueWithID(101) > 0, "Initialize.json 101", "seconds per heart not positive");

    for (int item = 201; item <= 203; ++item) {
        p.check(t.getItemID(item) != nullptr, row("Item.json", item), "missing");
    }
    // An offer's key must also be an item id, and both its amounts and its prices need at least
    // three entries.
    for (const auto& [id, offer] : t.getItemShop()) {
        p.check(t.getItemID(id) != nullptr, row("Shop_Item.json", id), "not an Item.json item");
        p.check(offer->Num.size() >= 3 && offer->Price.size() >= 3, row("Shop_Item.json", id),
                "fewer than 3 offers");
    }
    // Every instrument needs both its own row and at least one button sound filed under the same
    // id.
    for (int instrument = 101; instrument <= 103; ++instrument) {
        p.check(t.getInstrumentWithID(instrument) != nullptr,
                row("Musical_Instruments.json", instrument), "missing");
        p.check(!t.getClickMusic(instrument).empty(), row("Click_sound.json", instrument),
                "no button sound");
    }
    // 105 is not among the required tasks. A missing record fails the first operand, so its fields
    // are not read.
    for (int task : {101, 102, 103, 104, 106, 201}) {
        const DataTask* record = t.getTaskWithID(task);
        p.check(record && record->Value > 0 && isRewardType(record->Reward_type),
                row("Task.json", task), "missing, or no target or reward");
    }
    for (int day = 1; day <= 7; ++day) {
        const DataSignin* record = t.getSiginWithID(day);
        p.check(record && isRewardType(record->Reward_type), row("Signin.json", day),
                "missing, or a bad Reward_type");
    }
    // The counter advances on every row, matching or not, so one gap is reported for all the rows
    // behind it: keys 1, 3, 4 fail at 3 (expected 2) and at 4 (expected 3).
    int step = 1;
    for (const auto& [number, gift] : t.getPackage()) {
        p.check(number == step++, row("Package.json", number), "gift steps are not 1, 2, ...");
        p.check(isRewardType(gift->Reward_type), row("Package.json", number), "bad Reward_type");
    }
    // An empty table passes the loop above without a single check, so it is caught separately.
    p.check(!t.getPackage().empty(), "Package.json", "no gift step");
    for (int level = 1; level <= 20; ++level) {
        const DataGrade* grade = t.getGradeWithID(level);
        // Level 20 is the last one checked and may have no experience value, because there is no
        // further level to reach.
        p.check(grade && (level == 20 || grade->Exp > 0), row("Grade.json", level),
                "missing, or no experience to leave it");
        // Level 1 needs no reward. A missing grade passes here because the check above has already
        // reported it.
        p.check(!grade || level == 1 || isRewardType(grade->Reward_type), row("Grade.json", level),
                "bad Reward_type");
    }
    p.check(t.getHeadportrait().count(101) == 1, "Headportrait.json 101", "missing (the default)");
    for (const auto& [id, pack] : t.getJewelshop()) {
        p.check(id >= 1000 && id <= 1999, row("Gem.json", id), "id outside 1000..1999");
        p.check(!pack->google_key.empty(), row("Gem.json", id), "no product id");
    }
    for (const auto& [id, package] : t.getLimitPackage()) {
        // Splits the id into its hundreds and the rest: 302 is slot 3, variant 2. 203 is refused
        // for variant 3, and 501 for slot 5.
        int slot = id / 100, variant = id % 100;
        p.check(slot >= 1 && slot <= 4 && (variant == 1 || variant == 2),
                row("Limit_Package.json", id), "not slot x 100 + 1 or 2");
        p.check(package->circle > 0 && !package->google_key.empty(), row("Limit_Package.json", id),
                "no period or no product id");
    }
    for (const auto& [id, exchange] : t.getExchange()) {
        p.check(exchange->diamond > 0 && exchange->honor > 0, row("Exchange.json", id),
                "no gold or no price");
    }
    for (int text : {104, 105, 106, 118, 145, 166, 167, 173}) {
        p.check(!t.getTextString(text).empty(), row("Text.json", text), "missing or empty");
    }
}

// Every line starts with a line break, so the list begins below the assertion's own text. An empty
// list gives an empty string.
std::string joined(const std::vector<std::string>& lines) {
    std::ostringstream out;
    for (const std::string& line : lines)
        out << "\n  " << line;
    return out.str();
}

class ShippedTablesTest : public ::testing::Test {
  protected:
    // Loads the shipped tables in one language; returns the log lines.
    JsonManager* load(eng::Language language) {
        // The order matters: the old singletons go first, then the log is emptied so that it holds
        // only this load, and path and language are set before getInstance() reads the tables. The
        // returned pointer is good only until the next reload.
        sandbox.reload();
        sandbox.clearLog();
        eng::FileUtils::instance().setSearchPaths({std::string(TILES_SOURCE_DIR) + "/Resources"});
        eng::Device::overrideLanguage(language);
        return JsonManager::getInstance();
    }

    // The test framework builds a new fixture for each test, so every test starts with its own
    // folder, log and environment.
    TableSandbox sandbox;
};

TEST_F(ShippedTablesTest, LoadWithoutBadRowsAndWithEveryReferenceResolved) {
    for (eng::Language language : {eng::Language::English, eng::Language::Chinese}) {
        JsonManager* tables = load(language);
        SCOPED_TRACE(tables->getTableFolder());
        std::vector<std::string> logged;
        for (const std::string& line : sandbox.logLines()) {
            // rfind with position 0 is a starts-with test. Lines with this prefix are dropped, and
            // whatever else was logged during loading counts as a bad row.
            if (line.rfind("document.Size()", 0) != 0)
                logged.push_back(line);
        }
        // Does not stop the test, so the reference check still runs on tables that logged
        // something.
        EXPECT_THAT(logged, IsEmpty()) << joined(logged);
        Problems problems;
        checkReferences(*tables, problems);
        EXPECT_THAT(problems.lines(), IsEmpty()) << joined(problems.lines());
    }
}

// Compares the row keys of each table and, for Initialize.json alone, the values too. Other fields
// may differ between the languages.
TEST_F(ShippedTablesTest, BothLanguagesHoldTheSameRowsAndRules) {
    using Snapshot = std::map<std::string, std::set<int>>;
    // Copies the keys into sets of its own, because the tables they come from are deleted before
    // the second language loads.
    auto snapshot = [](const JsonManager& t) {
        return Snapshot{{"Initialize.json", keysOf(t.getInit())},
                        {"Achievement.json", keysOf(t.getAchievement())},
                        {"Configure.json", keysOf(t.getConfigure())},
                        {"Grade.json", keysOf(t.getGrade())},
                        {"Item.json", keysOf(t.getItem())},
                        {"Shop_Item.json", keysOf(t.getItemShop())},
                        {"Gem.json", keysOf(t.getJewelshop())},
                        {"Music.json", keysOf(t.getMusic())},
                        {"Package.json", keysOf(t.getPackage())},
                        {"Signin.json", keysOf(t.getSignin())},
                        {"Task.json", keysOf(t.getTask())},
                        {"Shop_Hp.json", keysOf(t.getShopHp())},
                        {"Text.json", keysOf(t.getText())},
                        {"CompetitiveMode.json", keysOf(t.getCompetitive())},
                        {"DekaronMode.json", keysOf(t.getDekaronMode())},
                        {"Headportrait.json", keysOf(t.getHeadportrait())},
                        {"Box.json", keysOf(t.getBox())},
                        {"DekaronReward.json", keysOf(t.getRewardExplain())},
                        {"Covermusic.json", keysOf(t.getCoverMusic())},
                        {"Musical_Instruments.json", keysOf(t.getInstrument())},
                        {"Exchange.json", keysOf(t.getExchange())},
                        {"Limit_Package.json", keysOf(t.getLimitPackage())}};
    };
    // Copies the plain values for the same reason, so the English ones can be compared after the
    // switch.
    auto rules = [](const JsonManager& t) {
        std::map<int, int> values;
        for (const auto& [id, init] : t.getInit())
            values[id] = init->Value;
        return values;
    };
    JsonManager* tables = load(eng::Language::English);
    Snapshot english = snapshot(*tables);
    std::map<int, int> englishRules = rules(*tables);
    // This load invalidates the earlier pointer, so everything needed from the English tables must
    // have been copied by now.
    tables = load(eng::Language::Chinese);
    Snapshot chinese = snapshot(*tables);
    // Both snapshots are built by the same lambda and hold the same file names, so the lookup by
    // [] finds an entry and does not add an empty one.
    for (const auto& [file, keys] : english) {
        EXPECT_EQ(keys, chinese[file]) << file << " rows differ between the languages";
    }
    EXPECT_EQ(englishRules, rules(*tables)) << "Initialize.json values differ";
}

}  // namespace
