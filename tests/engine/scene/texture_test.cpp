/*
 * Checks that the image size is read from the first bytes of a PNG or JPEG, and that short, empty
 * or nonsensical data is refused.
 */
#include "engine/scene/texture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/image_bytes.h"

namespace {

using testing_support::jpegHeader;
using testing_support::pngHeader;

struct SizeCase {
    const char* name;
    std::vector<uint8_t> bytes;
    bool readable;
    int width, height;
};

// Takes its bytes by value, so the header passed in stays whole while the copy is shortened.
std::vector<uint8_t> cut(std::vector<uint8_t> bytes, std::size_t size) {
    bytes.resize(size);
    return bytes;
}

class ImageSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(ImageSize, ReadsTheHeaderOrRefuses) {
    const SizeCase& c = GetParam();
    // Starting at -1 shows whether the call really wrote the sizes; after a refusal they are not
    // checked.
    int w = -1, h = -1;
    EXPECT_EQ(eng::readImageSize(c.bytes.data(), c.bytes.size(), &w, &h), c.readable);
    if (c.readable) {
        EXPECT_EQ(w, c.width);
        EXPECT_EQ(h, c.height);
    }
}

// A PNG keeps its width in bytes 16 to 19 and its height in 20 to 23, so cutting at 20 leaves the
// width but no height.
INSTANTIATE_TEST_SUITE_P(
    Cases, ImageSize,
    ::testing::Values(
        SizeCase{"Png", pngHeader(640, 1136), true, 640, 1136},
        SizeCase{"Jpeg", jpegHeader(300, 200), true, 300, 200},
        SizeCase{"TruncatedPng", cut(pngHeader(64, 64), 20), false, 0, 0},
        SizeCase{"TruncatedJpeg", cut(jpegHeader(64, 64), 26), false, 0, 0},
        SizeCase{"ZeroSizedPng", pngHeader(0, 10), false, 0, 0},
        SizeCase{"Text", {'h', 'e', 'l', 'l', 'o', ' ', 'w', 'o', 'r', 'l', 'd'}, false, 0, 0},
        SizeCase{"Empty", {}, false, 0, 0},
        // A segment length pointing far past the end must not be followed.
        SizeCase{"JpegWithHugeSegment", {0xff, 0xd8, 0xff, 0xe1, 0xff, 0xff, 0}, false, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
