/*
 * Checks a typed key-value store backed by SQLite: one set of tests runs both in memory and on a
 * file, and the rest need real files, such as damaged or read-only ones, rows written by raw SQL
 * and the shared instance. Values go in through the setters and come back through the getters,
 * while a log capture shows whether a default was given silently or with a complaint. Tests that
 * change file modes close the writing store first, then run the check through runUnprivileged,
 * which hands the outcome back as one string.
 */
#include "engine/platform/key_value_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/platform/file_utils.h"
#include "support/store_copy.h"
#include "support/unprivileged.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

using eng::KeyValueStore;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Read-only modes; root ignores them, so the checks on such files run
// unprivileged.
constexpr fs::perms readOnly =
    fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
// The execute bits let files inside the folder be reached by name; without the write bits none can
// be created or removed there.
constexpr fs::perms readOnlyFolder =
    readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;

enum class Backing { Memory, File };

// The same typing rules hold in memory and in a file.
class KeyValueStoreTest : public ::testing::TestWithParam<Backing> {
  protected:
    // Runs before each parameterized test, so each starts with an empty store, the file one in a
    // fresh temp folder. The null check is an ASSERT because the tests use store unchecked, and a
    // fatal failure here keeps the test body from running.
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        store = GetParam() == Backing::Memory ? KeyValueStore::createInMemory()
                                              : KeyValueStore::openFile(dir.path() + "kv.sqlite");
        ASSERT_NE(store, nullptr);
    }

    // Declared before store, so it is destroyed after it: members go in reverse order, and the
    // file is closed before its folder goes.
    ScopedTempDir dir;
    std::unique_ptr<KeyValueStore> store;
    // Built before SetUp runs, so a line logged while the store opens also breaks the tests that
    // expect an empty log.
    LogCapture logs;
};

TEST_P(KeyValueStoreTest, EveryTypeReadsBackExactly) {
    // The length is given because the text holds a NUL: 3 bytes of UTF-8, the NUL and 4 letters
    // make 8. Without it the string would end after 3 bytes, and a store that cut values at a NUL
    // would pass.
    const std::string bytes("\xe4\xb8\xad\0tail", 8);
    store->setIntegerForKey("min", INT_MIN);
    store->setIntegerForKey("max", INT_MAX);
    store->setBoolForKey("yes", true);
    store->setBoolForKey("no", false);
    store->setFloatForKey("float", 0.1f);
    store->setDoubleForKey("double", 0.1);
    store->setStringForKey("bytes", bytes);
    store->setStringForKey("empty", "");

    // Each default differs from the value stored, so a getter that fell back to it would be
    // caught. Floats are compared exactly, since a round trip must not change a bit of the value.
    EXPECT_EQ(store->getIntegerForKey("min", 7), INT_MIN);
    EXPECT_EQ(store->getIntegerForKey("max", 7), INT_MAX);
    EXPECT_TRUE(store->getBoolForKey("yes", false));
    EXPECT_FALSE(store->getBoolForKey("no", true));
    EXPECT_EQ(store->getFloatForKey("float", 7), 0.1f);
    EXPECT_EQ(store->getDoubleForKey("double", 7), 0.1);
    EXPECT_EQ(store->getStringForKey("bytes", "default"), bytes);
    EXPECT_EQ(store->getStringForKey("empty", "default"), "");
    EXPECT_THAT(logs.lines(), IsEmpty());
}

// A missing key is an ordinary case and stays silent, unlike a key stored under another type. The
// reads must not create the key either, which the hasKey and allEntries checks confirm.
TEST_P(KeyValueStoreTest, MissingKeyGivesTheDefaultAndWritesNothing) {
    EXPECT_EQ(store->getIntegerForKey("k", 42), 42);
    EXPECT_TRUE(store->getBoolForKey("k", true));
    EXPECT_EQ(store->getFloatForKey("k", 1.5f), 1.5f);
    EXPECT_EQ(store->getDoubleForKey("k", 2.5), 2.5);
    EXPECT_EQ(store->getStringForKey("k", "fallback"), "fallback");

    EXPECT_FALSE(store->hasKey("k"));
    EXPECT_THAT(store->allEntries(), IsEmpty());
    EXPECT_THAT(logs.lines(), IsEmpty());
}

