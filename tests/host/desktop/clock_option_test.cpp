// The desktop host's wall clock: --now sets where it starts and a --taps
// line "FRAME clock SECONDS" sets it from that frame on, headless (the
// simulated clock) and in a window (the real clock shifted); bad values are
// refused with the option or the file and line.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/desktop_program_fixture.h"

namespace {

using testing_support::ProgramRun;
using testing_support::runCommand;

// The desktop host with a scene that prints each touch and the wall clock
// when a touch begins (tests/programs/touch_log.cpp).
std::string touchLogProgram() {
    return testing_support::testProgram("touch_log");
}

// The seconds of the "wall FRAME SECONDS" lines, in order.
std::vector<long long> wallReadings(const std::string& output) {
    std::vector<long long> seconds;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string word;
        unsigned long frame = 0;
        long long wall = 0;
        if (fields >> word >> frame >> wall && word == "wall")
            seconds.push_back(wall);
    }
    return seconds;
}

class ClockOption : public testing_support::DesktopProgramFixture {
  protected:
    std::string script(const std::string& text) {
        const std::string file = dir_.path() + "script.taps";
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }
};

TEST_F(ClockOption, NowStartsTheWallClockAndAClockLineMovesIt) {
    const std::string program = touchLogProgram();
    ASSERT_FALSE(program.empty()) << "tests/touch_log is not built";
    const std::string file = script(
        "0 100 200\n"
        "# from frame 5 on the clock reads 5000\n"
        "5, clock, 5000\n"
        "10 100 200\n");
    struct Case {
        const char* what;
        const char* environment;
        const char* options;
        long long slack;  // a window's frames take real time
    };
    const Case cases[] = {
        {"headless", "", "--headless", 0},
        {"window", "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", "", 2},
    };
    for (const Case& c : cases) {
        const ProgramRun run =
            runCommand(std::string("env ") + c.environment + " '" + program + "' " + c.options +
                       " --now 1000 --data '" + dir_.path() + "data' --taps '" + file +
                       "' --screenshot '" + dir_.path() + "shot.png'");
        ASSERT_EQ(run.exitCode, 0) << c.what << ":\n" << run.output;
        const std::vector<long long> walls = wallReadings(run.output);
        ASSERT_EQ(walls.size(), 2u) << c.what << ":\n" << run.output;
        EXPECT_GE(walls[0], 1000) << c.what;
        EXPECT_LE(walls[0], 1000 + c.slack) << c.what;
        EXPECT_GE(walls[1], 5000) << c.what;
        EXPECT_LE(walls[1], 5000 + c.slack) << c.what;
    }
}

TEST_F(ClockOption, AClockLineCountsForTheLengthOfAHeadlessRun) {
    const ProgramRun run =
        runCommand("'" + program_ + "' --headless --lang en --data '" + dir_.path() +
                   "data' --stats --taps '" + script("10 80 426\n100 clock 1767225600\n") + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    EXPECT_NE(run.output.find("\n160 frames: update median "), std::string::npos) << run.output;
}

TEST_F(ClockOption, BadClocksAreRefused) {
    struct Case {
        std::string options;
        std::string script;
        std::string message;  // the first line of the output; the file's path is left out
    };
    const Case cases[] = {
        {"--now -5", "", "bad value for --now: \"-5\""},
        {"--now 2147397248", "", "bad value for --now: \"2147397248\""},
        {"--now", "", "--now needs a value"},
        {"", "3 clock soon\n",
         ": line 1: bad clock \"soon\" (whole seconds since 1970, at most "
         "2147397247)"},
        {"", "# a comment\n3 clock\n", ": line 2: expected FRAME clock SECONDS, got 2 fields"},
        {"", "3 clock 5 6\n", ": line 1: expected FRAME clock SECONDS, got 4 fields"},
        {"--frames 30", "30 clock 5\n",
         ": line 1: frame 30 is past the last frame of a run (a whole number from 0 to 29)"},
        {"", "x clock 5\n", ": line 1: bad frame \"x\" (a whole number from 0 to 999999)"},
    };
    for (const Case& c : cases) {
        std::string options = c.options;
        std::string expected = c.message;
        if (!c.script.empty()) {
            const std::string file = script(c.script);
            options += " --taps '" + file + "'";
            expected = "--taps " + file + expected;
        }
        const ProgramRun run = runCommand("'" + program_ + "' --headless --lang en --data '" +
                                          dir_.path() + "data' " + options);
        EXPECT_EQ(run.exitCode, 2) << options << ":\n" << run.output;
        EXPECT_EQ(run.output.find(expected + "\n"), 0u) << options << ":\n" << run.output;
    }
}

}  // namespace
