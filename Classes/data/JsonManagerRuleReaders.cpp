// Readers of the rule, economy and progression tables.
#include "data/JsonManager.h"
#include "data/JsonTableReader.h"

using jsontable::readFloatColumn;
using jsontable::readIntColumn;
using jsontable::readKeyedTable;
using jsontable::readTextColumn;
using jsontable::readTruncatedIntColumn;
using jsontable::Row;

void JsonManager::readInit() {
    readKeyedTable(tablePath("Initialize.json"), "Initialize.json", "ID", "ID", init_,
                   [](const Row& row, int key, DataInit& r) {
                       r.ID = key;
                       readTextColumn(row, "name", r.name);
                       readIntColumn(row, "Value", r.Value);
                   });
}

void JsonManager::readAchievement() {
    const char* file = "Achievement.json";
    rapidjson::Document doc;
    if (!jsontable::loadArray(tablePath(file), file, doc)) {
        return;
    }
    // Consecutive rows with one Order are the stages of one achievement.
    int previousOrder = 0;
    DataAchievement* current = nullptr;
    for (const Row& row : doc.GetArray()) {
        int order = 0;
        if (!jsontable::readKeyColumn(row, "Order", order)) {
            jsontable::logBadRow(file, "Order");
            continue;
        }
        if (order != previousOrder) {
            current = &achievement_.add(order);
            current->Order = order;
            readTextColumn(row, "icon", current->icon);
            readIntColumn(row, "Type_1", current->Type_1);
            readIntColumn(row, "Associated_ID", current->Associated_ID);
            previousOrder = order;
        }
        if (!current) {
            // Order 0 before any other Order has no achievement to belong to.
            jsontable::logBadRow(file, "Order");
            continue;
        }
        RewardData stage;
        readTextColumn(row, "Content", stage.Content);
        readIntColumn(row, "Value", stage.Value);
        readIntColumn(row, "Reward_type", stage.Reward_type);
        readIntColumn(row, "Reward", stage.Reward);
        current->stages.push_back(stage);
    }
}

void JsonManager::readGrade() {
    readKeyedTable(tablePath("Grade.json"), "Grade.json", "Level", "Level", grade_,
                   [](const Row& row, int key, DataGrade& r) {
                       r.Level = key;
                       readTextColumn(row, "Icon", r.Icon);
                       readTextColumn(row, "Res", r.Res);
                       readIntColumn(row, "Exp", r.Exp);
                       readIntColumn(row, "HP", r.HP);
                       readIntColumn(row, "Reward_type", r.Reward_type);
                       readIntColumn(row, "Reward", r.Reward);
                   });
}

void JsonManager::readItem() {
    readKeyedTable(tablePath("Item.json"), "Item.json", "ItemID", "ItemID", item_,
                   [](const Row& row, int key, DataItem& r) {
                       r.ItemID = key;
                       readTextColumn(row, "Name", r.Name);
                       readIntColumn(row, "Type", r.Type);
                       readIntColumn(row, "Value", r.Value);
                       readTextColumn(row, "Text", r.Text);
                       readTextColumn(row, "Icon", r.Icon);
                   });
}

void JsonManager::readItemShop() {
    const char* file = "Shop_Item.json";
    rapidjson::Document doc;
    if (!jsontable::loadArray(tablePath(file), file, doc)) {
        return;
    }
    // Consecutive rows with one ItemID are the offers of one item.
    int previousItem = 0;
    DataItemShop* current = nullptr;
    for (const Row& row : doc.GetArray()) {
        int itemId = 0;
        if (!jsontable::readKeyColumn(row, "ItemID", itemId)) {
            jsontable::logBadRow(file, "ID");
            continue;
        }
        if (itemId != previousItem) {
            current = &itemShop_.add(itemId);
            current->ItemID = itemId;
            previousItem = itemId;
        }
        if (!current) {
            continue;
        }
        auto append = [&row](const char* column, std::vector<int>& list) {
            if (jsontable::hasNumber(row, column)) {
                int value = 0;
                readIntColumn(row, column, value);
                list.push_back(value);
            }
        };
        append("Num", current->Num);
        append("Type", current->Type);
        append("Price", current->Price);
        append("Sale", current->Sale);
    }
}