TEST_P(KeyValueStoreTest, ReadUnderAnotherTypeGivesTheDefaultAndLogs) {
    using Set = std::function<void(KeyValueStore&)>;
    // Each read returns its default when the key holds anything else.
    using Read = std::function<bool(KeyValueStore&)>;
    // Every setter writes the same key, so each outer round replaces the value and its type. With
    // 5 stored types and 5 reads less the matching ones, 20 pairs are tried. The values are ones a
    // conversion would accept: an int 1 read as bool would give true, not the default false.
    const std::pair<const char*, Set> stored[] = {
        {"int", [](KeyValueStore& s) { s.setIntegerForKey("k", 1); }},
        {"bool", [](KeyValueStore& s) { s.setBoolForKey("k", true); }},
        {"float", [](KeyValueStore& s) { s.setFloatForKey("k", 1); }},
        {"double", [](KeyValueStore& s) { s.setDoubleForKey("k", 1); }},
        {"string", [](KeyValueStore& s) { s.setStringForKey("k", "1"); }},
    };
    const std::pair<const char*, Read> reads[] = {
        {"int", [](KeyValueStore& s) { return s.getIntegerForKey("k", -5) == -5; }},
        {"bool", [](KeyValueStore& s) { return !s.getBoolForKey("k", false); }},
        {"float", [](KeyValueStore& s) { return s.getFloatForKey("k", -5) == -5; }},
        {"double", [](KeyValueStore& s) { return s.getDoubleForKey("k", -5) == -5; }},
        {"string", [](KeyValueStore& s) { return s.getStringForKey("k", "d") == "d"; }},
    };
    for (const auto& [storedType, set] : stored) {
        set(*store);
        for (const auto& [readType, readGivesDefault] : reads) {
            if (std::string(storedType) == readType) {
                continue;
            }
            SCOPED_TRACE(std::string(storedType) + " read as " + readType);
            EXPECT_TRUE(readGivesDefault(*store));
            // take() also empties the capture, so each pair must log exactly one line of its own.
            // Reading with lines() would pile up the lines of earlier pairs.
            EXPECT_THAT(logs.take(), ElementsAre(HasSubstr(std::string("\"k\" is stored as ") +
                                                           storedType + ", read as " + readType)));
        }
    }
}

// Storing a string over an int must leave one entry, not one per type. Deleting a key that was
// never set is allowed and logs nothing.
TEST_P(KeyValueStoreTest, SetReplacesValueAndTypeAndDeleteRemoves) {
    store->setIntegerForKey("k", 1);
    store->setIntegerForKey("k", 2);
    EXPECT_EQ(store->getIntegerForKey("k"), 2);
    store->setStringForKey("k", "two");
    EXPECT_EQ(store->getStringForKey("k"), "two");
    ASSERT_EQ(store->allEntries().size(), 1u);
    EXPECT_EQ(store->allEntries()[0].type, "string");

    store->deleteValueForKey("k");
    store->deleteValueForKey("never set");
    EXPECT_FALSE(store->hasKey("k"));
    EXPECT_EQ(store->getStringForKey("k", "gone"), "gone");
    EXPECT_THAT(logs.lines(), IsEmpty());
}

TEST_P(KeyValueStoreTest, KeysAreDataNeverSql) {
    // Keys with quotes, an SQL statement, printf directives and non-ASCII text would break a store
    // that pasted them into a query or a format. Each is stored with its index, so a key mistaken
    // for another reads back the wrong number.
    const std::string keys[] = {"'; DROP TABLE entries; --", "a\"b", "%s%n", "", "中文"};
    for (size_t i = 0; i < std::size(keys); ++i) {
        store->setIntegerForKey(keys[i], static_cast<int>(i));
    }
    for (size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(store->getIntegerForKey(keys[i], -1), static_cast<int>(i));
    }
    EXPECT_EQ(store->allEntries().size(), std::size(keys));
}

