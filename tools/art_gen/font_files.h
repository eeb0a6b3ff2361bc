#pragma once

#include <string>
#include <vector>

namespace art {

// The TrueType files the art is drawn with: DejaVu Sans (bold: DejaVu Sans
// Bold, the files found when the build was configured) for what it covers,
// and the Chinese font that fontconfig finds for what it lacks.
const std::string& latinFontFile(bool bold);
// Looked up once per run; empty, with the reason in `problem`, when no
// installed font writes Chinese.
const std::string& chineseFontFile(std::string* problem);

// One character of UTF-8 text: its code point and its bytes. Malformed bytes
// decode one at a time as U+FFFD.
struct TextChar {
    char32_t code = 0;
    std::string bytes;
};
std::vector<TextChar> splitUtf8(const std::string& text);

}  // namespace art
