#include "data/JsonTableDump.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

#include <algorithm>
#include <charconv>
#include <functional>
#include <utility>
#include <vector>

#include "data/JsonManager.h"

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

// Writes the fields of one record.
class Fields {
  public:
    explicit Fields(Writer& writer) : writer_(writer) {}

    void add(const char* name, int value) {
        writer_.Key(name);
        writer_.Int(value);
    }
    // The shortest text that reads back as the same float.
    void add(const char* name, float value) {
        char text[32];
        auto result = std::to_chars(text, text + sizeof text, value);
        writer_.Key(name);
        writer_.RawValue(text, static_cast<size_t>(result.ptr - text), rapidjson::kNumberType);
    }
    void add(const char* name, const std::string& value) {
        writer_.Key(name);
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
            add("Content", stage.Content);
            add("Value", stage.Value);
            add("Reward_type", stage.Reward_type);
            add("Reward", stage.Reward);
            writer_.EndObject();
        }
        writer_.EndArray();
    }

  private:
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
    std::function<void(Writer&)> write;
};

template <class Record, class WriteFields>
TableDump keyed(const char* file, const RecordMap<Record>& records, WriteFields writeFields) {
    return {file, [&records, writeFields](Writer& writer) {
                writer.StartObject();
                for (const auto& [key, record] : records) {
                    writer.Key(std::to_string(key).c_str());
                    writer.StartObject();
                    Fields fields(writer);
                    writeFields(fields, *record);
                    writer.EndObject();
                }
                writer.EndObject();
            }};
}

