/*
 * Builds the descriptions that drive the reading of the design tables: file name, key column, the
 * member that receives the key, and the other columns paired with the members they fill.
 * readKeyedTable and readGroupedTable take such a table, test the key column, file a record under
 * the key and, for keyed tables, walk the column list through readColumn. Each description is a
 * function-local static, built on the first call and returned by const reference, so callers may
 * keep the reference. Column names must match the JSON spelling exactly, case included.
 */
#include "data/JsonTables.h"

namespace jsontable {

const Table<DataInit>& initTable() {
    using R = DataInit;
    // The key column is not repeated in the column list: readKeyedRows stores the key through
    // &R::ID itself before it reads the other columns.
    static const Table<R> table{"Initialize.json",
                                "ID",
                                &R::ID,
                                {textColumn("name", &R::name), intColumn("Value", &R::Value)}};
    return table;
}

// Fits readGroupedTable, where only adjacent rows share a record: Order values 1, 1, 2 give two
// groups, while 1, 2, 1 give three, the last replacing the first in the map. stages is marked
// unread so that readColumns leaves it to the code that handles the single rows.
const Table<DataAchievement>& achievementTable() {
    using R = DataAchievement;
    static const Table<R> table{
        "Achievement.json",
        "Order",
        &R::Order,
        {textColumn("icon", &R::icon), intColumn("Type_1", &R::Type_1),
         intColumn("Associated_ID", &R::Associated_ID), unreadField("stages", &R::stages)}};
    return table;
}

// A bare column list without file or key, for readColumns with a row and the RewardData to fill. A
// stage whose row lacks a column keeps the default of that member.
const Columns<RewardData>& stageColumns() {
    using R = RewardData;
    static const Columns<R> columns{
        textColumn("Content", &R::Content), intColumn("Value", &R::Value),
        intColumn("Reward_type", &R::Reward_type), intColumn("Reward", &R::Reward)};
    return columns;
}

// Integer columns take whole numbers only: an Exp of 480.0 is stored as 480, while 480.5 leaves
// the default in place.
const Table<DataGrade>& gradeTable() {
    using R = DataGrade;
    static const Table<R> table{
        "Grade.json",
        "Level",
        &R::Level,
        {textColumn("Icon", &R::Icon), textColumn("Res", &R::Res), intColumn("Exp", &R::Exp),
         intColumn("HP", &R::HP), intColumn("Reward_type", &R::Reward_type),
         intColumn("Reward", &R::Reward)}};
    return table;
}

const Table<DataItem>& itemTable() {
    using R = DataItem;
    static const Table<R> table{
        "Item.json",
        "ItemID",
        &R::ItemID,
        {textColumn("Name", &R::Name), intColumn("Type", &R::Type), intColumn("Value", &R::Value),
         textColumn("Text", &R::Text), textColumn("Icon", &R::Icon)}};
    return table;
}

// The four lists run in parallel: index i in each describes the same offer. A cell that is no
// number appends nothing and shifts the later entries of its list, so every row has to fill all
// four columns; a fraction appends 0 and keeps them aligned. The last argument changes only the
// name logged for a bad row, not the key column.
const Table<DataItemShop>& itemShopTable() {
    using R = DataItemShop;
    static const Table<R> table{
        "Shop_Item.json",
        "ItemID",
        &R::ItemID,
        {intListColumn("Num", &R::Num), intListColumn("Type", &R::Type),
         intListColumn("Price", &R::Price), intListColumn("Sale", &R::Sale)},
        "ID"};
    return table;
}

// CNY and USD are float columns because an integer column would reject a price such as 0.99 and
// keep the default.
const Table<DataJewelShop>& jewelShopTable() {
    using R = DataJewelShop;
    static const Table<R> table{
        "Gem.json",
        "id",
        &R::id,
        {intColumn("Gem", &R::Gem), intColumn("Preferential", &R::Preferential),
         floatColumn("CNY", &R::CNY), floatColumn("USD", &R::USD), textColumn("Icon", &R::Icon),
         textColumn("google_key", &R::google_key), intColumn("type", &R::type)}};
    return table;
}

const Table<DataPackage>& packageTable() {
    using R = DataPackage;
    static const Table<R> table{"Package.json",
                                "Number",
                                &R::Number,
                                {intColumn("CD", &R::CD), intColumn("Reward", &R::Reward),
                                 intColumn("Reward_type", &R::Reward_type)}};
    return table;
}

const Table<DataSignin>& signinTable() {
    using R = DataSignin;
    static const Table<R> table{
        "Signin.json",
        "Day",
        &R::Day,
        {intColumn("Reward_type", &R::Reward_type), intColumn("Reward", &R::Reward)}};
    return table;
}

const Table<DataTask>& taskTable() {
    using R = DataTask;
    static const Table<R> table{
        "Task.json",
        "TaskID",
        &R::TaskID,
        {textColumn("Text", &R::Text), intColumn("Reward_type", &R::Reward_type),
         intColumn("Reward", &R::Reward), intColumn("Value", &R::Value)}};
    return table;
}

// Does not fit readKeyedRows: its key test would look for a rowIndex column, find none and skip
// the row, so the reader has to number the rows itself. Hp is still an integer column, so a row
// with Hp 1.5 can be taken and yet keep the default Hp.
const Table<DataShopHp>& shopHpTable() {
    using R = DataShopHp;
    static const Table<R> table{"Shop_Hp.json",
                                "rowIndex",
                                &R::rowIndex,
                                {intColumn("Hp", &R::Hp), intColumn("Price", &R::Price)},
                                "Hp"};
    return table;
}

const Table<DataText>& textTable() {
    using R = DataText;
    static const Table<R> table{"Text.json", "ID", &R::ID, {textColumn("Text", &R::Text)}};
    return table;
}

const Table<DataHeadportrait>& headportraitTable() {
    using R = DataHeadportrait;
    static const Table<R> table{"Headportrait.json", "ID", &R::ID, {textColumn("Icon", &R::Icon)}};
    return table;
}

// honor is truncated toward zero, so 99.9 becomes 99; the same value in diamond, a plain integer
// column, would leave the default.
const Table<DataExchange>& exchangeTable() {
    using R = DataExchange;
    static const Table<R> table{
        "Exchange.json",
        "id",
        &R::id,
        {intColumn("diamond", &R::diamond), intColumn("Preferential", &R::Preferential),
         truncatedIntColumn("honor", &R::honor)},
        "ID"};
    return table;
}

// name and price each carry two column names, between which columnFor chooses by language, so both
// columns fill the same member. storeType is listed but unread: readColumns never changes it.
const Table<DataLimitPackage>& limitPackageTable() {
    using R = DataLimitPackage;
    static const Table<R> table{
        "Limit_Package.json",
        "ID",
        &R::ID,
        {textColumn("name", &R::name, "en_name"), floatColumn("price", &R::price, "en_price"),
         truncatedIntColumn("gem", &R::gem), truncatedIntColumn("gold", &R::gold),
         truncatedIntColumn("item1", &R::item1), truncatedIntColumn("item2", &R::item2),
         truncatedIntColumn("item3", &R::item3), truncatedIntColumn("circle", &R::circle),
         truncatedIntColumn("limit_times", &R::limit_times), truncatedIntColumn("daily", &R::daily),
         textColumn("google_key", &R::google_key), unreadField("storeType", &R::storeType),
         truncatedIntColumn("package_type", &R::package_type)}};
    return table;
}

const Table<DataConfigure>& configureTable() {
    using R = DataConfigure;
    static const Table<R> table{
        "Configure.json",
        "ID",
        &R::ID,
        {intColumn("MusicID", &R::MusicID), intColumn("Limit", &R::Limit),
         intColumn("UnlockPrice", &R::UnlockPrice), intColumn("UnlockType", &R::UnlockType),
         intColumn("Exp", &R::Exp), intColumn("ExtraExp", &R::ExtraExp),
         intColumn("Reward", &R::Reward), intColumn("MaxPoint", &R::MaxPoint),
         intColumn("Type", &R::Type), intColumn("New", &R::New)}};
    return table;
}

// The unread entries hold their members' places in the record order that the dump follows, while
// readColumns passes over them.
const Table<DataMusic>& musicTable() {
    using R = DataMusic;
    static const Table<R> table{
        "Music.json",
        "MusicID",
        &R::MusicID,
        {textColumn("Name", &R::Name), textColumn("Author", &R::Author),
         intColumn("Difficulty", &R::Difficulty), textColumn("PianoSpectrum", &R::PianoSpectrum),
         intColumn("Speed", &R::Speed), intColumn("NoteNum", &R::NoteNum),
         unreadField("speedUpPercents", &R::speedUpPercents),
         unreadField("speedUpSpeeds", &R::speedUpSpeeds),
         unreadField("backgroundUpColors", &R::backgroundUpColors),
         unreadField("backgroundColor", &R::backgroundColor),
         intColumn("AchievementID", &R::AchievementID), intColumn("NormalNum", &R::NormalNum)}};
    return table;
}

const Table<DataCompetitive>& competitiveTable() {
    using R = DataCompetitive;
    static const Table<R> table{
        "CompetitiveMode.json",
        "ID",
        &R::ID,
        {intColumn("MusicID", &R::MusicID), intColumn("Type", &R::Type),
         intColumn("SpeedPVP", &R::SpeedPVP), intColumn("MaxPoint", &R::MaxPoint)}};
    return table;
}

const Table<DataDekaronMode>& dekaronModeTable() {
    using R = DataDekaronMode;
    static const Table<R> table{
        "DekaronMode.json",
        "ID",
        &R::ID,
        {textColumn("title", &R::title), textColumn("explain", &R::explain),
         textColumn("explain2", &R::explain2), textColumn("explain3", &R::explain3),
         textColumn("explain4", &R::explain4), intColumn("level", &R::level),
         intColumn("circle", &R::circle), intColumn("interval", &R::interval),
         intColumn("begin_time", &R::begin_time), textColumn("icon", &R::icon)}};
    return table;
}

const Table<DataRewardBox>& boxTable() {
    using R = DataRewardBox;
    static const Table<R> table{"Box.json",
                                "ID",
                                &R::ID,
                                {intColumn("Stars", &R::Stars), textColumn("Icon", &R::Icon),
                                 intColumn("Num", &R::Num), intColumn("Random", &R::Random)}};
    return table;
}

// Rank is text, so a cell can hold a range such as "4-10" as well as a single whole number.
const Table<DataRewardExplain>& rewardExplainTable() {
    using R = DataRewardExplain;
    static const Table<R> table{"DekaronReward.json",
                                "ID",
                                &R::ID,
                                {textColumn("Rank", &R::Rank), intColumn("Reward", &R::Reward)}};
    return table;
}

// MusicManager walks these records for its demo songs, using id as the configure id and
// music_speed as the delay of the notes in milliseconds.
const Table<DataCoverMusic>& coverMusicTable() {
    using R = DataCoverMusic;
    static const Table<R> table{
        "Covermusic.json",
        "id",
        &R::id,
        {intColumn("music_speed", &R::music_speed), intColumn("up_speed", &R::up_speed),
         intColumn("down_speed", &R::down_speed)},
        "ID"};
    return table;
}

// available takes any JSON number, truncated: 0.9 gives 0. A JSON true is not a number and leaves
// the default.
const Table<DataInstrument>& instrumentTable() {
    using R = DataInstrument;
    static const Table<R> table{
        "Musical_Instruments.json",
        "ID",
        &R::ID,
        {textColumn("name", &R::name), intColumn("type", &R::type), floatColumn("price", &R::price),
         truncatedIntColumn("available", &R::available)}};
    return table;
}

}  // namespace jsontable
