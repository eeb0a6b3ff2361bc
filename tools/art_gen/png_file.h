#pragma once

#include <string>

#include "tools/art_gen/canvas.h"

namespace art {

// Writes the canvas as an 8-bit RGBA PNG, making the missing parent folders.
// False, with a message naming the path, when it cannot be written.
bool writePng(const Canvas& canvas, const std::string& path, std::string* error);

}  // namespace art
