/*
 * Turns UTF-8 text into positioned lines in two passes that share no state. breakLines splits the
 * text into paragraphs and fills each line with as many characters as the measure function allows;
 * arrangeLines then measures the finished lines, settles the block's size and gives each line its
 * baseline. Wrapping works on decoded characters, so a cut never falls inside a valid multi-byte
 * sequence, while the lines themselves are copies of the original bytes. Both passes need the same
 * measure function, or a line that fitted when wrapped could overflow when placed.
 */
#include "engine/scene/label_layout.h"

#include <algorithm>

namespace eng {

namespace {

constexpr char32_t kReplacementChar = 0xFFFD;

// Decodes the character at `offset`; malformed or truncated sequences, overlong
// forms and surrogates count as one bad byte.
Utf8Char decodeAt(const std::string& text, std::size_t offset) {
    // The cast matters: where char is signed, a byte such as 0xC3 would be negative and pass the
    // ASCII test below.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(offset);
    // Length 1 makes the caller resume at the very next byte, so valid characters after a damaged
    // sequence are still found. `offset` must lie inside the text.
    Utf8Char bad{kReplacementChar, offset, 1};
    if (lead < 0x80)
        return {lead, offset, 1};
    std::size_t length = 0;
    char32_t code = 0;
    // The least code point that needs this many bytes; a smaller result is an overlong form. C0 80
    // decodes to 0, below 0x80, and is rejected.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    } else {
        // Reached by stray continuation bytes (0x80 to 0xBF) and by 0xF8 and above.
        return bad;
    }
    if (text.size() - offset < length)
        return bad;
    for (std::size_t i = 1; i < length; ++i) {
        const unsigned char next = byte(offset + i);
        if ((next & 0xC0) != 0x80)
            return bad;
        // Each continuation byte adds six bits: C3 A9 starts as 0x03 and ends as 0xE9.
        code = (code << 6) | (next & 0x3F);
    }
    if (code < smallest || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return bad;
    return {code, offset, length};
}

bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Punctuation that must not start a line.
bool isClosingPunctuation(char32_t c) {
    static constexpr char32_t kClosing[] = {
        ',',    '.',    '!',    '?',    ';',    ':',    ')',    ']',    '}',    '%',
        0x3001, 0x3002, 0xFF0C, 0xFF0E, 0xFF01, 0xFF1F, 0xFF1B, 0xFF1A, 0xFF09, 0x3011,
        0x300D, 0x300F, 0x3009, 0x300B, 0x3015, 0xFF3D, 0xFF5D, 0x2026, 0x201D, 0x2019};
    return std::find(std::begin(kClosing), std::end(kClosing), c) != std::end(kClosing);
}

// Punctuation that must not end a line.
bool isOpeningPunctuation(char32_t c) {
    static constexpr char32_t kOpening[] = {'(',    '[',    '{',    0xFF08, 0x3010, 0x300C, 0x300E,
                                            0x3008, 0x300A, 0x3014, 0xFF3B, 0xFF5B, 0x201C, 0x2018};
    return std::find(std::begin(kOpening), std::end(kOpening), c) != std::end(kOpening);
}

// Whether a line may end between `before` and `after`.
bool canBreakBetween(char32_t before, char32_t after, bool breakAnywhere) {
    if (breakAnywhere)
        return true;
    // The order of the tests settles mixed cases: a closing mark stays with the ideograph before
    // it although wide scripts otherwise break freely. Refusing a break before a space leaves at
    // most one break per run of spaces, after its last one.
    if (isClosingPunctuation(after) || isSpace(after))
        return false;
    if (isSpace(before))
        return true;
    if (isOpeningPunctuation(before))
        return false;
    return isWideScriptChar(before) || isWideScriptChar(after);
}

// Greedy wrap of one paragraph (no '\n') into `lines`.
void wrapParagraph(const std::string& paragraph, const TextMeasure& measure, float maxWidth,
                   bool breakAnywhere, std::vector<std::string>& lines) {
    // An empty paragraph has to be added here: the loop below would not run for it and the blank
    // line would vanish.
    if (maxWidth <= 0 || paragraph.empty()) {
        lines.push_back(paragraph);
        return;
    }
    const std::vector<Utf8Char> chars = decodeUtf8(paragraph);
    const std::size_t count = chars.size();
    // Takes character indexes and returns bytes. `to` may equal count, which has no entry in
    // chars, so the paragraph's end stands in.
    const auto bytes = [&](std::size_t from, std::size_t to) {
        const std::size_t begin = chars[from].offset;
        const std::size_t end = to < count ? chars[to].offset : paragraph.size();
        return paragraph.substr(begin, end - begin);
    };
    const auto withoutTrailingSpaces = [&](std::size_t from, std::size_t to) {
        while (to > from && isSpace(chars[to - 1].code))
            --to;
        return to;
    };

    std::size_t lineStart = 0;
    // With characters 1 wide and a limit of 3, "aa bb" records a break at 3, after the space, then
    // stops at end = 4 because "aa b" is 4 wide. The cut at 3 gives "aa", and the next pass
    // reaches the end with "bb".
    while (lineStart < count) {
        std::size_t lastBreak = lineStart;  // latest allowed break that still fits
        std::size_t end = lineStart + 1;
        for (; end <= count; ++end) {
            // A line ending at a wrap loses its trailing spaces; the last keeps them.
            const std::size_t visibleEnd =
                end == count ? end : withoutTrailingSpaces(lineStart, end);
            if (measure(bytes(lineStart, visibleEnd)) > maxWidth)
                break;
            if (end < count &&
                canBreakBetween(chars[end - 1].code, chars[end].code, breakAnywhere)) {
                lastBreak = end;
            }
        }
        if (end > count) {
            lines.push_back(bytes(lineStart, count));
            return;
        }
        // Cut at the last allowed break; without one, inside the word after
        // what fits (one char at least).
        const std::size_t cut =
            lastBreak > lineStart ? lastBreak : std::max(end - 1, lineStart + 1);
        lines.push_back(bytes(lineStart, withoutTrailingSpaces(lineStart, cut)));
        // The cut is at least lineStart + 1, even when one character alone is too wide, so every
        // pass advances and the loop ends.
        lineStart = cut;
        // A cut inside a word can leave spaces in front of the next line. If nothing but spaces
        // remains, lineStart reaches count and no extra line is added.
        while (lineStart < count && isSpace(chars[lineStart].code))
            ++lineStart;
    }
}

}  // namespace

std::vector<Utf8Char> decodeUtf8(const std::string& text) {
    std::vector<Utf8Char> chars;
    chars.reserve(text.size());
    for (std::size_t offset = 0; offset < text.size();) {
        chars.push_back(decodeAt(text, offset));
        offset += chars.back().length;
    }
    return chars;
}

bool isWideScriptChar(char32_t c) {
    return (c >= 0x1100 && c <= 0x115F) ||  // hangul jamo
           (c >= 0x2E80 && c <= 0xA4CF) ||  // radicals, CJK symbols, kana, ideographs, yi
           (c >= 0xAC00 && c <= 0xD7AF) ||  // hangul syllables
           (c >= 0xF900 && c <= 0xFAFF) ||  // compatibility ideographs
           (c >= 0xFE30 && c <= 0xFE4F) ||  // compatibility forms
           (c >= 0xFF00 && c <= 0xFF60) ||  // full-width forms
           (c >= 0xFFE0 && c <= 0xFFE6) ||  // full-width signs
           (c >= 0x20000 && c <= 0x3FFFF);  // supplementary ideographs
}

std::vector<std::string> breakLines(const std::string& text, const TextMeasure& measure,
                                    float maxWidth, bool breakAnywhere) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    // A text with n newlines gives n + 1 paragraphs: an empty text yields one empty line, and
    // "a\n" yields "a" and an empty line. There `start` equals the text's size, which substr
    // accepts.
    while (true) {
        const std::size_t newline = text.find('\n', start);
        std::string paragraph =
            text.substr(start, newline == std::string::npos ? std::string::npos : newline - start);
        if (!paragraph.empty() && paragraph.back() == '\r')
            paragraph.pop_back();
        wrapParagraph(paragraph, measure, maxWidth, breakAnywhere, lines);
        if (newline == std::string::npos)
            return lines;
        start = newline + 1;
    }
}

