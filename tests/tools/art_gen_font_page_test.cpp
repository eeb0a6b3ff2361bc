/*
 * Turns small JSON manifests into font entries, renders each to a glyph page with its .fnt
 * description, and checks that the engine's own parser finds the right characters, metrics and
 * pixels. fontOf() gives a rendering test its entry, and render() hands back the page together
 * with the parsed font, so that glyph rectangles can be looked up in the pixels they refer to. The
 * manifest tests stop at the reader and compare whole error messages, and the final test goes
 * through real files in a temp folder.
 */
#include "tools/art_gen/font_page.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/scene/bitmap_font.h"
#include "support/temp_dir.h"
#include "tools/art_gen/font_files.h"
#include "tools/art_gen/generator.h"
#include "tools/art_gen/manifest.h"

namespace {

using art::ManifestResult;

const char* const kPalette = R"({"palettes": {"fine": {"ink": "#000000", "gold": "#ffc000"}}})";

ManifestResult read(const std::string& fonts) {
    return art::readManifest({{"palettes.json", kPalette}, {"f.json", fonts}});
}

// The one font of a manifest whose "fonts" list is `entry`.
art::FontEntry fontOf(const std::string& entry) {
    ManifestResult manifest = read(R"({"fonts": [)" + entry + "]}");
    // The streamed front() runs only when the expectation fails, that is when there is an error to
    // show.
    EXPECT_TRUE(manifest.errors.empty()) << manifest.errors.front();
    EXPECT_EQ(manifest.fonts.size(), 1u);
    return manifest.fonts.empty() ? art::FontEntry() : manifest.fonts[0];
}

// Fourteen characters: ten digits, dot, slash, "s" and the space. The glyph count and the outline
// tolerances further down depend on this entry.
const char* const kDigits = R"({"path": "fonts/digits.fnt", "palette": "fine",
    "characters": "0123456789./s ", "size": 40, "bold": true,
    "gradient": ["#ffffff", "gold"], "border": {"color": "ink", "width": 3}})";

TEST(ArtManifestFont, ReadsTheEntryAndNamesThePageBesideTheFont) {
    art::FontEntry font = fontOf(kDigits);
    EXPECT_EQ(font.path, "fonts/digits.fnt");
    EXPECT_EQ(font.pagePath, "fonts/digits_0.png");
    EXPECT_EQ(font.manifestFile, "f.json");
    EXPECT_EQ(font.characters, "0123456789./s ");
    EXPECT_EQ(font.glyphs.textSize, 40);
    EXPECT_TRUE(font.glyphs.bold);
    EXPECT_TRUE(font.glyphs.hasBorder);
    EXPECT_FLOAT_EQ(font.glyphs.borderWidth, 3);
    EXPECT_FLOAT_EQ(font.glyphs.fill.bottom.g, 0xc0 / 255.0f);
}

struct BadFont {
    const char* entry;
    const char* message;
};

class ArtManifestBadFont : public testing::TestWithParam<BadFont> {};

// The bad entry comes first, so the good one survives only if the reader goes on after an error.
TEST_P(ArtManifestBadFont, NamesTheFontAndKeepsTheOthers) {
    ManifestResult manifest = read(std::string(R"({"fonts": [)") + GetParam().entry +
                                   R"(, {"path": "ok.fnt", "characters": "1", "size": 9,
                                   "fill": "#ffffff"}]})");
    ASSERT_EQ(manifest.errors.size(), 1u);
    EXPECT_EQ(manifest.errors[0], GetParam().message);
    ASSERT_EQ(manifest.fonts.size(), 1u);
    EXPECT_EQ(manifest.fonts[0].path, "ok.fnt");
}

