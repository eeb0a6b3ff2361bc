// Runs the built headless host's `tables` command on the test fixtures.
#include <gtest/gtest.h>
#include <rapidjson/document.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace {

// The host sits beside the test program in the build tree.
std::string hostPath() {
    std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe");
    return (self.parent_path().parent_path() / "host/headless/tiles-headless").string();
}

const std::string kFixtures = std::string(TILES_SOURCE_DIR) + "/tests/fixtures/tables";

struct CommandRun {
    int exitCode = -1;
    std::string out;
    std::string err;
};

CommandRun runTables(const std::string& arguments) {
    std::string errFile = (std::filesystem::temp_directory_path() /
                           ("tables-command-" + std::to_string(getpid()) + ".err"))
                              .string();
    std::string command = hostPath() + " tables " + arguments + " 2>" + errFile;
    CommandRun run;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) {
        return run;
    }
    char buffer[4096];
    size_t n = 0;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        run.out.append(buffer, n);
    int status = pclose(pipe);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    std::ifstream err(errFile);
    run.err.assign(std::istreambuf_iterator<char>(err), std::istreambuf_iterator<char>());
    std::filesystem::remove(errFile);
    return run;
}

class TablesCommandTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!std::filesystem::exists(hostPath())) {
            GTEST_SKIP() << "headless host not built at " << hostPath();
        }
    }
};

TEST_F(TablesCommandTest, PrintsTheTablesOfTheChosenLanguage) {
    struct {
        const char* lang;
        const char* text;
    } cases[] = {{"en", "This mode is closed"}, {"zh", "模式未开启"}};
    for (const auto& c : cases) {
        CommandRun run = runTables(std::string("--lang ") + c.lang + " --dir " + kFixtures);
        ASSERT_EQ(run.exitCode, 0) << run.err;
        rapidjson::Document doc;
        doc.Parse(run.out.c_str());
        ASSERT_FALSE(doc.HasParseError()) << run.out;
        ASSERT_TRUE(doc.HasMember("Text.json"));
        EXPECT_EQ(doc["Text.json"]["145"]["Text"].GetString(), std::string(c.text));
        EXPECT_EQ(doc["Box.json"].MemberCount(), 3u);
    }
}

TEST_F(TablesCommandTest, ErrorsGoToStderrWithANonZeroExit) {
    struct {
        std::string arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {"--lang fr", 2, "unknown language: fr"},
        {"--dir", 2, "unexpected argument: --dir"},
        {"--verbose yes", 2, "unexpected argument: --verbose"},
        {"--dir " + kFixtures + "/missing", 1, "not a folder"},
        {"--lang en --dir " + kFixtures + "/English_Json", 1, "no English_Json/ folder"},
    };
    for (const auto& c : cases) {
        CommandRun run = runTables(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.arguments;
        EXPECT_EQ(run.out, "") << c.arguments;
        EXPECT_NE(run.err.find(c.message), std::string::npos) << c.arguments << ": " << run.err;
    }
}

}  // namespace
