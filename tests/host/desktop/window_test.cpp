// The desktop program's window: a display that opens none is an error, a GL
// window is made with the buffers the game asks for, and it shows the
// generated icon.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "support/desktop_program_fixture.h"

namespace {

using testing_support::ProgramRun;
using testing_support::runCommand;

class DesktopWindow : public testing_support::DesktopProgramFixture {
  protected:
    // The program with `environment` set, on a data folder of its own. The
    // libraries SDL loads for a display (D-Bus, a GL driver) leak at exit,
    // which is not ours to report.
    ProgramRun run(const std::string& environment, const std::string& options) {
        return runCommand("env -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER " + environment +
                          " ASAN_OPTIONS=detect_leaks=0 '" + program_ + "' --lang en --data '" +
                          dir_.path() + "data' " + options);
    }
};

TEST_F(DesktopWindow, ADisplayWithoutAWindowIsAnErrorUnlessHeadless) {
    struct Case {
        const char* environment;
        const char* options;
        int exitCode;
        const char* message;
    };
    const Case cases[] = {
        {"DISPLAY=:nowhere", "", 1,
         "host: no window opens on this display; --headless runs without one"},
        {"DISPLAY=:nowhere", "--headless", 0, nullptr},
        {"-u DISPLAY", "", 0, "host: no display; running headless"},
    };
    for (const Case& c : cases) {
        // The screenshot ends a run that opened a window after all.
        const ProgramRun result =
            run(c.environment,
                std::string(c.options) + " --frames 1 --screenshot '" + dir_.path() + "shot.png'");
        EXPECT_EQ(result.exitCode, c.exitCode) << c.environment << " " << c.options << ":\n"
                                               << result.output;
        if (c.message) {
            EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
        }
    }
}

TEST_F(DesktopWindow, AGLWindowHasTheGamesColourDepthAndStencilBuffers) {
    // SDL's offscreen video driver makes GL windows without a display.
    const ProgramRun result = run("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy",
                                  "--frames 2 --screenshot '" + dir_.path() + "shot.png'");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    if (result.output.find("drawing with opengl") == std::string::npos)
        GTEST_SKIP() << "no GL driver for the offscreen window:\n" << result.output;
    const size_t line = result.output.find("window: GL context with colour ");
    ASSERT_NE(line, std::string::npos) << result.output;
    int red = 0, green = 0, blue = 0, alpha = 0, depth = 0, stencil = 0;
    ASSERT_EQ(std::sscanf(result.output.c_str() + line,
                          "window: GL context with colour %d/%d/%d/%d, depth %d, stencil %d", &red,
                          &green, &blue, &alpha, &depth, &stencil),
              6)
        << result.output;
    // A driver may give more than was asked for, never less.
    EXPECT_GE(red, 8);
    EXPECT_GE(green, 8);
    EXPECT_GE(blue, 8);
    EXPECT_GE(alpha, 8);
    EXPECT_GE(depth, 24);
    EXPECT_GE(stencil, 8);
}

TEST_F(DesktopWindow, TheWindowShowsTheGeneratedIcon) {
    const ProgramRun result = run("SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy",
                                  "--frames 1 --screenshot '" + dir_.path() + "shot.png'");
    ASSERT_EQ(result.exitCode, 0) << result.output;
    const std::string said = "window: icon ";
    const size_t line = result.output.find(said);
    ASSERT_NE(line, std::string::npos) << result.output;
    const size_t start = line + said.size();
    const std::string path = result.output.substr(start, result.output.find('\n', start) - start);
    const std::string file = "/generated/Resources/desktop/window_icon.png";
    ASSERT_GE(path.size(), file.size());
    EXPECT_EQ(path.substr(path.size() - file.size()), file);
    SDL_Surface* icon = IMG_Load(path.c_str());
    ASSERT_NE(icon, nullptr) << IMG_GetError();
    EXPECT_EQ(icon->w, 64);
    EXPECT_EQ(icon->h, 64);
    SDL_FreeSurface(icon);
}

}  // namespace
