#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/geometry.h"

namespace eng {

// Text layout shared by every kind of label: UTF-8 decoding, line breaking
// and placing the lines in a box. Knows nothing about fonts; callers pass a
// measure function and the font's vertical metrics.

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// One character of a UTF-8 string: its code point and where its bytes are.
// Malformed bytes decode one at a time as U+FFFD.
struct Utf8Char {
    char32_t code = 0;
    std::size_t offset = 0;
    std::size_t length = 0;
};
std::vector<Utf8Char> decodeUtf8(const std::string& text);

// Ideographs, kana, hangul and full-width forms: scripts written without
// spaces, where a line may break before or after any character.
bool isWideScriptChar(char32_t code);

// Width in points of a UTF-8 string on one line.
using TextMeasure = std::function<float(const std::string& utf8)>;

// Splits `text` at '\n' ("\r\n" counts as one break), then wraps each
// paragraph greedily so no line is wider than `maxWidth` (0: no wrapping).
// Lines break after spaces and before or after wide-script characters, never
// before closing punctuation; with `breakAnywhere` between any two
// characters. A word wider than the limit is cut between characters. The
// spaces at a wrap are dropped; an empty paragraph gives an empty line.
std::vector<std::string> breakLines(const std::string& text, const TextMeasure& measure,
                                    float maxWidth, bool breakAnywhere);

// A laid-out line: its text, its width and the left end of its baseline in
// node space (origin bottom-left, y up).
struct LabelLine {
    std::string text;
    float width = 0;
    Vec2 baseline;
};

// Vertical metrics of a font, in points.
struct LineMetrics {
    float ascent = 0;       // top of a line to its baseline
    float firstLine = 0;    // height of a single line
    float lineSpacing = 0;  // baseline to baseline
};

struct TextBlock {
    std::vector<LabelLine> lines;
    Size size;  // the label's content size
};

// Places `lines` (their widths from `measure`) in a box. The text is
// firstLine + (n - 1) * lineSpacing high; a box dimension of 0 takes the
// text's own width (its widest line) or height. Lines are aligned inside the
// box and may overflow it: nothing is cut. No lines give an empty text.
TextBlock arrangeLines(const std::vector<std::string>& lines, const TextMeasure& measure,
                       const LineMetrics& metrics, const Size& box, TextHAlignment hAlign,
                       TextVAlignment vAlign);

}  // namespace eng
