/*
 * Turns an image file into a texture that knows its pixel size without decoding the pixels. A load
 * reads the whole file, looks for the size first in a PNG header and then in a JPEG one, and
 * writes the texture's fields only once both the read and the parse have succeeded. That order is
 * what lets a failed reload keep the old image. The raw bytes stay with the texture for a backend
 * to decode.
 */
#include "engine/scene/texture.h"

#include <cstring>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"

namespace eng {
namespace {

uint32_t bigEndian32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint16_t bigEndian16(const uint8_t* p) {
    return uint16_t(p[0] << 8 | p[1]);
}

bool readPngSize(const uint8_t* data, std::size_t size, int* width, int* height) {
    static const uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // 24 bytes cover the signature (8), the first chunk's length and type (4 + 4) and the width
    // and height (4 + 4), so the reads below stay inside the data.
    if (size < 24 || std::memcmp(data, kSignature, 8) != 0)
        return false;
    if (std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
    // The size is handed out as int, where a larger value would not fit.
    if (w == 0 || h == 0 || w > 0x7fffffff || h > 0x7fffffff)
        return false;
    *width = int(w);
    *height = int(h);
    return true;
}

bool isStartOfFrame(uint8_t marker) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

bool readJpegSize(const uint8_t* data, std::size_t size, int* width, int* height) {
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8)
        return false;
    std::size_t pos = 2;
    // At the top of each round pos is where a segment's 0xff must be; the four bytes checked for
    // are that byte, the marker and the two-byte length.
    while (pos + 4 <= size) {
        if (data[pos] != 0xff)
            return false;
        uint8_t marker = data[pos + 1];
        if (marker == 0xff) {  // fill byte
            ++pos;
            continue;
        }
        if (marker == 0xd8 || (marker >= 0xd0 && marker <= 0xd7) || marker == 0x01) {
            pos += 2;  // markers without a length
            continue;
        }
        if (marker == 0xd9 || marker == 0xda)
            return false;  // no frame before the scan
        uint16_t length = bigEndian16(data + pos + 2);
        if (length < 2)
            return false;
        if (isStartOfFrame(marker)) {
            // length(2) precision(1) height(2) width(2)
            if (pos + 9 > size || length < 7)
                return false;
            uint16_t h = bigEndian16(data + pos + 5), w = bigEndian16(data + pos + 7);
            if (w == 0 || h == 0)
                return false;
            *width = w;
            *height = h;
            return true;
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // puts the next one at 2 + 2 + 16 = 20.
        pos += 2 + std::size_t(length);
    }
    return false;
}

}  // namespace

bool readImageSize(const uint8_t* data, std::size_t size, int* width, int* height) {
    if (!data)
        return false;
    return readPngSize(data, size, width, height) || readJpegSize(data, size, width, height);
}

bool Texture::load(const std::string& path) {
    bool ok = false;
    std::vector<uint8_t> bytes = FileUtils::instance().getDataFromFile(path, &ok);
    if (!ok) {
        log("texture: cannot read \"%s\"", path.c_str());
        return false;
    }
    int width = 0, height = 0;
    if (!readImageSize(bytes.data(), bytes.size(), &width, &height)) {
        log("texture: \"%s\" is not a PNG or JPEG image", path.c_str());
        return false;
    }
    path_ = path;
    width_ = width;
    height_ = height;
    bytes_ = std::move(bytes);
    // What a backend attached belongs to the previous bytes, so it goes when they do.
    backendData.reset();
    return true;
}

Texture* Texture::createFromFile(const std::string& path) {
    return createAutoreleased<Texture>([&](Texture& t) { return t.load(path); });
}

bool Texture::reloadFromFile() {
    return !path_.empty() && load(path_);
}

Texture* Texture::createBlank(const std::string& name, int width, int height) {
    return createAutoreleased<Texture>([&](Texture& t) {
        t.path_ = name;
        t.width_ = width;
        t.height_ = height;
        return width > 0 && height > 0;
    });
}

}  // namespace eng
