#pragma once

#include <string>

// The play screen's pictures come in one folder per interface style:
// "style_classic_res/" for STYLE_CLASSIC, "png/" for any other style.

// The path of picture `file` (its name with the extension) in the folder of
// `style`, an InterfaceStyle.
std::string stylePicture(int style, const std::string& file);