TextBlock arrangeLines(const std::vector<std::string>& lines, const TextMeasure& measure,
                       const LineMetrics& metrics, const Size& box, TextHAlignment hAlign,
                       TextVAlignment vAlign) {
    TextBlock block;
    block.size = box;
    // Without lines the box comes back as given, so a zero dimension stays zero. Returning here
    // also keeps size() - 1 below from wrapping round.
    if (lines.empty())
        return block;

    float widest = 0;
    for (const std::string& text : lines) {
        block.lines.push_back({text, measure(text), Vec2()});
        widest = std::max(widest, block.lines.back().width);
    }
    const float textHeight = metrics.firstLine + float(lines.size() - 1) * metrics.lineSpacing;
    if (box.width <= 0)
        block.size.width = widest;
    if (box.height <= 0)
        block.size.height = textHeight;

    // Height of the text's upper edge above the box's bottom; this first value is the
    // bottom-aligned one. For a text 22 high in a box of 40 it is 22 at the bottom, 31 centred and
    // 40 at the top. With no fixed height all three agree.
    float top = textHeight;
    if (vAlign == TextVAlignment::Top)
        top = block.size.height;
    if (vAlign == TextVAlignment::Center)
        top = (block.size.height + textHeight) / 2;
    for (std::size_t i = 0; i < block.lines.size(); ++i) {
        LabelLine& line = block.lines[i];
        // Negative for a line wider than the box: aligned right it then starts left of the box,
        // and centred it sticks out equally on both sides.
        const float spare = block.size.width - line.width;
        const float x = hAlign == TextHAlignment::Left     ? 0
                        : hAlign == TextHAlignment::Center ? spare / 2
                                                           : spare;
        line.baseline = Vec2(x, top - metrics.ascent - float(i) * metrics.lineSpacing);
    }
    return block;
}

}  // namespace eng
