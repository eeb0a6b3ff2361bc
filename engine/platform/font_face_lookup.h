#pragma once

#include <string>

namespace eng {

// Finds installed fonts through the system's font configuration (fontconfig),
// so no font path is fixed in the code.

// The file of the installed sans-serif font that fontconfig prefers for
// writing `language` (a tag such as "zh-cn"); only a font whose language
// coverage includes `language` counts, since fontconfig always returns some
// font. A collection (.ttc) is named by its file; callers open its first face.
// Empty, with the reason in `problem`, when no installed font covers the
// language or fontconfig cannot start. Reads the configuration on every call:
// callers keep the answer.
std::string findFontFileForLanguage(const std::string& language, std::string* problem);

}  // namespace eng
