/*
 * Checks the text layout functions without a real font, using a measuring function with fixed
 * character widths so that the expected numbers can be worked out by hand. breakLines() splits
 * text into lines that fit a width, and arrangeLines() turns lines into a block size and one
 * baseline per line. Both take the measuring function as a parameter. decodeUtf8(), which that
 * function relies on, has its own test for malformed input. Baselines are measured upwards from
 * the bottom of the block.
 */
#include "engine/scene/label_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using eng::TextHAlignment;
using eng::TextVAlignment;
using Lines = std::vector<std::string>;

// A monospaced stand-in font: 10 points a character, 20 for wide-script ones.
float monospace(const std::string& text) {
    float width = 0;
    for (const eng::Utf8Char& ch : eng::decodeUtf8(text)) {
        // Measures "abc" as 30 and "中文" as 40.
        width += eng::isWideScriptChar(ch.code) ? 20 : 10;
    }
    return width;
}

struct BreakCase {
    // Becomes part of the test's name, so it must be unique and hold nothing but letters, digits
    // or underscores, as GoogleTest requires.
    const char* name;
    std::string text;
    // In the same unit as monospace(); 0 means no limit, so just newlines break the text.
    float maxWidth;
    bool breakAnywhere;
    Lines expected;
};

class BreakLinesTest : public testing::TestWithParam<BreakCase> {};

TEST_P(BreakLinesTest, BreaksWhereAllowed) {
    const BreakCase& c = GetParam();
    EXPECT_EQ(eng::breakLines(c.text, monospace, c.maxWidth, c.breakAnywhere), c.expected);
}

