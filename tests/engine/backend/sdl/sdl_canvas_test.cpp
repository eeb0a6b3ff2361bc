// The drawing contract of SdlCanvas, held by both kinds: the one on an SDL
// renderer (here SDL's software renderer on a surface) and the software
// canvas. Probes sit away from edges, where the two may round differently.
#include "engine/backend/sdl/sdl_canvas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/backend/sdl/sdl_renderer_canvas.h"
#include "engine/backend/sdl/sdl_surface_canvas.h"
#include "engine/backend/sdl/sdl_texture_store.h"

namespace {

// Side of the square output in pixels. SetUp clips to it and the tests place their shapes by it,
// so a smaller value would push probes off the surface, and at() does not check its range.
constexpr int kSize = 64;
constexpr SDL_Color kRed{255, 0, 0, 255};
constexpr SDL_Color kGreen{0, 255, 0, 255};
constexpr SDL_Color kBlue{0, 0, 255, 255};
constexpr SDL_Color kBlack{0, 0, 0, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};

using Paint = std::function<SDL_Color(int x, int y)>;

// Chooses the canvas SetUp builds. Each TEST_P below runs once for either value and has to pass
// with the same probes.
enum class Kind { kOnSdlRenderer, kSoftware };

// Gives the test instances readable suffixes. GoogleTest accepts only letters, digits and
// underscores here and needs the names to differ.
std::string nameOf(const testing::TestParamInfo<Kind>& info) {
    return info.param == Kind::kOnSdlRenderer ? "OnSdlRenderer" : "Software";
}

::testing::AssertionResult near(SDL_Color actual, SDL_Color expected, int tolerance = 8) {
    // A difference equal to the tolerance still passes. Alpha is not compared, so a pixel is
    // judged by its red, green and blue alone.
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
               << "), want (" << int(expected.r) << ", " << int(expected.g) << ", "
               << int(expected.b) << ")";
    return ::testing::AssertionSuccess();
}

// A 64 x 64 output cleared black, node space equal to pixels (y down).
class SdlCanvasTest : public testing::TestWithParam<Kind> {
  protected:
    void SetUp() override {
        // A 32-bit format, so that at() can read every pixel as one Uint32.
        output_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(output_, nullptr);
        if (GetParam() == Kind::kOnSdlRenderer) {
            // The software renderer draws straight into output_, so at() reads both kinds of
            // canvas from the same surface.
            renderer_ = SDL_CreateSoftwareRenderer(output_);
            ASSERT_NE(renderer_, nullptr) << SDL_GetError();
            canvas_ = std::make_unique<eng::SdlRendererCanvas>(renderer_);
        } else {
            canvas_ = std::make_unique<eng::SdlSurfaceCanvas>(output_);
        }
        // The black left by this clear is what the probes for untouched pixels expect.
        canvas_->clear();
        canvas_->setClip(SDL_Rect{0, 0, kSize, kSize});
    }
    void TearDown() override {
        // The images go before the renderer because SDL_DestroyRenderer also destroys the textures
        // made on it. The surface goes last, since both the renderer and the software canvas draw
        // on it.
        for (eng::SdlImage& image : images_)
            eng::freeImage(image);
        canvas_.reset();
        if (renderer_)
            SDL_DestroyRenderer(renderer_);
        SDL_FreeSurface(output_);
    }

    // An image of the canvas's kind, painted pixel by pixel.
    const eng::SdlImage& image(int width, int height, const Paint& paint) {
        SDL_Surface* surface =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
        for (int y = 0; y < height; ++y) {
            // The pitch counts bytes and may include padding, so the row is found on a byte
            // pointer and cast to pixels afterwards.
            auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(surface->pixels) +
                                                  y * surface->pitch);
            for (int x = 0; x < width; ++x) {
                const SDL_Color c = paint(x, y);
                row[x] = SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a);
            }
        }
        // renderer_ is null for the software kind. Nearest scaling keeps the edge between two
        // painted colours hard, so probes near it see no mixture.
        images_.push_back(eng::imageFromSurface(renderer_, surface, SDL_ScaleModeNearest));
        SDL_FreeSurface(surface);
        // The reference points into images_, and a later image() or solid() call can move the
        // elements. A test has to finish drawing with one image before it makes the next.
        return images_.back();
    }
    const eng::SdlImage& solid(SDL_Color color) {
        return image(8, 8, [color](int, int) { return color; });
    }

    // The output pixel, once everything drawn is in.
    SDL_Color at(int x, int y) {
        canvas_->finish();
        const auto* row = reinterpret_cast<const Uint32*>(
            static_cast<const Uint8*>(output_->pixels) + y * output_->pitch);
        SDL_Color c;
        SDL_GetRGBA(row[x], output_->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }

    SDL_Surface* output_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;  // on an SDL renderer only
    std::unique_ptr<eng::SdlCanvas> canvas_;
    // Holds the images a test makes until TearDown frees them, so tests never free one themselves.
    std::vector<eng::SdlImage> images_;
};

