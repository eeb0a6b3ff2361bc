#include "table_sandbox.h"

#include <unistd.h>

#include <fstream>

#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "engine/base/random.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"

namespace {

void deleteSingletons() {
    DataManager::release();
    JsonManager::destroyInstance();
    DekaronDataManager::release();
}

std::filesystem::path freshFolder() {
    static int counter = 0;
    std::filesystem::path dir =
        std::filesystem::temp_directory_path() /
        ("tables-" + std::to_string(getpid()) + "-" + std::to_string(++counter));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir / "English_Json");
    std::filesystem::create_directories(dir / "Chinese_Json");
    return dir;
}

}  // namespace

TableSandbox::TableSandbox() : root_(freshFolder()) {
    deleteSingletons();
    eng::FileUtils::instance().setSearchPaths({root_.string()});
    eng::KeyValueStore::setInstance(eng::KeyValueStore::createInMemory());
    eng::setClock(&clock_);
    eng::Device::overrideLanguage(eng::Language::English);
    eng::random().seed(1);
    previousSink_ = eng::setLogSink([this](const std::string& line) { logLines_.push_back(line); });
}

TableSandbox::~TableSandbox() {
    deleteSingletons();
    eng::setLogSink(previousSink_);
    eng::Device::overrideLanguage(std::nullopt);
    eng::setClock(nullptr);
    eng::KeyValueStore::setInstance(nullptr);
    eng::FileUtils::instance().setSearchPaths({});
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
}

void TableSandbox::write(const std::string& relative, const std::string& text) {
    std::filesystem::path path = root_ / relative;
    std::filesystem::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

void TableSandbox::copyFixtures(const std::string& sourceFolder) {
    std::filesystem::copy(std::filesystem::path(TILES_SOURCE_DIR) / sourceFolder, root_,
                          std::filesystem::copy_options::recursive |
                              std::filesystem::copy_options::overwrite_existing);
}

void TableSandbox::reload() {
    deleteSingletons();
}

void TableSandbox::setLocalNow(int local) {
    // Twice: the zone's offset is that of the moment the clock shows.
    for (int pass = 0; pass < 2; ++pass) {
        clock_.setWallSeconds(static_cast<int64_t>(local) - eng::Device::timeZoneOffsetSeconds());
    }
}
