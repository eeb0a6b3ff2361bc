/*
 * Exercises the loading of JSON game tables into typed records, the lookups on those records and
 * the text parsers for speeds and colours. The fixture tests put table files into a sandbox first
 * and only then ask JsonManager for its instance, because what they check depends on the files
 * present at load time. Results are read back through the lookups, through the sandbox log, which
 * shows which rows were rejected, and for challenge songs through DekaronDataManager, which is
 * filled as a side effect of the load. The parser tests at the end call static functions and need
 * neither sandbox nor instance.
 */
#include "data/JsonManager.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

#include "data/DekaronDataManager.h"
#include "table_sandbox.h"

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// GoogleTest builds a new fixture object for each test, so no test starts with the sandbox object
// of another.
class JsonManagerTest : public ::testing::Test {
  protected:
    // Writes one English table and loads every table.
    JsonManager* load(const std::string& file, const std::string& rows) {
        // The write has to come before getInstance(), since the rows must be on disk when the
        // tables are read. A test that needs several tables writes the others itself and calls
        // load() last.
        sandbox.write("English_Json/" + file, rows);
        return JsonManager::getInstance();
    }

    // Lives exactly as long as one test. A test that loads more than once calls reload() between
    // its rounds.
    TableSandbox sandbox;
};

// --- column kinds ---

struct ColumnCase {
    const char* json;  // the column's value as written in the file
    const char* text;  // read as a text column
    // Takes whole numbers within the int range, however they are written: 480.0 gives 480 and 1e2
    // gives 100. 4.5, 2147483648 and the quoted "12" leave the default.
    int integer;       // read as an int column (default 0)
    // Drops the fraction toward zero, so 4.5 gives 4 and -4.7 gives -4, not -5. A number outside
    // the int range is not clamped but leaves -1.
    int truncated;     // read as a truncated int column (default -1)
    // 1e12 fits a float, while 1e300 lies beyond its range of about 3.4e38 and leaves the default.
    float real;        // read as a float column (default 0)
};

// Puts the same JSON literal into four columns of different kinds under one id, then checks what
// each kind made of it. Adding a case means giving its result for all four kinds.
TEST_F(JsonManagerTest, ColumnKindsTakeOnlyWhatTheirKindAllows) {
    const ColumnCase cases[] = {
        {"42", "42", 42, 42, 42.0f},
        {"-7", "-7", -7, -7, -7.0f},
        {"\"null\"", "", 0, -1, 0},
        {"\"abc\"", "abc", 0, -1, 0},
        {"\"12\"", "12", 0, -1, 0},
        {"4.5", "", 0, 4, 4.5f},
        {"-4.7", "", 0, -4, -4.7f},
        {"true", "", 0, -1, 0},
        {"null", "", 0, -1, 0},
        {"[1]", "", 0, -1, 0},
        {"2147483647", "2147483647", 2147483647, 2147483647, 2147483647.0f},
        {"2147483648", "", 0, -1, 2147483648.0f},
        // Spreadsheet exports write whole numbers with a fraction.
        {"480.0", "480", 480, 480, 480.0f},
        {"-12345.0", "-12345", -12345, -12345, -12345.0f},
        {"1e2", "100", 100, 100, 100.0f},
        {"2147483648.0", "", 0, -1, 2147483648.0f},
        {"1e12", "", 0, -1, 1e12f},
        {"1e300", "", 0, -1, 0},
    };
    // Text.json "Text" is a text column, Initialize.json "Value" an int column,
    // Musical_Instruments.json "available" a truncated int (default -1) and
    // "price" a float.
    std::string texts = "[", inits = "[", instruments = "[";
    // Counts up from 1 and serves both as the row's key in the three tables and as the test for
    // the first row, which takes no comma before it.
    int id = 1;
    for (const ColumnCase& c : cases) {
        std::string sep = id == 1 ? "" : ",";
        std::string key = std::to_string(id++);
        texts += sep + "{\"ID\":" + key + ",\"Text\":" + c.json + "}";
        inits += sep + "{\"ID\":" + key + ",\"Value\":" + c.json + "}";
        // One row feeds two columns with the same literal, so the truncated int and the float are
        // read from a single record.
        instruments +=
            sep + "{\"ID\":" + key + ",\"available\":" + c.json + ",\"price\":" + c.json + "}";
    }
    // The closing bracket is added here, once the loop has appended the last row. All three files
    // must be written before the single getInstance() call below.
    sandbox.write("English_Json/Text.json", texts + "]");
    sandbox.write("English_Json/Initialize.json", inits + "]");
    sandbox.write("English_Json/Musical_Instruments.json", instruments + "]");
    JsonManager* tables = JsonManager::getInstance();

    // Starting again at 1 and walking the cases in the same order pairs each case with the row
    // written for it.
    id = 1;
    for (const ColumnCase& c : cases) {
        // Adds the literal to any failure message, as the checks below are shared by all cases.
        SCOPED_TRACE(c.json);
        EXPECT_EQ(tables->getTextString(id), c.text);
        EXPECT_EQ(tables->getInitValueWithID(id), c.integer);
        const DataInstrument* instrument = tables->getInstrumentWithID(id);
        // ASSERT rather than EXPECT, because the next lines dereference the pointer. A failure
        // leaves the whole test, so later cases are not run.
        ASSERT_NE(instrument, nullptr);
        EXPECT_EQ(instrument->available, c.truncated);
        EXPECT_FLOAT_EQ(instrument->price, c.real);
        ++id;
    }
    // A value of the wrong kind falls back to its default without a log line. In these rows the
    // keys are good, and only bad keys are reported.
    EXPECT_THAT(sandbox.logLines(), IsEmpty());
}

