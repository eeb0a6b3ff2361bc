// Runs the built headless host's `state` command on a store made here.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/key_value_store.h"
#include "engine/platform/test_support.h"
#include "support/headless_host_fixture.h"
#include "support/host_runner.h"
#include "support/store_copy.h"
#include "support/temp_dir.h"

namespace {

testing_support::HostRun runState(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "state");
    return testing_support::runHeadlessHost(arguments);
}

class StateCommandTest : public testing_support::HeadlessHostFixture {
  protected:
    void SetUp() override {
        HeadlessHostFixture::SetUp();
        ASSERT_FALSE(data_.path().empty());
    }

    ScopedTempDir data_;
};

TEST_F(StateCommandTest, PrintsEveryKeyInAscendingOrderWithItsType) {
    {
        auto store = eng::KeyValueStore::openFile(data_.path() + "UserDefault.sqlite");
        ASSERT_TRUE(store);
        store->setIntegerForKey("jewel_number", 120);
        store->setBoolForKey("is_remove_ads", true);
        store->setFloatForKey("sort_acht_percent_0", 62.5f);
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
    for (const auto& member : doc.GetObject())
        keys.emplace_back(member.name.GetString());
    EXPECT_EQ(keys, (std::vector<std::string>{"all_star", "is_remove_ads", "jewel_number",
                                              "sort_acht_percent_0", "user_name"}));
    EXPECT_EQ(doc["all_star"].GetInt(), -3);
    EXPECT_TRUE(doc["is_remove_ads"].GetBool());
    EXPECT_EQ(doc["jewel_number"].GetInt(), 120);
    EXPECT_EQ(doc["sort_acht_percent_0"].GetDouble(), 62.5);
    EXPECT_STREQ(doc["user_name"].GetString(), "玩家 \"007\"");
}

TEST_F(StateCommandTest, EmptyStoreIsAnEmptyObject) {
    eng::KeyValueStore::openFile(data_.path() + "UserDefault.sqlite");
    const testing_support::HostRun run = runState({"--data", data_.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    rapidjson::Document doc;
    doc.Parse(run.out.c_str());
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc.MemberCount(), 0u);
}

TEST_F(StateCommandTest, FolderWithoutAStoreFailsOnStderr) {
    const testing_support::HostRun run = runState({"--data", data_.path()});
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "state: no key-value store at " + data_.path() + "UserDefault.sqlite\n");
    EXPECT_FALSE(std::filesystem::exists(data_.path() + "UserDefault.sqlite"));
}

TEST_F(StateCommandTest, ReadingMakesNothingBesideTheStore) {
    eng::KeyValueStore::openFile(data_.path() + "UserDefault.sqlite")->setIntegerForKey("a", 1);
    const testing_support::HostRun run = runState({"--data", data_.path()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(data_.path()))
        files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"UserDefault.sqlite"});
}

// Changes still in the "-wal" file can only be read through a "-shm" file,
// which a read-only folder does not let the command make.
TEST_F(StateCommandTest, ChangesInTheLogOfAReadOnlyFolderWithoutShmFailWithTheReason) {
    const testing_support::TempDir source;
    ASSERT_FALSE(source.path().empty());
    const std::string file = data_.path() + "UserDefault.sqlite";
    testing_support::copyStoreWithChangesInItsLog(
        source.path() + "UserDefault.sqlite", file,
        [](eng::KeyValueStore& store) { store.setIntegerForKey("a", 1); });
    namespace fs = std::filesystem;
    const fs::perms readable =
        fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(file, readable);
    fs::permissions(file + "-wal", readable);
    fs::permissions(data_.path(), readable | fs::perms::owner_exec | fs::perms::group_exec |
                                      fs::perms::others_exec);

    const testing_support::HostRun run =
        testing_support::runHeadlessHostUnprivileged({"state", "--data", data_.path()});
    fs::permissions(data_.path(), fs::perms::owner_all);
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "state: " + file +
                           " is not a readable key-value store (unable to open database file: "
                           "its \"-wal\" file needs a \"-shm\" file beside it, and its folder "
                           "does not let one be made)\n");
}

TEST_F(StateCommandTest, WrongArgumentsShowTheUsage) {
    const std::vector<std::vector<std::string>> wrong = {
        {}, {"--data"}, {"--dir", "/tmp"}, {"--data", "a", "b"}};
    for (const std::vector<std::string>& arguments : wrong) {
        const testing_support::HostRun run = runState(arguments);
        EXPECT_EQ(run.exitCode, 2) << arguments.size() << " arguments";
        EXPECT_EQ(run.err, "usage: state --data DIR\n");
    }
}

}  // namespace
