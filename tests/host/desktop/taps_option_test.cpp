// The desktop host's --taps FILE: a script's touches reach the game on their
// frames, counted from start-up, in a window and offscreen; a headless run's
// length follows the script; a file that cannot be read or parsed is refused
// with the file and line.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/desktop_program_fixture.h"

namespace {

using testing_support::ProgramRun;
using testing_support::runCommand;

// The desktop host with a scene that prints each touch (tests/programs/touch_log.cpp).
std::string touchLogProgram() {
    return testing_support::testProgram("touch_log");
}

// The lines of `output` that start with `prefix`.
std::string linesStarting(const std::string& output, const std::string& prefix) {
    // getline drops the line ends and each kept line gets one back, so the result is either empty
    // or ends in a newline, as the expected texts do.
    std::string lines;
    std::istringstream in(output);
    for (std::string line; std::getline(in, line);) {
        if (line.compare(0, prefix.size(), prefix) == 0)
            lines += line + "\n";
    }
    return lines;
}

class TapsOption : public testing_support::DesktopProgramFixture {
  protected:
    // Each call overwrites the same file, so a path returned earlier then leads to the newer text.
    // Run the program on one script before writing the next.
    std::string script(const std::string& text) {
        const std::string file = dir_.path() + "script.taps";
        // Binary mode keeps the bytes as given, "\r\n" included. The temporary stream closes at
        // the end of the statement, so the file is complete before a program reads it.
        std::ofstream(file, std::ios::binary) << text;
        return file;
    }

    // Runs the game itself, not the touch log program. The options go last, so one that lacks its
    // value really ends the command line.
    ProgramRun runTiles(const std::string& options) {
        return runCommand("'" + program_ + "' --headless --lang en --data '" + dir_.path() +
                          "data' " + options);
    }
};

TEST_F(TapsOption, TouchesReachTheGameOnTheirFramesInDesignPoints) {
    const std::string program = touchLogProgram();
    ASSERT_FALSE(program.empty()) << "tests/touch_log is not built";
    // The line for frame 7 stands before the one for frame 5, and fields are split by blanks or by
    // commas: neither may change the outcome. The line without a finger or phase is a whole tap by
    // finger 0, begun on frame 0 and ended on frame 1.
    const std::string file = script(
        "# a tap on frame 0, a held finger moved before it lifts\n"
        "\n"
        "0 100 200\n"
        "7 330 600 2 up\n"
        "5, 320.5, 568, 2, down\n");
    struct Case {
        const char* what;
        const char* environment;
        const char* options;
    };
    // The dummy video driver's window is scaled to fit its small screen, so
    // its pixels are not design points.
    const Case cases[] = {
        {"headless", "", "--headless"},
        {"window", "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", ""},
    };
    for (const Case& c : cases) {
        // A screenshot ends the window's run too.
        const ProgramRun run =
            runCommand(std::string("env ") + c.environment + " '" + program + "' " + c.options +
                       " --data '" + dir_.path() + "data' --taps '" + file + "' --screenshot '" +
                       dir_.path() + "shot.png'");
        ASSERT_EQ(run.exitCode, 0) << c.what << ":\n" << run.output;
        // Both cases must print the same points, so a window has to map the script's points
        // through its scale and back, with the half point of 320.5 kept.
        EXPECT_EQ(linesStarting(run.output, "touch "),
                  "touch 0 began 0 100 200\n"
                  "touch 1 ended 0 100 200\n"
                  "touch 5 began 2 320.5 568\n"
                  "touch 7 ended 2 330 600\n")
            << c.what << ":\n"
            << run.output;
    }
}

TEST_F(TapsOption, AHeadlessRunLastsASecondAfterTheScriptUnlessFramesAreGiven) {
    struct Case {
        const char* what;
        const char* script;
        const char* options;
        const char* frames;
    };
    // The length is the frame of the last touch plus 60. A tap on frame 10 lifts on frame 11,
    // which gives 71; an explicit up on frame 10 gives 70; with no touch at all the 60 remain. A
    // given --frames replaces the sum.
    const Case cases[] = {
        {"a tap lifts on the frame after its line", "10 80 426\n", "", "71 frames: "},
        {"an up is the last touch", "3 80 426 0 down\n10 80 426 0 up\n", "", "70 frames: "},
        {"--frames is the length", "10 80 426\n", "--frames 30", "30 frames: "},
        {"a script of comments alone", "# nothing to touch\n", "", "60 frames: "},
    };
    for (const Case& c : cases) {
        const ProgramRun run =
            runTiles("--stats --taps '" + script(c.script) + "' " + c.options);
        ASSERT_EQ(run.exitCode, 0) << c.what << ":\n" << run.output;
        // The leading newline ties the number to the start of a line, so "71 frames" is not found
        // inside "171 frames".
        EXPECT_NE(run.output.find(std::string("\n") + c.frames + "update median "),
                  std::string::npos)
            << c.what << ":\n"
            << run.output;
    }
}

// The typing lines reach the input method after the frame's touches, with
// every blank and comma of the text kept; a bad one is refused with its line.
TEST_F(TapsOption, TextAndDeleteLinesTypeThroughTheInputMethod) {
    const std::string program = touchLogProgram();
    ASSERT_FALSE(program.empty()) << "tests/touch_log is not built";
    // The lines are out of order on purpose: the delete of frame 4 comes before the text of frame
    // 3, and that text before the tap of the same frame. The text runs from after the separator to
    // the line's end, with its trailing blank but without the "\r" of the last line.
    const std::string file = script(
        "4 delete 2\n"
        "3 text a b,\tc \n"
        "3 100 200\n"
        "6\ttext 名字\r\n");
    const ProgramRun run = runCommand("'" + program + "' --headless --data '" + dir_.path() +
                                      "data' --taps '" + file + "'");
    ASSERT_EQ(run.exitCode, 0) << run.output;
    std::string lines;
    std::istringstream in(run.output);
    // One pass over the output keeps the order between touches and typing, which a separate search
    // for each prefix would lose. The tap's lift on frame 4 is left out.
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("typed ", 0) == 0 || line.rfind("deleted ", 0) == 0 ||
            line.rfind("touch 3 began", 0) == 0)
            lines += line + "\n";
    }
    // "delete 2" shows as two deletions on frame 4, one for each character.
    EXPECT_EQ(lines,
              "touch 3 began 0 100 200\n"
              "typed 3 [a b,\tc ]\n"
              "deleted 4\n"
              "deleted 4\n"
              "typed 6 [名字]\n");

    struct Case {
        const char* line;
        const char* message;
    };
    const Case cases[] = {
        {"3 text\n", ": line 1: expected FRAME text TEXT, the text is missing"},
        {"3 delete\n", ": line 1: expected FRAME delete N, got 2 fields"},
        {"3 delete 0\n", ": line 1: bad count \"0\" (a whole number from 1 to 1000)"},
        {"x text abc\n", ": line 1: bad frame \"x\" (a whole number from 0 to 999999)"},
    };
    for (const Case& c : cases) {
        const std::string bad = script(c.line);
        const ProgramRun refused = runTiles("--taps '" + bad + "'");
        EXPECT_EQ(refused.exitCode, 2) << c.line << refused.output;
        // Position 0 means the refusal is the first thing printed, ahead of any start-up message.
        EXPECT_EQ(refused.output.find("--taps " + bad + c.message + "\n"), 0u)
            << c.line << refused.output;
    }
}

