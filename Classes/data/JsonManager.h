#pragma once

#include <map>
#include <string>
#include <vector>

#include "data/JsonRecordTable.h"
#include "data/MusicTableRecords.h"
#include "data/RuleTableRecords.h"
#include "engine/base/color.h"

// The single store of the 23 design tables, read once from the table folder of
// the device language ("Chinese_Json/" or "English_Json/") when the store is
// first asked for. It owns every record until it is destroyed; the records
// never change after loading, so callers may keep pointers for the whole run.
//
// A table file that is missing, empty or not valid JSON stays empty without a
// log line, however deeply it nests; a row without a whole-number key (an
// integer, or a number with a zero fraction such as 480.0, within 32 bits) is
// logged and skipped; a column that is missing or of another JSON type leaves
// the record's default. Lookups by id return null for an absent id. GL thread only.
// Each table's columns and their kinds are listed once, in JsonTables.h.
class JsonManager {
  public:
    // The store; the first call loads every table (and, through the challenge
    // songs table, creates the challenge store and registers its songs).
    static JsonManager* getInstance();
    // Tests only: deletes the store so the next getInstance() loads afresh.
    static void destroyInstance();

    // Picks the table folder by the device language. Always succeeds.
    bool init();

    // Lookups by id: the record, or null when the table has no such id.
    const DataConfigure* getConfigureWithID(int id) const { return configure_.find(id); }
    const DataGrade* getGradeWithID(int level) const { return grade_.find(level); }
    const DataItem* getItemID(int itemId) const { return item_.find(itemId); }
    const DataMusic* getMusicWithID(int musicId) const { return music_.find(musicId); }
    const DataItemShop* getItemShopWithID(int itemId) const { return itemShop_.find(itemId); }
    const DataJewelShop* getJewelShopWithID(int id) const { return jewelShop_.find(id); }
    const DataAchievement* getAchievementWithID(int order) const {
        return achievement_.find(order);
    }
    const DataPackage* getPackageWithID(int step) const { return package_.find(step); }
    const DataSignin* getSiginWithID(int day) const { return signin_.find(day); }
    const DataTask* getTaskWithID(int taskId) const { return task_.find(taskId); }
    const DataText* getTextWithID(int id) const { return text_.find(id); }
    const DataCompetitive* getCompetitiveWithID(int id) const { return competitive_.find(id); }
    const DataDekaronMode* getDekaronModeWithID(int mode) const { return dekaronMode_.find(mode); }
    const DataRewardBox* getBoxWithID(int id) const { return box_.find(id); }
    const DataInstrument* getInstrumentWithID(int id) const { return instrument_.find(id); }
    const DataExchange* getExchangeWithID(int id) const { return exchange_.find(id); }
    const DataLimitPackage* getLimitPackage(int id) const { return limitPackage_.find(id); }

    // Value lookups. An absent id yields an empty text, or 0 for a constant.
    const std::string& getTextString(int id) const;
    int getInitValueWithID(int id) const;
    const std::string& getUserHeadImageWithID(int id) const;
    // Button-sound file names of an instrument (101..103) in file order; empty
    // for an instrument without entries.
    const std::vector<std::string>& getClickMusic(int instrumentId) const;

    // Whole tables, ascending by key.
    const RecordMap<DataConfigure>& getConfigure() const { return configure_.all(); }
    const RecordMap<DataGrade>& getGrade() const { return grade_.all(); }
    const RecordMap<DataItem>& getItem() const { return item_.all(); }
    const RecordMap<DataMusic>& getMusic() const { return music_.all(); }
    const RecordMap<DataInit>& getInit() const { return init_.all(); }
    const RecordMap<DataJewelShop>& getJewelshop() const { return jewelShop_.all(); }
    const RecordMap<DataAchievement>& getAchievement() const { return achievement_.all(); }
    const RecordMap<DataPackage>& getPackage() const { return package_.all(); }
    const RecordMap<DataSignin>& getSignin() const { return signin_.all(); }
    const RecordMap<DataTask>& getTask() const { return task_.all(); }
    const RecordMap<DataShopHp>& getShopHp() const { return shopHp_.all(); }
    const RecordMap<DataCompetitive>& getCompetitive() const { return competitive_.all(); }
    const RecordMap<DataDekaronMode>& getDekaronMode() const { return dekaronMode_.all(); }
    const RecordMap<DataHeadportrait>& getHeadportrait() const { return headportrait_.all(); }
    const RecordMap<DataRewardBox>& getBox() const { return box_.all(); }
    const RecordMap<DataRewardExplain>& getRewardExplain() const { return rewardExplain_.all(); }
    const RecordMap<DataCoverMusic>& getCoverMusic() const { return coverMusic_.all(); }
    const RecordMap<DataInstrument>& getInstrument() const { return instrument_.all(); }
    const RecordMap<DataExchange>& getExchange() const { return exchange_.all(); }
    const RecordMap<DataLimitPackage>& getLimitPackage() const { return limitPackage_.all(); }
    // Also reachable for inspection; no screen reads them whole.
    const RecordMap<DataItemShop>& getItemShop() const { return itemShop_.all(); }
    const RecordMap<DataText>& getText() const { return text_.all(); }
    const std::map<int, std::vector<std::string>>& getClickMusicLists() const {
        return clickMusic_;
    }

