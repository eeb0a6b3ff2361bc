#pragma once

#include <cstdint>
#include <vector>

namespace testing_support {

// The smallest byte strings our image-size reader accepts: a PNG signature
// with its IHDR chunk, and a JPEG with an APP0 segment then a baseline frame.
// Enough for headless textures; not decodable pictures.
inline std::vector<uint8_t> pngHeader(uint32_t width, uint32_t height) {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                              0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    for (uint32_t v : {width, height})
        for (int shift = 24; shift >= 0; shift -= 8)
            b.push_back(uint8_t(v >> shift));
    for (uint8_t rest : {8, 6, 0, 0, 0, 0, 0, 0, 0})
        b.push_back(rest);
    return b;
}

inline std::vector<uint8_t> jpegHeader(uint16_t width, uint16_t height) {
    std::vector<uint8_t> b = {0xff, 0xd8, 0xff, 0xe0, 0, 16, 'J', 'F',  'I',  'F', 0,  1, 1,
                              0,    0,    1,    0,    1, 0,  0,   0xff, 0xc0, 0,   17, 8};
    b.push_back(uint8_t(height >> 8));
    b.push_back(uint8_t(height));
    b.push_back(uint8_t(width >> 8));
    b.push_back(uint8_t(width));
    for (int i = 0; i < 10; ++i)
        b.push_back(0);
    return b;
}

}  // namespace testing_support
