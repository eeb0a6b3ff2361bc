/*
 * Builds a private temporary folder and a headless engine that searches only there, then makes the
 * game's singletons load from it. Both constructor and destructor release the singletons while the
 * environment exists, so none outlives the engine it was used with. Tests fill the folder, call
 * reload() if tables were already loaded, and then ask for the managers.
 */
#include "table_sandbox.h"

#include <unistd.h>

#include <fstream>

#include "GameSingletons.h"
#include "engine/platform/key_value_store.h"

namespace {

std::filesystem::path freshFolder() {
    // The process id keeps parallel test programs apart, the counter the sandboxes within one
    // program.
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
    eng::HeadlessEnvironment::Options options;
    options.manualClock = true;
    options.store = eng::KeyValueStore::createInMemory();
    options.language = eng::Language::English;
    options.seed = 1;
    options.searchPaths = {root_.string()};
    environment_.emplace(std::move(options));
    releaseGameSingletons();
}

TableSandbox::~TableSandbox() {
    releaseGameSingletons();
    environment_.reset();
    // Taking the error code keeps a failed deletion from throwing out of the destructor.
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
    releaseGameSingletons();
}

void TableSandbox::setLocalNow(int local) {
    // Twice: the zone's offset is that of the moment the clock shows.
    for (int pass = 0; pass < 2; ++pass) {
        // If the first pass used an offset of 3600 but the target moment has 7200, the second pass
        // corrects the clock by that hour.
        clock().setWallSeconds(static_cast<int64_t>(local) - eng::Device::timeZoneOffsetSeconds());
    }
}
