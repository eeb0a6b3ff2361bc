// The design tables of one reader kind: the input is the whole file of every
// table in TILES_FUZZ_TABLES (file names separated by spaces, set per target);
// the other tables are missing. Each input loads all tables once per table
// language and dumps what was read, as the `tables` command does.
#include <sstream>
#include <string>
#include <vector>

#include "GameSingletons.h"
#include "data/JsonManager.h"
#include "data/JsonTableDump.h"
#include "engine/platform/device.h"
#include "engine/platform/key_value_store.h"
#include "support/fuzz_engine.h"

namespace {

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
    const std::vector<std::string> tables = servedTables();
    for (const char* folder : kTableFolders) {
        for (const std::string& table : tables) {
            fuzz::placeEmptyFile(folder + table);
        }
    }
    fuzz::serveInputAs(tables);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::setInput(data, size);
    for (eng::Language language : {eng::Language::English, eng::Language::Chinese}) {
        eng::Device::overrideLanguage(language);
        // The challenge songs register into a store that outlives the tables.
        eng::KeyValueStore::setInstance(eng::KeyValueStore::createInMemory());
        dumpTablesAsJson(*JsonManager::getInstance());
        releaseGameSingletons();
    }
    return 0;
}
