// The desktop program, run as CI runs it: it must start, save its screenshot
// and exit by itself.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/platform/key_value_store.h"
#include "support/desktop_program_fixture.h"
#include "support/unprivileged.h"

namespace {

using testing_support::ProgramRun;
using testing_support::runCommand;

// Runs the desktop program as a child process from a command line and judges it by its exit code,
// its captured output and the files it leaves behind. The fixture supplies the program's path and
// a temporary folder, and the tests point the data folder, the screenshot or both into it. The
// exit codes tell three outcomes apart: 0 for a finished run, 1 for a run that failed on the way,
// 2 for options refused.
class DesktopHost : public testing_support::DesktopProgramFixture {};

TEST_F(DesktopHost, SavesTheScreenshotAndExits) {
    struct Case {
        const char* what;
        // Goes right after `env`, so an empty string runs the program with the environment
        // unchanged.
        const char* environment;
        const char* options;
    };
    // SDL's dummy video driver opens a window with no display and no GL (the
    // offscreen one loads a GL driver, which leaks at exit under the sanitizers).
    const Case cases[] = {
        {"headless", "", "--headless"},
        {"window", "SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy", ""},
    };
    for (const Case& c : cases) {
        // A picture per case, so the window run cannot pass on the file the headless run left.
        const std::string shot = dir_.path() + c.what + ".png";
        ProgramRun result =
            runCommand(std::string("env ") + c.environment + " '" + program_ + "' " + c.options +
                       " --frames 3 --stats --seed 7 --lang en --data '" + dir_.path() +
                       "data' --screenshot '" + shot + "'");
        EXPECT_EQ(result.exitCode, 0) << c.what << ":\n" << result.output;
        EXPECT_NE(result.output.find("3 frames: update median "), std::string::npos)
            << c.what << ":\n"
            << result.output;
        EXPECT_NE(result.output.find(" µs; draw median "), std::string::npos)
            << c.what << ":\n"
            << result.output;
        EXPECT_NE(result.output.find("audio: 256-frame buffers, "), std::string::npos)
            << c.what << ":\n"
            << result.output;
        // Decoding the picture proves more than that a file exists; the assertion below must stop
        // the test before a null surface is read.
        SDL_Surface* image = IMG_Load(shot.c_str());
        ASSERT_NE(image, nullptr) << c.what << ": " << IMG_GetError();
        EXPECT_EQ(image->w, 640) << c.what;
        EXPECT_EQ(image->h, 1136) << c.what;
        SDL_FreeSurface(image);
    }
}

TEST_F(DesktopHost, RefusesWhatItDoesNotKnow) {
    struct Case {
        const char* options;
        const char* message;
    };
    // The sizes 128 and 1024 lie just outside the 256 and 512 that the sound buffer test runs
    // with.
    const Case cases[] = {
        {"--fullscreen", "unknown option: --fullscreen"},
        {"--lang fr", "bad value for --lang: \"fr\""},
        {"--frames", "--frames needs a value"},
        {"--audio-buffer", "--audio-buffer needs a value"},
        {"--audio-buffer 128", "bad value for --audio-buffer: \"128\""},
        {"--audio-buffer 1024", "bad value for --audio-buffer: \"1024\""},
    };
    for (const Case& c : cases) {
        // The options come last, so a bare "--frames" or "--audio-buffer" has nothing after it to
        // take as its value.
        ProgramRun result = runCommand("'" + program_ + "' --headless " + c.options);
        EXPECT_EQ(result.exitCode, 2) << c.options;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

TEST_F(DesktopHost, StatsCountTheSoundBuffersAtTheSizeAsked) {
    for (const char* frames : {"256", "512"}) {
        ProgramRun result = runCommand("'" + program_ + "' --headless --frames 30 --stats --data '" +
                                       dir_.path() + "data' --audio-buffer " + frames);
        EXPECT_EQ(result.exitCode, 0) << result.output;
        const std::string line = std::string("audio: ") + frames + "-frame buffers, ";
        // The size is part of the text searched for, so a run that kept another buffer size fails
        // here.
        const size_t at = result.output.find(line);
        ASSERT_NE(at, std::string::npos) << result.output;
        unsigned late = 0, mixed = 0;
        // Reading starts just past the matched text; a result of 2 means both counts were read.
        // The counts themselves are not pinned, only that the underruns do not exceed the buffers.
        ASSERT_EQ(std::sscanf(result.output.c_str() + at + line.size(), "%u underruns in %u buffers",
                              &late, &mixed),
                  2)
            << result.output;
        EXPECT_LE(late, mixed);
    }
}

// --style without a song is stored once the game has started, for its screens to read.
TEST_F(DesktopHost, TheStyleAskedForIsStoredAtStartUp) {
    for (const char* style : {"1001", "1002"}) {
        // A folder per style, so the second run cannot pass on the value the first one stored.
        const std::string data = dir_.path() + "style-" + style;
        const ProgramRun run = runCommand("'" + program_ + "' --headless --frames 2 --data '" +
                                          data + "' --style " + style);
        ASSERT_EQ(run.exitCode, 0) << run.output;
        auto store = eng::KeyValueStore::openFileForReading(data + "/UserDefault.sqlite");
        ASSERT_TRUE(store) << style;
        EXPECT_EQ(std::to_string(store->getIntegerForKey("interface_style")), style);
    }
}

TEST_F(DesktopHost, FailedScreenshotFailsTheRun) {
    // A plain file stands where the screenshot's path needs a folder, so the picture cannot be
    // written whatever rights the user has. The options themselves are well formed, hence exit
    // code 1 and not 2.
    std::ofstream(dir_.path() + "plain-file") << "not a folder";
    ProgramRun result = runCommand("'" + program_ + "' --headless --frames 1 --screenshot '" +
                                   dir_.path() + "plain-file/shot.png'");
    EXPECT_EQ(result.exitCode, 1) << result.output;
}

// A store SQLite can only read, in a folder the program may write: said once,
// and the game runs on values in memory instead of failing every set.
TEST_F(DesktopHost, AReadOnlyStoreIsSaidOnceAndValuesStayInMemory) {
    namespace fs = std::filesystem;
    const std::string file = dir_.path() + "UserDefault.sqlite";
    // The store has to exist with content before it is made read-only, so that the run meets a
    // file it can read but not write.
    eng::KeyValueStore::openFile(file)->setBoolForKey("music_switch", true);
    // Opens the folder to every user, since the run below is made without privileges; the file's
    // own mode is then what stands in the way.
    fs::permissions(dir_.path(), fs::perms::all);
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);

    // Permission bits do not hold root back, so a test run as root would see no read-only store
    // without this.
    const std::string storeLines = testing_support::runUnprivileged([&] {
        const ProgramRun run = runCommand(
            "'" + program_ + "' --headless --frames 30 --lang en --data '" + dir_.path() + "'");
        std::string report = "exit " + std::to_string(run.exitCode);
        std::istringstream lines(run.output);
        for (std::string line; std::getline(lines, line);) {
            // Every line that mentions the store is collected, so a message repeated in any of the
            // 30 frames breaks the exact comparison below.
            if (line.find("KeyValueStore") != std::string::npos)
                report += "\n" + line;
        }
        return report;
    });
    EXPECT_EQ(storeLines, "exit 0\nKeyValueStore: cannot open " + file +
                              ": the file is read-only; keeping values in memory for this run");
}

}  // namespace
