// Runs the built headless host's `score` command on shipped, staged and broken scores.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ResourceDecrypt.h"
#include "support/headless_host_fixture.h"
#include "support/host_runner.h"
#include "support/temp_dir.h"

namespace {

// Runs `score` on single files and compares what it prints: an encrypted score must read like its
// plain twin, and a broken one must fail with exit code 1, nothing on stdout and a message that
// helps to find the fault. The plain score comes from the source tree under this path and the
// encrypted one from the build's staging tree, while broken scores are written to a temporary
// folder.
const std::string kScores = std::string(TILES_SOURCE_DIR) + "/Resources/musicXML/";

class ScoreCommandTest : public testing_support::HeadlessHostFixture {};

TEST_F(ScoreCommandTest, AnEncryptedScoreReadsAsThePlainOne) {
    const std::string staged = testing_support::encryptedResourcesPath() + "musicXML/";
    // A build without encryption skips the test, but a build that should have staged the tree and
    // lacks it fails on the next check.
    if (!testing_support::encryptedResourcesStaged())
        GTEST_SKIP() << "built without TILES_ENCRYPT_RESOURCES";
    ASSERT_TRUE(std::filesystem::is_directory(staged)) << "no encrypted staging tree at " << staged;
    testing_support::HostRun plain =
        testing_support::runHeadlessHost({"score", kScores + "ode_to_joy.xml"});
    testing_support::HostRun encrypted =
        testing_support::runHeadlessHost({"score", staged + "ode_to_joy.xml"});
    ASSERT_EQ(plain.exitCode, 0) << plain.err;
    ASSERT_EQ(encrypted.exitCode, 0) << encrypted.err;
    // Without this, two equally empty outputs would pass the comparison below.
    EXPECT_NE(plain.out.find("\"rows\""), std::string::npos);
    EXPECT_EQ(encrypted.out, plain.out);
}

TEST_F(ScoreCommandTest, ABrokenScoreNamesItsXmlErrorAndLine) {
    struct {
        const char* text;
        const char* error;
        const char* line;
    } cases[] = {
        {"<score>\n<chapter MusicNum=\"1\"/>\n<a></b>\n</score>", "XML_ERROR_MISMATCHED_ELEMENT",
         "Line number=3"},
        {"<score>\n\n<chapter MusicNum=1/>\n</score>", "XML_ERROR_PARSING_ATTRIBUTE",
         "Line number=3"},
        {"<score>\n<chapter MusicNum=\"1\"/>\n", "XML_ERROR_PARSING", "Line number=1"},
    };
    testing_support::TempDir dir;
    const std::string file = dir.path() + "broken.xml";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        // The same file is reused, so trunc drops the previous text; the temporary stream closes
        // it before the host reads it.
        std::ofstream(file, std::ios::trunc) << c.text;
        testing_support::HostRun run = testing_support::runHeadlessHost({"score", file});
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.out, "");
        // rfind with position 0 looks only at the start of the text, so this is a test for a
        // prefix.
        EXPECT_EQ(run.err.rfind("score: ", 0), 0u) << run.err;
        EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(c.line), std::string::npos) << run.err;
        EXPECT_NE(run.err.find(file), std::string::npos) << run.err;
    }
}

// The marker makes the reader take the file for an encrypted one, but plain text follows it, so
// decryption has to fail. The text after "ResourceDecrypt: " is left open.
TEST_F(ScoreCommandTest, AScoreThatDoesNotDecryptIsUnreadableAndSaysWhy) {
    testing_support::TempDir dir;
    const std::string file = dir.path() + "broken.xml";
    // Passing the size copies exactly the marker's bytes, without relying on a closing zero.
    std::ofstream(file, std::ios::binary)
        << std::string(resource_crypt::kMarker, resource_crypt::kMarkerSize) << "<score/>";
    testing_support::HostRun run = testing_support::runHeadlessHost({"score", file});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err.rfind("score: cannot read: " + file + " (ResourceDecrypt: ", 0), 0u)
        << run.err;
}

}  // namespace
