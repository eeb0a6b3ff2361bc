#pragma once

#include <memory>
#include <string>
#include <vector>

namespace eng {

// The player's persistent key-value store: one row per key, typed.
//
// A get returns the stored value, or `defaultValue` when the key is absent, was
// stored under another type, or holds what its type does not (text under
// "int", an integer beyond 32 bits); those two cases log. The default is never
// written back. A set replaces the key's value and type and is durable when it
// returns: a process killed right after loses nothing, and a kill at any
// moment leaves a sound file. A set that fails (disk full) logs. Keys and
// string values may hold any bytes. GL thread only, but several processes may
// read the same file.
class KeyValueStore {
  public:
    virtual ~KeyValueStore() = default;

    virtual int getIntegerForKey(const std::string& key, int defaultValue = 0) = 0;
    virtual bool getBoolForKey(const std::string& key, bool defaultValue = false) = 0;
    virtual float getFloatForKey(const std::string& key, float defaultValue = 0) = 0;
    virtual double getDoubleForKey(const std::string& key, double defaultValue = 0) = 0;
    virtual std::string getStringForKey(const std::string& key,
                                        const std::string& defaultValue = "") = 0;

    virtual void setIntegerForKey(const std::string& key, int value) = 0;
    virtual void setBoolForKey(const std::string& key, bool value) = 0;
    virtual void setFloatForKey(const std::string& key, float value) = 0;
    virtual void setDoubleForKey(const std::string& key, double value) = 0;
    virtual void setStringForKey(const std::string& key, const std::string& value) = 0;

    virtual bool hasKey(const std::string& key) = 0;
    virtual void deleteValueForKey(const std::string& key) = 0;

    // Every key with its type name ("int", "bool", "float", "double", "string")
    // and its value as text, ascending by key (inspection commands).
    struct Entry {
        std::string key;
        std::string type;
        std::string value;
    };
    virtual std::vector<Entry> allEntries() = 0;

    // The store the game uses; opens "UserDefault.sqlite" in the writable path
    // on first use unless a store was installed. When that file cannot be
    // opened for writing (also a read-only file) it logs once why and keeps
    // values in memory for the run.
    static KeyValueStore& instance();
    // Installs `store` as the instance (tests: an in-memory store). Null goes
    // back to the default file store on next use. Returns the store installed
    // before (null when none was), so a scope can put it back.
    static std::unique_ptr<KeyValueStore> setInstance(std::unique_ptr<KeyValueStore> store);

    // The file openers return null when the file cannot be used; SQLite's
    // reason goes to *why, or to the log when `why` is null.

    // A store in a SQLite file (created when missing, WAL mode); null when the
    // file cannot be opened, is read-only or is not a store.
    static std::unique_ptr<KeyValueStore> openFile(const std::string& path,
                                                   std::string* why = nullptr);
    // An existing store file opened read-only (inspection): changes nothing and,
    // unless its "-wal" file holds changes, makes nothing beside it; reading
    // those changes needs a "-shm" file there, made when missing. Null when the
    // file is missing or is not a store, or when its changes cannot be read (no
    // "-shm" and a folder that does not let one be made). Sets fail.
    static std::unique_ptr<KeyValueStore> openFileForReading(const std::string& path,
                                                             std::string* why = nullptr);
    // A store in memory, for tests; same typing rules as the file store.
    static std::unique_ptr<KeyValueStore> createInMemory();
};

}  // namespace eng
