#pragma once

#include <deque>
#include <map>

// Read-only view of one design table: key -> record, ascending by key.
template <class Record>
using RecordMap = std::map<int, const Record*>;

// One design table: the single owner of its records plus the key map into them.
// A later record under an existing key takes that key in the map; the earlier
// record stays owned here (a song list may still point at it) until clear().
// Addresses are stable for the table's lifetime.
template <class Record>
class JsonRecordTable {
  public:
    // A new record with its defaults, filed under `key`; the loader fills it.
    Record& add(int key) {
        records_.emplace_back();
        Record& record = records_.back();
        byKey_[key] = &record;
        return record;
    }

    // The record filed under `key`, or null.
    const Record* find(int key) const {
        auto it = byKey_.find(key);
        return it == byKey_.end() ? nullptr : it->second;
    }

    const RecordMap<Record>& all() const { return byKey_; }

    void clear() {
        byKey_.clear();
        records_.clear();
    }

  private:
    std::deque<Record> records_;
    RecordMap<Record> byKey_;
};