// The keys are set as b, a, c, d, e to show that the listing sorts by key instead of keeping
// insertion order. The float must print as 0.1, not as the longer digits it has once widened to
// double.
TEST_P(KeyValueStoreTest, AllEntriesListsKeysInOrderWithTypeAndText) {
    store->setIntegerForKey("b", -3);
    store->setFloatForKey("a", 0.1f);
    store->setBoolForKey("c", true);
    store->setDoubleForKey("d", 0.1);
    store->setStringForKey("e", "hi there");

    std::vector<std::string> rows;
    for (const KeyValueStore::Entry& e : store->allEntries()) {
        rows.push_back(e.key + " " + e.type + " " + e.value);
    }
    EXPECT_THAT(rows, ElementsAre("a float 0.1", "b int -3", "c bool true", "d double 0.1",
                                  "e string hi there"));
}

INSTANTIATE_TEST_SUITE_P(KeyValueStore, KeyValueStoreTest,
                         ::testing::Values(Backing::Memory, Backing::File), [](const auto& info) {
                             return info.param == Backing::Memory ? "Memory" : "File";
                         });

// Asks through a separate read-only connection, so the answer comes from the file and not from the
// store's own settings. Gives an empty string when the file cannot be opened or queried.
std::string journalMode(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        // Copied at once, because the text belongs to the statement and is gone after
        // sqlite3_finalize.
        mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    // Finalized before the close: sqlite3_close refuses to close a connection that still has a
    // statement. Finalizing null, when the prepare failed, does nothing.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return mode;
}

TEST(KeyValueStoreFile, ValuesOutliveTheStoreInAWalFile) {
    ScopedTempDir dir;
    ASSERT_FALSE(dir.path().empty());
    std::string path = dir.path() + "kv.sqlite";
    // The temporary store is destroyed at the end of this statement, so the later read must come
    // from the file. WAL mode is recorded in the database file, which is why journalMode still
    // sees it.
    KeyValueStore::openFile(path)->setStringForKey("name", "kept");

    EXPECT_EQ(journalMode(path), "wal");
    EXPECT_EQ(KeyValueStore::openFile(path)->getStringForKey("name"), "kept");
}

TEST(KeyValueStoreFile, UnusableFileGivesNullWithSqlitesReason) {
    ScopedTempDir dir;
    ASSERT_FALSE(dir.path().empty());
    // The temporary stream is flushed and closed at the end of this statement, so the whole
    // content is on disk before the store tries to open it.
    std::ofstream(dir.path() + "garbage.sqlite") << std::string(4096, 'x');
    const std::string missingFolder = dir.path() + "no/such/folder/kv.sqlite";
    const std::string garbage = dir.path() + "garbage.sqlite";
    LogCapture logs;

    EXPECT_EQ(KeyValueStore::openFile(missingFolder), nullptr);
    EXPECT_EQ(KeyValueStore::openFile(garbage), nullptr);
    EXPECT_THAT(logs.take(),
                ElementsAre("KeyValueStore: cannot open " + missingFolder +
                                ": unable to open database file",
                            "KeyValueStore: cannot open " + garbage + ": file is not a database"));

    // A caller that asks for the reason gets it instead of a log line.
    std::string why;
    // The take() above emptied the capture, so the last check in this test covers just the calls
    // that were given a string for the reason.
    EXPECT_EQ(KeyValueStore::openFile(garbage, &why), nullptr);
    EXPECT_EQ(why, "file is not a database");
    why.clear();
    EXPECT_EQ(KeyValueStore::openFileForReading(garbage, &why), nullptr);
    EXPECT_EQ(why, "file is not a database");
    EXPECT_THAT(logs.lines(), IsEmpty());
}

