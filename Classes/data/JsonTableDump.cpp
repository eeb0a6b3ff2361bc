/*
 * Turns the loaded tables into one indented JSON text. allTables pairs each file name with a
 * function that writes its records; dumpTablesAsJson sorts these pairs and lets each write in turn
 * to one shared writer. Apart from the sound lists, records are written through the same column
 * lists that describe the tables to their readers, so a column added there appears here too. The
 * pairs refer to the tables instead of copying them, so the JsonManager must stay alive and
 * unchanged during the dump.
 */
#include "data/JsonTableDump.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <utility>
#include <variant>
#include <vector>

#include "data/JsonManager.h"
#include "data/JsonTables.h"

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Writes the fields of one record.
class Fields {
  public:
    // Keeps only a reference, so the writer must outlive this object. The caller opens the JSON
    // object before adding fields and closes it afterwards.
    explicit Fields(Writer& writer) : writer_(writer) {}

    // Every field of `columns`, in their order, under their names.
    template <class Record>
    void addAll(const jsontable::Columns<Record>& columns, const Record& record) {
        for (const jsontable::Column<Record>& column : columns) {
            // visit passes the member pointer in its real type, and that type picks the add
            // overload. A new type in Column::Member therefore needs an add that accepts it. The
            // kind is not consulted, so Unread fields are written as well.
            std::visit([&](auto member) { add(column.name, record.*member); }, column.member);
        }
    }

    void add(const char* name, int value) {
        writer_.Key(name);
        writer_.Int(value);
    }
    // The shortest text that reads back as the same float.
    void add(const char* name, float value) {
        // The shortest form of a float fits easily: "-1.1754944e-38" takes 14 characters. to_chars
        // writes no terminating zero, so the length comes from result.ptr.
        char text[32];
        auto result = std::to_chars(text, text + sizeof text, value);
        writer_.Key(name);
        // Written raw and without quotes. Passing the value on as a double would print 0.1f as
        // 0.10000000149011612.
        writer_.RawValue(text, static_cast<size_t>(result.ptr - text), rapidjson::kNumberType);
    }
    void add(const char* name, const std::string& value) {
        writer_.Key(name);
        // The explicit length keeps text with an embedded zero byte whole.
        writer_.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
    }
    void add(const char* name, const std::vector<int>& values) {
        writer_.Key(name);
        writer_.StartArray();
        for (int value : values)
            writer_.Int(value);
        writer_.EndArray();
    }
    void add(const char* name, eng::Color3B color) {
        writer_.Key(name);
        writeColor(color);
    }
    void add(const char* name, const std::vector<eng::Color3B>& colors) {
        writer_.Key(name);
        writer_.StartArray();
        for (eng::Color3B color : colors)
            writeColor(color);
        writer_.EndArray();
    }
    void add(const char* name, const std::vector<RewardData>& stages) {
        writer_.Key(name);
        writer_.StartArray();
        for (const RewardData& stage : stages) {
            writer_.StartObject();
            // Goes back through addAll with the stage's own columns, so each stage becomes a
            // nested object inside its achievement.
            addAll(jsontable::stageColumns(), stage);
            writer_.EndObject();
        }
        writer_.EndArray();
    }

  private:
    // Shared by the single colour and the colour list, so both show a colour as red, green, blue.
    void writeColor(eng::Color3B color) {
        writer_.StartArray();
        writer_.Int(color.r);
        writer_.Int(color.g);
        writer_.Int(color.b);
        writer_.EndArray();
    }

    Writer& writer_;
};

// One table: its file name and how to write its records.
struct TableDump {
    const char* file;
    // Hides the record type, so tables of different records fit in one vector and can be sorted
    // together.
    std::function<void(Writer&)> write;
};

// Each record under its key: the key field, then the table's other fields.
template <class Record>
TableDump keyed(const jsontable::Table<Record>& table, const RecordMap<Record>& records) {
    // The lambda holds references to the table and the map, so both must still exist when write is
    // called; a temporary map would dangle.
    return {table.file, [&table, &records](Writer& writer) {
                writer.StartObject();
                // The map runs in numeric order, 9 before 10. A record whose key a later row took
                // over is no longer in it and is not written.
                for (const auto& [key, record] : records) {
                    writer.Key(std::to_string(key).c_str());
                    writer.StartObject();
                    Fields fields(writer);
                    // The key has its own member in Table, apart from the columns, so it is added
                    // separately.
                    fields.add(table.keyColumn, record->*table.key);
                    fields.addAll(table.columns, *record);
                    writer.EndObject();
                }
                writer.EndObject();
            }};
}

std::vector<TableDump> allTables(const JsonManager& t) {
    using namespace jsontable;
    // The order here is free because the caller sorts. A new table needs its own entry, or the
    // dump leaves it out.
    return {
        keyed(initTable(), t.getInit()),
        keyed(achievementTable(), t.getAchievement()),
        keyed(configureTable(), t.getConfigure()),
        keyed(gradeTable(), t.getGrade()),
        keyed(itemTable(), t.getItem()),
        keyed(itemShopTable(), t.getItemShop()),
        keyed(jewelShopTable(), t.getJewelshop()),
        keyed(musicTable(), t.getMusic()),
        keyed(packageTable(), t.getPackage()),
        keyed(signinTable(), t.getSignin()),
        keyed(taskTable(), t.getTask()),
        keyed(shopHpTable(), t.getShopHp()),
        keyed(textTable(), t.getText()),
        keyed(competitiveTable(), t.getCompetitive()),
        keyed(dekaronModeTable(), t.getDekaronMode()),
        keyed(headportraitTable(), t.getHeadportrait()),
        keyed(boxTable(), t.getBox()),
        keyed(rewardExplainTable(), t.getRewardExplain()),
        keyed(coverMusicTable(), t.getCoverMusic()),
        keyed(instrumentTable(), t.getInstrument()),
        {"Click_sound.json",
         [&t](Writer& writer) {
             // The sounds are plain lists without a Table description, so they are written by hand
             // under the file name that readClickMusic loads.
             writer.StartObject();
             for (const auto& [instrument, sounds] : t.getClickMusicLists()) {
                 writer.Key(std::to_string(instrument).c_str());
                 writer.StartArray();
                 for (const std::string& sound : sounds)
                     writer.String(sound.c_str());
                 writer.EndArray();
             }
             writer.EndObject();
         }},
        keyed(exchangeTable(), t.getExchange()),
        keyed(limitPackageTable(), t.getLimitPackage()),
    };
}

}  // namespace

std::string dumpTablesAsJson(const JsonManager& tables) {
    std::vector<TableDump> dumps = allTables(tables);
    // Making one side a std::string compares the names by content; two bare pointers would compare
    // by address.
    std::sort(dumps.begin(), dumps.end(),
              [](const TableDump& a, const TableDump& b) { return std::string(a.file) < b.file; });
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    for (const TableDump& dump : dumps) {
        writer.Key(dump.file);
        dump.write(writer);
    }
    writer.EndObject();
    // The text belongs to the local buffer, so it is copied out before the buffer goes away.
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}
