// Runs the built headless host without a command: the game's start-up, on the
// plain Resources folder and on the encrypted copy the build stages.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/platform/test_support.h"

namespace {

namespace fs = std::filesystem;

// The build folder: the test program sits in its tests/ folder.
fs::path buildDir() {
    return fs::read_symlink("/proc/self/exe").parent_path().parent_path();
}

struct HostRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

HostRun runHost(const std::string& environment) {
    ScopedTempDir scratch;
    const std::string errFile = scratch.path() + "stderr.txt";
    const std::string command = environment + " " +
                                (buildDir() / "host/headless/tiles-headless").string() + " 2>" +
                                errFile;
    HostRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    char buffer[4096];
    for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
        run.out.append(buffer, n);
    const int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    return run;
}

void expectTitleReached(const HostRun& run) {
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("logo scene running"), std::string::npos) << run.out;
    EXPECT_NE(run.out.find("title scene running"), std::string::npos) << run.out;
    EXPECT_NE(run.err.find("StartScene: the title screen is shown"), std::string::npos);
    EXPECT_NE(run.err.find("GlobalSchedule().~()"), std::string::npos) << "a clean end";
}

TEST(StartCommandTest, TheStartUpReachesTheTitle) {
    HostRun run = runHost("TILES_LANG=en");
    expectTitleReached(run);
    EXPECT_EQ(run.err.find("DO Decrypt"), std::string::npos);
}

TEST(StartCommandTest, TheStartUpReadsTheEncryptedTables) {
    const fs::path encrypted = buildDir() / "encrypted/Resources";
    if (!fs::is_directory(encrypted)) {
        GTEST_SKIP() << "built without TILES_ENCRYPT_RESOURCES";
    }
    HostRun run = runHost("TILES_LANG=en TILES_RESOURCES=" + encrypted.string() + "/");
    expectTitleReached(run);
    EXPECT_NE(run.err.find("DO Decrypt " + encrypted.string() + "/English_Json/Music.json"),
              std::string::npos)
        << run.err;
    EXPECT_EQ(run.err.find("not read"), std::string::npos) << run.err;
}

}  // namespace
