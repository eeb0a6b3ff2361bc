// Runs the built headless host's `tables` command on the test fixtures.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "support/headless_host_fixture.h"
#include "support/host_runner.h"
#include "support/temp_dir.h"

namespace {

const std::string kFixtures = std::string(TILES_SOURCE_DIR) + "/tests/fixtures/tables";
const std::string kResources = std::string(TILES_SOURCE_DIR) + "/Resources";

// Puts the command name before the options, so the tests list only the options.
testing_support::HostRun runTables(std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "tables");
    return testing_support::runHeadlessHost(arguments);
}

class TablesCommandTest : public testing_support::HeadlessHostFixture {};

TEST_F(TablesCommandTest, PrintsTheTablesOfTheChosenLanguage) {
    // Both languages are looked up under the same row id, 145, so only the chosen folder can
    // explain the different texts.
    struct {
        const char* lang;
        const char* text;
    } cases[] = {{"en", "This mode is closed"}, {"zh", "模式未开启"}};
    for (const auto& c : cases) {
        testing_support::HostRun run = runTables({"--lang", c.lang, "--dir", kFixtures});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        rapidjson::Document doc;
        doc.Parse(run.out.c_str());
        ASSERT_FALSE(doc.HasParseError()) << run.out;
        // Fatal, because indexing a member that is missing is an error in rapidjson and would hide
        // the real cause.
        ASSERT_TRUE(doc.HasMember("Text.json"));
        // Wrapping one side in std::string compares the characters; two char pointers would be
        // compared by address.
        EXPECT_EQ(doc["Text.json"]["145"]["Text"].GetString(), std::string(c.text));
        EXPECT_EQ(doc["Box.json"].MemberCount(), 3u);
    }
}

// Exit code 2 marks arguments the command can't accept, and 1 a folder it can't use. An option
// without its value is reported as an unexpected argument. The last case passes the language
// folder itself where its parent is wanted, so the search for English_Json/ inside it fails.
TEST_F(TablesCommandTest, ErrorsGoToStderrWithANonZeroExit) {
    struct {
        std::vector<std::string> arguments;
        int exitCode;
        const char* message;
    } cases[] = {
        {{"--lang", "fr"}, 2, "unknown language: fr"},
        {{"--dir"}, 2, "unexpected argument: --dir"},
        {{"--verbose", "yes"}, 2, "unexpected argument: --verbose"},
        {{"--dir", kFixtures + "/missing"}, 1, "not a folder"},
        {{"--lang", "en", "--dir", kFixtures + "/English_Json"}, 1, "no English_Json/ folder"},
    };
    for (const auto& c : cases) {
        testing_support::HostRun run = runTables(c.arguments);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.message;
        EXPECT_EQ(run.out, "") << c.message;
        // Only a part of the message is matched, so the text around it may change freely.
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
}

TEST_F(TablesCommandTest, TheEncryptedStagingTreePrintsAsThePlainResources) {
    const std::string staged = testing_support::encryptedResourcesPath();
    // A build without encryption has nothing to compare and is skipped. Once the build says the
    // tree is staged, its absence is a failure, not a skip.
    if (!testing_support::encryptedResourcesStaged())
        GTEST_SKIP() << "built without TILES_ENCRYPT_RESOURCES";
    ASSERT_TRUE(std::filesystem::is_directory(staged)) << "no encrypted staging tree at " << staged;
    for (const char* lang : {"en", "zh"}) {
        SCOPED_TRACE(lang);
        testing_support::HostRun plain = runTables({"--lang", lang, "--dir", kResources});
        testing_support::HostRun encrypted = runTables({"--lang", lang, "--dir", staged});
        ASSERT_EQ(plain.exitCode, 0) << plain.err;
        ASSERT_EQ(encrypted.exitCode, 0) << encrypted.err;
        // Without this, two outputs that both lacked the tables would compare equal and pass.
        EXPECT_NE(plain.out.find("\"Text.json\""), std::string::npos);
        EXPECT_EQ(encrypted.out, plain.out);
    }
}

// A parser that calls itself for each nested array could run out of stack on this input.
TEST_F(TablesCommandTest, ADeeplyNestedTableIsReportedNotACrash) {
    testing_support::TempDir dir;
    // The whole fixture tree is copied so that Text.json is the only broken table and the shared
    // fixtures stay unchanged.
    std::filesystem::copy(kFixtures, dir.path(), std::filesystem::copy_options::recursive);
    // 200000 opening brackets and nothing else: the error offset of 200000 is the end of the file,
    // which shows that the parser went through the full depth before it gave up.
    std::ofstream(dir.path() + "English_Json/Text.json") << std::string(200000, '[');
    testing_support::HostRun run = runTables({"--lang", "en", "--dir", dir.path()});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_NE(run.err.find("Text.json: not valid JSON at offset 200000"), std::string::npos)
        << run.err;
}

}  // namespace