TEST_P(SdlCanvasTest, ImagesAreScaledMirroredAndTurnedWithTheirTransform) {
    // Left half red, right half green, drawn three times its size.
    const eng::SdlImage& halves = image(8, 4, [](int x, int) { return x < 4 ? kRed : kGreen; });
    // The 4-pixel halves become 12 wide, so red runs from x = 4 to 16 and green from 16 to 28. The
    // probes at 8 and 24 sit well inside them, and the one at 30 is past the end.
    canvas_->drawImage(halves, eng::Rect(0, 0, 8, 4), eng::Rect(4, 4, 24, 12), kWhite);
    canvas_->drawImage(halves, eng::Rect(0, 0, 8, 4), eng::Rect(4, 20, 24, 12), kWhite, true);
    // A 20-pixel square turned by 45 degrees about (44, 44): a diamond
    // reaching 14 pixels along the axes and 7 along the diagonals.
    const float turn = 3.14159265f / 4;
    // The last two numbers carry the origin to (44, 44), so the rectangle from -10 to 10 turns
    // about its own centre. The transform stays set, which is why this image is drawn last.
    canvas_->setTransform(eng::AffineTransform{std::cos(turn), std::sin(turn), -std::sin(turn),
                                               std::cos(turn), 44, 44});
    canvas_->drawImage(solid(kBlue), eng::Rect(0, 0, 8, 8), eng::Rect(-10, -10, 20, 20), kWhite);

    struct Probe {
        const char* what;
        int x, y;
        SDL_Color expected;
    };
    // The probe at (56, 44) is 12 pixels right of the centre, inside the diamond but beyond an
    // unturned square, which would end at 54.
    const Probe probes[] = {
        {"scaled, left part", 8, 10, kRed},         {"scaled, right part", 24, 10, kGreen},
        {"beyond its scaled size", 30, 10, kBlack}, {"mirrored, left part", 8, 26, kGreen},
        {"mirrored, right part", 24, 26, kRed},     {"turned, centre", 44, 44, kBlue},
        {"turned, along an axis", 56, 44, kBlue},   {"turned, past its corner", 57, 57, kBlack},
    };
    for (const Probe& probe : probes)
        EXPECT_TRUE(near(at(probe.x, probe.y), probe.expected)) << probe.what;
}

TEST_P(SdlCanvasTest, TintAlphaAndAddBlendWithWhatIsUnder) {
    canvas_->fillRect(eng::Rect(0, 0, 64, 64), kBlue);
    const eng::SdlImage& white = solid(kWhite);
    // The tint turns white into red with alpha 128. Over blue that leaves red 255 * 128 / 255 =
    // 128 and blue 255 * 127 / 255 = 127.
    canvas_->drawImage(white, eng::Rect(0, 0, 8, 8), eng::Rect(0, 0, 16, 16),
                       SDL_Color{255, 0, 0, 128});
    // Adding puts the same 128 of red on top and keeps blue at 255, so the blue channel tells the
    // two blends apart.
    canvas_->drawImage(white, eng::Rect(0, 0, 8, 8), eng::Rect(20, 0, 16, 16),
                       SDL_Color{255, 0, 0, 128}, false, false, SDL_BLENDMODE_ADD);
    // A fill blends by its alpha too: green becomes 64 and blue 255 * 191 / 255 = 191.
    canvas_->fillRect(eng::Rect(40, 0, 16, 16), SDL_Color{0, 255, 0, 64});

    EXPECT_TRUE(near(at(8, 8), {128, 0, 127, 255})) << "half red over blue";
    EXPECT_TRUE(near(at(28, 8), {128, 0, 255, 255})) << "half red added to blue";
    EXPECT_TRUE(near(at(48, 8), {0, 64, 191, 255})) << "quarter green fill over blue";
}

