// Labels drawn with a bitmap font (".fnt" plus page images).
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/file_utils.h"
#include "engine/platform/test_support.h"
#include "engine/scene/label.h"
#include "engine/scene/texture.h"
#include "engine/scene/texture_cache.h"
#include "support/director_fixture.h"
#include "support/image_bytes.h"

namespace {

// TILES_SOURCE_DIR is a macro the build must define as a string; the trailing slash lets file
// names be appended directly.
const std::string kFontFixtures = std::string(TILES_SOURCE_DIR) + "/tests/fixtures/fonts/";

// The fixture fonts come from the fixtures folder, their page images (headers
// only) from a temp folder searched after it.
class BitmapLabelTest : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        // The fixtures folder comes first, so digits.fnt is found there, and the page image is
        // then found in the temp folder.
        eng::FileUtils::instance().setSearchPaths({kFontFixtures, dir_.path()});
        // Tests write digits_0.png in different sizes. A texture cached by an earlier test under
        // that name would hide the new file.
        eng::TextureCache::instance().removeAllTextures();
    }
    void TearDown() override {
        // Undone in reverse order, with the base fixture last, so that neither textures nor search
        // paths reach the next test.
        eng::TextureCache::instance().removeAllTextures();
        eng::FileUtils::instance().setSearchPaths({});
        DirectorFixture::TearDown();
    }
    void writePage(const std::string& name, uint32_t width, uint32_t height) {
        const std::vector<uint8_t> bytes = testing_support::pngHeader(width, height);
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before a label tries to load it.
        std::ofstream(dir_.path() + name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    eng::Label* digits(const std::string& text, const eng::Vec2& imageOffset = eng::Vec2()) {
        // The page must exist before the label is created, as a font whose page cannot be loaded
        // gives null.
        writePage("digits_0.png", 64, 32);
        return eng::Label::createWithBMFont("digits.fnt", text, eng::TextHAlignment::Left, 0,
                                            imageOffset);
    }
    // One rectangle per glyph in text order. A space yields none, so "1 2" gives two.
    static std::vector<eng::Rect> destinations(const eng::Label& label) {
        std::vector<eng::Rect> rects;
        for (const eng::GlyphQuad& quad : label.getGlyphQuads())
            rects.push_back(quad.destination);
        return rects;
    }

    testing_support::TempDir dir_;
    LogCapture logs_;
};

TEST_F(BitmapLabelTest, PlacesEachGlyphFromItsOffsetsOnTheBaseline) {
    eng::Label* label = digits("10/");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getKind(), eng::Label::Kind::BitmapFont);
    EXPECT_EQ(label->getTrueTypeFont(), nullptr);
    // The advances add up to the width: 12 for "1", 12 for "0" and 8 for "/" make 32. The height
    // is one line of 20.
    EXPECT_EQ(label->getContentSize(), eng::Size(32, 20));
    ASSERT_EQ(label->getGlyphQuads().size(), 3u);
    const eng::GlyphQuad& one = label->getGlyphQuads()[0];
    EXPECT_EQ(one.source, eng::Rect(11, 0, 6, 14));
    // Each x is the pen plus the glyph's own offset: 0 + 3, 12 + 1 and 24 + 0. The y is the
    // glyph's bottom edge, so the taller slash starts at 2 and the digits at 4.
    EXPECT_EQ(destinations(*label),
              (std::vector<eng::Rect>{eng::Rect(3, 4, 6, 14), eng::Rect(13, 4, 10, 14),
                                      eng::Rect(24, 2, 8, 18)}));

    // The label holds its page: the cache letting go does not free it.
    eng::TextureCache::instance().removeAllTextures();
    EXPECT_EQ(one.texture->getPath(), "digits_0.png");
    EXPECT_EQ(one.texture->getPixelsWide(), 64);
}

