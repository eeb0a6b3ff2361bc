// Runs the built headless host without a command: the game's start-up, on the
// plain Resources folder and on the encrypted copy the build stages.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/host_runner.h"

namespace {

namespace fs = std::filesystem;

using testing_support::HostRun;

void expectTitleReached(const HostRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("logo scene running"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("title scene running"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("StartScene: the title screen is shown"), std::string::npos);
    EXPECT_NE(run.err.find("GlobalSchedule().~()"), std::string::npos) << "a clean end";
}

class StartCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!testing_support::headlessHostBuilt()) {
            GTEST_SKIP() << "the headless host is not built";
        }
    }
};

TEST_F(StartCommandTest, TheStartUpReachesTheTitle) {
    HostRun run = testing_support::runHeadlessHost({}, {"TILES_LANG=en"});
    expectTitleReached(run);
    EXPECT_EQ(run.err.find("DO Decrypt"), std::string::npos);
}

TEST_F(StartCommandTest, TheStartUpReadsTheEncryptedTables) {
    // The build folder holds the host's folder and the staged copy side by side.
    const fs::path build =
        fs::path(testing_support::headlessHostPath()).parent_path().parent_path().parent_path();
    const fs::path encrypted = build / "encrypted/Resources";
    if (!fs::is_directory(encrypted)) {
        GTEST_SKIP() << "built without TILES_ENCRYPT_RESOURCES";
    }
    HostRun run = testing_support::runHeadlessHost(
        {}, {"TILES_LANG=en", "TILES_RESOURCES=" + encrypted.string() + "/"});
    expectTitleReached(run);
    EXPECT_NE(run.err.find("DO Decrypt " + encrypted.string() + "/English_Json/Music.json"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("not read"), std::string::npos) << run.err;
}

}  // namespace
