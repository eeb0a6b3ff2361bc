#pragma once

#include "data/JsonTableColumns.h"
#include "data/MusicTableRecords.h"
#include "data/RuleTableRecords.h"

// The column lists of the design tables, one per table file, in record order.
// JsonManager reads each table through its list and the `tables` dump writes
// each record through the same list. Click_sound.json has no records and so
// no list. Built on first use; they never change.
namespace jsontable {

// Rule, economy and progression tables.
const Table<DataInit>& initTable();
// The fields an achievement takes from the first row of its group; the
// stages come one per row, from stageColumns().
const Table<DataAchievement>& achievementTable();
const Columns<RewardData>& stageColumns();
const Table<DataGrade>& gradeTable();
const Table<DataItem>& itemTable();
// Consecutive rows with one ItemID each append one offer to the lists.
const Table<DataItemShop>& itemShopTable();
const Table<DataJewelShop>& jewelShopTable();
const Table<DataPackage>& packageTable();
const Table<DataSignin>& signinTable();
const Table<DataTask>& taskTable();
// No key column: a pack is keyed by its row ("rowIndex" in the dump), and a
// row is taken when the column its label names, "Hp", holds a number.
const Table<DataShopHp>& shopHpTable();
const Table<DataText>& textTable();
const Table<DataHeadportrait>& headportraitTable();
const Table<DataExchange>& exchangeTable();
// Name and price are read from the columns of the device language.
const Table<DataLimitPackage>& limitPackageTable();

// Music, instrument and challenge tables.
const Table<DataConfigure>& configureTable();
// The speed steps and colours are parsed from the free-text columns by the reader.
const Table<DataMusic>& musicTable();
const Table<DataCompetitive>& competitiveTable();
const Table<DataDekaronMode>& dekaronModeTable();
const Table<DataRewardBox>& boxTable();
const Table<DataRewardExplain>& rewardExplainTable();
const Table<DataCoverMusic>& coverMusicTable();
const Table<DataInstrument>& instrumentTable();

}  // namespace jsontable
