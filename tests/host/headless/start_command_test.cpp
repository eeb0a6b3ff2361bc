// Runs the built headless host without a command: the game's start-up, on the
// plain Resources folder and on the encrypted copy the build stages.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "engine/platform/key_value_store.h"
#include "support/headless_host_fixture.h"
#include "support/host_runner.h"
#include "support/temp_dir.h"

namespace {

namespace fs = std::filesystem;

using testing_support::HostRun;

// Decides whether a start-up run got through: exit code 0, both scenes named on stdout, and the
// title and the final teardown named in the log on stderr. Tests that expect a good start call it
// right after the run, then check what their own set-up should change, such as decrypted tables, a
// store kept in memory or a shifted clock. Set-up goes in through environment variables and
// arguments, and effects are read from the log or from the store file. Refused arguments are
// tested apart, as those runs never start the game.
void expectTitleReached(const HostRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("logo scene running"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("title scene running"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("StartScene: the title screen is shown"), std::string::npos);
    EXPECT_NE(run.err.find("GlobalSchedule().~()"), std::string::npos) << "a clean end";
}

class StartCommandTest : public testing_support::HeadlessHostFixture {};

TEST_F(StartCommandTest, TheStartUpReachesTheTitle) {
    HostRun run = testing_support::runHeadlessHost({}, {"TILES_LANG=en"});
    expectTitleReached(run);
    // The counterpart of the next test: on plain resources no file may go through decryption.
    EXPECT_EQ(run.err.find("DO Decrypt"), std::string::npos);
}

TEST_F(StartCommandTest, TheStartUpReadsTheEncryptedTables) {
    // The build folder holds the host's folder and the staged copy side by side.
    const fs::path build =
        fs::path(testing_support::headlessHostPath()).parent_path().parent_path().parent_path();
    // Three parent steps lead from the program to the build folder: build/a/b/program becomes
    // build/a/b, build/a, then build.
    const fs::path encrypted = build / "encrypted/Resources";
    if (!testing_support::encryptedResourcesStaged())
        GTEST_SKIP() << "built without TILES_ENCRYPT_RESOURCES";
    ASSERT_TRUE(fs::is_directory(encrypted)) << "no encrypted staging tree at " << encrypted;
    HostRun run = testing_support::runHeadlessHost(
        {}, {"TILES_LANG=en", "TILES_RESOURCES=" + encrypted.string() + "/"});
    expectTitleReached(run);
    // Proves the run really used the staged copy; reaching the title alone would also happen on
    // the plain folder. TILES_LANG=en is what makes the English table the one to look for.
    EXPECT_NE(run.err.find("DO Decrypt " + encrypted.string() + "/English_Json/Music.json"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("not read"), std::string::npos) << run.err;
}

// A store SQLite can only read, in a folder the host may write: said once,
// and the start-up runs on values in memory instead of failing every set.
TEST_F(StartCommandTest, AReadOnlyStoreIsSaidOnceAndValuesStayInMemory) {
    const testing_support::TempDir data;
    ASSERT_FALSE(data.path().empty());
    const std::string file = data.path() + "UserDefault.sqlite";
    // Setting a value creates the store file, which has to happen before its write permission is
    // removed below.
    eng::KeyValueStore::openFile(file)->setBoolForKey("music_switch", true);
    // The unprivileged host may write the folder, so the file's own permissions are the sole cause
    // of the failure.
    fs::permissions(data.path(), fs::perms::all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    // Needs the unprivileged run, because root could write the file in spite of its permissions.
    const HostRun run = testing_support::runHeadlessHostUnprivileged(
        {}, {"TILES_LANG=en", "TILES_WRITABLE_PATH=" + data.path()});
    expectTitleReached(run);
    std::vector<std::string> storeLines;
    std::istringstream lines(run.err);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("KeyValueStore") != std::string::npos)
            storeLines.push_back(line);
    }
    // Comparing the whole list checks both the wording and the count: a second line, say from a
    // later set that failed, would make two entries.
    EXPECT_EQ(storeLines, std::vector<std::string>{"KeyValueStore: cannot open " + file +
                                                   ": the file is read-only; keeping values in "
                                                   "memory for this run"});
}

// The start-up's daily reset sees the day --now names.
TEST_F(StartCommandTest, NowSetsTheClockOfTheStartUp) {
    const testing_support::TempDir data;
    ASSERT_FALSE(data.path().empty());
    // TZ=UTC fixes where the day begins, so the result does not depend on the time zone of the
    // machine.
    const HostRun run = testing_support::runHeadlessHost(
        {"start", "--now", "1767315600"},  // 2026-01-02 01:00 UTC
        {"TILES_LANG=en", "TZ=UTC", "TILES_WRITABLE_PATH=" + data.path()});
    expectTitleReached(run);
    // The store must hold the start of that day, not the time given: 1767315600 less the one hour
    // since midnight, 3600, is 1767312000. A key that was never written reads as the default 0 and
    // fails.
    EXPECT_EQ(eng::KeyValueStore::openFile(data.path() + "UserDefault.sqlite")
                  ->getIntegerForKey("time_day_number", 0),
              1767312000);
}

TEST_F(StartCommandTest, OnlyAWholeNowIsTaken) {
    // In order: no value, a negative one, one above the host's limit though still below
    // 2147483647, an unknown option, and a word too many after a good value.
    const std::vector<std::vector<std::string>> refused = {{"start", "--now"},
                                                           {"start", "--now", "-5"},
                                                           {"start", "--now", "2147397248"},
                                                           {"start", "--later", "5"},
                                                           {"start", "--now", "5", "6"}};
    for (const std::vector<std::string>& args : refused) {
        const HostRun run = testing_support::runHeadlessHost(args);
        // Exit code 2 is the host's answer to a bad command line, and the last argument tells the
        // cases apart in a failure message.
        EXPECT_EQ(run.exitCode, 2) << args.back();
        EXPECT_NE(run.err.find("start takes only --now SECONDS"), std::string::npos) << run.err;
    }
}

}  // namespace
