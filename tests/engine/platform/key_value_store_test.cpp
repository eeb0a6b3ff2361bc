#include "engine/platform/key_value_store.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <functional>

#include "engine/platform/file_utils.h"
#include "test_support.h"

namespace {

using eng::KeyValueStore;
using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

enum class Backing { Memory, File };

// The same typing rules hold in memory and in a file.
class KeyValueStoreTest : public ::testing::TestWithParam<Backing> {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        store = GetParam() == Backing::Memory ? KeyValueStore::createInMemory()
                                              : KeyValueStore::openFile(dir.path() + "kv.sqlite");
        ASSERT_NE(store, nullptr);
    }

    ScopedTempDir dir;
    std::unique_ptr<KeyValueStore> store;
    LogCapture logs;
};

TEST_P(KeyValueStoreTest, EveryTypeReadsBackExactly) {
    const std::string bytes("\xe4\xb8\xad\0tail", 8);
    store->setIntegerForKey("min", INT_MIN);
    store->setIntegerForKey("max", INT_MAX);
    store->setBoolForKey("yes", true);
    store->setBoolForKey("no", false);
    store->setFloatForKey("float", 0.1f);
    store->setDoubleForKey("double", 0.1);
    store->setStringForKey("bytes", bytes);
    store->setStringForKey("empty", "");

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
            EXPECT_THAT(logs.take(), ElementsAre(HasSubstr(std::string("\"k\" is stored as ") +
                                                           storedType + ", read as " + readType)));
        }
    }
}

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

std::string journalMode(const std::string& path) {
    sqlite3* db = nullptr;
    sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string mode;
    if (sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW) {
        mode = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return mode;
}

TEST(KeyValueStoreFile, ValuesOutliveTheStoreInAWalFile) {
    ScopedTempDir dir;
    ASSERT_FALSE(dir.path().empty());
    std::string path = dir.path() + "kv.sqlite";
    KeyValueStore::openFile(path)->setStringForKey("name", "kept");

    EXPECT_EQ(journalMode(path), "wal");
    EXPECT_EQ(KeyValueStore::openFile(path)->getStringForKey("name"), "kept");
}

TEST(KeyValueStoreFile, UnusableFileLogsAndGivesNull) {
    ScopedTempDir dir;
    ASSERT_FALSE(dir.path().empty());
    std::ofstream(dir.path() + "garbage.sqlite") << std::string(4096, 'x');
    LogCapture logs;

    EXPECT_EQ(KeyValueStore::openFile(dir.path() + "no/such/folder/kv.sqlite"), nullptr);
    EXPECT_EQ(KeyValueStore::openFile(dir.path() + "garbage.sqlite"), nullptr);
    EXPECT_THAT(logs.lines(),
                ElementsAre(HasSubstr("cannot open " + dir.path() + "no/such/folder/kv.sqlite"),
                            HasSubstr("cannot open " + dir.path() + "garbage.sqlite")));
}

// The game's instance, over a temp writable path; the real one is never touched.
class KeyValueStoreInstance : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        eng::FileUtils::instance().setWritablePath(dir.path());
        KeyValueStore::setInstance(nullptr);
    }
    void TearDown() override {
        KeyValueStore::setInstance(nullptr);
        eng::FileUtils::instance().setWritablePath(eng::FileUtils::writablePathFromEnvironment());
    }

    ScopedTempDir dir;
};

TEST_F(KeyValueStoreInstance, OpensUserDefaultInTheWritablePathUnlessOneIsInstalled) {
    KeyValueStore::instance().setIntegerForKey("level", 3);
    EXPECT_TRUE(std::filesystem::is_regular_file(dir.path() + "UserDefault.sqlite"));

    KeyValueStore::setInstance(KeyValueStore::createInMemory());
    EXPECT_FALSE(KeyValueStore::instance().hasKey("level"));

    KeyValueStore::setInstance(nullptr);
    EXPECT_EQ(KeyValueStore::instance().getIntegerForKey("level"), 3);
}

TEST_F(KeyValueStoreInstance, UnusableFileFallsBackToMemory) {
    std::filesystem::create_directory(dir.path() + "UserDefault.sqlite");
    LogCapture logs;

    KeyValueStore::instance().setIntegerForKey("level", 3);
    EXPECT_EQ(KeyValueStore::instance().getIntegerForKey("level"), 3);
    EXPECT_THAT(logs.lines(), ElementsAre(HasSubstr("cannot open"),
                                          HasSubstr("keeping values in memory for this run")));
}

}  // namespace