INSTANTIATE_TEST_SUITE_P(
    Entries, ArtManifestBadFont,
    testing::Values(
        BadFont{R"({"path": "a.png", "characters": "1", "size": 9, "fill": "#ffffff"})",
                R"(f.json: "a.png": the path must end in ".fnt")"},
        BadFont{R"({"path": "a.fnt", "characters": "1.1", "size": 9, "fill": "#ffffff"})",
                R"(f.json: "a.fnt": "characters" lists "1" twice)"},
        BadFont{R"({"path": "a.fnt", "characters": "1\u0009", "size": 9, "fill": "#ffffff"})",
                R"(f.json: "a.fnt": "characters" must be printable)"},
        BadFont{R"({"path": "a.fnt", "characters": "分1分", "size": 9, "fill": "#ffffff"})",
                R"(f.json: "a.fnt": "characters" lists "分" twice)"},
        BadFont{R"({"path": "a.fnt", "characters": "", "size": 9, "fill": "#ffffff"})",
                R"(f.json: "a.fnt": "characters" is empty)"},
        BadFont{R"({"path": "a.fnt", "characters": "1", "size": 9,
                    "border": {"color": "#000000", "width": 2}})",
                R"(f.json: "a.fnt": a font needs "fill" or "gradient" for its colour)"},
        BadFont{R"({"path": "a.fnt", "characters": "1", "size": 9, "fill": "gold"})",
                R"(f.json: "a.fnt": unknown colour "gold" (the entry names no palette))"},
        BadFont{R"({"path": "a.fnt", "characters": "1", "size": 9, "fill": "#fff", "box": 1})",
                R"(f.json: "a.fnt": unknown key "box" in a font)"},
        BadFont{R"({"path": "ok_0.fnt", "characters": "1", "size": 3, "fill": "#ffffff"})",
                R"(f.json: "ok_0.fnt": "size" must be a whole number from 4 to 400)"}));

// The font never mentions d_0.png: the name is derived from d.fnt, and the image listed above
// already owns it. The clash costs the whole font, not just its page.
TEST(ArtManifestFont, APageMayNotTakeAnImagesPath) {
    ManifestResult manifest = read(R"({
        "images": [{"path": "fonts/d_0.png", "size": [4, 4],
                    "layers": [{"shape": "rect", "fill": "#ffffff"}]}],
        "fonts": [{"path": "fonts/d.fnt", "characters": "1", "size": 9, "fill": "#ffffff"}]})");
    ASSERT_EQ(manifest.errors.size(), 1u);
    EXPECT_EQ(manifest.errors[0],
              R"(f.json: "fonts/d.fnt": "fonts/d_0.png" is already written by an entry of f.json)");
    EXPECT_TRUE(manifest.fonts.empty());
}

// What the engine reads back from a rendered font.
struct Rendered {
    art::BitmapFontPage page;
    std::shared_ptr<const eng::BitmapFont> font;
};

// Returns nothing after recording a failure, because gtest's ASSERT macros need a void function;
// callers assert on the result instead.
std::optional<Rendered> render(const art::FontEntry& entry) {
    std::string error;
    std::optional<art::BitmapFontPage> page = art::renderBitmapFont(entry, &error);
    EXPECT_TRUE(page) << error;
    if (!page)
        return std::nullopt;
    auto font = eng::BitmapFont::parse(page->fnt, entry.path);
    EXPECT_NE(font, nullptr) << page->fnt;
    if (!font)
        return std::nullopt;
    return Rendered{std::move(*page), font};
}

