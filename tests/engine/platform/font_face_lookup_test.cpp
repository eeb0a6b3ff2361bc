/*
 * Looks up a font file by language among the installed fonts, opens it and checks its glyphs, then
 * repeats the lookup with a font set that has no Chinese and expects an empty path plus a problem
 * text.
 */
#include "engine/platform/font_face_lookup.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/font_face.h"
#include "engine/platform/test_support.h"
#include "support/temp_dir.h"

namespace {

// A file that cannot be opened gives an empty buffer, not an error.
std::shared_ptr<const std::vector<uint8_t>> readAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::make_shared<const std::vector<uint8_t>>(std::istreambuf_iterator<char>(in),
                                                        std::istreambuf_iterator<char>());
}

TEST(FontFaceLookup, FindsAFontThatDrawsChinese) {
    std::string problem;
    const std::string file = eng::findFontFileForLanguage("zh-cn", &problem);
    ASSERT_FALSE(file.empty()) << problem;
    std::unique_ptr<eng::FontFace> face = eng::FontFace::open(file, readAll(file), 32);
    ASSERT_NE(face, nullptr) << file;
    // Latin 'A' is in the list because the font must draw mixed text.
    for (char32_t code : {U'开', U'始', U'分', U'数', U'A'})
        EXPECT_TRUE(face->hasGlyph(code)) << file << " U+" << std::hex << unsigned(code);
}

// fontconfig always matches some font; one that does not cover the language
// is no answer.
TEST(FontFaceLookup, NoInstalledChineseFontIsAProblemNotDejaVu) {
    testing_support::TempDir dir;
    const std::string config = dir.path() + "fonts.conf";
    // The temporary stream closes with this statement, so the config is complete before fontconfig
    // reads it. The cache goes into the temp folder too.
    std::ofstream(config) << "<?xml version=\"1.0\"?><fontconfig>"
                             "<dir>/usr/share/fonts/truetype/dejavu</dir>"
                             "<cachedir>"
                          << dir.path() << "cache</cachedir></fontconfig>";
    ScopedEnv onlyDejaVu{"FONTCONFIG_FILE", config.c_str()};
    std::string problem;
    EXPECT_EQ(eng::findFontFileForLanguage("zh-cn", &problem), "");
    EXPECT_EQ(problem, "no installed font covers the language zh-cn");
}

}  // namespace