// Each row holds nothing but its key, so every other field read below shows the value a record has
// when its column is absent.
TEST_F(JsonManagerTest, MissingColumnsKeepTheRecordDefaults) {
    sandbox.write("English_Json/Limit_Package.json", R"([{"ID": 101}])");
    sandbox.write("English_Json/Music.json", R"([{"MusicID": 5}])");
    sandbox.write("English_Json/Musical_Instruments.json", R"([{"ID": 102}])");
    JsonManager* tables = load("Gem.json", R"([{"id": 1001}])");

    const DataJewelShop* pack = tables->getJewelShopWithID(1001);
    ASSERT_NE(pack, nullptr);
    // Absent type and storeType columns read as -1, not 0, so they can be told apart from a stored
    // 0.
    EXPECT_EQ(pack->type, -1);
    EXPECT_EQ(pack->google_key, "");
    const DataLimitPackage* package = tables->getLimitPackage(101);
    ASSERT_NE(package, nullptr);
    EXPECT_EQ(package->google_key, "");
    EXPECT_EQ(package->storeType, -1);
    const DataMusic* song = tables->getMusicWithID(5);
    ASSERT_NE(song, nullptr);
    EXPECT_THAT(song->speedUpPercents, IsEmpty());
    EXPECT_THAT(song->speedUpSpeeds, IsEmpty());
    // Black is the colour a song has when no Background column sets one.
    EXPECT_EQ(song->backgroundColor, eng::Color3B::black());
    const DataInstrument* instrument = tables->getInstrumentWithID(102);
    ASSERT_NE(instrument, nullptr);
    EXPECT_EQ(instrument->available, -1);  // offered
}

TEST_F(JsonManagerTest, ProductKeyWrittenAsANumberBecomesItsText) {
    // Only the text column turns the number into a string, here 12345 into "12345". The type
    // column in the same row stays an int.
    JsonManager* tables = load("Gem.json", R"([{"id": 1001, "google_key": 12345, "type": 1}])");
    ASSERT_NE(tables->getJewelShopWithID(1001), nullptr);
    EXPECT_EQ(tables->getJewelShopWithID(1001)->google_key, "12345");
    EXPECT_EQ(tables->getJewelShopWithID(1001)->type, 1);
}

// --- bad rows ---

// The keys of one loaded table, ascending.
template <class Map>
std::vector<int> keys(const Map& map) {
    std::vector<int> out;
    // Nothing is sorted here: the order is the map's own iteration order, which the comparisons
    // with ElementsAre rely on.
    for (const auto& entry : map)
        out.push_back(entry.first);
    return out;
}

// The keys loaded from one table file.
std::vector<int> loadedKeys(const JsonManager& tables, const std::string& file) {
    // Picks the accessor by exact file name, since the record types differ and share no common map
    // type.
    if (file == "Music.json")
        return keys(tables.getMusic());
    if (file == "Initialize.json")
        return keys(tables.getInit());
    if (file == "Grade.json")
        return keys(tables.getGrade());
    if (file == "Item.json")
        return keys(tables.getItem());
    if (file == "Package.json")
        return keys(tables.getPackage());
    if (file == "Signin.json")
        return keys(tables.getSignin());
    if (file == "Task.json")
        return keys(tables.getTask());
    if (file == "Text.json")
        return keys(tables.getText());
    if (file == "Shop_Item.json")
        return keys(tables.getItemShop());
    if (file == "Covermusic.json")
        return keys(tables.getCoverMusic());
    if (file == "Exchange.json")
        return keys(tables.getExchange());
    if (file == "Gem.json")
        return keys(tables.getJewelshop());
    if (file == "Limit_Package.json")
        return keys(tables.getLimitPackage());
    if (file == "Box.json")
        return keys(tables.getBox());
    if (file == "Achievement.json")
        return keys(tables.getAchievement());
    if (file == "Configure.json")
        return keys(tables.getConfigure());
    // A file name without a branch gives an empty list, which can never equal the expected {7}. A
    // case added for another keyed table therefore fails until its branch is added above.
    return {};
}

