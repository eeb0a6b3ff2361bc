/*
 * Runs the JSON dump of all tables against a sandbox of table files and checks the order, field
 * names and values in the result. A test first overwrites the tables it cares about, then calls
 * dumpParsed, which dumps the shared JsonManager, keeps the raw text and returns it parsed.
 * RapidJSON iterates members in document order, so walking an object's names checks the order in
 * which they were written.
 */
#include "data/JsonTableDump.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "data/JsonManager.h"
#include "table_sandbox.h"

namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

class JsonTableDumpTest : public ::testing::Test {
  protected:
    // Every test starts from the full fixture set, so a later sandbox.write replaces just the one
    // table it names.
    JsonTableDumpTest() { sandbox.copyFixtures(); }

    // Parse copies strings into the document, so the result does not depend on text staying
    // unchanged. The error check is an EXPECT because gtest's ASSERT macros need a function that
    // returns void.
    rapidjson::Document dumpParsed() {
        text = dumpTablesAsJson(*JsonManager::getInstance());
        rapidjson::Document doc;
        doc.Parse(text.c_str());
        EXPECT_FALSE(doc.HasParseError());
        return doc;
    }

    TableSandbox sandbox;
    // Raw output of the last dumpParsed call, kept for checks on number formatting, which parsing
    // would hide.
    std::string text;
};

TEST_F(JsonTableDumpTest, EveryTableInNameOrderWithKeysAscending) {
    sandbox.write("English_Json/Click_sound.json", R"([{"piano":"C4.mp3","fc":"D4.mp3"}])");
    // IDs go in as 1010, 1002, 1001 so that ascending keys cannot come from file order.
    sandbox.write("English_Json/Configure.json", R"([{"ID":1010},{"ID":1002},{"ID":1001}])");
    rapidjson::Document doc = dumpParsed();
    ASSERT_TRUE(doc.IsObject());
    std::vector<std::string> names;
    for (const auto& member : doc.GetObject())
        names.push_back(member.name.GetString());
    EXPECT_THAT(names, ElementsAre("Achievement.json", "Box.json", "Click_sound.json",
                                   "CompetitiveMode.json", "Configure.json", "Covermusic.json",
                                   "DekaronMode.json", "DekaronReward.json", "Exchange.json",
                                   "Gem.json", "Grade.json", "Headportrait.json", "Initialize.json",
                                   "Item.json", "Limit_Package.json", "Music.json",
                                   "Musical_Instruments.json", "Package.json", "Shop_Hp.json",
                                   "Shop_Item.json", "Signin.json", "Task.json", "Text.json"));
    std::vector<std::string> keys;
    for (const auto& member : doc["Configure.json"].GetObject())
        keys.push_back(member.name.GetString());
    EXPECT_THAT(keys, ElementsAre("1001", "1002", "1010"));
    // The fc column of the single row comes out as a list under key 102.
    EXPECT_EQ(doc["Click_sound.json"]["102"][0].GetString(), std::string("D4.mp3"));
}

TEST_F(JsonTableDumpTest, RecordsCarryTheirFieldsUnderTheirNames) {
    rapidjson::Document doc = dumpParsed();
    const rapidjson::Value& song = doc["Music.json"]["1"];
    std::vector<std::string> fields;
    for (const auto& member : song.GetObject())
        fields.push_back(member.name.GetString());
    EXPECT_THAT(fields,
                ElementsAre("MusicID", "Name", "Author", "Difficulty", "PianoSpectrum", "Speed",
                            "NoteNum", "speedUpPercents", "speedUpSpeeds", "backgroundUpColors",
                            "backgroundColor", "AchievementID", "NormalNum"));
    EXPECT_EQ(song["speedUpSpeeds"][0].GetInt(), 40);
    EXPECT_EQ(song["backgroundUpColors"][0][2].GetInt(), 30);
    EXPECT_EQ(song["backgroundColor"][1].GetInt(), 2);
    EXPECT_EQ(doc["Limit_Package.json"]["101"]["storeType"].GetInt(), -1);
    // Floats are written as the shortest text that reads back the same.
    EXPECT_THAT(text, HasSubstr("\"price\": 0.99,"));
    EXPECT_EQ(doc["Text.json"]["145"]["Text"].GetString(), std::string("This mode is closed"));
}

TEST_F(JsonTableDumpTest, AchievementStagesAreListed) {
    // Two rows share Order 3 and must merge into one record with two stages in row order; the
    // first also leaves out the reward fields.
    sandbox.write("English_Json/Achievement.json", R"([{"Order":3,"Content":"a","Value":5},
        {"Order":3,"Content":"b","Value":9,"Reward_type":1,"Reward":20}])");
    rapidjson::Document doc = dumpParsed();
    const rapidjson::Value& stages = doc["Achievement.json"]["3"]["stages"];
    ASSERT_EQ(stages.Size(), 2u);
    EXPECT_EQ(stages[1]["Content"].GetString(), std::string("b"));
    EXPECT_EQ(stages[1]["Reward"].GetInt(), 20);
}

}  // namespace
