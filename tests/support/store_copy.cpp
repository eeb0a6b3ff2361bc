#include "support/store_copy.h"

#include <filesystem>
#include <memory>
#include <stdexcept>

#include "engine/platform/key_value_store.h"

namespace testing_support {

void copyStoreWithChangesInItsLog(const std::string& from, const std::string& to,
                                  const std::function<void(eng::KeyValueStore&)>& write) {
    std::unique_ptr<eng::KeyValueStore> writer = eng::KeyValueStore::openFile(from);
    if (!writer)
        throw std::runtime_error("cannot open the store " + from);
    write(*writer);
    // A few sets stay far below SQLite's automatic checkpoint: they are in the log only.
    std::filesystem::copy_file(from, to);
    std::filesystem::copy_file(from + "-wal", to + "-wal");
}

}  // namespace testing_support
