#pragma once

#include <functional>
#include <string>

namespace eng {
class KeyValueStore;
}

namespace testing_support {

// Copies the store file `from` to `to` as a copy taken while a writer still
// has it open: `write` runs on the open store, then the file and its "-wal"
// file (which holds those sets) are copied, but not its "-shm" file. `from`
// is left closed, its log checkpointed.
void copyStoreWithChangesInItsLog(const std::string& from, const std::string& to,
                                  const std::function<void(eng::KeyValueStore&)>& write);

}  // namespace testing_support