TEST(ArtFontPage, EveryCharacterMapsItsInkOnThePage) {
    std::optional<Rendered> made = render(fontOf(kDigits));
    ASSERT_TRUE(made);
    const eng::BitmapFont& font = *made->font;
    const art::Canvas& page = made->page.page;
    EXPECT_EQ(font.getGlyphCount(), 14u);
    EXPECT_EQ(font.getPagePaths(), std::vector<std::string>{"fonts/digits_0.png"});
    EXPECT_EQ(font.getPageWidth(), page.width());
    EXPECT_EQ(font.getPageHeight(), page.height());
    for (char c : std::string("0123456789./s")) {
        const eng::BitmapGlyph* glyph = font.findGlyph(char32_t(c));
        ASSERT_NE(glyph, nullptr) << c;
        EXPECT_GT(glyph->source.size.width, 0) << c;
        EXPECT_GT(glyph->xAdvance, 0) << c;
        EXPECT_GE(glyph->yOffset, 0) << c;
        // yOffset counts down from the top of the line, so offset plus height is the glyph's
        // lowest edge, which may not pass the line height.
        EXPECT_LE(glyph->yOffset + glyph->source.size.height, font.getLineHeight()) << c;
        // The middle row of the rectangle crosses the glyph's ink or outline.
        const int y = int(glyph->source.origin.y + glyph->source.size.height / 2);
        // The strongest alpha in that row decides; a rectangle that pointed at an empty part of
        // the page would leave it at 0.
        float ink = 0;
        for (int x = int(glyph->source.origin.x);
             x < int(glyph->source.origin.x + glyph->source.size.width); ++x)
            ink = std::max(ink, page.pixel(x, y).a);
        EXPECT_GT(ink, 0.9f) << c;
    }
    // Digits stand on the baseline; the dot sits on it too, "s" is lower-case high.
    const eng::BitmapGlyph* zero = font.findGlyph(U'0');
    const eng::BitmapGlyph* dot = font.findGlyph(U'.');
    const eng::BitmapGlyph* s = font.findGlyph(U's');
    const float zeroBottom = zero->yOffset + zero->source.size.height;
    EXPECT_NEAR(dot->yOffset + dot->source.size.height, zeroBottom, 2);
    // A larger offset means a lower top, so "s" starts more than 5 pixels below the top of the
    // zero.
    EXPECT_GT(s->yOffset, zero->yOffset + 5);
    // The 3 pixel outline hangs below the digit's own foot, which the tolerance of 4 leaves room
    // for.
    EXPECT_NEAR(font.getBase(), zeroBottom, 4);
    // A space has no ink, only its advance.
    const eng::BitmapGlyph* space = font.findGlyph(U' ');
    ASSERT_NE(space, nullptr);
    EXPECT_EQ(space->source.size.width, 0);
    EXPECT_GT(space->xAdvance, 0);
}

TEST(ArtFontPage, GradientRunsDownEachDigitInsideItsOutline) {
    std::optional<Rendered> made = render(fontOf(kDigits));
    ASSERT_TRUE(made);
    const eng::BitmapGlyph* one = made->font->findGlyph(U'1');
    // Down the stem of "1": black outline first, then the fill from white to gold.
    const int x = int(one->source.origin.x + one->source.size.width / 2);
    const int top = int(one->source.origin.y);
    const int bottom = int(one->source.origin.y + one->source.size.height) - 1;
    art::Rgba first{}, upper{}, lower{};
    int y = top;
    // Skips the soft upper edge to the first nearly opaque row; the bound ends the walk in a
    // column without ink.
    while (y < bottom && made->page.page.pixel(x, y).a < 0.9f)
        ++y;
    first = made->page.page.pixel(x, y);
    EXPECT_LT(first.r, 0.3f) << "the outline comes first";
    // A fifth of the height clears the outline at either end: with 35 rows, bottom - top is 34 and
    // the samples sit 6 rows in, past 3 pixels of black. Blue tells white (1) from gold (0); red
    // is 1 in both, so a high red in the lower sample rules out the outline.
    upper = made->page.page.pixel(x, top + (bottom - top) / 5);
    lower = made->page.page.pixel(x, bottom - (bottom - top) / 5);
    EXPECT_GT(upper.b, lower.b + 0.3f) << "white above, gold below";
    EXPECT_GT(lower.r, 0.9f);
}

