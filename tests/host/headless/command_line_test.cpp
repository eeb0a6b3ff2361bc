// The built headless host's command line: help, unknown commands and the
// list of games, each with its exit code and the first line it prints.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_host_fixture.h"
#include "support/host_runner.h"

namespace {

using testing_support::HostRun;
using testing_support::runHeadlessHost;

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

class CommandLineTest : public testing_support::HeadlessHostFixture {};

TEST_F(CommandLineTest, ExitCodesAndFirstLines) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        const char* out;  // first line on stdout
        const char* err;  // first line on stderr; null: not looked at (the game's log)
    };
    const char* usage = "usage: tiles-headless [COMMAND [ARGS]] (no command: start)";
    const Case cases[] = {
        {{"help"}, 0, usage, ""},
        {{"--help"}, 0, usage, ""},
        {{"bogus"}, 2, "", "unknown command: bogus"},
        {{"--bogus"}, 2, "", "unknown command: --bogus"},
        {{"songs", "--lang", "en"}, 0, "type              song   catalogue name", nullptr},
        {{"songs", "extra"}, 2, "", "songs: unexpected arguments"},
    };
    for (const Case& c : cases) {
        const HostRun run = runHeadlessHost(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args[0] << ": " << run.err;
        EXPECT_EQ(firstLine(run.out), c.out) << c.args[0];
        if (c.err) {
            EXPECT_EQ(firstLine(run.err), c.err) << c.args[0];
        }
    }
}

TEST_F(CommandLineTest, HelpListsTheSongsCommand) {
    const HostRun run = runHeadlessHost({"help"});
    EXPECT_NE(run.out.find("\n  songs [--lang en|zh]"), std::string::npos) << run.out;
}

// The lines of `songs` name what replay, autoplay and the desktop's --song take.
TEST_F(CommandLineTest, SongsListsEveryKindOfGame) {
    const HostRun run = runHeadlessHost({"songs", "--lang", "en"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const char* expected[] = {
        "100 Classic       101    1001      Twinkle, Twinkle, Little Star",
        "100 Classic       102    1002      Ode to Joy",
        "101 HandSpeed     1101   -         ",
        "102 ZeroError     2001   1001      Twinkle, Twinkle, Little Star",
        "103 StarChallenge 3001   1001      Twinkle, Twinkle, Little Star",
    };
    for (const char* line : expected)
        EXPECT_NE(run.out.find(std::string("\n") + line), std::string::npos) << line << "\n"
                                                                              << run.out;
    // Each game once: no song id twice within a type.
    std::istringstream lines(run.out);
    std::vector<std::string> games;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream words(line);
        std::string type, mode, song;
        words >> type >> mode >> song;
        const std::string game = type + " " + song;
        EXPECT_EQ(std::count(games.begin(), games.end(), game), 0) << line;
        games.push_back(game);
    }
    EXPECT_GT(games.size(), 10u);
}

}  // namespace
