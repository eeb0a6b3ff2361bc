/*
 * Loads bitmap font descriptions in text form and checks the metrics, glyphs, kerning and page
 * paths read from them, then feeds the parser broken variants. load finds a file under the
 * resource root, which the fixture points at the test fixtures, while parse takes the text
 * directly along with a path used for messages and page folders. The broken variants are made by
 * editing one good fixture, so each has a known fault and a known last log line; a final test
 * damages it at random and checks only the bounds of what still parses.
 */
#include "engine/scene/bitmap_font.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include <sstream>
#include <string>

#include "engine/platform/file_utils.h"
#include "engine/platform/test_support.h"

namespace {

// An absolute base built from a macro set by the build, so the tests do not depend on the folder
// they are started from.
const std::string kFixtures = std::string(TILES_SOURCE_DIR) + "/tests/fixtures/";

// Reads in binary so that line endings arrive unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string readFixture(const std::string& name) {
    std::ifstream in(kFixtures + "fonts/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces the first `from` in `text` with `to`; the case's test fails when
// the fixture no longer holds `from`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    if (at != std::string::npos)
        text.replace(at, from.size(), to);
    return text;
}

// Everything before the first `marker`.
std::string cutBefore(const std::string& text, const std::string& marker) {
    // When the marker is missing, the failure is recorded and the whole text comes back, since
    // substr accepts npos as a length.
    const std::size_t at = text.find(marker);
    EXPECT_NE(at, std::string::npos) << marker;
    return text.substr(0, at);
}

class BitmapFontTest : public testing::Test {
  protected:
    void SetUp() override {
        // The resource root is shared by the whole process, so the old value is kept and put back
        // in TearDown for the tests that follow.
        previousRoot_ = eng::FileUtils::instance().getResourceRoot();
        eng::FileUtils::instance().setResourceRoot(kFixtures);
    }
    void TearDown() override { eng::FileUtils::instance().setResourceRoot(previousRoot_); }

    const std::string digits_ = readFixture("digits.fnt");
    LogCapture logs_;

  private:
    std::string previousRoot_;
};

TEST_F(BitmapFontTest, ReadsMetricsPagesGlyphsAndKerning) {
    auto font = eng::BitmapFont::load("fonts/digits.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getFace(), "Digits");
    EXPECT_EQ(font->getSize(), 20);
    EXPECT_EQ(font->getLineHeight(), 20);
    EXPECT_EQ(font->getBase(), 16);
    EXPECT_EQ(font->getPageWidth(), 64);
    EXPECT_EQ(font->getPageHeight(), 32);
    EXPECT_EQ(font->getPagePaths(), std::vector<std::string>{"fonts/digits_0.png"});
    EXPECT_EQ(font->getGlyphCount(), 6u);

    const eng::BitmapGlyph* one = font->findGlyph('1');
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->source, eng::Rect(11, 0, 6, 14));
    EXPECT_EQ(one->xOffset, 3);
    EXPECT_EQ(one->yOffset, 2);
    EXPECT_EQ(one->xAdvance, 12);
    EXPECT_EQ(one->page, 0);
    EXPECT_EQ(font->findGlyph('x'), nullptr);

    // Kerning belongs to an ordered pair: 1 followed by 2 moves by -2, while the reverse pair is
    // not listed and gives 0.
    EXPECT_EQ(font->getKerning('1', '2'), -2);
    EXPECT_EQ(font->getKerning('2', '1'), 0);
    EXPECT_TRUE(logs_.lines().empty());
}

TEST_F(BitmapFontTest, PagesMayComeInAnyOrderAndLiveInSubfolders) {
    auto font = eng::BitmapFont::load("fonts/two_pages.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getPagePaths(), (std::vector<std::string>{"fonts/pages/two_pages_0.png",
                                                              "fonts/pages/two_pages_1.png"}));
    ASSERT_NE(font->findGlyph('B'), nullptr);
    // A glyph's page is an index into getPagePaths, so pages must be placed by their id and not by
    // the order of their lines.
    EXPECT_EQ(font->findGlyph('B')->page, 1);
    EXPECT_EQ(font->getFace(), "");
}

