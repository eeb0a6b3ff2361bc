// Runs the built headless host's `state` command on a store made here.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/platform/key_value_store.h"
#include "engine/platform/test_support.h"

namespace {

// The host sits beside the test program in the build tree.
std::string hostPath() {
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "host/headless/tiles-headless").string();
}

struct StateRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

StateRun runState(const std::string& arguments, const ScopedTempDir& scratch) {
    const std::string errFile = scratch.path() + "stderr.txt";
    const std::string command = hostPath() + " state " + arguments + " 2>" + errFile;
    StateRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return run;
}

class StateCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(hostPath())) {
            GTEST_SKIP() << "headless host not built at " << hostPath();
        }
        ASSERT_FALSE(data_.path().empty());
        ASSERT_FALSE(scratch_.path().empty());
    }

    ScopedTempDir data_;
    ScopedTempDir scratch_;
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
    const StateRun run = runState("--data " + data_.path(), scratch_);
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
    const StateRun run = runState("--data " + data_.path(), scratch_);
    ASSERT_EQ(run.exitCode, 0) << run.err;
    rapidjson::Document doc;
    doc.Parse(run.out.c_str());
    ASSERT_TRUE(doc.IsObject());
    EXPECT_EQ(doc.MemberCount(), 0u);
}

TEST_F(StateCommandTest, FolderWithoutAStoreFailsOnStderr) {
    const StateRun run = runState("--data " + data_.path(), scratch_);
    EXPECT_NE(run.exitCode, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "state: no key-value store at " + data_.path() + "UserDefault.sqlite\n");
    EXPECT_FALSE(std::filesystem::exists(data_.path() + "UserDefault.sqlite"));
}

TEST_F(StateCommandTest, WrongArgumentsShowTheUsage) {
    for (const char* arguments : {"", "--data", "--dir /tmp", "--data a b"}) {
        const StateRun run = runState(arguments, scratch_);
        EXPECT_EQ(run.exitCode, 2) << arguments;
        EXPECT_EQ(run.err, "usage: state --data DIR\n") << arguments;
    }
}

}  // namespace
