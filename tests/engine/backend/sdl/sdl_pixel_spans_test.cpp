/*
 * Checks eng::blendSpan in two ways. The first test compares each blend with colours worked out by
 * hand; the second compares spans of random pixels with the result of tinting and blending them
 * one at a time through pixel_ops. Pixels are packed ARGB values throughout, and blendSpan writes
 * its result over the target.
 */
#include "engine/backend/sdl/sdl_pixel_spans.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

#include "engine/backend/sdl/sdl_pixel_ops.h"

namespace {

namespace ops = eng::pixel_ops;
using eng::SpanBlend;

constexpr SDL_Color kWhite{255, 255, 255, 255};

// Each component must lie in 0 to 255, as a larger one would spill into its neighbour.
uint32_t argb(int a, int r, int g, int b) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

TEST(SdlPixelSpans, EachBlendGivesTheExpectedColour) {
    struct Case {
        const char* what;
        SpanBlend blend;
        SDL_Color tint;
        uint32_t source;
        uint32_t target;
        uint32_t expected;
    };
    const uint32_t blue = argb(255, 0, 0, 255);
    // Over weighs the source by its alpha and the target by the rest: 255 * 128 / 255 = 128 red
    // and 127 blue. For the weighted add, 51 / 255 is a fifth, so white adds 51 to each of 0, 10
    // and 20.
    const Case cases[] = {
        {"half red over blue", SpanBlend::kOver, kWhite, argb(128, 255, 0, 0), blue,
         argb(255, 128, 0, 127)},
        {"opaque over replaces", SpanBlend::kOver, kWhite, argb(255, 10, 20, 30), blue,
         argb(255, 10, 20, 30)},
        {"clear over keeps", SpanBlend::kOver, kWhite, argb(0, 255, 255, 255), blue, blue},
        {"faded by the tint's alpha",
         SpanBlend::kOver,
         {255, 255, 255, 128},
         argb(255, 255, 0, 0),
         blue,
         argb(255, 128, 0, 127)},
        {"coloured by the tint",
         SpanBlend::kOver,
         {0, 128, 255, 255},
         argb(255, 255, 255, 255),
         blue,
         argb(255, 0, 128, 255)},
        {"add saturates", SpanBlend::kAdd, kWhite, argb(255, 200, 100, 10),
         argb(255, 100, 100, 100), argb(255, 255, 200, 110)},
        {"add weighs by alpha", SpanBlend::kAdd, kWhite, argb(51, 255, 255, 255),
         argb(255, 0, 10, 20), argb(255, 51, 61, 71)},
        {"copy makes opaque", SpanBlend::kCopy, kWhite, argb(0, 1, 2, 3), blue, argb(255, 1, 2, 3)},
    };
    for (const Case& c : cases) {
        // Eight copies: four at a time and the rest one by one must agree.
        std::vector<uint32_t> source(9, c.source);
        std::vector<uint32_t> target(9, c.target);
        // Nine pixels are two groups of four and one left over, so both paths run in one call.
        eng::blendSpan(c.blend, c.tint, source.data(), target.data(), 9);
        for (uint32_t pixel : target)
            EXPECT_EQ(pixel, c.expected) << c.what << ": got " << std::hex << pixel;
    }
}

// The four-at-a-time path against the one-pixel reference, on pixels where
// runs of clear, opaque and partial alpha mix as in real art.
TEST(SdlPixelSpans, SpansMatchPixelByPixelForEveryLength) {
    // The seed is fixed, so each run tests the same pixels and a failure can be repeated.
    std::mt19937 random(11);
    auto component = [&] { return int(random() % 256); };
    auto alpha = [&] {
        const int kind = int(random() % 3);
        // Clear and opaque get a third of the draws each. With evenly spread alphas they would
        // hardly occur, and seldom side by side.
        return kind == 0 ? 0 : kind == 1 ? 255 : component();
    };
    const SpanBlend blends[] = {SpanBlend::kCopy, SpanBlend::kOver, SpanBlend::kAdd};
    // In turn no change, fading alone, colouring alone, and a tint that is zero throughout.
    const SDL_Color tints[] = {kWhite, {255, 255, 255, 160}, {200, 30, 90, 255}, {0, 0, 0, 0}};
    // Goes from an empty span to three groups of four plus one, which covers each possible
    // remainder several times.
    for (int count = 0; count <= 13; ++count) {
        std::vector<uint32_t> source(static_cast<std::size_t>(count));
        std::vector<uint32_t> target(static_cast<std::size_t>(count));
        for (int i = 0; i < count; ++i) {
            source[i] = argb(alpha(), component(), component(), component());
            target[i] = argb(255, component(), component(), component());
        }
        for (SpanBlend blend : blends) {
            for (SDL_Color tint : tints) {
                // A fresh copy for each combination, because target must keep the values the
                // reference starts from.
                std::vector<uint32_t> spans = target;
                eng::blendSpan(blend, tint, source.data(), spans.data(), count);
                for (int i = 0; i < count; ++i) {
                    uint32_t expected = target[i];
                    // The reference tints first and blends the tinted pixel, and the span has to
                    // round the same way, since the comparison is exact.
                    const uint32_t tinted = ops::tint(source[i], tint);
                    if (blend == SpanBlend::kCopy)
                        ops::Copy::apply(expected, tinted);
                    else if (blend == SpanBlend::kOver)
                        ops::Over::apply(expected, tinted);
                    else
                        ops::Add::apply(expected, tinted);
                    ASSERT_EQ(spans[i], expected) << "pixel " << i << " of " << count << ", blend "
                                                  << int(blend) << ", tint alpha " << int(tint.a);
                }
            }
        }
    }
}

}  // namespace