struct BadRowCase {
    // Name inside the English folder. It also selects the accessor in loadedKeys(), so it must
    // match a branch there, apart from Click_sound.json, which the test handles itself.
    const char* file;
    const char* rows;  // a good row with key 7 and some bad ones
    // The column named in the message need not be spelled like the key column: Shop_Item.json is
    // keyed by ItemID and Covermusic.json by id, yet both messages say ID.
    const char* log;   // expected once per bad row; empty: no log
    // Must equal the number of rejected rows, as the log is compared line for line.
    int badRows;
};

TEST_F(JsonManagerTest, RowsWithoutAWholeNumberKeyAreLoggedAndSkipped) {
    // A key counts when it is a JSON number with a whole value in the int range, so 7.0 is key 7.
    // Rejected are strings, booleans, null, fractions, a missing or differently cased column
    // ("level" for "Level"), rows that are no objects, and values such as 4294967296 or -3e9,
    // which lie outside the int range. In the Music.json case the rows "1", the one with only
    // Name, and 7.5 make the three bad ones.
    const BadRowCase cases[] = {
        {"Music.json", R"([{"MusicID":"1"},{"MusicID":7.0},{"Name":"x"},{"MusicID":7.5}])",
         "表格Music.json : MusicID数据错误!!!", 3},
        {"Configure.json", R"([{"ID":0.5},{"ID":7},{"ID":4294967296},{"ID":-3e9}])",
         "表格Configure.json : ID数据错误!!!", 3},
        {"Initialize.json", R"([{"ID":7},{"ID":null},5])", "表格Initialize.json : ID数据错误!!!",
         2},
        {"Grade.json", R"([{"Level":7},{"level":8}])", "表格Grade.json : Level数据错误!!!", 1},
        {"Item.json", R"([{"ItemID":7},{"ItemID":true}])", "表格Item.json : ItemID数据错误!!!", 1},
        {"Package.json", R"([{"Number":7},{}])", "表格Package.json : Number数据错误!!!", 1},
        {"Signin.json", R"([{"Day":7},{"Day":"2"}])", "表格Signin.json : Day数据错误!!!", 1},
        {"Task.json", R"([{"TaskID":7},{}])", "表格Task.json : TaskID数据错误!!!", 1},
        {"Text.json", R"([{"ID":7},{}])", "表格Text.json : ID数据错误!!!", 1},
        {"Shop_Item.json", R"([{"ItemID":7},{"Num":1},{"ItemID":201.5,"Num":1}])",
         "表格Shop_Item.json : ID数据错误!!!", 2},
        {"Covermusic.json", R"([{"id":7},{"ID":8},{"id":1e10}])",
         "表格Covermusic.json : ID数据错误!!!", 2},
        {"Exchange.json", R"([{"id":7},{"ID":8}])", "表格Exchange.json : ID数据错误!!!", 1},
        {"Gem.json", R"([{"id":7},{"Gem":100}])", "表格Gem.json : id数据错误!!!", 1},
        {"Limit_Package.json", R"([{"ID":7},{}])", "表格Limit_Package.json : ID数据错误!!!", 1},
        {"Box.json", R"([{"ID":7},{}])", "表格Box.json : ID数据错误!!!", 1},
        {"Achievement.json", R"([{"Order":7},{},{"Order":7.25}])",
         "表格Achievement.json : Order数据错误!!!", 2},
        {"Click_sound.json", R"([{"piano":"a.mp3"},{"fc":true},7])", "", 0},
    };
    for (const BadRowCase& c : cases) {
        SCOPED_TRACE(c.file);
        const std::string path = std::string("English_Json/") + c.file;
        // Each case needs a load and a log of its own, so both resets come before the table is
        // written and the instance is fetched.
        sandbox.reload();
        sandbox.clearLog();
        sandbox.write(path, c.rows);
        JsonManager* tables = JsonManager::getInstance();
        // Count constructor: badRows copies of the same message, so Music.json expects three equal
        // lines and Click_sound.json, with 0, expects an empty list.
        std::vector<std::string> expected(static_cast<size_t>(c.badRows), c.log);
        std::vector<std::string> lines;
        for (const std::string& line : sandbox.logLines()) {
            // rfind with position 0 can match only at the start, which makes this a prefix test.
            // It drops the row count line that loading Covermusic.json writes, as that line says
            // nothing about bad rows.
            if (line.rfind("document.Size()", 0) != 0) {
                lines.push_back(line);
            }
        }
        EXPECT_EQ(lines, expected);
        // The good row still loads (Click_sound.json has no keys, only lists).
        bool goodRowLoaded = std::string(c.file) == "Click_sound.json"
                                 ? tables->getClickMusic(101).size() == 1
                                 : loadedKeys(*tables, c.file) == std::vector<int>{7};
        // Bad rows must cost only themselves: key 7 is present and no other key got in, wherever
        // the good row stands among the bad ones.
        EXPECT_TRUE(goodRowLoaded);
        // Every load reads all tables, so bad rows left in this file would be logged again during
        // the next case and break its comparison. An empty array has no rows to report.
        sandbox.write(path, "[]");
    }
}

