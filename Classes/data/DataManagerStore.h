#pragma once

#include <string>

#include "engine/platform/key_value_store.h"

// Shared by the DataManager sources: the store and the per-id key names.
namespace playerstore {

inline eng::KeyValueStore& kv() {
    return eng::KeyValueStore::instance();
}

// A per-id key: the key's stem followed by the decimal id ("item_number_" and
// 201 give "item_number_201").
inline std::string withId(const char* stem, int id) {
    return stem + std::to_string(id);
}

}  // namespace playerstore