TEST_F(BitmapLabelTest, KerningAndSpacesMoveThePen) {
    // Without kerning "2" would stand at 12 + 1 = 13. The pair "12" pulls it back by 2 to 11, and
    // the width shrinks from 24 to 22 as well.
    eng::Label* label = digits("12");
    EXPECT_EQ(destinations(*label),
              (std::vector<eng::Rect>{eng::Rect(3, 4, 6, 14), eng::Rect(11, 4, 10, 14)}));
    EXPECT_EQ(label->getContentSize(), eng::Size(22, 20));

    // The space separates the pair, so no kerning applies, and it adds 5 to the pen: 12 + 5 + 1 =
    // 18, with a width of 12 + 5 + 12 = 29.
    label->setString("1 2");
    EXPECT_EQ(destinations(*label),
              (std::vector<eng::Rect>{eng::Rect(3, 4, 6, 14), eng::Rect(18, 4, 10, 14)}));
    EXPECT_EQ(label->getContentSize(), eng::Size(29, 20));
}

TEST_F(BitmapLabelTest, LinesAlignAndWrapLikeOtherLabels) {
    eng::Label* label = digits("1\n22");
    label->setHorizontalAlignment(eng::TextHAlignment::Center);
    EXPECT_EQ(label->getContentSize(), eng::Size(24, 40));
    EXPECT_EQ(destinations(*label),
              (std::vector<eng::Rect>{eng::Rect(9, 24, 6, 14), eng::Rect(1, 4, 10, 14),
                                      eng::Rect(13, 4, 10, 14)}));

    label->setHorizontalAlignment(eng::TextHAlignment::Left);
    label->setString("1212");
    // "12" takes 22 of the 30 points and a third digit no longer fits. The content width is that
    // of the widest line, 22, not the limit.
    label->setMaxLineWidth(30);
    ASSERT_EQ(label->getLines().size(), 2u);
    EXPECT_EQ(label->getLines()[1].text, "12");
    EXPECT_EQ(label->getContentSize(), eng::Size(22, 40));
}

TEST_F(BitmapLabelTest, ImageOffsetMovesEveryGlyph) {
    // Without the offset the glyph is at (1, 4), so (5, -3) moves it to (6, 1). The content size
    // stays that of the plain text.
    eng::Label* label = digits("0", eng::Vec2(5, -3));
    EXPECT_EQ(destinations(*label), std::vector<eng::Rect>{eng::Rect(6, 1, 10, 14)});
    EXPECT_EQ(label->getContentSize(), eng::Size(12, 20));
}

TEST_F(BitmapLabelTest, MissingGlyphsAreSkippedAndLoggedOnce) {
    eng::Label* label = digits("1x");
    EXPECT_EQ(label->getGlyphQuads().size(), 1u);
    // The missing glyph takes no width: 12 is the advance of "1" alone.
    EXPECT_EQ(label->getContentSize(), eng::Size(12, 20));
    label->setString("x1y");
    // U+0078 is "x". Neither its second use nor the "y" adds another line to the log.
    EXPECT_EQ(logs_.lines(),
              std::vector<std::string>{"bitmap font digits.fnt: no glyph for U+0078"});
}

TEST_F(BitmapLabelTest, MissingOrBadFilesYieldNull) {
    EXPECT_EQ(eng::Label::createWithBMFont("nope.fnt", "1"), nullptr);
    EXPECT_EQ(logs_.lines().back(), "bitmap font nope.fnt: file not found");

    // No page has been written yet, so the font description is found but its image is not.
    EXPECT_EQ(eng::Label::createWithBMFont("digits.fnt", "1"), nullptr);
    EXPECT_EQ(logs_.lines().back(),
              "bitmap font digits.fnt: page image digits_0.png cannot be loaded");

    // The same font is tried again after a failure, and the new message shows that the earlier
    // result was not kept. The page may not be smaller than the font declares.
    writePage("digits_0.png", 32, 32);
    EXPECT_EQ(eng::Label::createWithBMFont("digits.fnt", "1"), nullptr);
    EXPECT_EQ(logs_.lines().back(),
              "bitmap font digits.fnt: page image digits_0.png is 32x32, smaller than the "
              "declared 64x32");
}

}  // namespace
