// The desktop program's --song option: refused when malformed; otherwise the
// game starts right after the start-up, its field drawn before any tap.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "support/desktop_program_fixture.h"

namespace {

using testing_support::ProgramRun;
using testing_support::runCommand;

struct Rgb {
    int r = -1, g = -1, b = -1;
};

// One pixel of a picture, (0, 0) the top-left corner.
Rgb pixelAt(SDL_Surface* picture, int x, int y) {
    Uint8 r = 0, g = 0, b = 0;
    const Uint8* row = static_cast<const Uint8*>(picture->pixels) + y * picture->pitch;
    const Uint32 value = *reinterpret_cast<const Uint32*>(row + x * 4);
    SDL_GetRGB(value, picture->format, &r, &g, &b);
    return {r, g, b};
}

class SongOption : public testing_support::DesktopProgramFixture {
  protected:
    // A headless run of `frames` frames with `options`, saving a screenshot.
    ProgramRun shoot(const std::string& options, const std::string& shot, int frames = 120) {
        return runCommand("'" + program_ + "' --headless --lang en --seed 7 --data '" +
                          dir_.path() + "data' --frames " + std::to_string(frames) +
                          " --screenshot '" + shot + "' " + options);
    }
};

TEST_F(SongOption, RefusesWhatItDoesNotKnow) {
    struct Case {
        const char* options;
        const char* message;
    };
    const Case cases[] = {
        {"--song", "--song needs a value"},
        {"--song 0", "bad value for --song: \"0\""},
        {"--song twelve", "bad value for --song: \"twelve\""},
        {"--song 101 --type 99", "bad value for --type: \"99\""},
        {"--song 101 --style 1003", "bad value for --style: \"1003\""},
        {"--type 101", "--type needs --song"},
    };
    for (const Case& c : cases) {
        const ProgramRun result = runCommand("'" + program_ + "' --headless " + c.options);
        EXPECT_EQ(result.exitCode, 2) << c.options;
        EXPECT_NE(result.output.find(c.message), std::string::npos) << result.output;
    }
}

TEST_F(SongOption, TheFieldIsDrawnRightAfterTheStartUp) {
    const std::string shot = dir_.path() + "field.png";
    const ProgramRun result = shoot("--song 101 --style 1002", shot);
    ASSERT_EQ(result.exitCode, 0) << result.output;
    SDL_Surface* loaded = IMG_Load(shot.c_str());
    ASSERT_NE(loaded, nullptr) << IMG_GetError();
    SDL_Surface* picture = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(picture, nullptr);
    ASSERT_EQ(picture->w, 640);
    ASSERT_EQ(picture->h, 1136);
    // The start tile fills the first column from H/4 to H/2 (picture rows
    // 568 to 852): dark, with the light column beside it.
    const Rgb startTile = pixelAt(picture, 20, 600);
    EXPECT_LT(startTile.r + startTile.g + startTile.b, 3 * 60);
    const Rgb besideIt = pixelAt(picture, 240, 820);
    EXPECT_GT(besideIt.r + besideIt.g + besideIt.b, 3 * 200);
    // The HUD: the progress strip along the top edge, and the red score digit
    // in the middle of the score bar.
    const Rgb strip = pixelAt(picture, 100, 4);
    EXPECT_LT(strip.r + strip.g + strip.b, 3 * 100);
    bool redDigit = false;
    for (int y = 30; y < 70 && !redDigit; ++y) {
        for (int x = 295; x < 345 && !redDigit; ++x) {
            const Rgb p = pixelAt(picture, x, y);
            redDigit = p.r > 180 && p.g < 90 && p.b < 90;
        }
    }
    EXPECT_TRUE(redDigit);
    SDL_FreeSurface(picture);
    EXPECT_NE(result.output.find("host: screenshot saved"), std::string::npos);
}

TEST_F(SongOption, ASongIdThatNamesNoGameEndsTheRun) {
    struct Case {
        const char* options;
        const char* message;
    };
    const Case cases[] = {
        {"--song 999", "host: song 999 not started: no classic song with Music id 999"},
        {"--song 2001 --type 101",
         "host: song 2001 not started: no HandSpeed song with CompetitiveMode id 2001"},
    };
    for (const Case& c : cases) {
        const std::string shot = dir_.path() + "title.png";
        const ProgramRun result = shoot(c.options, shot, 60);
        EXPECT_EQ(result.exitCode, 1) << result.output;
        EXPECT_NE(result.output.find(std::string(c.message) +
                                     " (\"./play --headless songs\" lists every game)\n"),
                  std::string::npos)
            << result.output;
        EXPECT_FALSE(std::filesystem::exists(shot)) << "the run ended at the title";
    }
}

}  // namespace
