/*
 * Encodes a surface in memory and passes the finished bytes to FileUtils only once the encoder has
 * succeeded, so a failed encode leaves the target file untouched. SDL_image writes through a small
 * SDL_RWops whose callbacks append to a byte vector. That vector belongs to saveSurfaceAsImage and
 * has to outlive the stream.
 */
#include "engine/backend/sdl/sdl_image_file.h"

#include <SDL_image.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"

namespace eng {
namespace {

constexpr int kJpegQuality = 90;

// Only the letters of `name` are lowered, so `suffix` must be given in lower case: "A.PNG" matches
// ".png", but nothing matches ".PNG".
bool endsWith(const std::string& name, const char* suffix) {
    std::size_t length = std::strlen(suffix);
    if (name.size() < length)
        return false;
    // tolower is undefined for negative values, which the bytes of a non-ASCII name can be where
    // char is signed; hence the cast.
    return std::equal(name.end() - std::ptrdiff_t(length), name.end(), suffix, [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) == b;
    });
}

// A write-only stream that appends to a byte vector, so the encoders write to
// memory and the file is written in one go.
size_t appendBytes(SDL_RWops* stream, const void* data, size_t size, size_t count) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(stream->hidden.unknown.data1);
    const auto* first = static_cast<const uint8_t*>(data);
    bytes->insert(bytes->end(), first, first + size * count);
    return count;
}

// Answers a position query (offset 0 from the current position) with the byte count so far.
// SDL_SetError returns -1, so every other seek reports failure.
Sint64 tellOnly(SDL_RWops* stream, Sint64 offset, int whence) {
    auto* bytes = static_cast<std::vector<uint8_t>*>(stream->hidden.unknown.data1);
    if (offset == 0 && whence == RW_SEEK_CUR)
        return Sint64(bytes->size());
    return SDL_SetError("the image stream only appends");
}

int closeStream(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

SDL_RWops* appendingStream(std::vector<uint8_t>* bytes) {
    SDL_RWops* stream = SDL_AllocRW();
    if (!stream)
        return nullptr;
    stream->write = appendBytes;
    stream->seek = tellOnly;
    stream->close = closeStream;
    stream->hidden.unknown.data1 = bytes;
    return stream;
}

}  // namespace

bool imageFormatForName(const std::string& name, ImageFormat* format) {
    if (endsWith(name, ".png")) {
        *format = ImageFormat::Png;
        return true;
    }
    if (endsWith(name, ".jpg") || endsWith(name, ".jpeg")) {
        *format = ImageFormat::Jpeg;
        return true;
    }
    return false;
}

bool saveSurfaceAsImage(SDL_Surface* surface, ImageFormat format, const std::string& fullPath) {
    std::vector<uint8_t> bytes;
    SDL_RWops* stream = appendingStream(&bytes);
    int result = -1;
    if (stream) {
        // The argument 1 makes SDL_image close the stream, which frees it through closeStream;
        // freeing it here as well would be a double free.
        result = format == ImageFormat::Png ? IMG_SavePNG_RW(surface, stream, 1)
                                            : IMG_SaveJPG_RW(surface, stream, 1, kJpegQuality);
    }
    if (result != 0 || bytes.empty()) {
        log("render to image: cannot encode %s: %s", fullPath.c_str(), IMG_GetError());
        return false;
    }
    return FileUtils::instance().writeDataToFile(bytes, fullPath);
}

}  // namespace eng