// Rows as another program (or a hand edit) may have left them, with the type
// tag the getter asks for.
TEST(KeyValueStoreFile, ContentItsTypeDoesNotStoreGivesTheDefaultAndLogs) {
    ScopedTempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string path = dir.path() + "kv.sqlite";
    std::unique_ptr<KeyValueStore> store = KeyValueStore::openFile(path);
    ASSERT_NE(store, nullptr);
    // A second connection to the same file, open beside the store, writes rows the setters would
    // not make. Each statement commits by itself, so the store's next read sees it.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);

    // Each read gives "default" when it returns its default.
    using Read = std::function<std::string(KeyValueStore&)>;
    // The fallback -5 is not among the integers stored below, so getting it back means the default
    // was used. readBool works the other way round: its default is true, so a stored 0 has to come
    // back as false.
    const Read readInt = [](KeyValueStore& s) {
        const int value = s.getIntegerForKey("k", -5);
        return value == -5 ? "default" : std::to_string(value);
    };
    const Read readBool = [](KeyValueStore& s) {
        return s.getBoolForKey("k", true) ? "default" : "false";
    };
    const Read readFloat = [](KeyValueStore& s) {
        const float value = s.getFloatForKey("k", -5);
        return value == -5 ? "default" : std::to_string(value);
    };
    const Read readDouble = [](KeyValueStore& s) {
        const double value = s.getDoubleForKey("k", -5);
        return value == -5 ? "default" : std::to_string(value);
    };
    const Read readString = [](KeyValueStore& s) { return s.getStringForKey("k", "default"); };
    struct Case {
        const char* type;
        const char* value;  // an SQL literal
        Read read;
        const char* result;
        const char* held;  // the log's words; null: read without a log
    };
    // The integers sit at the edges: 4294967296 is 2^32 and would become 0 if cut to 32 bits, and
    // -2147483649 is one below the smallest int, while -2147483648 is that smallest int and is
    // read. 1e300 is far above float's largest value, about 3.4e38. A whole number under "float"
    // is accepted: 2 reads as 2.000000.
    const Case cases[] = {
        {"int", "'12'", readInt, "default", "text"},
        {"int", "4294967296", readInt, "default", "an integer beyond 32 bits"},
        {"int", "-2147483649", readInt, "default", "an integer beyond 32 bits"},
        {"int", "-2147483648", readInt, "-2147483648", nullptr},
        {"int", "1.5", readInt, "default", "a real number"},
        {"int", "NULL", readInt, "default", "no value"},
        {"bool", "'false'", readBool, "default", "text"},
        {"bool", "0", readBool, "false", nullptr},
        {"float", "1e300", readFloat, "default", "a number beyond float's range"},
        {"float", "2", readFloat, "2.000000", nullptr},
        {"double", "x'00'", readDouble, "default", "a blob"},
        {"string", "42", readString, "default", "an integer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.type) + " holding " + c.value);
        // The value goes in as an SQL literal, not as quoted text, so SQLite gives it the storage
        // class under test: the first case runs VALUES ('k', 'int', '12'), which stores text. OR
        // REPLACE lets each case overwrite the row of the one before.
        const std::string sql = std::string("INSERT OR REPLACE INTO entries VALUES ('k', '") +
                                c.type + "', " + c.value + ")";
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        LogCapture logs;
        EXPECT_EQ(c.read(*store), c.result);
        if (c.held) {
            EXPECT_THAT(logs.lines(),
                        ElementsAre(std::string("KeyValueStore: \"k\" is stored as ") + c.type +
                                    " but holds " + c.held + "; using the default"));
        } else {
            EXPECT_THAT(logs.lines(), IsEmpty());
        }
    }
    sqlite3_close(db);
}

TEST(KeyValueStoreFile, AReadOnlyFileIsRefusedForWriting) {
    ScopedTempDir dir;
    ASSERT_FALSE(dir.path().empty());
    const std::string path = dir.path() + "kv.sqlite";
    KeyValueStore::openFile(path)->setIntegerForKey("level", 3);
    // The folder stays open to every user, so the refusal can come only from the mode of the file
    // itself.
    fs::permissions(dir.path(), fs::perms::all);
    fs::permissions(path, readOnly);

    // SQLite would open it for reading only, and every set would fail.
    EXPECT_EQ(testing_support::runUnprivileged([&] {
                  std::string why;
                  // The condition is evaluated first, so the reason is filled in before it is
                  // returned.
                  return KeyValueStore::openFile(path, &why) ? "opened" : why;
              }),
              "the file is read-only");
}

// Removes what `folder` holds and opens it to every user.
void emptyFolder(const std::string& folder) {
    // Comes first because an earlier case may have left the folder read-only, and removing an
    // entry needs write permission on the folder.
    fs::permissions(folder, fs::perms::all);
    // Paths are gathered before anything is removed, since a directory iterator makes no promise
    // about entries deleted while it runs.
    std::vector<fs::path> entries;
    for (const auto& entry : fs::directory_iterator(folder))
        entries.push_back(entry.path());
    for (const fs::path& entry : entries)
        fs::remove(entry);
}

// Inspection reads what a writer would see and makes nothing beside the store
// but the "-shm" file that changes in its log need.
TEST(KeyValueStoreFile, OpenForReadingWritesNothingBesideTheStore) {
    // A store with changes in its log is built in source and copied to dir, so the files made
    // while building it do not count among those found beside the tested store.
    ScopedTempDir source;
    ScopedTempDir dir;
    ASSERT_FALSE(source.path().empty());
    ASSERT_FALSE(dir.path().empty());
    struct Case {
        const char* what;
        bool changesInTheLog;
        bool readOnlyFolder;
        std::vector<std::string> filesAfter;  // beside the store, sorted
        const char* read;                     // "level name", or the reason it failed
    };
    // "3 in the log" is right only if the reader takes the -wal file into account: the name was
    // first stored as "kept" and replaced later. In the writable folder that read leaves a -shm
    // file behind; in the read-only one it cannot be made, so opening fails with a reason.
    const Case cases[] = {
        {"a checkpointed store", false, false, {}, "3 kept"},
        {"a checkpointed store in a read-only folder", false, true, {}, "3 kept"},
        {"changes in the log", true, false, {"kv.sqlite-shm", "kv.sqlite-wal"}, "3 in the log"},
        {"changes in the log in a read-only folder",
         true,
         true,
         {"kv.sqlite-wal"},
         "unable to open database file: its \"-wal\" file needs a \"-shm\" file beside it, and "
         "its folder does not let one be made"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        emptyFolder(source.path());
        emptyFolder(dir.path());
        const std::string path = dir.path() + "kv.sqlite";
        if (c.changesInTheLog) {
            KeyValueStore::openFile(source.path() + "kv.sqlite")->setStringForKey("name", "kept");
            testing_support::copyStoreWithChangesInItsLog(
                source.path() + "kv.sqlite", path, [](KeyValueStore& store) {
                    store.setIntegerForKey("level", 3);
                    store.setStringForKey("name", "in the log");
                });
        } else {
            // The writer closes at the end of this block, before the modes change. Closing the
            // last connection moves the log into the database and removes the -wal and -shm files,
            // which gives the checkpointed store these cases need.
            std::unique_ptr<KeyValueStore> writer = KeyValueStore::openFile(path);
            writer->setIntegerForKey("level", 3);
            writer->setStringForKey("name", "kept");
        }
        for (const auto& entry : fs::directory_iterator(dir.path()))
            fs::permissions(entry.path(), readOnly);
        // The member of the case is a flag; the name without "c." is the set of modes declared at
        // the top.
        if (c.readOnlyFolder)
            fs::permissions(dir.path(), readOnlyFolder);

        // The store is destroyed before the lambda returns, so the folder is listed only after the
        // reader has closed.
        const std::string read = testing_support::runUnprivileged([&] {
            std::string why;
            std::unique_ptr<KeyValueStore> store = KeyValueStore::openFileForReading(path, &why);
            if (!store)
                return why;
            return std::to_string(store->getIntegerForKey("level")) + " " +
                   store->getStringForKey("name");
        });
        EXPECT_EQ(read, c.read);
        std::vector<std::string> beside;
        for (const auto& entry : fs::directory_iterator(dir.path())) {
            if (entry.path().filename() != "kv.sqlite")
                beside.push_back(entry.path().filename().string());
        }
        // Directory order is unspecified, while filesAfter is written sorted.
        std::sort(beside.begin(), beside.end());
        EXPECT_EQ(beside, c.filesAfter);
    }
    // The last case leaves the folder without write permission, which would keep an ordinary user
    // from removing its files.
    fs::permissions(dir.path(), fs::perms::all);
}

TEST(KeyValueStoreFile, OpenForReadingTakesAFileNameOfAnyCharacters) {
    ScopedTempDir dir;
    ASSERT_FALSE(dir.path().empty());
    // In an SQLite URI filename %41 stands for "A", "?" starts the parameters and "#" the
    // fragment. If any of them were taken that way, the reader would look for another file than
    // the one openFile wrote.
    const std::string path = dir.path() + "a %41?b=1#c.sqlite";
    KeyValueStore::openFile(path)->setIntegerForKey("level", 3);
    std::unique_ptr<KeyValueStore> store = KeyValueStore::openFileForReading(path);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->getIntegerForKey("level"), 3);
}

// The game's instance, over a temp writable path; the real one is never touched.
class KeyValueStoreInstance : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        // The path is set before the instance is dropped, so the next instance() call opens its
        // file in the temp folder.
        eng::FileUtils::instance().setWritablePath(dir.path());
        KeyValueStore::setInstance(nullptr);
    }
    void TearDown() override {
        // Drops the store while its folder still exists; dir is destroyed only after TearDown.
        KeyValueStore::setInstance(nullptr);
        eng::FileUtils::instance().setWritablePath(eng::FileUtils::writablePathFromEnvironment());
    }

    ScopedTempDir dir;
};