void JsonManager::readJewelShop() {
    readKeyedTable(tablePath("Gem.json"), "Gem.json", "id", "id", jewelShop_,
                   [](const Row& row, int key, DataJewelShop& r) {
                       r.id = key;
                       readIntColumn(row, "Gem", r.Gem);
                       readIntColumn(row, "Preferential", r.Preferential);
                       readFloatColumn(row, "CNY", r.CNY);
                       readFloatColumn(row, "USD", r.USD);
                       readTextColumn(row, "Icon", r.Icon);
                       readTextColumn(row, "google_key", r.google_key);
                       readIntColumn(row, "type", r.type);
                   });
}

void JsonManager::readPackage() {
    readKeyedTable(tablePath("Package.json"), "Package.json", "Number", "Number", package_,
                   [](const Row& row, int key, DataPackage& r) {
                       r.Number = key;
                       readIntColumn(row, "CD", r.CD);
                       readIntColumn(row, "Reward", r.Reward);
                       readIntColumn(row, "Reward_type", r.Reward_type);
                   });
}

void JsonManager::readSignin() {
    readKeyedTable(tablePath("Signin.json"), "Signin.json", "Day", "Day", signin_,
                   [](const Row& row, int key, DataSignin& r) {
                       r.Day = key;
                       readIntColumn(row, "Reward_type", r.Reward_type);
                       readIntColumn(row, "Reward", r.Reward);
                   });
}

void JsonManager::readTask() {
    readKeyedTable(tablePath("Task.json"), "Task.json", "TaskID", "TaskID", task_,
                   [](const Row& row, int key, DataTask& r) {
                       r.TaskID = key;
                       readTextColumn(row, "Text", r.Text);
                       readIntColumn(row, "Reward_type", r.Reward_type);
                       readIntColumn(row, "Reward", r.Reward);
                       readIntColumn(row, "Value", r.Value);
                   });
}

void JsonManager::readShopHp() {
    const char* file = "Shop_Hp.json";
    rapidjson::Document doc;
    if (!jsontable::loadArray(tablePath(file), file, doc)) {
        return;
    }
    // No id column: a pack is keyed by its row, and a bad row leaves its index free.
    int rowIndex = 0;
    for (const Row& row : doc.GetArray()) {
        int index = rowIndex++;
        if (!jsontable::hasNumber(row, "Hp")) {
            jsontable::logBadRow(file, "Hp");
            continue;
        }
        DataShopHp& r = shopHp_.add(index);
        r.rowIndex = index;
        readIntColumn(row, "Hp", r.Hp);
        readIntColumn(row, "Price", r.Price);
    }
}

void JsonManager::readText() {
    readKeyedTable(tablePath("Text.json"), "Text.json", "ID", "ID", text_,
                   [](const Row& row, int key, DataText& r) {
                       r.ID = key;
                       readTextColumn(row, "Text", r.Text);
                   });
}

void JsonManager::readHeadportrait() {
    readKeyedTable(tablePath("Headportrait.json"), "Headportrait.json", "ID", "ID", headportrait_,
                   [](const Row& row, int key, DataHeadportrait& r) {
                       r.ID = key;
                       readTextColumn(row, "Icon", r.Icon);
                   });
}

void JsonManager::readExchange() {
    readKeyedTable(tablePath("Exchange.json"), "Exchange.json", "id", "ID", exchange_,
                   [](const Row& row, int key, DataExchange& r) {
                       r.id = key;
                       readIntColumn(row, "diamond", r.diamond);
                       readIntColumn(row, "Preferential", r.Preferential);
                       readTruncatedIntColumn(row, "honor", r.honor);
                   });
}

void JsonManager::readLimitPackage() {
    const bool chinese = chinese_;
    readKeyedTable(tablePath("Limit_Package.json"), "Limit_Package.json", "ID", "ID", limitPackage_,
                   [chinese](const Row& row, int key, DataLimitPackage& r) {
                       r.ID = key;
                       readTextColumn(row, chinese ? "name" : "en_name", r.name);
                       readFloatColumn(row, chinese ? "price" : "en_price", r.price);
                       readTruncatedIntColumn(row, "gem", r.gem);
                       readTruncatedIntColumn(row, "gold", r.gold);
                       readTruncatedIntColumn(row, "item1", r.item1);
                       readTruncatedIntColumn(row, "item2", r.item2);
                       readTruncatedIntColumn(row, "item3", r.item3);
                       readTruncatedIntColumn(row, "circle", r.circle);
                       readTruncatedIntColumn(row, "limit_times", r.limit_times);
                       readTruncatedIntColumn(row, "daily", r.daily);
                       readTextColumn(row, "google_key", r.google_key);
                       readTruncatedIntColumn(row, "package_type", r.package_type);
                   });
}
