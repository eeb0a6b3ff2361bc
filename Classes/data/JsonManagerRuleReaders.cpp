// Readers of the rule, economy and progression tables; their columns are in
// JsonTables.cpp.
#include "data/JsonManager.h"
#include "data/JsonTableReader.h"
#include "data/JsonTables.h"

using jsontable::readColumns;
using jsontable::readKeyedTable;
using jsontable::Row;

void JsonManager::readInit() {
    readKeyedTable(folder_, chinese_, jsontable::initTable(), init_);
}

void JsonManager::readAchievement() {
    const jsontable::Table<DataAchievement>& table = jsontable::achievementTable();
    // Each row is one stage; the achievement takes its own fields from its first row.
    auto readStage = [&](const Row& row, DataAchievement* achievement, bool first) {
        if (!achievement) {
            // Order 0 before any other Order has no achievement to belong to.
            jsontable::logBadRow(table.file, table.logLabel());
            return;
        }
        if (first) {
            readColumns(row, table.columns, chinese_, *achievement);
        }
        RewardData stage;
        readColumns(row, jsontable::stageColumns(), chinese_, stage);
        achievement->stages.push_back(stage);
    };
    jsontable::readGroupedTable(folder_, table, achievement_, readStage);
}

void JsonManager::readGrade() {
    readKeyedTable(folder_, chinese_, jsontable::gradeTable(), grade_);
}

void JsonManager::readItem() {
    readKeyedTable(folder_, chinese_, jsontable::itemTable(), item_);
}

void JsonManager::readItemShop() {
    const jsontable::Table<DataItemShop>& table = jsontable::itemShopTable();
    // Each row is one offer of its item; rows with ItemID 0 before any other add nothing.
    auto readOffer = [&](const Row& row, DataItemShop* offers, bool) {
        if (offers) {
            readColumns(row, table.columns, chinese_, *offers);
        }
    };
    jsontable::readGroupedTable(folder_, table, itemShop_, readOffer);
}

void JsonManager::readJewelShop() {
    readKeyedTable(folder_, chinese_, jsontable::jewelShopTable(), jewelShop_);
}

void JsonManager::readPackage() {
    readKeyedTable(folder_, chinese_, jsontable::packageTable(), package_);
}

void JsonManager::readSignin() {
    readKeyedTable(folder_, chinese_, jsontable::signinTable(), signin_);
}

void JsonManager::readTask() {
    readKeyedTable(folder_, chinese_, jsontable::taskTable(), task_);
}

void JsonManager::readShopHp() {
    const jsontable::Table<DataShopHp>& table = jsontable::shopHpTable();
    rapidjson::Document doc;
    if (!jsontable::loadArray(folder_, table.file, doc)) {
        return;
    }
    // Keyed by row, and a bad row leaves its index free.
    int rowIndex = 0;
    for (const Row& row : doc.GetArray()) {
        const int index = rowIndex++;
        if (!jsontable::hasNumber(row, table.label)) {
            jsontable::logBadRow(table.file, table.label);
            continue;
        }
        DataShopHp& pack = shopHp_.add(index);
        pack.*table.key = index;
        readColumns(row, table.columns, chinese_, pack);
    }
}

void JsonManager::readText() {
    readKeyedTable(folder_, chinese_, jsontable::textTable(), text_);
}

void JsonManager::readHeadportrait() {
    readKeyedTable(folder_, chinese_, jsontable::headportraitTable(), headportrait_);
}

void JsonManager::readExchange() {
    readKeyedTable(folder_, chinese_, jsontable::exchangeTable(), exchange_);
}

void JsonManager::readLimitPackage() {
    readKeyedTable(folder_, chinese_, jsontable::limitPackageTable(), limitPackage_);
}