TEST_P(SdlCanvasTest, TrianglesFillWithTheirTextureAndColours) {
    // The left half of the output's top as a textured quad, the right as an untextured fan.
    const eng::SdlImage& halves = image(8, 8, [](int x, int) { return x < 4 ? kRed : kGreen; });
    // The corners run from bottom left round to top left with y down, and the texture coordinates
    // follow the same order with 1 at the bottom. Red therefore covers x below 16 and green the
    // rest.
    const eng::Vec2 corners[4] = {{0, 32}, {32, 32}, {32, 0}, {0, 0}};
    const eng::Vec2 coords[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    canvas_->addQuad(corners, coords, kWhite);
    canvas_->drawTriangles(&halves);
    canvas_->addFan({{40, 4}, {60, 4}, {60, 28}, {40, 28}}, kBlue);
    // This call must draw the fan alone. Were the quad still queued, it would be drawn again
    // without its texture, and the red and green probes would find white.
    canvas_->drawTriangles(nullptr);

    EXPECT_TRUE(near(at(8, 16), kRed));
    EXPECT_TRUE(near(at(24, 16), kGreen));
    EXPECT_TRUE(near(at(50, 16), kBlue));
    EXPECT_TRUE(near(at(50, 40), kBlack)) << "below the fan";
}

TEST_P(SdlCanvasTest, NothingIsDrawnOutsideTheClip) {
    canvas_->setClip(SDL_Rect{16, 16, 32, 32});
    canvas_->fillRect(eng::Rect(0, 0, 64, 64), kRed);
    // The green strip covers y from 40 to 63, but the clip ends at 48. So (30, 44) is green while
    // (30, 56) stays black.
    canvas_->drawImage(solid(kGreen), eng::Rect(0, 0, 8, 8), eng::Rect(0, 40, 64, 24), kWhite);

    EXPECT_TRUE(near(at(30, 30), kRed));
    EXPECT_TRUE(near(at(30, 44), kGreen));
    EXPECT_TRUE(near(at(8, 30), kBlack));
    EXPECT_TRUE(near(at(30, 56), kBlack));
}

TEST_P(SdlCanvasTest, DrawIntoDrawsIntoTheImageAndLeavesTheOutput) {
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_ARGB8888);
    ASSERT_NE(picture, nullptr);
    // The callback sets a clip of its own because the picture is smaller than the output, and it
    // finishes while the picture is still the target.
    const bool drawn = canvas_->drawInto(picture, [&] {
        canvas_->clear();
        canvas_->setClip(SDL_Rect{0, 0, 16, 16});
        canvas_->fillRect(eng::Rect(0, 0, 8, 16), kGreen);
        canvas_->finish();
    });
    ASSERT_TRUE(drawn) << SDL_GetError();
    // Row 4 of the picture: the first 4 is the row, the second turns the pitch from bytes into
    // pixels.
    const auto* row = static_cast<const Uint32*>(picture->pixels) + 4 * picture->pitch / 4;
    SDL_Color left, right;
    SDL_GetRGBA(row[4], picture->format, &left.r, &left.g, &left.b, &left.a);
    SDL_GetRGBA(row[12], picture->format, &right.r, &right.g, &right.b, &right.a);
    EXPECT_TRUE(near(left, kGreen));
    EXPECT_TRUE(near(right, kBlack));
    // The same fill on the output would have turned this pixel green.
    EXPECT_TRUE(near(at(4, 4), kBlack)) << "the output is untouched";
    SDL_FreeSurface(picture);
}

INSTANTIATE_TEST_SUITE_P(BothKinds, SdlCanvasTest,
                         testing::Values(Kind::kOnSdlRenderer, Kind::kSoftware), nameOf);

}  // namespace
