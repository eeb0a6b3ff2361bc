// Runs the built headless host's `state` command on a store made here.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/key_value_store.h"
#include "engine/platform/test_support.h"
#include "support/headless_host_fixture.h"
#include "support/host_runner.h"
#include "support/store_copy.h"
#include "support/temp_dir.h"

namespace {

// Takes the list by value because it puts the command name in front of it, so the tests pass only
// what follows `state`.
testing_support::HostRun runState(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "state");
    return testing_support::runHeadlessHost(arguments);
}

// Gives each test its own new folder to hold the store. The folder's path ends in a separator, so
// the tests append the file name to it directly.
class StateCommandTest : public testing_support::HeadlessHostFixture {
  protected:
    void SetUp() override {
        HeadlessHostFixture::SetUp();
        // With an empty path the store would be opened relative to the working directory. A fatal
        // failure in SetUp makes gtest skip the test body, so that can't happen.
        ASSERT_FALSE(data_.path().empty());
    }

    ScopedTempDir data_;
};

// The keys are set in an order that is not alphabetical, so an ascending printout can't come from
// the order of insertion.
TEST_F(StateCommandTest, PrintsEveryKeyInAscendingOrderWithItsType) {
    {
        // The inner block ends the handle's scope before the host, a separate process, opens the
        // same file.
        auto store = eng::KeyValueStore::openFile(data_.path() + "UserDefault.sqlite");
        ASSERT_TRUE(store);
        store->setIntegerForKey("jewel_number", 120);
        store->setBoolForKey("is_remove_ads", true);
        // 62.5 is exact in both float and double, which is why the printed number can be compared
        // for equality below.
        store->setFloatForKey("sort_acht_percent_0", 62.5f);
        // Non-ASCII text and embedded quotes check that the printer keeps UTF-8 and escapes
        // quotes.
        store->setStringForKey("user_name", "玩家 \"007\"");
        store->setIntegerForKey("all_star", -3);
    }
    const testing_support::HostRun run = runState({"--data", data_.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;

    rapidjson::Document doc;
    doc.Parse(run.out.c_str());
    ASSERT_FALSE(doc.HasParseError()) << run.out;
    ASSERT_TRUE(doc.IsObject());
    std::vector<std::string> keys;
    // rapidjson keeps members in the order of the text, so this vector is the printed order and
    // one comparison checks both the set of keys and their order.
    for (const auto& member : doc.GetObject())
        keys.emplace_back(member.name.GetString());
    EXPECT_EQ(keys, (std::vector<std::string>{"all_star", "is_remove_ads", "jewel_number",
                                              "sort_acht_percent_0", "user_name"}));
    // The getters are valid only for a member of the matching JSON type, so these lines check
    // types as well as values: the flag has to come out as true and not as 1.
    EXPECT_EQ(doc["all_star"].GetInt(), -3);
    EXPECT_TRUE(doc["is_remove_ads"].GetBool());
    EXPECT_EQ(doc["jewel_number"].GetInt(), 120);
    EXPECT_EQ(doc["sort_acht_percent_0"].GetDouble(), 62.5);
    EXPECT_STREQ(doc["user_name"].GetString(), "玩家 \"007\"");
}

TEST_F(StateCommandTest, EmptyStoreIsAnEmptyObject) {
    // Opening is enough to make the file. Without this line the folder would have no store, and
    // the command would fail as in the next test.
    eng::KeyValueStore::openFile(data_.path() + "UserDefault.sqlite");
    const testing_support::HostRun run = runState({"--data", data_.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    rapidjson::Document doc;
    doc.Parse(run.out.c_str());
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc.MemberCount(), 0u);
}

// A missing store is an error, unlike an empty one, which prints an empty object with exit code 0.
TEST_F(StateCommandTest, FolderWithoutAStoreFailsOnStderr) {
    const testing_support::HostRun run = runState({"--data", data_.path()});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "state: no key-value store at " + data_.path() + "UserDefault.sqlite\n");
    // Had the command made the file while looking for it, a second run would find an empty store
    // and succeed.
    EXPECT_FALSE(std::filesystem::exists(data_.path() + "UserDefault.sqlite"));
}

TEST_F(StateCommandTest, ReadingMakesNothingBesideTheStore) {
    // The handle is a temporary that ends with the statement, so the change is made and the store
    // let go before the host starts.
    eng::KeyValueStore::openFile(data_.path() + "UserDefault.sqlite")->setIntegerForKey("a", 1);
    const testing_support::HostRun run = runState({"--data", data_.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(data_.path()))
        files.push_back(entry.path().filename().string());
    // A journal, "-wal" or "-shm" file left by the reader would show up as a second name.
    // Directory order is unspecified, but with one expected entry it doesn't matter.
    EXPECT_EQ(files, std::vector<std::string>{"UserDefault.sqlite"});
}

// Changes still in the "-wal" file can only be read through a "-shm" file,
// which a read-only folder does not let the command make.
TEST_F(StateCommandTest, ChangesInTheLogOfAReadOnlyFolderWithoutShmFailWithTheReason) {
    // The store is first made in a folder of its own and then copied into data_, so that the copy
    // arrives with its change still in the log.
    const testing_support::TempDir source;
    ASSERT_FALSE(source.path().empty());
    const std::string file = data_.path() + "UserDefault.sqlite";
    testing_support::copyStoreWithChangesInItsLog(
        source.path() + "UserDefault.sqlite", file,
        [](eng::KeyValueStore& store) { store.setIntegerForKey("a", 1); });
    namespace fs = std::filesystem;
    // Read bits alone, for owner, group and others: whichever user the host runs as can read both
    // files and write neither.
    const fs::perms readable =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(file, readable);
    fs::permissions(file + "-wal", readable);
    // The folder keeps its execute bits, since without them the files inside could not be opened
    // at all. It loses its write bits, which is what stops a "-shm" file from being made.
    fs::permissions(data_.path(), readable | fs::perms::owner_exec | fs::perms::group_exec |
                                      fs::perms::others_exec);

    // Root passes over permission bits, so a host run as root could still make the "-shm" file and
    // the failure would not appear.
    const testing_support::HostRun run =
        testing_support::runHeadlessHostUnprivileged({"state", "--data", data_.path()});
    // Write permission comes back before the checks, because the files in the folder can't be
    // deleted without it when the temporary folder is cleaned up.
    fs::permissions(data_.path(), fs::perms::owner_all);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "state: " + file +
                           " is not a readable key-value store (unable to open database file: "
                           "its \"-wal\" file needs a \"-shm\" file beside it, and its folder "
                           "does not let one be made)\n");
}

TEST_F(StateCommandTest, WrongArgumentsShowTheUsage) {
    // Covers no arguments, an option without its value, an unknown option, a stray extra word,
    // --write without --data, a repeated --data and an empty file name. An empty name counts as
    // wrong usage, not as a file that can't be read.
    const std::vector<std::vector<std::string>> wrong = {
        {},
        {"--data"},
        {"--dir", "/tmp"},
        {"--data", "a", "b"},
        {"--write", "a.json"},
        {"--data", "a", "--write"},
        {"--data", "a", "--data", "b"},
        {"--data", "a", "--write", ""},
    };
    for (const std::vector<std::string>& arguments : wrong) {
        const testing_support::HostRun run = runState(arguments);
        // Exit code 2 means wrong usage; 1 is for well-formed commands that fail. The count in the
        // message only narrows the case down, as several lists have the same length.
        EXPECT_EQ(run.exitCode, 2) << arguments.size() << " arguments";
        EXPECT_EQ(run.err, "usage: state --data DIR [--write FILE]\n");
    }
}

// `state --write`: the keys of a JSON object written into the store, each in
// its JSON type.
class StateWriteTest : public StateCommandTest {
  protected:
    // Writes `json` to a file and runs `state --data DIR --write FILE`.
    testing_support::HostRun write(const std::string& json, const std::string& dataDir) {
        // The name is the same on each call, so a later call replaces the earlier JSON, and tests
        // can rebuild the path to compare it with error messages.
        const std::string file = files_.path() + "state.json";
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the host reads the file. Binary mode keeps the bytes as given.
        std::ofstream(file, std::ios::binary) << json;
        // --write comes first here, while AFileThatCannotBeReadIsSaid puts --data first, so both
        // orders are exercised.
        return runState({"--write", file, "--data", dataDir});
    }

    std::string storeFile() const { return data_.path() + "UserDefault.sqlite"; }

    // Kept apart from data_, so the JSON input never lies beside the store.
    ScopedTempDir files_;
};

TEST_F(StateWriteTest, WhatItWritesIsWhatStatePrints) {
    // The text must already be in the printer's own form, with ascending keys and four-space
    // indents, because it is compared as a string below. The values sit at edges: 2147483647 is
    // the largest 32-bit integer, 3.0 must not shrink to 3, and 1e-300 is too small for a float,
    // so it survives only as a double.
    const std::string json = R"({
    "all_star": -3,
    "best_score_1001": 2147483647,
    "is_finish_newbie_guide": true,
    "is_remove_ads": false,
    "last_login": "2026-12-27 玩家 \"007\"",
    "rate": 3.0,
    "ratio": 0.1,
    "tiny": 1e-300
})";
    // A folder that is not there yet is made.
    const std::string dataDir = data_.path() + "new/data";
    // This folder path has no trailing separator, unlike data_.path(), so the command has to
    // supply one itself.
    const testing_support::HostRun written = write(json, dataDir);
    ASSERT_EQ(written.exitCode, 0) << written.err;
    EXPECT_EQ(written.out, "");

    const testing_support::HostRun printed = runState({"--data", dataDir});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    EXPECT_EQ(printed.out, json + "\n");

    // The printed text can't show which type a number was stored as, so the entries are read back
    // directly. For example, 3.0 has to be a double although its value is whole.
    auto store = eng::KeyValueStore::openFileForReading(dataDir + "/UserDefault.sqlite");
    ASSERT_TRUE(store);
    std::vector<std::string> types;
    for (const eng::KeyValueStore::Entry& entry : store->allEntries())
        types.push_back(entry.key + ":" + entry.type);
    EXPECT_EQ(types, (std::vector<std::string>{
                         "all_star:int", "best_score_1001:int", "is_finish_newbie_guide:bool",
                         "is_remove_ads:bool", "last_login:string", "rate:double",
                         "ratio:double", "tiny:double"}));
}