TEST_F(JsonManagerTest, DeeplyNestedTablesDoNotExhaustTheStack) {
    // 200000 levels would need as many nested calls in a parser that recurses once per level,
    // enough to overflow a usual stack.
    const std::string open(200000, '['), close(200000, ']');
    sandbox.write("English_Json/Music.json", open);  // never closed: does not parse
    // Here the nesting is closed and the document parses. The first row keeps its good key and
    // gets an empty text, as an array is no value for a text column, and the row after it loads
    // normally.
    sandbox.write("English_Json/Text.json",
                  R"([{"ID": 1, "Text": )" + open + close + R"(}, {"ID": 2, "Text": "ok"}])");
    JsonManager* tables = JsonManager::getInstance();
    EXPECT_THAT(tables->getMusic(), IsEmpty());
    ASSERT_NE(tables->getTextWithID(1), nullptr);
    EXPECT_EQ(tables->getTextString(1), "");
    EXPECT_EQ(tables->getTextString(2), "ok");
    EXPECT_THAT(sandbox.logLines(), IsEmpty());
}

TEST_F(JsonManagerTest, UnreadableTablesStayEmptySilently) {
    sandbox.write("English_Json/Music.json", R"([{"MusicID": 1},)");  // truncated
    // The length is passed because the literal begins with a zero byte, at which a plain C string
    // would end, leaving an empty file. The 14 bytes are that zero plus the 13 characters of the
    // array.
    sandbox.write("English_Json/Grade.json", std::string("\0[{\"Level\":1}]", 14));
    sandbox.write("English_Json/Item.json", "");
    // Only the folder of the current language is read, so this well-formed row must not show up in
    // the tables below.
    sandbox.write("Chinese_Json/Task.json", R"([{"TaskID": 101}])");  // the other language
    JsonManager* tables = JsonManager::getInstance();
    EXPECT_THAT(tables->getMusic(), IsEmpty());
    EXPECT_THAT(tables->getGrade(), IsEmpty());
    EXPECT_THAT(tables->getItem(), IsEmpty());
    EXPECT_THAT(tables->getTask(), IsEmpty());
    EXPECT_THAT(tables->getConfigure(), IsEmpty());  // no file at all
    // A missing, empty or unparsable file leaves no log line, unlike a file that parses but has
    // the wrong root.
    EXPECT_THAT(sandbox.logLines(), IsEmpty());
}

TEST_F(JsonManagerTest, RootThatIsNotAnArrayIsLoggedAndEmpty) {
    // The text is valid JSON, so it gets past parsing and is rejected for its shape. That is the
    // case that gets logged, while a parse failure stays silent.
    JsonManager* tables = load("Music.json", R"({"MusicID": 1})");
    EXPECT_THAT(tables->getMusic(), IsEmpty());
    EXPECT_THAT(sandbox.logLines(), ElementsAre("表格Music.json : 不是数组"));
}

// --- keys, duplicates and lists ---

TEST_F(JsonManagerTest, LaterRowWithTheSameKeyWins) {
    JsonManager* tables = load("Music.json", R"([{"MusicID":1,"Name":"first"},
                                                 {"MusicID":1,"Name":"second"}])");
    // Two good rows but one entry: the second replaces the first instead of adding to it, and no
    // field of the first survives in Name.
    ASSERT_EQ(tables->getMusic().size(), 1u);
    EXPECT_EQ(tables->getMusicWithID(1)->Name, "second");
}

TEST_F(JsonManagerTest, CatalogueSplitsIntoCommonAndRareInFileOrder) {
    // Type 3 goes to the rare list, while Type 1 and a row without Type go to the common one. The
    // last row has no ID, so it joins neither list and accounts for the one log line.
    JsonManager* tables = load("Configure.json", R"([
        {"ID":1003,"MusicID":3,"Type":3},
        {"ID":1001,"MusicID":1,"Type":1},
        {"ID":1002,"MusicID":2},
        {"ID":1001,"MusicID":9,"Type":1},
        {"MusicID":4}])");
    // Follows the listed pointers instead of looking ids up in the map. The common list still
    // yields MusicID 1 after the map entry for 1001 has moved on to 9, so a replaced record has to
    // stay alive as long as the lists point to it.
    auto ids = [](const std::vector<const DataConfigure*>& list) {
        std::vector<int> out;
        for (const DataConfigure* c : list)
            out.push_back(c->MusicID);
        return out;
    };
    // The repeated catalogue id is listed once per row; the map holds the later row.
    EXPECT_THAT(ids(tables->getCommonMusic()), ElementsAre(1, 2, 9));
    EXPECT_THAT(ids(tables->getRareMusic()), ElementsAre(3));
    EXPECT_EQ(tables->getConfigureWithID(1001)->MusicID, 9);
    // Four rows have a good ID, but 1001 occurs twice, which leaves three entries.
    EXPECT_EQ(tables->getConfigure().size(), 3u);
    EXPECT_THAT(sandbox.logLines(), ElementsAre("表格Configure.json : ID数据错误!!!"));
}

