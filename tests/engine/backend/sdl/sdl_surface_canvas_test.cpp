#include "engine/backend/sdl/sdl_surface_canvas.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/backend/sdl/sdl_texture_store.h"

namespace {

constexpr int kSize = 32;
constexpr SDL_Color kWhite{255, 255, 255, 255};
constexpr uint32_t kBlack = 0xff000000u;
constexpr uint32_t kRed = 0xffff0000u;

// A 32 x 32 output, node space equal to pixels (y down).
class SdlSurfaceCanvasTest : public testing::Test {
  protected:
    void SetUp() override {
        output_ = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
        ASSERT_NE(output_, nullptr);
        canvas_ = std::make_unique<eng::SdlSurfaceCanvas>(output_);
        SDL_Surface* white = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ARGB8888);
        SDL_FillRect(white, nullptr, 0xffffffffu);
        white_ = eng::imageFromSurface(nullptr, white, SDL_ScaleModeNearest);
        SDL_FreeSurface(white);
        startFrame();
    }
    void TearDown() override {
        eng::freeImage(white_);
        canvas_.reset();
        SDL_FreeSurface(output_);
    }

    void startFrame() {
        canvas_->clear();
        canvas_->setClip(SDL_Rect{0, 0, kSize, kSize});
        canvas_->setTransform(eng::AffineTransform::identity());
    }
    uint32_t at(int x, int y) {
        canvas_->finish();
        return static_cast<const uint32_t*>(output_->pixels)[y * output_->pitch / 4 + x];
    }
    // How many pixels of the output are `pixel`.
    int count(uint32_t pixel) {
        int found = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x)
                found += at(x, y) == pixel;
        return found;
    }

    SDL_Surface* output_ = nullptr;
    std::unique_ptr<eng::SdlSurfaceCanvas> canvas_;
    eng::SdlImage white_;
};

// Half-transparent shapes that share an edge: a pixel blended twice or
// missed shows as a seam.
TEST_F(SdlSurfaceCanvasTest, ShapesSharingAnEdgeDrawItOnce) {
    const SDL_Color half{255, 0, 0, 128};
    // Two rectangles meeting at x = 10.5, and two triangles meeting on the
    // line through the centres of column 16.
    canvas_->fillRect(eng::Rect(0.3f, 0, 10.2f, 8), half);
    canvas_->fillRect(eng::Rect(10.5f, 0, 20.1f, 8), half);
    canvas_->addFan({{16.5f, 10}, {30, 20}, {16.5f, 31}, {3, 20}}, half);
    canvas_->drawTriangles(nullptr);

    const uint32_t once = 0xff800000u;
    for (int x = 0; x < 30; ++x)
        EXPECT_EQ(at(x, 4), once) << "rectangles, x " << x;
    for (int y = 11; y < 30; ++y)
        EXPECT_EQ(at(16, y), once) << "triangles along their edge, y " << y;
}

TEST_F(SdlSurfaceCanvasTest, ClearIsSkippedOnlyUnderAnOpaqueFillOfTheWholeOutput) {
    canvas_->fillRect(eng::Rect(0, 0, kSize, kSize), SDL_Color{255, 0, 0, 255});
    EXPECT_EQ(count(kRed), kSize * kSize);

    // Each next frame must not show the red of the last one where it draws nothing.
    startFrame();
    canvas_->fillRect(eng::Rect(0, 0, kSize, kSize / 2), SDL_Color{255, 0, 0, 255});
    EXPECT_EQ(count(kBlack), kSize * kSize / 2) << "a fill of half the output";

    startFrame();
    canvas_->fillRect(eng::Rect(0, 0, kSize, kSize), SDL_Color{255, 0, 0, 254});
    EXPECT_EQ(at(0, 0), 0xfffe0000u) << "a fill that is not opaque blends with black";

    startFrame();
    canvas_->setClip(SDL_Rect{0, 0, kSize, 8});
    canvas_->fillRect(eng::Rect(0, 0, kSize, kSize), SDL_Color{255, 0, 0, 255});
    EXPECT_EQ(count(kBlack), kSize * (kSize - 8)) << "a fill cut by the clip";

    startFrame();
    EXPECT_EQ(count(kBlack), kSize * kSize) << "a frame with no drawing";
}

// Transforms that squeeze an image to nothing, blow it up beyond the output
// or are not numbers draw within the output or not at all (the sanitizer
// build checks that no read or write goes outside).
TEST_F(SdlSurfaceCanvasTest, ExtremeTransformsStayInsideTheImageAndTheOutput) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const eng::AffineTransform transforms[] = {
        {1e-7f, 0, 0, 1e-7f, 16, 16},
        {1e6f, 0, 0, 1e6f, -5e5f, -5e5f},
        {1e4f, 3e3f, -3e3f, 1e4f, 16, 16},
        {0.7071f, 0.7071f, -0.7071f, 0.7071f, -3, 40},
        {1, 0, 0, 1, nan, 0},
        {0, 0, 0, 0, 16, 16},
    };
    for (const eng::AffineTransform& transform : transforms) {
        startFrame();
        canvas_->setTransform(transform);
        canvas_->drawImage(white_, eng::Rect(-1, -1, 6, 6), eng::Rect(0, 0, 4, 4), kWhite, false,
                           false, SDL_BLENDMODE_BLEND);
        canvas_->finish();
    }
    // Blown up, the image covers the whole output.
    startFrame();
    canvas_->setTransform({1e3f, 0, 0, 1e3f, -1e3f, -1e3f});
    canvas_->drawImage(white_, eng::Rect(0, 0, 4, 4), eng::Rect(0, 0, 4, 4), kWhite, false, false,
                       SDL_BLENDMODE_BLEND);
    EXPECT_EQ(count(0xffffffffu), kSize * kSize);
}

}  // namespace