// A plain JSON number becomes an int or a double, so a float is asked for with an object whose one
// member is "float". The 100 shows that a whole number is accepted there too.
TEST_F(StateWriteTest, TypedFloatIsStoredAsFloat) {
    const testing_support::HostRun run =
        write(R"({"sort_acht_percent_0": {"float": 100}, "half": {"float": 0.5}})", data_.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto store = eng::KeyValueStore::openFileForReading(storeFile());
    ASSERT_TRUE(store);
    // The default of -1 differs from both expected values, so a key that was not written can't
    // pass.
    EXPECT_EQ(store->getFloatForKey("sort_acht_percent_0", -1), 100.0f);
    EXPECT_EQ(store->getFloatForKey("half", -1), 0.5f);
}

// Writing merges into an existing store: gold_number is not in the JSON and stays 80, while
// user_name changes from the integer 7 to a string.
TEST_F(StateWriteTest, KeysItDoesNotNameKeepTheirValuesAndNamedOnesTakeTheNewType) {
    {
        auto store = eng::KeyValueStore::openFile(storeFile());
        ASSERT_TRUE(store);
        store->setIntegerForKey("gold_number", 80);
        store->setIntegerForKey("user_name", 7);
    }
    const testing_support::HostRun run = write(R"({"user_name": "ann"})", data_.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    auto store = eng::KeyValueStore::openFileForReading(storeFile());
    ASSERT_TRUE(store);
    EXPECT_EQ(store->getIntegerForKey("gold_number"), 80);
    EXPECT_EQ(store->getStringForKey("user_name"), "ann");
}

// The objects here begin with a valid "a", so a command that stored keys as it met them would
// leave a store behind. The missing file shows that the whole input is checked before anything is
// written.
TEST_F(StateWriteTest, RefusesWhatTheStoreHasNoTypeForAndWritesNothing) {
    struct Case {
        const char* json;
        const char* message;  // after "state: FILE: "
    };
    // The numbers lie just past the limits: 2147483648 and -2147483649 are one beyond the 32-bit
    // range, and 1e39 exceeds the largest float, about 3.4e38. A "float" object with a string
    // value or a second member is treated as a plain object. In {"a": 1,} the closing brace is the
    // character at offset 8, where a name was expected.
    const Case cases[] = {
        {R"({"a": 1, "gone": null})",
         "key \"gone\" holds null, which the store has no type for"},
        {R"({"a": 1, "songs": [1001]})",
         "key \"songs\" holds an array, which the store has no type for"},
        {R"({"a": 1, "player": {"gold": 3}})",
         "key \"player\" holds an object, which the store has no type for"},
        {R"({"a": 1, "p": {"float": 1e39}})",
         "key \"p\" holds a float out of range, which the store has no type for"},
        {R"({"a": 1, "p": {"float": "100"}})",
         "key \"p\" holds an object, which the store has no type for"},
        {R"({"a": 1, "p": {"float": 100, "int": 1}})",
         "key \"p\" holds an object, which the store has no type for"},
        {R"({"a": 1, "big": 2147483648})",
         "key \"big\" holds an integer beyond 32 bits, which the store has no type for"},
        {R"({"a": 1, "low": -2147483649})",
         "key \"low\" holds an integer beyond 32 bits, which the store has no type for"},
        {R"([{"a": 1}])", "not a JSON object"},
        {R"({"a": 1,})", "not JSON (Missing a name for object member. at offset 8)"},
        {"", "not JSON (The document is empty. at offset 0)"},
    };
    const std::string file = files_.path() + "state.json";
    // The cases share one data folder, so if one of them made the store, the later ones would fail
    // their existence check as well.
    for (const Case& c : cases) {
        const testing_support::HostRun run = write(c.json, data_.path());
        EXPECT_EQ(run.exitCode, 1) << c.json;
        EXPECT_EQ(run.err, "state: " + file + ": " + c.message + "\n") << c.json;
        EXPECT_FALSE(std::filesystem::exists(storeFile())) << c.json;
    }
}

TEST_F(StateWriteTest, AFileThatCannotBeReadIsSaid) {
    const std::string missing = files_.path() + "missing.json";
    const testing_support::HostRun run = runState({"--data", data_.path(), "--write", missing});
    // The arguments are well formed, so this is exit code 1 without the usage text.
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.err, "state: cannot read " + missing + "\n");
    EXPECT_FALSE(std::filesystem::exists(storeFile()));
}

}  // namespace