TEST_F(JsonManagerTest, HeartPacksAreKeyedByRowAndABadRowLeavesItsIndexFree) {
    // The key is the row's position in the file, counted from 0 with bad rows included. The second
    // row has no Hp, so index 1 stays unused and the third row keeps index 2 instead of moving up.
    JsonManager* tables = load("Shop_Hp.json", R"([{"Hp":5,"Price":100},{"Price":200},
                                                   {"Hp":20,"Price":300}])");
    std::vector<int> keys;
    for (const auto& [key, pack] : tables->getShopHp()) {
        keys.push_back(key);
        // The record carries its own key, so the two must agree.
        EXPECT_EQ(pack->rowIndex, key);
    }
    EXPECT_THAT(keys, ElementsAre(0, 2));
    EXPECT_EQ(tables->getShopHp().at(2)->Hp, 20);
    EXPECT_THAT(sandbox.logLines(), ElementsAre("表格Shop_Hp.json : Hp数据错误!!!"));
}

TEST_F(JsonManagerTest, AchievementRowsGroupIntoStagesByConsecutiveOrder) {
    // The first row of a run with equal Order supplies the icon, Type_1 and Associated_ID of the
    // achievement, and each row of the run, the first included, adds one stage with its Content,
    // Value and reward. Order 1 thus gets three stages and Order 2 gets two.
    JsonManager* tables = load("Achievement.json", R"([
        {"Order":1,"icon":"a.png","Type_1":4,"Associated_ID":0,"Content":"s1","Value":10,"Reward_type":1,"Reward":100},
        {"Order":1,"icon":"b.png","Type_1":5,"Associated_ID":9,"Content":"s2","Value":20,"Reward_type":3,"Reward":5},
        {"Order":1,"Content":"s3","Value":30},
        {"Order":2,"Associated_ID":7,"Content":"t1","Value":3},
        {"Order":2,"Content":"t2","Value":6}])");
    const DataAchievement* first = tables->getAchievementWithID(1);
    ASSERT_NE(first, nullptr);
    // The second row names b.png, Type_1 5 and Associated_ID 9, none of which may overwrite what
    // the first row set.
    EXPECT_EQ(first->icon, "a.png");
    EXPECT_EQ(first->Type_1, 4);
    EXPECT_EQ(first->Associated_ID, 0);
    ASSERT_EQ(first->stages.size(), 3u);
    EXPECT_EQ(first->stages[1].Content, "s2");
    EXPECT_EQ(first->stages[1].Value, 20);
    EXPECT_EQ(first->stages[1].Reward_type, 3);
    EXPECT_EQ(first->stages[1].Reward, 5);
    // The third row has no Reward column, so its stage holds 0 and does not inherit the 5 of the
    // stage before it.
    EXPECT_EQ(first->stages[2].Reward, 0);
    ASSERT_NE(tables->getAchievementWithID(2), nullptr);
    EXPECT_EQ(tables->getAchievementWithID(2)->Associated_ID, 7);
    EXPECT_EQ(tables->getAchievementWithID(2)->stages.size(), 2u);
}

TEST_F(JsonManagerTest, AnOrderThatComesBackStartsAFreshAchievement) {
    // Rows are grouped only with their direct neighbours. The third row follows Order 2, so it
    // opens a new record for Order 1 that replaces the earlier one: stage "a" is gone and only "c"
    // remains. Rows of one achievement must therefore stand together in the file.
    JsonManager* tables = load("Achievement.json", R"([{"Order":1,"Content":"a"},
        {"Order":2,"Content":"b"},{"Order":1,"Content":"c"}])");
    ASSERT_EQ(tables->getAchievement().size(), 2u);
    ASSERT_EQ(tables->getAchievementWithID(1)->stages.size(), 1u);
    EXPECT_EQ(tables->getAchievementWithID(1)->stages[0].Content, "c");
    EXPECT_EQ(tables->getAchievementWithID(2)->stages.size(), 1u);
}

TEST_F(JsonManagerTest, LeadingOrderZeroHasNoAchievementAndIsLogged) {
    // 0 is a whole number, yet at the head of the table it is treated like a bad key: one log line
    // and no record. The row after it loads as usual.
    JsonManager* tables = load("Achievement.json", R"([{"Order":0,"Content":"x"},
        {"Order":1,"Content":"a"}])");
    EXPECT_EQ(tables->getAchievementWithID(0), nullptr);
    ASSERT_NE(tables->getAchievementWithID(1), nullptr);
    EXPECT_EQ(tables->getAchievementWithID(1)->stages.size(), 1u);
    EXPECT_THAT(sandbox.logLines(), ElementsAre("表格Achievement.json : Order数据错误!!!"));
}

