/*
 * Creates the single table store on first use, loads every table in one fixed sequence and then
 * answers lookups by id. init() runs first because it picks the language folder. Lookups of an
 * unknown id return 0 or a shared empty object, so callers need no null check for them.
 */
#include "data/JsonManager.h"

#include "engine/platform/device.h"

namespace {

JsonManager* g_instance = nullptr;

// Returned by reference, so the fallback has to be static; a local string would be gone when the
// caller reads it.
const std::string& emptyText() {
    static const std::string empty;
    return empty;
}

}  // namespace

JsonManager* JsonManager::getInstance() {
    // Also taken by calls made while the tables below are still loading; they get the same object,
    // with later tables not yet read.
    if (g_instance) {
        return g_instance;
    }
    // Registered before the first table is read: the challenge songs table
    // hands its songs to a store that may reach back here.
    g_instance = new JsonManager();
    g_instance->init();
    g_instance->readInit();
    g_instance->readAchievement();
    g_instance->readConfigure();
    g_instance->readGrade();
    g_instance->readItem();
    g_instance->readItemShop();
    g_instance->readJewelShop();
    g_instance->readMusic();
    g_instance->readPackage();
    g_instance->readSignin();
    g_instance->readTask();
    g_instance->readShopHp();
    g_instance->readText();
    g_instance->readCompetitive();
    g_instance->readDekaronMode();
    g_instance->readHeadportrait();
    g_instance->readBox();
    g_instance->readRewardExplain();
    g_instance->readCoverMusic();
    g_instance->readInstrument();
    g_instance->readClickMusic();
    g_instance->readExchange();
    g_instance->readLimitPackage();
    return g_instance;
}

void JsonManager::destroyInstance() {
    // References handed out by the getters into table rows dangle after this. The next
    // getInstance() reads all tables again.
    delete g_instance;
    g_instance = nullptr;
}

bool JsonManager::init() {
    chinese_ = eng::Device::getLanguage() == eng::Language::Chinese;
    folder_ = chinese_ ? "Chinese_Json/" : "English_Json/";
    return true;
}

const std::string& JsonManager::getTextString(int id) const {
    const DataText* text = text_.find(id);
    return text ? text->Text : emptyText();
}

int JsonManager::getInitValueWithID(int id) const {
    const DataInit* init = init_.find(id);
    return init ? init->Value : 0;
}

const std::string& JsonManager::getUserHeadImageWithID(int id) const {
    const DataHeadportrait* portrait = headportrait_.find(id);
    return portrait ? portrait->Icon : emptyText();
}

const std::vector<std::string>& JsonManager::getClickMusic(int instrumentId) const {
    static const std::vector<std::string> none;
    // find() keeps the lookup read-only; operator[] would insert an empty entry and can't be used
    // in a const method.
    auto it = clickMusic_.find(instrumentId);
    return it == clickMusic_.end() ? none : it->second;
}
