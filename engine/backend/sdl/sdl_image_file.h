#pragma once

#include <SDL.h>

#include <string>

namespace eng {

enum class ImageFormat { Png, Jpeg };

// The format a file name asks for by its extension: ".png", or ".jpg" /
// ".jpeg" (any case). False for any other name.
bool imageFormatForName(const std::string& name, ImageFormat* format);

// Encodes `surface` and writes it to `fullPath` through FileUtils (a crash
// leaves the old file or the new one). False, logged, when it cannot be
// encoded or written.
bool saveSurfaceAsImage(SDL_Surface* surface, ImageFormat format, const std::string& fullPath);

}  // namespace eng