TEST_F(JsonManagerTest, ItemShopRowsGroupIntoOffersAndSkipMissingColumns) {
    // Rows with the same ItemID in a run become one record with parallel lists of Num, Price and
    // Sale, one entry per row that has the column.
    JsonManager* tables = load("Shop_Item.json", R"([
        {"ItemID":201,"Num":1,"Type":1,"Price":100,"Sale":0},
        {"ItemID":201,"Num":5,"Type":1,"Price":450},
        {"Num":99},
        {"ItemID":201,"Num":10,"Type":1,"Price":800,"Sale":20},
        {"ItemID":202,"Num":1,"Type":1,"Price":120,"Sale":"5"}])");
    const DataItemShop* slow = tables->getItemShopWithID(201);
    ASSERT_NE(slow, nullptr);
    // The bad row neither adds an offer nor breaks the group.
    EXPECT_THAT(slow->Num, ElementsAre(1, 5, 10));
    EXPECT_THAT(slow->Price, ElementsAre(100, 450, 800));
    // The second offer has no Sale, and nothing is put in its place. Sale can thus be shorter than
    // Num, and its index 1 holds the 20 of the third offer, so the lists cannot be matched by
    // index when columns are missing.
    EXPECT_THAT(slow->Sale, ElementsAre(0, 20));
    const DataItemShop* bonus = tables->getItemShopWithID(202);
    ASSERT_NE(bonus, nullptr);
    EXPECT_THAT(bonus->Num, ElementsAre(1));
    // The quoted "5" is no number and counts as a missing column, so no entry is added.
    EXPECT_THAT(bonus->Sale, IsEmpty());
}

TEST_F(JsonManagerTest, ItemShopRowsWithItemZeroBeforeAnyItemAddNothing) {
    JsonManager* tables =
        load("Shop_Item.json", R"([{"ItemID":0,"Num":1},{"ItemID":203,"Num":2}])");
    // Item 0 gets no record, and its Num of 1 must not leak into the record for 203 that follows.
    EXPECT_EQ(tables->getItemShopWithID(0), nullptr);
    ASSERT_NE(tables->getItemShopWithID(203), nullptr);
    EXPECT_THAT(tables->getItemShopWithID(203)->Num, ElementsAre(2));
}

TEST_F(JsonManagerTest, ClickSoundsAreListedPerInstrumentInFileOrder) {
    // The columns piano, fc and Ocarina feed the lists of instruments 101, 102 and 103. A missing
    // column, an empty string, the text "null" and the fraction 1.5 add nothing, while the whole
    // number 7 is taken as the text "7". The lists therefore differ in length, and a position in
    // one says nothing about the row it came from.
    JsonManager* tables = load("Click_sound.json", R"([
        {"piano":"C4.mp3","fc":"null","Ocarina":""},
        {"piano":"D4.mp3","fc":"E4.mp3"},
        {"piano":"F4.mp3"},
        {"fc":7,"Ocarina":"G4.mp3"},
        {"piano":"A4.mp3","Ocarina":1.5}])");
    EXPECT_THAT(tables->getClickMusic(101), ElementsAre("C4.mp3", "D4.mp3", "F4.mp3", "A4.mp3"));
    EXPECT_THAT(tables->getClickMusic(102), ElementsAre("E4.mp3", "7"));
    EXPECT_THAT(tables->getClickMusic(103), ElementsAre("G4.mp3"));
    // An instrument without a list yields an empty one.
    EXPECT_THAT(tables->getClickMusic(104), IsEmpty());
}

TEST_F(JsonManagerTest, ChallengeSongsRegisterByTheirIdRange) {
    // The returned instance is not needed here: the load itself registers the songs with
    // DekaronDataManager, so it must come before the reads below.
    load("CompetitiveMode.json", R"([{"ID":1999},{"ID":2000},{"ID":2099},{"ID":2150},
        {"ID":2199},{"ID":2200},{"ID":2299},{"ID":2500},{"ID":3000},{"ID":3001},{"ID":2000}])");
    DekaronDataManager* challenges = DekaronDataManager::getInstance();
    // The ids sit at the edges of the ranges: 1999 is still hand speed, 2000 and 2099 belong to
    // zero-error group 1, 2199 to group 2, 2200 and 2299 to group 3. 3000 appears in no list, and
    // the star challenges begin with 3001.
    EXPECT_THAT(challenges->getHandSpeedIDs(), ElementsAre(1999));
    // 2000 occurs in two rows and is registered twice, since these lists do not remove duplicates
    // as a map would.
    EXPECT_THAT(challenges->getZeroErrorIDs(1), ElementsAre(2000, 2099, 2000));
    EXPECT_THAT(challenges->getZeroErrorIDs(2), ElementsAre(2150, 2199));
    EXPECT_THAT(challenges->getZeroErrorIDs(3), ElementsAre(2200, 2299));
    EXPECT_THAT(challenges->getStarChallengeIDs(), ElementsAre(3001));
    // Stored though registered nowhere.
    EXPECT_NE(JsonManager::getInstance()->getCompetitiveWithID(2500), nullptr);
}