    // The catalogue split in file order: rare songs (Type 3) and the others. A
    // repeated catalogue id appears once per row.
    const std::vector<const DataConfigure*>& getCommonMusic() const { return commonMusic_; }
    const std::vector<const DataConfigure*>& getRareMusic() const { return rareMusic_; }

    // "Chinese_Json/" or "English_Json/".
    const std::string& getTableFolder() const { return folder_; }
    bool isChinese() const { return chinese_; }

    // Free-text parsers of Music.json. A colour is "(" r "," g "," b ")": the
    // first character is skipped, each number is read as strtol does and kept
    // to its low 8 bits. The single form overwrites `color` (nothing for an
    // empty text); the list form appends one colour per "|"-separated piece,
    // black for an empty piece.
    static void explainMusicColor(std::vector<eng::Color3B>& colors, const std::string& text);
    static void explainMusicColor(eng::Color3B& color, const std::string& text);
    // "x|y,x|y,...": appends each x to `percents` and each y to `speeds`; a
    // piece without "|" gives its value to both, an empty piece 0 to both.
    static void explainMusicSpeed(std::vector<int>& percents, std::vector<int>& speeds,
                                  const std::string& text);

    JsonManager(const JsonManager&) = delete;
    JsonManager& operator=(const JsonManager&) = delete;

  private:
    JsonManager() = default;
    ~JsonManager() = default;

    void readInit();
    void readAchievement();
    void readConfigure();
    void readGrade();
    void readItem();
    void readItemShop();
    void readJewelShop();
    void readMusic();
    void readPackage();
    void readSignin();
    void readTask();
    void readShopHp();
    void readText();
    void readCompetitive();
    void readDekaronMode();
    void readHeadportrait();
    void readBox();
    void readRewardExplain();
    void readCoverMusic();
    void readInstrument();
    void readClickMusic();
    void readExchange();
    void readLimitPackage();

    JsonRecordTable<DataConfigure> configure_;
    JsonRecordTable<DataGrade> grade_;
    JsonRecordTable<DataItem> item_;
    JsonRecordTable<DataMusic> music_;
    JsonRecordTable<DataInit> init_;
    JsonRecordTable<DataItemShop> itemShop_;
    JsonRecordTable<DataJewelShop> jewelShop_;
    JsonRecordTable<DataAchievement> achievement_;
    JsonRecordTable<DataPackage> package_;
    JsonRecordTable<DataSignin> signin_;
    JsonRecordTable<DataTask> task_;
    JsonRecordTable<DataShopHp> shopHp_;
    JsonRecordTable<DataText> text_;
    JsonRecordTable<DataCompetitive> competitive_;
    JsonRecordTable<DataDekaronMode> dekaronMode_;
    JsonRecordTable<DataHeadportrait> headportrait_;
    JsonRecordTable<DataRewardBox> box_;
    JsonRecordTable<DataRewardExplain> rewardExplain_;
    JsonRecordTable<DataCoverMusic> coverMusic_;
    JsonRecordTable<DataInstrument> instrument_;
    JsonRecordTable<DataExchange> exchange_;
    JsonRecordTable<DataLimitPackage> limitPackage_;

    std::vector<const DataConfigure*> commonMusic_;
    std::vector<const DataConfigure*> rareMusic_;
    std::map<int, std::vector<std::string>> clickMusic_;

    std::string folder_;
    bool chinese_ = false;
};
