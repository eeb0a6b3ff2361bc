/*
 * Saves a canvas by wrapping its 8-bit pixels in an SDL surface and handing that to SDL_image.
 */
#include "tools/art_gen/png_file.h"

#include <SDL.h>
#include <SDL_image.h>

#include <filesystem>
#include <system_error>
#include <vector>

namespace art {

bool writePng(const Canvas& canvas, const std::string& path, std::string* error) {
    std::error_code failure;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), failure);
    if (failure) {
        *error = path + ": cannot make its folder: " + failure.message();
        return false;
    }
    // The surface borrows this buffer instead of copying it, so the vector must outlive the
    // surface; freeing the surface leaves the pixels to the vector.
    std::vector<uint8_t> bytes = canvas.toRgba8();
    // Rows are packed, four bytes to a pixel, and RGBA32 means the byte order R, G, B, A on any
    // machine.
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(bytes.data(), canvas.width(), canvas.height(), 32,
                                           canvas.width() * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        *error = path + ": " + SDL_GetError();
        return false;
    }
    bool saved = IMG_SavePNG(surface, path.c_str()) == 0;
    if (!saved) {
        *error = path + ": cannot write: " + IMG_GetError();
    }
    SDL_FreeSurface(surface);
    return saved;
}

}  // namespace art
