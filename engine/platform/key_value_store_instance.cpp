// The process-wide store: installed by a test, or the player's file.
#include <cassert>
#include <utility>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"
#include "engine/platform/key_value_store.h"

namespace eng {
namespace {

constexpr const char* kFileName = "UserDefault.sqlite";

// A local static is built on first use, so this works even during another file's static
// initialisation.
std::unique_ptr<KeyValueStore>& installed() {
    static std::unique_ptr<KeyValueStore> store;
    return store;
}

}  // namespace

KeyValueStore& KeyValueStore::instance() {
    std::unique_ptr<KeyValueStore>& store = installed();
    if (!store) {
        std::string path = FileUtils::instance().getWritablePath() + kFileName;
        std::string why;
        store = openFile(path, &why);
        if (!store) {
            log("KeyValueStore: cannot open %s: %s; keeping values in memory for this run",
                path.c_str(), why.c_str());
            // Stored like a file store, so later calls find it and neither retry the file nor log
            // again.
            store = createInMemory();
            assert(store);
        }
    }
    return *store;
}

std::unique_ptr<KeyValueStore> KeyValueStore::setInstance(std::unique_ptr<KeyValueStore> store) {
    // References from instance() to the old store last only as long as the caller keeps the
    // returned pointer.
    return std::exchange(installed(), std::move(store));
}

}  // namespace eng
