// The key-value store in SQLite: table `entries`, one row per key holding the
// key, its type name and its value in the matching SQLite type.
#include <sqlite3.h>

#include <cfloat>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/key_value_store.h"

namespace eng {
namespace {

// Writers wait this long for a reader or another writer before a set fails.
constexpr int kBusyTimeoutMs = 2000;

constexpr const char* kSchema =
    "CREATE TABLE IF NOT EXISTS entries ("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID";

struct DatabaseCloser {
    void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
};
using Database = std::unique_ptr<sqlite3, DatabaseCloser>;

struct StatementFinalizer {
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// One use of a prepared statement with the key bound as ?1. Resets it on scope
// exit, so no read transaction stays open between calls (it would hold back
// checkpoints and pin an old snapshot). Bound text is not copied: the key and
// values outlive the use.
class StatementUse {
  public:
    StatementUse(sqlite3_stmt* statement, const std::string& key) : statement_(statement) {
        sqlite3_bind_text(statement_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    }
    ~StatementUse() {
        sqlite3_reset(statement_);
        sqlite3_clear_bindings(statement_);
    }
    StatementUse(const StatementUse&) = delete;
    StatementUse& operator=(const StatementUse&) = delete;

    sqlite3_stmt* get() const { return statement_; }
    int step() { return sqlite3_step(statement_); }

  private:
    sqlite3_stmt* statement_;
};

std::string columnText(sqlite3_stmt* statement, int column) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
    return text ? std::string(text, static_cast<size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// Shortest text that reads back as the same number.
template <typename Number>
std::string numberText(Number value) {
    char buffer[32];
    auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

const char* storageName(int storage) {
    switch (storage) {
        case SQLITE_INTEGER:
            return "an integer";
        case SQLITE_FLOAT:
            return "a real number";
        case SQLITE_TEXT:
            return "text";
        case SQLITE_BLOB:
            return "a blob";
        default:
            return "no value";
    }
}

// Null when the value in `column` is one that `type` stores; else what it
// holds instead (a file edited by hand, or written by something else).
const char* wrongContent(const std::string& type, sqlite3_stmt* row, int column) {
    const int storage = sqlite3_column_type(row, column);
    if (type == "int" || type == "bool") {
        if (storage != SQLITE_INTEGER) {
            return storageName(storage);
        }
        const sqlite3_int64 value = sqlite3_column_int64(row, column);
        return type == "int" && (value < INT_MIN || value > INT_MAX) ? "an integer beyond 32 bits"
                                                                     : nullptr;
    }
    if (type == "float" || type == "double") {
        if (storage != SQLITE_FLOAT && storage != SQLITE_INTEGER) {
            return storageName(storage);
        }
        const double value = sqlite3_column_double(row, column);
        return type == "float" && std::isfinite(value) && std::fabs(value) > FLT_MAX
                   ? "a number beyond float's range"
                   : nullptr;
    }
    return storage == SQLITE_TEXT ? nullptr : storageName(storage);
}

std::string valueText(const std::string& type, sqlite3_stmt* statement, int column) {
    if (type == "bool") {
        return sqlite3_column_int(statement, column) ? "true" : "false";
    }
    if (type == "float") {
        return numberText(static_cast<float>(sqlite3_column_double(statement, column)));
    }
    if (type == "double") {
        return numberText(sqlite3_column_double(statement, column));
    }
    return columnText(statement, column);
}

// How a store file is opened.
enum class Access {
    Write,      // created when missing, WAL mode; a file SQLite can only read fails
    Read,       // read-only; reading a write-ahead log may make its "-shm" beside it
    Immutable,  // the file alone, as a file that nothing changes: nothing made beside it
};

class SqliteKeyValueStore final : public KeyValueStore {
  public:
    // Null when `path` cannot be opened as a store; SQLite's reason goes to
    // *why. The read accesses create and change nothing in the store.
    static std::unique_ptr<SqliteKeyValueStore> open(const std::string& path, Access access,
                                                     std::string* why);

    int getIntegerForKey(const std::string& key, int defaultValue) override {
        int value = defaultValue;
        read(key, "int", [&](sqlite3_stmt* row) { value = sqlite3_column_int(row, 1); });
        return value;
    }
    bool getBoolForKey(const std::string& key, bool defaultValue) override {
        bool value = defaultValue;
        read(key, "bool", [&](sqlite3_stmt* row) { value = sqlite3_column_int(row, 1) != 0; });
        return value;
    }
    float getFloatForKey(const std::string& key, float defaultValue) override {
        float value = defaultValue;
        read(key, "float",
             [&](sqlite3_stmt* row) { value = static_cast<float>(sqlite3_column_double(row, 1)); });
        return value;
    }
    double getDoubleForKey(const std::string& key, double defaultValue) override {
        double value = defaultValue;
        read(key, "double", [&](sqlite3_stmt* row) { value = sqlite3_column_double(row, 1); });
        return value;
    }
    std::string getStringForKey(const std::string& key, const std::string& defaultValue) override {
        std::string value = defaultValue;
        read(key, "string", [&](sqlite3_stmt* row) { value = columnText(row, 1); });
        return value;
    }

    void setIntegerForKey(const std::string& key, int value) override {
        write(key, "int", [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
    }
    void setBoolForKey(const std::string& key, bool value) override {
        write(key, "bool", [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value ? 1 : 0); });
    }
    void setFloatForKey(const std::string& key, float value) override {
        write(key, "float", [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
    }
    void setDoubleForKey(const std::string& key, double value) override {
        write(key, "double", [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); });
    }
    void setStringForKey(const std::string& key, const std::string& value) override {
        write(key, "string", [&](sqlite3_stmt* s) {
            sqlite3_bind_text(s, 3, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
        });
    }

    bool hasKey(const std::string& key) override {
        StatementUse use(select_.get(), key);
        int result = use.step();
        if (result != SQLITE_ROW && result != SQLITE_DONE) {
            logFailure("read", key);
        }
        return result == SQLITE_ROW;
    }

    void deleteValueForKey(const std::string& key) override {
        StatementUse use(delete_.get(), key);
        if (use.step() != SQLITE_DONE) {
            logFailure("delete", key);
        }
    }

    std::vector<Entry> allEntries() override {
        std::vector<Entry> entries;
        sqlite3_stmt* statement = selectAll_.get();
        int result;
        while ((result = sqlite3_step(statement)) == SQLITE_ROW) {
            Entry entry;
            entry.key = columnText(statement, 0);
            entry.type = columnText(statement, 1);
            entry.value = valueText(entry.type, statement, 2);
            entries.push_back(std::move(entry));
        }
        if (result != SQLITE_DONE) {
            log("KeyValueStore: cannot list the keys: %s", sqlite3_errmsg(db_.get()));
        }
        sqlite3_reset(statement);
        return entries;
    }

  private:
    explicit SqliteKeyValueStore(Database db) : db_(std::move(db)) {}

    bool prepareStatements();

    // Hands the row (column 1: the value) to `take` when `key` holds `type`.
    template <typename Take>
    void read(const std::string& key, const char* type, Take take) {
        StatementUse use(select_.get(), key);
        int result = use.step();
        if (result == SQLITE_DONE) {
            return;
        }
        if (result != SQLITE_ROW) {
            logFailure("read", key);
            return;
        }
        std::string storedType = columnText(use.get(), 0);
        if (storedType != type) {
            log("KeyValueStore: \"%s\" is stored as %s, read as %s; using the default", key.c_str(),
                storedType.c_str(), type);
            return;
        }
        if (const char* held = wrongContent(storedType, use.get(), 1)) {
            log("KeyValueStore: \"%s\" is stored as %s but holds %s; using the default",
                key.c_str(), type, held);
            return;
        }
        take(use.get());
    }

    // One statement in autocommit mode: the set is committed when it returns.
    template <typename BindValue>
    void write(const std::string& key, const char* type, BindValue bindValue) {
        StatementUse use(upsert_.get(), key);
        sqlite3_bind_text(use.get(), 2, type, -1, SQLITE_STATIC);
        bindValue(use.get());
        if (use.step() != SQLITE_DONE) {
            logFailure("store", key);
        }
    }

    void logFailure(const char* action, const std::string& key) {
        log("KeyValueStore: cannot %s \"%s\": %s", action, key.c_str(), sqlite3_errmsg(db_.get()));
    }

    // Declared first so the statements are finalized before it closes.
    Database db_;
    Statement select_;
    Statement upsert_;
    Statement delete_;
    Statement selectAll_;
};

bool prepare(sqlite3* db, const char* sql, Statement* statement) {
    sqlite3_stmt* raw = nullptr;
    int result = sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    statement->reset(raw);
    return result == SQLITE_OK;
}

bool SqliteKeyValueStore::prepareStatements() {
    sqlite3* db = db_.get();
    return prepare(db, "SELECT type, value FROM entries WHERE key = ?1", &select_) &&
           prepare(db, "INSERT OR REPLACE INTO entries (key, type, value) VALUES (?1, ?2, ?3)",
                   &upsert_) &&
           prepare(db, "DELETE FROM entries WHERE key = ?1", &delete_) &&
           prepare(db, "SELECT key, type, value FROM entries ORDER BY key", &selectAll_);
}

// The text of the first column of the first row; empty when there is none.
std::string queryText(sqlite3* db, const char* sql) {
    Statement statement;
    if (!prepare(db, sql, &statement) || sqlite3_step(statement.get()) != SQLITE_ROW) {
        return {};
    }
    return columnText(statement.get(), 0);
}

// `path` as a URI for SQLite's immutable open: every byte outside the
// unreserved set is percent-encoded, so no part of the name reads as a parameter.
std::string immutableUri(const std::string& path) {
    std::string uri = "file:";
    for (unsigned char c : path) {
        const bool unreserved = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                                (c >= '0' && c <= '9') || c == '-' || c == '.' || c == '_' ||
                                c == '~';
        if (unreserved || c == '/') {
            uri += static_cast<char>(c);
        } else {
            char escaped[4];
            std::snprintf(escaped, sizeof escaped, "%%%02X", c);
            uri += escaped;
        }
    }
    return uri + "?immutable=1";
}

std::unique_ptr<SqliteKeyValueStore> SqliteKeyValueStore::open(const std::string& path,
                                                               Access access, std::string* why) {
    const std::string name = access == Access::Immutable ? immutableUri(path) : path;
    const int flags = access == Access::Write  ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE
                      : access == Access::Read ? SQLITE_OPEN_READONLY
                                               : SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    sqlite3* raw = nullptr;
    const int result = sqlite3_open_v2(name.c_str(), &raw, flags, nullptr);
    Database db(raw);
    auto fail = [&](std::string reason) -> std::unique_ptr<SqliteKeyValueStore> {
        *why = std::move(reason);
        return nullptr;
    };
    if (result != SQLITE_OK) {
        return fail(db ? sqlite3_errmsg(db.get()) : sqlite3_errstr(result));
    }
    sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
    if (access != Access::Write) {
        // Inspection: nothing is created or changed; a file without our table fails here.
        std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(std::move(db)));
        if (!store->prepareStatements()) {
            return fail(sqlite3_errmsg(store->db_.get()));
        }
        return store;
    }
    // SQLite falls back to reading a file it may not write; every set would then fail.
    if (sqlite3_db_readonly(db.get(), "main") == 1) {
        return fail("the file is read-only");
    }
    std::string journal = queryText(db.get(), "PRAGMA journal_mode = WAL");
    if (journal.empty()) {
        return fail(sqlite3_errmsg(db.get()));
    }
    if (journal != "wal" && path != ":memory:") {
        // Still safe from a killed process; readers and the writer then block each other.
        log("KeyValueStore: %s cannot use WAL; journal mode %s", path.c_str(), journal.c_str());
    }
    // In WAL mode a commit is in the operating system's hands when it returns,
    // so a killed process loses nothing; NORMAL skips the per-commit fsync that
    // only a power cut would need, which keeps a set far below a frame.
    if (sqlite3_exec(db.get(), "PRAGMA synchronous = NORMAL", nullptr, nullptr, nullptr) !=
            SQLITE_OK ||
        sqlite3_exec(db.get(), kSchema, nullptr, nullptr, nullptr) != SQLITE_OK) {
        return fail(sqlite3_errmsg(db.get()));
    }
    std::unique_ptr<SqliteKeyValueStore> store(new SqliteKeyValueStore(std::move(db)));
    if (!store->prepareStatements()) {
        return fail(sqlite3_errmsg(store->db_.get()));
    }
    return store;
}

// Hands the reason for a store that did not open to the caller, or to the
// log when the caller did not ask for it.
std::unique_ptr<KeyValueStore> reported(std::unique_ptr<SqliteKeyValueStore> store,
                                        const std::string& path, const std::string& reason,
                                        std::string* why) {
    if (!store) {
        if (why) {
            *why = reason;
        } else {
            log("KeyValueStore: cannot open %s: %s", path.c_str(), reason.c_str());
        }
    }
    return store;
}

}  // namespace

std::unique_ptr<KeyValueStore> KeyValueStore::openFile(const std::string& path, std::string* why) {
    std::string reason;
    return reported(SqliteKeyValueStore::open(path, Access::Write, &reason), path, reason, why);
}

std::unique_ptr<KeyValueStore> KeyValueStore::openFileForReading(const std::string& path,
                                                                 std::string* why) {
    // Changes still in the write-ahead log can only be read through its "-shm"
    // index; without any, the file alone holds the store.
    std::error_code error;
    const std::uintmax_t logSize = std::filesystem::file_size(path + "-wal", error);
    const bool logHoldsChanges = !error && logSize > 0;
    std::string reason;
    std::unique_ptr<SqliteKeyValueStore> store = SqliteKeyValueStore::open(
        path, logHoldsChanges ? Access::Read : Access::Immutable, &reason);
    if (!store && logHoldsChanges && !std::filesystem::exists(path + "-shm", error)) {
        reason +=
            ": its \"-wal\" file needs a \"-shm\" file beside it, and its folder does "
            "not let one be made";
    }
    return reported(std::move(store), path, reason, why);
}

std::unique_ptr<KeyValueStore> KeyValueStore::createInMemory() {
    std::string reason;
    return reported(SqliteKeyValueStore::open(":memory:", Access::Write, &reason),
                    ":memory:", reason, nullptr);
}

}  // namespace eng