TEST_F(JsonManagerTest, ChallengeSongsWithAWholeFloatIdRegisterAndOthersNowhere) {
    // 102.0 and 2150.0 are whole and count as 102 and 2150. 1.5 and -0.5 have fractions and
    // 4294967296 exceeds the int range, so these three are neither stored, registered nor cut down
    // to a fitting id.
    load("CompetitiveMode.json",
         R"([{"ID":102.0},{"ID":2150.0},{"ID":1.5},{"ID":4294967296},{"ID":-0.5}])");
    DekaronDataManager* challenges = DekaronDataManager::getInstance();
    EXPECT_THAT(challenges->getHandSpeedIDs(), ElementsAre(102));
    EXPECT_THAT(challenges->getZeroErrorIDs(2), ElementsAre(2150));
    EXPECT_THAT(keys(JsonManager::getInstance()->getCompetitive()), ElementsAre(102, 2150));
    const std::vector<std::string> lines = sandbox.logLines();
    // Counts one message instead of comparing the whole log, so other lines written during the
    // load do not matter here.
    EXPECT_EQ(std::count(lines.begin(), lines.end(), "表格CompetitiveMode.json : ID数据错误!!!"), 3);
}

TEST_F(JsonManagerTest, CoverMusicLogsItsRowCountFirst) {
    JsonManager* tables = load("Covermusic.json", R"([{"id":1003,"music_speed":50},{"id":1001}])");
    EXPECT_THAT(sandbox.logLines(), ElementsAre("document.Size()===========2"));
    std::vector<int> order;
    for (const auto& [id, song] : tables->getCoverMusic())
        order.push_back(song->id);
    // The file lists 1003 before 1001, but iteration follows the keys, so file order is lost.
    EXPECT_THAT(order, ElementsAre(1001, 1003));
}

TEST_F(JsonManagerTest, MusicTextColumnsAreParsedOnlyWhenStrings) {
    // The raw string uses the delimiter j because the JSON contains a closing parenthesis followed
    // by a quote, which would end a plain raw string early.
    JsonManager* tables = load("Music.json", R"j([
        {"MusicID":1,"SpeedUp":"30|120,60|150","BackgroundUp":"(10,20,30)|(40,50,60)|",
         "Background":"(255,128,300)"},
        {"MusicID":2,"SpeedUp":45,"Background":["(1,2,3)"]}])j");
    const DataMusic* first = tables->getMusicWithID(1);
    ASSERT_NE(first, nullptr);
    EXPECT_THAT(first->speedUpPercents, ElementsAre(30, 60));
    EXPECT_THAT(first->speedUpSpeeds, ElementsAre(120, 150));
    // The text ends with a separator, so an empty third part remains and becomes a black entry.
    EXPECT_THAT(
        first->backgroundUpColors,
        ElementsAre(eng::Color3B(10, 20, 30), eng::Color3B(40, 50, 60), eng::Color3B::black()));
    // A colour channel keeps only the low 8 bits: 300 - 256 = 44.
    EXPECT_EQ(first->backgroundColor, eng::Color3B(255, 128, 44));
    const DataMusic* second = tables->getMusicWithID(2);
    ASSERT_NE(second, nullptr);
    // The number 45 is ignored here, although the string "45" would give one step of 45 and 45.
    // The array around the second song's Background is ignored in the same way.
    EXPECT_THAT(second->speedUpPercents, IsEmpty());
    EXPECT_EQ(second->backgroundColor, eng::Color3B::black());
}

// --- language ---

TEST_F(JsonManagerTest, LanguagePicksTheFolderAndThePackageColumns) {
    // Copied once before the loop, as both language folders are needed and the cases only choose
    // between them.
    sandbox.copyFixtures();
    struct {
        eng::Language language;
        const char* folder;
        const char* name;
        float price;
        const char* text;
    } cases[] = {
        {eng::Language::English, "English_Json/", "Value pack", 0.99f, "This mode is closed"},
        {eng::Language::Chinese, "Chinese_Json/", "超值礼包", 6.0f, "模式未开启"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.folder);
        sandbox.reload();
        // The language must be set before getInstance(), because it decides which folder the load
        // reads. reload() comes first so that the tables of the previous case are not used again.
        eng::Device::overrideLanguage(c.language);
        JsonManager* tables = JsonManager::getInstance();
        EXPECT_EQ(tables->getTableFolder(), c.folder);
        EXPECT_EQ(tables->isChinese(), c.language == eng::Language::Chinese);
        const DataLimitPackage* package = tables->getLimitPackage(101);
        ASSERT_NE(package, nullptr);
        // The name and price differ per language for the same package id 101, so a mix-up of
        // folders or columns shows at once.
        EXPECT_EQ(package->name, c.name);
        EXPECT_FLOAT_EQ(package->price, c.price);
        EXPECT_EQ(tables->getTextString(145), c.text);
    }
}