// The advance of `code` in the TrueType `file` at `size`; 0 when it has none.
int advanceIn(const std::string& file, int size, char32_t code) {
    TTF_Init();
    TTF_Font* font = TTF_OpenFont(file.c_str(), size);
    int advance = 0;
    // Without this question a missing character could be measured as the font's placeholder glyph,
    // and the result would not be 0.
    if (font && TTF_GlyphIsProvided32(font, Uint32(code)))
        TTF_GlyphMetrics32(font, Uint32(code), nullptr, nullptr, nullptr, nullptr, &advance);
    if (font)
        TTF_CloseFont(font);
    TTF_Quit();
    return advance;
}

TEST(ArtFontPage, ChineseCharactersComeFromTheChineseFont) {
    std::optional<Rendered> made = render(fontOf(R"({"path": "fonts/zh.fnt", "characters": "2分数",
        "size": 40, "fill": "#ffffff", "border": {"color": "#000000", "width": 2}})"));
    ASSERT_TRUE(made);
    std::string problem;
    const std::string chinese = art::chineseFontFile(&problem);
    ASSERT_FALSE(chinese.empty()) << problem;
    const eng::BitmapFont& font = *made->font;
    EXPECT_EQ(font.getGlyphCount(), 3u);
    struct Expected {
        char32_t code;
        std::string file;
    };
    const Expected expected[] = {
        {U'2', art::latinFontFile(false)}, {U'分', chinese}, {U'数', chinese}};
    for (const Expected& e : expected) {
        const eng::BitmapGlyph* glyph = font.findGlyph(e.code);
        ASSERT_NE(glyph, nullptr) << unsigned(e.code);
        const int advance = advanceIn(e.file, 40, e.code);
        ASSERT_GT(advance, 0) << e.file << " lacks U+" << std::hex << unsigned(e.code);
        // The width of 2 is added once, not once per side: an advance of 22 in the file becomes
        // 24.
        EXPECT_EQ(glyph->xAdvance, advance + 2) << unsigned(e.code);  // + the outline
        EXPECT_GT(glyph->source.size.width, advance / 3) << unsigned(e.code);
        EXPECT_LE(glyph->yOffset + glyph->source.size.height, font.getLineHeight());
    }
    // Shows that the second font was needed: the Latin one has no such glyph, so the match above
    // cannot have come from it.
    EXPECT_EQ(advanceIn(art::latinFontFile(false), 40, U'分'), 0) << "DejaVu draws it itself";
}

TEST(ArtFontPage, CharacterTheFontLacksFails) {
    art::FontEntry font = fontOf(R"({"path": "f.fnt", "characters": "1", "size": 20,
                                    "fill": "#ffffff"})");
    // Replaced after reading, so the entry skips the manifest's checks and the renderer itself has
    // to notice. A hex digit typed right after \x7f would be taken into the escape.
    font.characters = "1\x7f";
    std::string error;
    EXPECT_FALSE(art::renderBitmapFont(font, &error));
    EXPECT_EQ(error, "the font has no glyph for \"\x7f\"");
}

TEST(ArtFontPage, TheProgramWritesTheFontAndItsPage) {
    testing_support::TempDir folder;
    const std::string manifest = folder.path() + "fonts.json";
    std::ofstream(manifest) << R"({"fonts": [{"path": "fonts/n.fnt", "characters": "0123",
        "size": 24, "fill": "#ffffff"}]})";
    const std::string output = folder.path() + "Resources";
    std::vector<std::string> messages;
    // The output folder comes first, then the manifests. Neither Resources nor its fonts folder is
    // made here; the run has to create them.
    ASSERT_EQ(art::runArtGen({output, manifest}, &messages), 0) << messages.front();
    std::ifstream in(output + "/fonts/n.fnt");
    std::stringstream text;
    text << in.rdbuf();
    auto font = eng::BitmapFont::parse(text.str(), "fonts/n.fnt");
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->getGlyphCount(), 4u);
    EXPECT_TRUE(std::filesystem::exists(output + "/fonts/n_0.png"));
}

}  // namespace