std::vector<TableDump> allTables(const JsonManager& t) {
    std::vector<TableDump> tables;
    tables.push_back(keyed("Initialize.json", t.getInit(), [](Fields& f, const DataInit& r) {
        f.add("ID", r.ID);
        f.add("name", r.name);
        f.add("Value", r.Value);
    }));
    tables.push_back(
        keyed("Achievement.json", t.getAchievement(), [](Fields& f, const DataAchievement& r) {
            f.add("Order", r.Order);
            f.add("icon", r.icon);
            f.add("Type_1", r.Type_1);
            f.add("Associated_ID", r.Associated_ID);
            f.add("stages", r.stages);
        }));
    tables.push_back(
        keyed("Configure.json", t.getConfigure(), [](Fields& f, const DataConfigure& r) {
            f.add("ID", r.ID);
            f.add("MusicID", r.MusicID);
            f.add("Limit", r.Limit);
            f.add("UnlockPrice", r.UnlockPrice);
            f.add("UnlockType", r.UnlockType);
            f.add("Exp", r.Exp);
            f.add("ExtraExp", r.ExtraExp);
            f.add("Reward", r.Reward);
            f.add("MaxPoint", r.MaxPoint);
            f.add("Type", r.Type);
            f.add("New", r.New);
        }));
    tables.push_back(keyed("Grade.json", t.getGrade(), [](Fields& f, const DataGrade& r) {
        f.add("Level", r.Level);
        f.add("Icon", r.Icon);
        f.add("Res", r.Res);
        f.add("Exp", r.Exp);
        f.add("HP", r.HP);
        f.add("Reward_type", r.Reward_type);
        f.add("Reward", r.Reward);
    }));
    tables.push_back(keyed("Item.json", t.getItem(), [](Fields& f, const DataItem& r) {
        f.add("ItemID", r.ItemID);
        f.add("Name", r.Name);
        f.add("Type", r.Type);
        f.add("Value", r.Value);
        f.add("Text", r.Text);
        f.add("Icon", r.Icon);
    }));
    tables.push_back(keyed("Shop_Item.json", t.getItemShop(), [](Fields& f, const DataItemShop& r) {
        f.add("ItemID", r.ItemID);
        f.add("Num", r.Num);
        f.add("Type", r.Type);
        f.add("Price", r.Price);
        f.add("Sale", r.Sale);
    }));
    tables.push_back(keyed("Gem.json", t.getJewelshop(), [](Fields& f, const DataJewelShop& r) {
        f.add("id", r.id);
        f.add("Gem", r.Gem);
        f.add("Preferential", r.Preferential);
        f.add("CNY", r.CNY);
        f.add("USD", r.USD);
        f.add("Icon", r.Icon);
        f.add("google_key", r.google_key);
        f.add("type", r.type);
    }));
    tables.push_back(keyed("Music.json", t.getMusic(), [](Fields& f, const DataMusic& r) {
        f.add("MusicID", r.MusicID);
        f.add("Name", r.Name);
        f.add("Author", r.Author);
        f.add("Difficulty", r.Difficulty);
        f.add("PianoSpectrum", r.PianoSpectrum);
        f.add("Speed", r.Speed);
        f.add("NoteNum", r.NoteNum);
        f.add("speedUpPercents", r.speedUpPercents);
        f.add("speedUpSpeeds", r.speedUpSpeeds);
        f.add("backgroundUpColors", r.backgroundUpColors);
        f.add("backgroundColor", r.backgroundColor);
        f.add("AchievementID", r.AchievementID);
        f.add("NormalNum", r.NormalNum);
    }));
    tables.push_back(keyed("Package.json", t.getPackage(), [](Fields& f, const DataPackage& r) {
        f.add("Number", r.Number);
        f.add("CD", r.CD);
        f.add("Reward", r.Reward);
        f.add("Reward_type", r.Reward_type);
    }));
    tables.push_back(keyed("Signin.json", t.getSignin(), [](Fields& f, const DataSignin& r) {
        f.add("Day", r.Day);
        f.add("Reward_type", r.Reward_type);
        f.add("Reward", r.Reward);
    }));
    tables.push_back(keyed("Task.json", t.getTask(), [](Fields& f, const DataTask& r) {
        f.add("TaskID", r.TaskID);
        f.add("Text", r.Text);
        f.add("Reward_type", r.Reward_type);
        f.add("Reward", r.Reward);
        f.add("Value", r.Value);
    }));
    tables.push_back(keyed("Shop_Hp.json", t.getShopHp(), [](Fields& f, const DataShopHp& r) {
        f.add("rowIndex", r.rowIndex);
        f.add("Hp", r.Hp);
        f.add("Price", r.Price);
    }));
    tables.push_back(keyed("Text.json", t.getText(), [](Fields& f, const DataText& r) {
        f.add("ID", r.ID);
        f.add("Text", r.Text);
    }));
    tables.push_back(
        keyed("CompetitiveMode.json", t.getCompetitive(), [](Fields& f, const DataCompetitive& r) {
            f.add("ID", r.ID);
            f.add("MusicID", r.MusicID);
            f.add("Type", r.Type);
            f.add("SpeedPVP", r.SpeedPVP);
            f.add("MaxPoint", r.MaxPoint);
        }));
    tables.push_back(
        keyed("DekaronMode.json", t.getDekaronMode(), [](Fields& f, const DataDekaronMode& r) {
            f.add("ID", r.ID);
            f.add("title", r.title);
            f.add("explain", r.explain);
            f.add("explain2", r.explain2);
            f.add("explain3", r.explain3);
            f.add("explain4", r.explain4);
            f.add("level", r.level);
            f.add("circle", r.circle);
            f.add("interval", r.interval);
            f.add("begin_time", r.begin_time);
            f.add("icon", r.icon);
        }));
    tables.push_back(
        keyed("Headportrait.json", t.getHeadportrait(), [](Fields& f, const DataHeadportrait& r) {
            f.add("ID", r.ID);
            f.add("Icon", r.Icon);
        }));
    tables.push_back(keyed("Box.json", t.getBox(), [](Fields& f, const DataRewardBox& r) {
        f.add("ID", r.ID);
        f.add("Stars", r.Stars);
        f.add("Icon", r.Icon);
        f.add("Num", r.Num);
        f.add("Random", r.Random);
    }));
    tables.push_back(keyed("DekaronReward.json", t.getRewardExplain(),
                           [](Fields& f, const DataRewardExplain& r) {
                               f.add("ID", r.ID);
                               f.add("Rank", r.Rank);
                               f.add("Reward", r.Reward);
                           }));
    tables.push_back(
        keyed("Covermusic.json", t.getCoverMusic(), [](Fields& f, const DataCoverMusic& r) {
            f.add("id", r.id);
            f.add("music_speed", r.music_speed);
            f.add("up_speed", r.up_speed);
            f.add("down_speed", r.down_speed);
        }));
    tables.push_back(keyed("Musical_Instruments.json", t.getInstrument(),
                           [](Fields& f, const DataInstrument& r) {
                               f.add("ID", r.ID);
                               f.add("name", r.name);
                               f.add("type", r.type);
                               f.add("price", r.price);
                               f.add("available", r.available);
                           }));
    tables.push_back({"Click_sound.json", [&t](Writer& writer) {
                          writer.StartObject();
                          for (const auto& [instrument, sounds] : t.getClickMusicLists()) {
                              writer.Key(std::to_string(instrument).c_str());
                              writer.StartArray();
                              for (const std::string& sound : sounds)
                                  writer.String(sound.c_str());
                              writer.EndArray();
                          }
                          writer.EndObject();
                      }});
    tables.push_back(keyed("Exchange.json", t.getExchange(), [](Fields& f, const DataExchange& r) {
        f.add("id", r.id);
        f.add("diamond", r.diamond);
        f.add("Preferential", r.Preferential);
        f.add("honor", r.honor);
    }));
    tables.push_back(
        keyed("Limit_Package.json", t.getLimitPackage(), [](Fields& f, const DataLimitPackage& r) {
            f.add("ID", r.ID);
            f.add("name", r.name);
            f.add("price", r.price);
            f.add("gem", r.gem);
            f.add("gold", r.gold);
            f.add("item1", r.item1);
            f.add("item2", r.item2);
            f.add("item3", r.item3);
            f.add("circle", r.circle);
            f.add("limit_times", r.limit_times);
            f.add("daily", r.daily);
            f.add("google_key", r.google_key);
            f.add("storeType", r.storeType);
            f.add("package_type", r.package_type);
        }));
    return tables;
}

}  // namespace

std::string dumpTablesAsJson(const JsonManager& tables) {
    std::vector<TableDump> dumps = allTables(tables);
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
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}