// "one two" is 70 wide and fits 80, but with " three" it would be 130, so the line breaks at the
// space. In "你好世界。" four characters fill 80 exactly, yet the full stop may not start a line and
// takes "界" down with it. A width of 5 is less than one character, and still each line gets one,
// so breaking always moves on.
INSTANTIATE_TEST_SUITE_P(
    Cases, BreakLinesTest,
    testing::Values(
        BreakCase{"NoLimitKeepsParagraphs", "ab cd\n\nef ", 0, false, {"ab cd", "", "ef "}},
        BreakCase{"CarriageReturnNewline", "ab\r\ncd", 0, false, {"ab", "cd"}},
        BreakCase{"TrailingNewlineGivesEmptyLine", "ab\n", 0, false, {"ab", ""}},
        BreakCase{"WordsWrapAtSpaces", "one two three", 80, false, {"one two", "three"}},
        BreakCase{"SpacesAtTheWrapAreDropped", "one    two", 50, false, {"one", "two"}},
        BreakCase{"ExactFitStaysOnOneLine", "one two", 70, false, {"one two"}},
        BreakCase{"LongWordIsCut", "abcdefgh ij", 30, false, {"abc", "def", "gh", "ij"}},
        BreakCase{"NarrowerThanOneCharKeepsOnePerLine", "abc", 5, false, {"a", "b", "c"}},
        // Six ideographs of 20 points each, no spaces at all.
        BreakCase{"CjkBreaksBetweenCharacters", "你好世界再见", 60, false, {"你好世", "界再见"}},
        BreakCase{"CjkNextToLatinBreaks", "abc中文", 40, false, {"abc", "中文"}},
        BreakCase{
            "ClosingPunctuationStaysWithItsWord", "你好世界。", 80, false, {"你好世", "界。"}},
        BreakCase{"AsciiClosingPunctuationToo", "中文!", 40, false, {"中", "文!"}},
        BreakCase{"OpeningPunctuationStaysWithTheNext", "中「文」", 60, false, {"中", "「文」"}},
        BreakCase{
            "LatinWithoutBreakAnywhereCutsOnlyWhenForced", "ab cdef", 50, false, {"ab", "cdef"}},
        BreakCase{"BreakAnywhereFillsTheLine", "ab cdef", 50, true, {"ab cd", "ef"}},
        BreakCase{"LastLineKeepsItsTrailingSpaces", "ab cd  ", 70, false, {"ab cd  "}}),
    [](const testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST(DecodeUtf8, ReadsEachMalformedByteAsOneReplacementChar) {
    // "a", a two-byte é, a lone continuation byte, an overlong '/', a
    // three-byte sequence cut short at the end.
    const std::string text = "a\xC3\xA9\x80\xC0\xAF\xE4\xBD";
    std::vector<char32_t> codes;
    std::size_t covered = 0;
    for (const eng::Utf8Char& ch : eng::decodeUtf8(text)) {
        // The characters must cover the text without gaps or overlaps, so that offsets can be used
        // to cut the original string.
        EXPECT_EQ(ch.offset, covered);
        covered += ch.length;
        codes.push_back(ch.code);
    }
    EXPECT_EQ(covered, text.size());
    // The last five come from the five bad bytes 80, C0, AF, E4 and BD, one each.
    EXPECT_EQ(codes, (std::vector<char32_t>{'a', 0xE9, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD}));
}

// One line of 10 points ascent in a line of 14, spaced 20 apart.
constexpr eng::LineMetrics kMetrics{10, 14, 20};

// The height is 14 for the first line plus 20 for the second, 34. The first baseline lies one
// ascent below the top, 34 - 10 = 24, and the next one 20 lower.
TEST(ArrangeLines, TextSizeIsWidestLineByFirstLinePlusSpacing) {
    eng::TextBlock block = eng::arrangeLines({"abc", "abcde"}, monospace, kMetrics, eng::Size(),
                                             TextHAlignment::Left, TextVAlignment::Top);
    EXPECT_EQ(block.size, eng::Size(50, 34));
    ASSERT_EQ(block.lines.size(), 2u);
    EXPECT_EQ(block.lines[0].width, 30);
    EXPECT_EQ(block.lines[0].baseline, eng::Vec2(0, 24));
    EXPECT_EQ(block.lines[1].baseline, eng::Vec2(0, 4));
}

TEST(ArrangeLines, NoLinesTakeTheBoxOnly) {
    EXPECT_EQ(eng::arrangeLines({}, monospace, kMetrics, eng::Size(), TextHAlignment::Left,
                                TextVAlignment::Top)
                  .size,
              eng::Size());
    EXPECT_EQ(eng::arrangeLines({}, monospace, kMetrics, eng::Size(40, 30), TextHAlignment::Left,
                                TextVAlignment::Top)
                  .size,
              eng::Size(40, 30));
}

struct AlignCase {
    TextHAlignment h;
    TextVAlignment v;
    eng::Vec2 firstBaseline;   // of "abc" (30 wide) in a 100 x 60 box, text 34 high
    eng::Vec2 secondBaseline;  // of "a" (10 wide)
};

TEST(ArrangeLines, AlignsEachLineInsideTheBox) {
    // Centred, "abc" starts at (100 - 30) / 2 = 35. The spare height is 60 - 34 = 26, half of it
    // goes above, and the first baseline is at 60 - 13 - 10 = 37.
    const AlignCase cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, {0, 50}, {0, 30}},
        {TextHAlignment::Center, TextVAlignment::Center, {35, 37}, {45, 17}},
        {TextHAlignment::Right, TextVAlignment::Bottom, {70, 24}, {90, 4}},
    };
    for (const AlignCase& c : cases) {
        eng::TextBlock block =
            eng::arrangeLines({"abc", "a"}, monospace, kMetrics, eng::Size(100, 60), c.h, c.v);
        EXPECT_EQ(block.size, eng::Size(100, 60));
        ASSERT_EQ(block.lines.size(), 2u);
        EXPECT_EQ(block.lines[0].baseline, c.firstBaseline) << int(c.h) << "/" << int(c.v);
        EXPECT_EQ(block.lines[1].baseline, c.secondBaseline) << int(c.h) << "/" << int(c.v);
    }
}

// A height of 0 means the text's own height, 14, which leaves no spare room for the vertical
// alignment. The fixed width still centres: (60 - 20) / 2 = 20.
TEST(ArrangeLines, FixedWidthAutoHeight) {
    eng::TextBlock block = eng::arrangeLines({"ab"}, monospace, kMetrics, eng::Size(60, 0),
                                             TextHAlignment::Center, TextVAlignment::Bottom);
    EXPECT_EQ(block.size, eng::Size(60, 14));
    EXPECT_EQ(block.lines[0].baseline, eng::Vec2(20, 4));
}

}  // namespace