// --- lookups ---

TEST_F(JsonManagerTest, AbsentIdsYieldNoRecordAndEmptyValues) {
    JsonManager* tables = load("Headportrait.json", R"([{"ID":101,"Icon":"head1.png"}])");
    EXPECT_EQ(tables->getUserHeadImageWithID(101), "head1.png");
    EXPECT_EQ(tables->getUserHeadImageWithID(102), "");
    EXPECT_EQ(tables->getTextString(100), "");
    // An unknown id and a stored 0 give the same result, so a caller cannot tell them apart by
    // this value. The record lookups below return null instead and need a check before use.
    EXPECT_EQ(tables->getInitValueWithID(101), 0);
    EXPECT_EQ(tables->getMusicWithID(1), nullptr);
    EXPECT_EQ(tables->getTaskWithID(101), nullptr);
}

// --- text parsers ---

TEST(JsonManagerParsers, SpeedSteps) {
    // Commas separate steps and a bar separates percent from speed. A lone number serves as both,
    // and a third part is ignored. An empty part, also after a trailing comma, gives 0 and 0, but
    // an entirely empty text gives no step. Digits are read up to the first other character, so
    // 10x is 10, and a number too large for int ends at 2147483647.
    struct {
        const char* text;
        std::vector<int> percents;
        std::vector<int> speeds;
    } cases[] = {
        {"30|120,60|150", {30, 60}, {120, 150}},
        {"45", {45}, {45}},
        {"", {}, {}},
        {"30|120,,60|150,", {30, 0, 60, 0}, {120, 0, 150, 0}},
        {"10x|20y", {10}, {20}},
        {"5|6|7", {5}, {6}},
        {"99999999999|1", {2147483647}, {1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starting with one element in each list makes a parser that clears or overwrites its
        // output fail the comparison.
        std::vector<int> percents{1}, speeds{2};  // the parser appends
        JsonManager::explainMusicSpeed(percents, speeds, c.text);
        std::vector<int> expectedPercents{1}, expectedSpeeds{2};
        expectedPercents.insert(expectedPercents.end(), c.percents.begin(), c.percents.end());
        expectedSpeeds.insert(expectedSpeeds.end(), c.speeds.begin(), c.speeds.end());
        EXPECT_EQ(percents, expectedPercents);
        EXPECT_EQ(speeds, expectedSpeeds);
    }
}

TEST(JsonManagerParsers, SingleColour) {
    // The first character is skipped whatever it is, so "#10,20,30" works like "(10,20,30)".
    // Missing or unreadable channels become 0. Each channel keeps its low 8 bits: -1 gives 255,
    // 256 gives 0, and 4294967553, which is 4294967296 + 257, gives 1.
    struct {
        const char* text;
        eng::Color3B expected;
    } cases[] = {
        {"(255,128,300)", {255, 128, 44}},
        {"(1,2,3)", {1, 2, 3}},
        {"#10,20,30", {10, 20, 30}},
        {"(7)", {7, 0, 0}},
        {"(7,8)", {7, 8, 0}},
        {"(-1,256,x)", {255, 0, 0}},
        {"(4294967553,0,0)", {1, 0, 0}},  // low 8 bits of the whole number
        {"(", {0, 0, 0}},
        {"", {9, 9, 9}},  // empty: unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts from a colour that is neither black nor the result of another case, so an
        // untouched colour can be told from one set to black: "(" yields black, an empty text
        // leaves 9,9,9.
        eng::Color3B color(9, 9, 9);
        JsonManager::explainMusicColor(color, c.text);
        EXPECT_EQ(color, c.expected);
    }
}

TEST(JsonManagerParsers, ColourList) {
    std::vector<eng::Color3B> colors;
    // An empty text adds no entry, so the same list can be reused for the next call.
    JsonManager::explainMusicColor(colors, "");
    EXPECT_THAT(colors, IsEmpty());
    // The empty part between the two bars still takes a place in the list and becomes black, so
    // later colours keep their positions.
    JsonManager::explainMusicColor(colors, "(10,20,30)||(40,50,60)");
    EXPECT_THAT(colors, ElementsAre(eng::Color3B(10, 20, 30), eng::Color3B::black(),
                                    eng::Color3B(40, 50, 60)));
}

}  // namespace