TEST_F(BitmapFontTest, AcceptsWindowsLineEndingsAndAByteOrderMark) {
    std::string crlf = "\xEF\xBB\xBF";
    // Turns each "\n" into "\r\n" after the byte order mark. The path passed to parse has no
    // folder, so the page path comes out bare, without the "fonts/" that load gives.
    for (char c : digits_)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    auto font = eng::BitmapFont::parse(crlf, "digits.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getPagePaths(), std::vector<std::string>{"digits_0.png"});
    EXPECT_EQ(font->getGlyphCount(), 6u);
}

TEST_F(BitmapFontTest, MissingFileLogsItsPath) {
    EXPECT_EQ(eng::BitmapFont::load("fonts/nope.fnt"), nullptr);
    ASSERT_FALSE(logs_.lines().empty());
    // Only the last line is compared, so lines logged earlier in the load do not matter.
    EXPECT_EQ(logs_.lines().back(), "bitmap font fonts/nope.fnt: file not found");
}

struct BadFont {
    const char* name;
    std::string text;
    const char* logged;  // the end of the log line
};

TEST_F(BitmapFontTest, BadFilesYieldNullAndSayWhy) {
    const std::string d = digits_;
    // Most rows change one spot of the good file. With x=60 a glyph 8 wide ends at 68, past the
    // page width of 64; with y=30 one 4 high ends at 34, past 32. Cutting before char 48 leaves 3
    // of the 6 chars announced. 1114112 is one more than the highest Unicode code point. The
    // binary row passes its length, 8, so that its NUL bytes are kept, and an overlong number is
    // quoted only in part.
    const BadFont cases[] = {
        // Truncated.
        {"empty", "", "no common line"},
        {"only info", cutBefore(d, "common"), "no common line"},
        {"half the chars", cutBefore(d, "char id=48"), "expected 6 chars, found 3 (truncated?)"},
        {"cut inside a char", cutBefore(d, "0    width=10"),
         "line 8: char y is not a number: \"\""},
        {"cut inside a key", cutBefore(d, "idth=10"), "line 8: expected key=value near \"w\""},
        {"cut inside a quote", cutBefore(d, "_0.png"), "line 3: unterminated quote in file"},
        {"kerning lost", cutBefore(d, "kerning first"),
         "expected 1 kernings, found 0 (truncated?)"},
        // Garbage.
        {"binary", std::string("BMF\x03\x01\x00\x00\x00", 8), "not a text file"},
        {"prose", "hello world\n", "line 1: unknown line \"hello\""},
        {"noise", "\xff\xfe\xfd=1\n", "line 1: unknown line \"\xff\xfe\xfd=1\""},
        {"not a number", replaced(d, "xadvance=6 ", "xadvance=six "),
         "line 6: char xadvance is not a number: \"six\""},
        {"number overflow", replaced(d, "x=29 ", "x=99999999999999999999999 "),
         "line 6: char x is not a number: \"99999999999999999999\""},
        {"trailing junk", replaced(d, "lineHeight=20", "lineHeight=20px"),
         "line 2: common lineHeight is not a number: \"20px\""},
        // Out of range.
        {"glyph past the page", replaced(d, "x=34 ", "x=60 "),
         "line 7: char width out of range: 8"},
        {"glyph below the page", replaced(d, "y=10 ", "y=30 "),
         "line 6: char height out of range: 4"},
        {"negative position", replaced(d, "x=29 ", "x=-1 "), "line 6: char x out of range: -1"},
        {"undeclared page",
         replaced(d, "page=0  chnl=15\nchar id=46", "page=1 chnl=15\nchar id=46"),
         "line 5: char page out of range: 1"},
        {"page id past the count", replaced(d, "page id=0", "page id=1"),
         "line 3: page id out of range: 1"},
        {"page missing", replaced(d, "pages=1", "pages=2"), "page 1 is not declared"},
        {"too many pages", replaced(d, "pages=1", "pages=100000"),
         "line 2: common pages out of range: 100000"},
        {"zero line height", replaced(d, "lineHeight=20", "lineHeight=0"),
         "line 2: common lineHeight out of range: 0"},
        {"code point too large", replaced(d, "id=32 ", "id=1114112 "),
         "line 5: char id out of range: 1114112"},
        // Inconsistent.
        {"char before common",
         "char id=1 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=0\n",
         "line 1: \"char\" before the common line"},
        {"two common lines",
         replaced(d, "page id", "common lineHeight=1 base=1 scaleW=1 scaleH=1 pages=1\npage id"),
         "line 3: a second common line"},
        {"missing value", replaced(d, "base=16 ", ""), "line 2: common without base"},
        {"page without file", replaced(d, "file=\"digits_0.png\"", ""),
         "line 3: page without file"},
        {"page outside the folder", replaced(d, "digits_0.png", "../secret.png"),
         "line 3: page file \"../secret.png\" leaves the font's folder"},
        {"char twice", replaced(d, "id=46", "id=47"), "line 7: char 47 declared twice"},
    };
    for (const BadFont& c : cases) {
        logs_.take();
        EXPECT_EQ(eng::BitmapFont::parse(c.text, "fonts/bad.fnt"), nullptr) << c.name;
        const std::vector<std::string> lines = logs_.take();
        // Stops the test here, because back() on an empty vector is undefined.
        ASSERT_FALSE(lines.empty()) << c.name;
        EXPECT_EQ(lines.back(), std::string("bitmap font fonts/bad.fnt: ") + c.logged) << c.name;
    }
}

// Whatever a damaged file holds, a font that parses only points inside its
// pages: a renderer never samples outside a page image.
TEST_F(BitmapFontTest, DamagedFilesNeverDescribeGlyphsOutsideTheirPages) {
    // The fixed seed repeats the same damage on each run with a given standard library, so a
    // failure can be reproduced; the distributions may differ between libraries.
    std::mt19937 generator(20240611);
    // Digits, separators, quotes, line breaks and letters of the format's own words, so that part
    // of the damage still parses and reaches the checks below.
    const std::string alphabet = "0123456789 -=\"\nxyidpagecharwt";
    // Both ends are included, hence size() - 1. The fixture must not be empty, or the subtraction
    // would wrap round.
    std::uniform_int_distribution<std::size_t> position(0, digits_.size() - 1);
    std::uniform_int_distribution<std::size_t> letter(0, alphabet.size() - 1);
    for (int round = 0; round < 400; ++round) {
        std::string damaged = digits_;
        for (int hit = 0; hit < 3; ++hit)
            damaged[position(generator)] = alphabet[letter(generator)];
        auto font = eng::BitmapFont::parse(damaged, "damaged.fnt");
        // Refusing a damaged file is a fine outcome; only fonts that parse are checked.
        if (!font)
            continue;
        for (char32_t id = 0; id < 128; ++id) {
            const eng::BitmapGlyph* glyph = font->findGlyph(id);
            if (!glyph)
                continue;
            EXPECT_GE(glyph->source.getMinX(), 0);
            EXPECT_GE(glyph->source.getMinY(), 0);
            // The far edge may equal the page size: a glyph at 56 and 8 wide ends exactly at 64.
            EXPECT_LE(glyph->source.getMaxX(), font->getPageWidth());
            EXPECT_LE(glyph->source.getMaxY(), font->getPageHeight());
            // The cast turns a negative page into a huge number, so one comparison covers both
            // ends.
            EXPECT_LT(std::size_t(glyph->page), font->getPagePaths().size());
        }
    }
}

}  // namespace
