// The design tables of one reader kind: the input is the whole file of every
// table in TILES_FUZZ_TABLES (file names separated by spaces, set per target);
// every other table is empty. Each input loads all tables once per table
// language and dumps what was read, as the `tables` command does.
#include <sstream>
#include <string>
#include <vector>

#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/JsonTableDump.h"
#include "engine/platform/device.h"
#include "engine/platform/key_value_store.h"
#include "support/fuzz_engine.h"

namespace {

// Every file JsonManager reads.
const char* const kTableFiles[] = {
    "Achievement.json",
    "Box.json",
    "Click_sound.json",
    "CompetitiveMode.json",
    "Configure.json",
    "Covermusic.json",
    "DekaronMode.json",
    "DekaronReward.json",
    "Exchange.json",
    "Gem.json",
    "Grade.json",
    "Headportrait.json",
    "Initialize.json",
    "Item.json",
    "Limit_Package.json",
    "Music.json",
    "Musical_Instruments.json",
    "Package.json",
    "Shop_Hp.json",
    "Shop_Item.json",
    "Signin.json",
    "Task.json",
    "Text.json",
};

const char* const kTableFolders[] = {"Chinese_Json/", "English_Json/"};

std::vector<std::string> servedTables() {
    std::istringstream names(TILES_FUZZ_TABLES);
    std::vector<std::string> tables;
    for (std::string name; names >> name;) {
        tables.push_back(name);
    }
    return tables;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    for (const char* folder : kTableFolders) {
        for (const char* file : kTableFiles) {
            fuzz::placeEmptyFile(std::string(folder) + file);
        }
    }
    fuzz::serveInputAs(servedTables());
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setInput(data, size);
    for (eng::Language language : {eng::Language::English, eng::Language::Chinese}) {
        eng::Device::overrideLanguage(language);
        // The challenge songs register into a store that outlives the tables.
        eng::KeyValueStore::setInstance(eng::KeyValueStore::createInMemory());
        dumpTablesAsJson(*JsonManager::getInstance());
        JsonManager::destroyInstance();
        DekaronDataManager::release();
    }
    return 0;
}
