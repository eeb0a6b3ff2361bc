// Runs the built headless host's `state` command on a store made here.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/platform/key_value_store.h"
#include "engine/platform/test_support.h"
#include "support/host_runner.h"

namespace {

testing_support::HostRun runState(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "state");
    return testing_support::runHeadlessHost(arguments);
}

class StateCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing_support::headlessHostBuilt()) {
            GTEST_SKIP() << "headless host not built at " << testing_support::headlessHostPath();
        }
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