TEST_F(KeyValueStoreInstance, OpensUserDefaultInTheWritablePathUnlessOneIsInstalled) {
    KeyValueStore::instance().setIntegerForKey("level", 3);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() + "UserDefault.sqlite"));

    // The in-memory store hides the file without erasing it: once it is dropped, instance() opens
    // the file again and finds the 3 written at the start.
    KeyValueStore::setInstance(KeyValueStore::createInMemory());
    EXPECT_FALSE(KeyValueStore::instance().hasKey("level"));

    KeyValueStore::setInstance(nullptr);
    EXPECT_EQ(KeyValueStore::instance().getIntegerForKey("level"), 3);
}

TEST_F(KeyValueStoreInstance, AFileItCannotWriteFallsBackToMemoryAndSaysSoOnce) {
    const std::string file = dir.path() + "UserDefault.sqlite";
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a folder in its place", [&] { fs::create_directory(file); },
         "unable to open database file"},
        {"a read-only file",
         [&] {
             KeyValueStore::openFile(file)->setIntegerForKey("level", 1);
             fs::permissions(file, readOnly);
         },
         "the file is read-only"},
    };
    // Open to every user, so that the failure comes from what stands at the file's path and not
    // from the folder.
    fs::permissions(dir.path(), fs::perms::all);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all handles both the folder left by the first case and a path where nothing
        // exists yet.
        fs::remove_all(file);
        c.make();
        // The second case expects its own reason although the instance is not reset in between, so
        // an instance made inside this call must not live on into the next.
        const std::string run = testing_support::runUnprivileged([] {
            LogCapture logs;
            KeyValueStore::instance().setIntegerForKey("level", 3);
            KeyValueStore::instance().setIntegerForKey("level", 4);
            std::string report =
                "level " + std::to_string(KeyValueStore::instance().getIntegerForKey("level"));
            for (const std::string& line : logs.lines())
                report += "\n" + line;
            return report;
        });
        // The whole report is compared, so a second warning from the later instance() calls would
        // fail. Level 4 shows that those calls shared one store in memory.
        EXPECT_EQ(run, "level 4\nKeyValueStore: cannot open " + file + ": " + c.reason +
                           "; keeping values in memory for this run");
    }
}

}  // namespace