TEST_F(TapsOption, AFileThatCannotBeReadOrParsedIsNamedWithItsLine) {
    const std::string folder = dir_.path() + "folder";
    std::filesystem::create_directory(folder);
    const std::string bad = dir_.path() + "bad.taps";
    std::ofstream(bad) << "# a comment\n1 80 426\n2 80 high\n";
    const std::string late = dir_.path() + "late.taps";
    std::ofstream(late) << "29 80 426\n30 80 426\n";
    struct Case {
        std::string options;
        std::string message;
    };
    const Case cases[] = {
        {"--taps", "--taps needs a value"},
        {"--taps '" + dir_.path() + "missing.taps'",
         "--taps " + dir_.path() + "missing.taps: no such file"},
        {"--taps '" + folder + "'", "--taps " + folder + ": not a file"},
        {"--taps '" + bad + "'", "--taps " + bad + ": line 3: bad point \"80 high\""},
        {"--frames 30 --taps '" + late + "'",
         "--taps " + late +
             ": line 2: frame 30 is past the last frame of a run (a whole number from 0 to 29)"},
    };
    // Each mistake must end in exit code 2 with its message first in the output, whether it lies
    // in the option, the path or the script's text.
    for (const Case& c : cases) {
        const ProgramRun run = runTiles(c.options);
        EXPECT_EQ(run.exitCode, 2) << c.options << ":\n" << run.output;
        EXPECT_EQ(run.output.find(c.message + "\n"), 0u) << c.options << ":\n" << run.output;
    }
}

}  // namespace
