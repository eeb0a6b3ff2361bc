/*
 * Tests labels drawn with system or TrueType fonts by measuring the same text with SDL2_ttf
 * directly and expecting equal sizes, baselines and line heights. The fixture gives each test an
 * empty font cache, default system fonts and a temporary resource folder, into which install()
 * copies real font files. The tests then follow a label through font lookup, wrapping, alignment,
 * the switch to a Chinese font, and changes of text, size or font. Because the font cache and file
 * utilities are shared across the process, TearDown() has to undo what a test changed in them.
 */
#include "engine/scene/label.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/platform/file_utils.h"
#include "engine/platform/font_face_lookup.h"
#include "engine/platform/test_support.h"
#include "engine/scene/font.h"
#include "engine/scene/font_cache.h"
#include "support/director_fixture.h"

namespace {

// The tests need the DejaVu fonts installed in this folder, as their exact metrics are compared.
const std::string kDejaVu = "/usr/share/fonts/truetype/dejavu/";
const std::string kRegular = kDejaVu + "DejaVuSans.ttf";
const std::string kBold = kDejaVu + "DejaVuSans-Bold.ttf";
const std::string kSerif = kDejaVu + "DejaVuSerif.ttf";

// The font fontconfig finds for Chinese, as the font cache looks it up.
std::string chineseFontFile() {
    // Found at run time because it depends on the fonts installed on the machine. If there is
    // none, the expectation fails with the reason.
    std::string problem;
    const std::string file = eng::findFontFileForLanguage("zh-cn", &problem);
    EXPECT_FALSE(file.empty()) << problem;
    return file;
}

// The font opened by SDL2_ttf directly: the numbers a label must agree with.
class ReferenceFont {
  public:
    ReferenceFont(const std::string& path, int pixelSize) {
        // SDL2_ttf counts its initialisations, so the TTF_Quit() in the destructor takes back just
        // this one and leaves the engine's own in force.
        TTF_Init();
        font_ = TTF_OpenFont(path.c_str(), pixelSize);
        EXPECT_NE(font_, nullptr) << path;
    }
    ~ReferenceFont() {
        // The font is null when opening failed, and it has to be closed before the library is shut
        // down.
        if (font_)
            TTF_CloseFont(font_);
        TTF_Quit();
    }
    // A copy would close the same font twice and call TTF_Quit() once too often.
    ReferenceFont(const ReferenceFont&) = delete;
    ReferenceFont& operator=(const ReferenceFont&) = delete;

    eng::Size size(const std::string& text) const {
        int width = 0, height = 0;
        // Both values stay 0 if measuring fails. The library reports whole pixels, so the
        // conversion to float is exact and sizes can be compared with ==.
        TTF_SizeUTF8(font_, text.c_str(), &width, &height);
        return eng::Size(float(width), float(height));
    }
    float width(const std::string& text) const { return size(text).width; }
    float height() const { return float(TTF_FontHeight(font_)); }
    float ascent() const { return float(TTF_FontAscent(font_)); }
    // The distance from one baseline to the next, which may differ from height(); a block of n
    // lines is height() plus n - 1 times this.
    float lineSkip() const { return float(TTF_FontLineSkip(font_)); }

  private:
    TTF_Font* font_ = nullptr;
};

std::vector<std::string> lineTexts(const eng::Label& label) {
    std::vector<std::string> texts;
    for (const eng::LabelLine& line : label.getLines())
        texts.push_back(line.text);
    return texts;
}

// Puts the separator between parts: "ab" and "cd" with " " give "ab cd". It undoes line breaking,
// so a test can check that no text was lost.
std::string join(const std::vector<std::string>& parts, const std::string& separator) {
    std::string joined;
    for (const std::string& part : parts)
        joined += (joined.empty() ? "" : separator) + part;
    return joined;
}

// Labels on the real director (for its leak check), with the system font at
// its default, an empty font cache and a temp resource folder.
class LabelTest : public testing_support::DirectorFixture {
  protected:
    void SetUp() override {
        DirectorFixture::SetUp();
        // Fonts set or cached by an earlier test would change which file a name maps to, and how
        // many fonts the cache holds.
        eng::FontCache::instance().setSystemFontFiles("", "");
        eng::FontCache::instance().removeAllFonts();
        // Must be read before the next line replaces it, so that TearDown() can put it back.
        previousRoot_ = eng::FileUtils::instance().getResourceRoot();
        eng::FileUtils::instance().setResourceRoot(dir_.path());
    }
    void TearDown() override {
        // A hook left in place would go on altering the files that later tests read.
        eng::FileUtils::instance().setReadHook({});
        eng::FileUtils::instance().setResourceRoot(previousRoot_);
        eng::FontCache::instance().setSystemFontFiles("", "");
        eng::FontCache::instance().removeAllFonts();
        DirectorFixture::TearDown();
    }
    // Copies `source` into the resource folder as `name`, each byte XOR `mask`.
    void install(const std::string& source, const std::string& name, uint8_t mask = 0) {
        // The name may contain a folder, such as "fonts/latin.ttf", and opening an output file
        // does not create folders.
        std::filesystem::create_directories(
            std::filesystem::path(dir_.path() + name).parent_path());
        std::ifstream in(source, std::ios::binary);
        // Stream buffer iterators read raw bytes; istream_iterator would skip whitespace and
        // damage the font.
        std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
        for (char& byte : bytes)
            byte = char(uint8_t(byte) ^ mask);
        // The temporary stream closes here, so the font is fully written before a label opens it.
        std::ofstream(dir_.path() + name, std::ios::binary).write(bytes.data(), bytes.size());
    }

    // Takes effect before SetUp() runs. A value set by the developer's shell would override the
    // default font that most of these tests expect.
    ScopedEnv noFontFromEnvironment_{"TILES_SYSTEM_FONT", nullptr};
    testing_support::TempDir dir_;
    LogCapture logs_;

  private:
    std::string previousRoot_;
};

struct SizeCase {
    std::string text;
    std::string fontName;
    int fontSize;
    // The real file that should stand in for the requested font name.
    std::string expectedFile;
};

TEST_F(LabelTest, SystemFontSizeIsWhatTheFontLibraryMeasures) {
    // The requested families are all replaced by DejaVu Sans. The name matters just for its
    // weight: "Verdana-Bold" gets the bold file.
    const SizeCase cases[] = {
        {"Hello, World", "Arial", 36, kRegular},    {"0", "Helvetica", 32, kRegular},
        {"BestScore:1234", "arial", 100, kRegular}, {"NEW BEST", "Marker Felt", 38, kRegular},
        {"Tiles", "Verdana-Bold", 40, kBold},
    };
    for (const SizeCase& c : cases) {
        eng::Label* label = eng::Label::createWithSystemFont(c.text, c.fontName, float(c.fontSize));
        ASSERT_NE(label, nullptr) << c.fontName;
        ReferenceFont reference(c.expectedFile, c.fontSize);
        EXPECT_EQ(label->getKind(), eng::Label::Kind::SystemFont);
        // The label reports the name it was asked for, while the font object below shows the file
        // really used.
        EXPECT_EQ(label->getFontName(), c.fontName);
        EXPECT_EQ(label->getTrueTypeFont()->getPath(), c.expectedFile);
        EXPECT_EQ(label->getTrueTypeFont()->getPixelSize(), c.fontSize);
        EXPECT_EQ(label->getContentSize(), reference.size(c.text)) << c.text;
        ASSERT_EQ(label->getLines().size(), 1u);
        // Baselines are measured from the bottom of the label, so a single line sits at height
        // minus ascent, the depth of the descenders.
        EXPECT_EQ(label->getLines()[0].baseline,
                  eng::Vec2(0, reference.height() - reference.ascent()));
        EXPECT_EQ(label->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
    }
    // Replacing a font name is normal and is not logged.
    EXPECT_TRUE(logs_.lines().empty());
}

TEST_F(LabelTest, EveryNameMapsToTheConfiguredSystemFont) {
    eng::FontCache& fonts = eng::FontCache::instance();
    EXPECT_EQ(fonts.systemFontFile("Arial"), kRegular);
    EXPECT_EQ(fonts.systemFontFile(""), kRegular);
    EXPECT_EQ(fonts.systemFontFile("Helvetica Bold"), kBold);
    {
        // While the variable is set, its one file serves both regular and bold names. The old
        // value returns at the end of this block.
        ScopedEnv serif("TILES_SYSTEM_FONT", kSerif.c_str());
        EXPECT_EQ(fonts.systemFontFile("Arial"), kSerif);
        EXPECT_EQ(fonts.systemFontFile("Verdana-Bold"), kSerif);
        eng::Label* label = eng::Label::createWithSystemFont("Serif", "Helvetica", 30);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getContentSize(), ReferenceFont(kSerif, 30).size("Serif"));

        const std::string mono = kDejaVu + "DejaVuSansMono.ttf";
        // The variable is still set here, which shows that files set in code win over it.
        fonts.setSystemFontFiles(mono, kDejaVu + "DejaVuSansMono-Bold.ttf");
        EXPECT_EQ(fonts.systemFontFile("Arial"), mono);
        // The search for "bold" in a name ignores case.
        EXPECT_EQ(fonts.systemFontFile("arial-BOLD"), kDejaVu + "DejaVuSansMono-Bold.ttf");
    }
    // A configured file that does not exist makes creation fail; the label does not go back to the
    // default font.
    fonts.setSystemFontFiles("/no/such/font.ttf", "");
    EXPECT_EQ(eng::Label::createWithSystemFont("x", "Arial", 20), nullptr);
    EXPECT_EQ(logs_.lines().back(), "font /no/such/font.ttf: file not found");
}

TEST_F(LabelTest, WrapsWordsGreedilyAtTheMaximumLineWidth) {
    const std::string text = "The quick brown fox jumps over the lazy dog";
    eng::Label* label = eng::Label::createWithSystemFont(text, "Arial", 24);
    // The label was laid out on one line when created; setting the limit lays it out again.
    label->setMaxLineWidth(240);
    ReferenceFont reference(kRegular, 24);

    const std::vector<std::string> lines = lineTexts(*label);
    ASSERT_GT(lines.size(), 1u);
    // The space at each break is dropped, so joining with single spaces must give back the whole
    // text.
    EXPECT_EQ(join(lines, " "), text);
    float widest = 0;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const float width = reference.width(lines[i]);
        EXPECT_LE(width, 240) << lines[i];
        EXPECT_EQ(label->getLines()[i].width, width);
        widest = std::max(widest, width);
        // Greedy: the next line's first word would not have fitted.
        if (i + 1 < lines.size()) {
            // For a line of one word find() returns npos, and substr() then takes the whole line.
            const std::string nextWord = lines[i + 1].substr(0, lines[i + 1].find(' '));
            EXPECT_GT(reference.width(lines[i] + " " + nextWord), 240) << lines[i];
        }
    }
    // The width is that of the widest line, not the limit of 240. Three lines, for example, would
    // be one font height plus two line skips high.
    EXPECT_EQ(
        label->getContentSize(),
        eng::Size(widest, reference.height() + float(lines.size() - 1) * reference.lineSkip()));

    // Breaking anywhere fills the first line further.
    const std::size_t wordWrapped = lines[0].size();
    // The old lines were copied into a vector, so their sizes stay valid after this new layout.
    label->setLineBreakWithoutSpace(true);
    EXPECT_GT(lineTexts(*label)[0].size(), wordWrapped);
    EXPECT_LE(label->getLines()[0].width, 240);
}

TEST_F(LabelTest, WrapsCjkTextWithoutSpacesInsideTheDimensions) {
    const std::string text = "额外获得奖品少量中量大量您已获得钻石";
    eng::Label* label = eng::Label::createWithSystemFont(text, "Arial", 26, eng::Size(120, 0),
                                                         eng::TextHAlignment::Left);
    ReferenceFont reference(chineseFontFile(), 26);
    const std::vector<std::string> lines = lineTexts(*label);
    ASSERT_GT(lines.size(), 1u);
    // There are no spaces to drop here, so the lines joined directly must equal the text.
    EXPECT_EQ(join(lines, ""), text);
    for (const std::string& line : lines)
        EXPECT_LE(reference.width(line), 120) << line;
    // A width given as a dimension is kept even when the lines are narrower, unlike the maximum
    // line width above.
    EXPECT_EQ(label->getContentSize().width, 120);
}

TEST_F(LabelTest, TextTheFontCannotDrawIsLaidOutInTheChineseFont) {
    install(kRegular, "fonts/latin.ttf");
    struct Case {
        std::string text;
        bool trueType;  // else a system font
        std::string font;
        int fontSize;
    };
    const Case cases[] = {
        {"开始游戏", false, "Arial", 40},
        {"最佳:1234", false, "Verdana-Bold", 34},
        {"新手引导\n点击黑块", false, "Arial", 60},
        {"分数", true, "fonts/latin.ttf", 48},
    };
    const std::string chinese = chineseFontFile();
    for (const Case& c : cases) {
        eng::Label* label =
            c.trueType ? eng::Label::createWithTTF(c.text, c.font, float(c.fontSize))
                       : eng::Label::createWithSystemFont(c.text, c.font, float(c.fontSize));
        ASSERT_NE(label, nullptr) << c.text;
        ReferenceFont reference(chinese, c.fontSize);
        // One character the font lacks is enough to move the whole label: "最佳:1234" is measured
        // entirely in the Chinese font, digits included.
        EXPECT_EQ(label->getTrueTypeFont()->getPath(), chinese) << c.text;
        EXPECT_EQ(label->getTrueTypeFont()->getPixelSize(), c.fontSize) << c.text;
        // The switch is internal, as the label still reports the requested font. It needs that
        // name to return to its own font later.
        EXPECT_EQ(label->getFontName(), c.font);
        const std::vector<std::string> lines = lineTexts(*label);
        float widest = 0;
        for (const std::string& line : lines)
            widest = std::max(widest, reference.width(line));
        EXPECT_EQ(label->getContentSize().width, widest) << c.text;
        EXPECT_EQ(label->getContentSize().height,
                  reference.height() + float(lines.size() - 1) * reference.lineSkip())
            << c.text;
        // The last line rests at the bottom of the label, whatever the number of lines.
        EXPECT_EQ(label->getLines().back().baseline.y, reference.height() - reference.ascent());

        // Latin text goes back to the label's own font and its metrics.
        label->setString("Score 12");
        EXPECT_EQ(label->getTrueTypeFont()->getPath(),
                  c.trueType ? dir_.path() + c.font : (c.font == "Arial" ? kRegular : kBold));
        // latin.ttf is a copy of the regular font, so it shares that file's metrics; just the
        // Verdana-Bold case needs the bold one.
        EXPECT_EQ(label->getContentSize(),
                  ReferenceFont(c.font == "Verdana-Bold" ? kBold : kRegular, c.fontSize)
                      .size("Score 12"));
    }
    EXPECT_TRUE(logs_.lines().empty());
}

TEST_F(LabelTest, WithoutAChineseFontLabelsKeepTheirOwnAndSaySoOnce) {
    const std::string config = dir_.path() + "fonts.conf";
    // A fontconfig setup that sees nothing but the DejaVu folder and keeps its cache in the temp
    // folder, away from the user's own.
    std::ofstream(config) << "<?xml version=\"1.0\"?><fontconfig><dir>" << kDejaVu
                          << "</dir><cachedir>" << dir_.path() << "cache</cachedir></fontconfig>";
    ScopedEnv onlyDejaVu{"FONTCONFIG_FILE", config.c_str()};
    // Resets the fallback, so that a Chinese font found by an earlier test does not hide the
    // configuration set above.
    eng::FontCache::instance().setFallbackFontFile("");

    eng::Label* first = eng::Label::createWithSystemFont("开始", "Arial", 30);
    eng::Label* second = eng::Label::createWithSystemFont("游戏", "Arial", 30);
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(first->getTrueTypeFont()->getPath(), kRegular);
    // The font has no such glyphs, but the label still exists and takes the size the library
    // reports for them.
    EXPECT_EQ(second->getContentSize(), ReferenceFont(kRegular, 30).size("游戏"));
    // Two labels needed the missing font, yet there is one line: the failed lookup is reported
    // once.
    EXPECT_EQ(logs_.lines(),
              std::vector<std::string>{"fonts: no font for Chinese text (no installed font covers "
                                       "the language zh-cn); labels keep their own font"});
    // The result of the failed lookup must not stay behind for tests that expect a Chinese font.
    eng::FontCache::instance().setFallbackFontFile("");
}

TEST_F(LabelTest, AlignsLinesInsideFixedDimensions) {
    struct Case {
        eng::TextHAlignment h;
        eng::TextVAlignment v;
    };
    ReferenceFont reference(kRegular, 30);
    const float textHeight = reference.height() + reference.lineSkip();
    for (const Case c : {Case{eng::TextHAlignment::Center, eng::TextVAlignment::Center},
                         Case{eng::TextHAlignment::Right, eng::TextVAlignment::Bottom}}) {
        eng::Label* label = eng::Label::createWithSystemFont("ab\nabcdef", "Arial", 30,
                                                             eng::Size(300, 200), c.h, c.v);
        ASSERT_EQ(label->getLines().size(), 2u);
        EXPECT_EQ(label->getContentSize(), eng::Size(300, 200));
        const bool centred = c.h == eng::TextHAlignment::Center;
        // The top edge of the text, measured from the bottom of the box. If the text were 70 high,
        // centring would put it at (200 + 70) / 2 = 135, with 65 free above and below; at the
        // bottom it is simply 70.
        const float top = centred ? (200 + textHeight) / 2 : textHeight;
        for (int i = 0; i < 2; ++i) {
            // The free width differs per line, so each line is aligned on its own: half of it goes
            // to the left when centred, all of it when right-aligned.
            const float spare = 300 - reference.width(i == 0 ? "ab" : "abcdef");
            EXPECT_EQ(label->getLines()[i].baseline,
                      eng::Vec2(centred ? spare / 2 : spare,
                                top - reference.ascent() - float(i) * reference.lineSkip()))
                << i;
        }
    }
}

TEST_F(LabelTest, TrueTypeLabelTakesItsFontFileAndLineHeight) {
    // The content is DejaVu Sans despite the name, so the reference below opens the regular file.
    // The space in the name tests the path handling.
    install(kRegular, "fonts/Marker Felt.ttf");
    eng::Label* label = eng::Label::createWithTTF("Level 1\nForest", "fonts/Marker Felt.ttf", 20);
    ASSERT_NE(label, nullptr);
    ReferenceFont reference(kRegular, 20);
    EXPECT_EQ(label->getKind(), eng::Label::Kind::TrueType);
    EXPECT_EQ(label->getFontName(), "fonts/Marker Felt.ttf");
    EXPECT_EQ(label->getLineHeight(), reference.lineSkip());
    EXPECT_EQ(label->getContentSize(),
              eng::Size(std::max(reference.width("Level 1"), reference.width("Forest")),
                        reference.height() + reference.lineSkip()));

    label->setLineHeight(16);
    EXPECT_EQ(label->getLineHeight(), 16);
    // The line height sets the distance between lines; the first line still takes the font's full
    // height, so two lines are height() + 16.
    EXPECT_EQ(label->getContentSize().height, reference.height() + 16);
    EXPECT_EQ(label->getLines()[0].baseline.y - label->getLines()[1].baseline.y, 16);
}

TEST_F(LabelTest, FontFilesAreReadThroughTheFileHook) {
    // Each byte is XORed with 0x5A, so the file exists but is not a readable font until something
    // undoes that.
    install(kRegular, "fonts/hidden.ttf", 0x5A);
    EXPECT_EQ(eng::Label::createWithTTF("x", "fonts/hidden.ttf", 20), nullptr);
    // The message also holds a path and the library's own words, so just its fixed parts are
    // looked for.
    EXPECT_NE(logs_.lines().back().find("font "), std::string::npos);
    EXPECT_NE(logs_.lines().back().find("hidden.ttf: cannot open"), std::string::npos);

    // XOR with the same value restores the bytes. This works only if the font loader gets its data
    // through FileUtils instead of opening the path itself.
    eng::FileUtils::instance().setReadHook([](const std::string&, std::vector<uint8_t> raw) {
        for (uint8_t& byte : raw)
            byte ^= 0x5A;
        return raw;
    });
    // The same file failed a moment ago, so a failed load must not be remembered by the cache.
    eng::Label* label = eng::Label::createWithTTF("Hidden", "fonts/hidden.ttf", 20);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), ReferenceFont(kRegular, 20).size("Hidden"));
}

TEST_F(LabelTest, MissingFontFileYieldsNull) {
    EXPECT_EQ(eng::Label::createWithTTF("x", "fonts/none.ttf", 20), nullptr);
    // The log gives the name as the caller wrote it, without the resource folder.
    EXPECT_EQ(logs_.lines().back(), "font fonts/none.ttf: file not found");
}

TEST_F(LabelTest, SetStringLaysOutAgainAndResizes) {
    ReferenceFont reference(kRegular, 32);
    eng::Label* label = eng::Label::createWithSystemFont("0", "Helvetica", 32);
    EXPECT_EQ(label->getContentSize(), reference.size("0"));

    label->setString("12345");
    EXPECT_EQ(label->getString(), "12345");
    EXPECT_EQ(label->getContentSize(), reference.size("12345"));

    label->setString("a\nb");
    EXPECT_EQ(label->getStringNumLines(), 2u);
    EXPECT_EQ(label->getContentSize(),
              eng::Size(reference.width("a"), reference.height() + reference.lineSkip()));

    // An empty string has no lines at all, rather than one empty line, so the label has zero size
    // and is not drawn.
    label->setString("");
    EXPECT_EQ(label->getStringNumLines(), 0u);
    EXPECT_EQ(label->getContentSize(), eng::Size());
    EXPECT_FALSE(label->isDrawable());
}

TEST_F(LabelTest, FontChangesLayOutAgainAndFailuresChangeNothing) {
    eng::Label* label = eng::Label::createWithSystemFont("Size", "Arial", 24);
    label->setFontSize(48);
    EXPECT_EQ(label->getFontSize(), 48);
    EXPECT_EQ(label->getContentSize(), ReferenceFont(kRegular, 48).size("Size"));

    // The new name keeps the size set before, 48, and replaces just the file.
    label->setSystemFontName("Arial-Bold");
    EXPECT_EQ(label->getTrueTypeFont()->getPath(), kBold);
    EXPECT_EQ(label->getContentSize(), ReferenceFont(kBold, 48).size("Size"));

    // A failed change returns false and leaves kind, name and font as they were, so the label
    // stays usable.
    EXPECT_FALSE(label->setTTFFontFile("fonts/none.ttf"));
    EXPECT_EQ(label->getKind(), eng::Label::Kind::SystemFont);
    EXPECT_EQ(label->getFontName(), "Arial-Bold");

    install(kSerif, "fonts/serif.ttf");
    // Success turns the system font label into a TrueType one, again at the current size of 48.
    EXPECT_TRUE(label->setTTFFontFile("fonts/serif.ttf"));
    EXPECT_EQ(label->getKind(), eng::Label::Kind::TrueType);
    EXPECT_EQ(label->getContentSize(), ReferenceFont(kSerif, 48).size("Size"));
}

TEST_F(LabelTest, FontsAreSharedPerFileAndSize) {
    eng::Label* a = eng::Label::createWithSystemFont("a", "Arial", 24);
    // Helvetica and Arial map to the same file, and 24.2 comes down to 24 pixels, so this label
    // shares the first one's font.
    eng::Label* b = eng::Label::createWithSystemFont("b", "Helvetica", 24.2f);
    eng::Label* c = eng::Label::createWithSystemFont("c", "Arial", 25);
    EXPECT_EQ(a->getTrueTypeFont(), b->getTrueTypeFont());
    EXPECT_NE(a->getTrueTypeFont(), c->getTrueTypeFont());
    // Exact because SetUp() emptied the cache: one font at 24 pixels and one at 25.
    EXPECT_EQ(eng::FontCache::instance().size(), 2u);

    // A label keeps its font after the cache lets go.
    eng::FontCache::instance().removeAllFonts();
    // Setting a text measures again, which would fail if the label did not share ownership of the
    // font.
    a->setString("still measured");
    EXPECT_EQ(a->getContentSize(), ReferenceFont(kRegular, 24).size("still measured"));
}

TEST_F(LabelTest, ColoursAndShadowLeaveTheSizeAlone) {
    eng::Label* label = eng::Label::createWithSystemFont("401", "Arial", 30);
    // A copy, so it can be compared after the shadow has been set.
    const eng::Size size = label->getContentSize();
    EXPECT_EQ(label->getTextColor(), eng::Color4B(255, 255, 255, 255));
    label->setTextColor(eng::Color4B(140, 143, 158, 255));
    // The text colour and the node's colour are separate values; setting one leaves the other
    // unchanged.
    label->setColor(eng::Color3B::black());
    EXPECT_EQ(label->getTextColor(), eng::Color4B(140, 143, 158, 255));
    EXPECT_EQ(label->getColor(), eng::Color3B::black());

    EXPECT_FALSE(label->isShadowEnabled());
    // The shadow reaches 2 points beyond the text, but the content size leaves it out, so enabling
    // it does not move a layout.
    label->enableShadow(eng::Color4B(232, 150, 0, 255), eng::Size(2, -2), 0);
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowColor(), eng::Color4B(232, 150, 0, 255));
    EXPECT_EQ(label->getShadowOffset(), eng::Size(2, -2));
    EXPECT_EQ(label->getShadowBlurRadius(), 0);
    EXPECT_EQ(label->getContentSize(), size);
    label->disableShadow();
    EXPECT_FALSE(label->isShadowEnabled());
}

// A label that sets itself up in its own init, as game subclasses do.
class TitleLabel : public eng::Label {
  public:
    static TitleLabel* create(const std::string& fontFile) {
        // createAutoreleased() returns null when the initialiser returns false. The lambda may
        // call the private initTitle() because it is written inside the class.
        return eng::createAutoreleased<TitleLabel>(
            [&](TitleLabel& label) { return label.initTitle(fontFile); });
    }

  private:
    // Empty: the system font.
    bool initTitle(const std::string& fontFile) {
        // Both paths pass the same text, size, dimensions and alignment, so the test can expect
        // equal results apart from the font.
        if (fontFile.empty())
            return initWithSystemFont("Title", "Arial", 30, eng::Size(200, 0),
                                      eng::TextHAlignment::Center);
        return initWithTTF("Title", fontFile, 30, eng::Size(200, 0), eng::TextHAlignment::Center);
    }
};

TEST_F(LabelTest, SubclassInitialisersMatchTheCreateFunctions) {
    install(kSerif, "fonts/serif.ttf");
    struct Case {
        std::string fontFile;
        eng::Label::Kind kind;
        std::string fontPath;
    };
    const Case cases[] = {
        {"", eng::Label::Kind::SystemFont, kRegular},
        {"fonts/serif.ttf", eng::Label::Kind::TrueType, dir_.path() + "fonts/serif.ttf"},
    };
    for (const Case& c : cases) {
        TitleLabel* label = TitleLabel::create(c.fontFile);
        ASSERT_NE(label, nullptr) << c.fontFile;
        EXPECT_EQ(label->getKind(), c.kind);
        EXPECT_EQ(label->getTrueTypeFont()->getPath(), c.fontPath);
        // This is the fixed width passed to the initialiser, not the width of "Title".
        EXPECT_EQ(label->getContentSize().width, 200);
        EXPECT_EQ(label->getHorizontalAlignment(), eng::TextHAlignment::Center);
        EXPECT_EQ(label->getString(), "Title");
    }
    // The failed font load makes initTitle() return false, and that reaches the caller as null.
    EXPECT_EQ(TitleLabel::create("fonts/none.ttf"), nullptr);
    EXPECT_EQ(logs_.lines().back(), "font fonts/none.ttf: file not found");
}

TEST_F(LabelTest, LabelMadeWithoutAFontIsSafeToConfigure) {
    const auto makeBare = [] {
        // An initialiser that does nothing but report success, leaving a label with no font, as a
        // subclass would if it skipped the init functions.
        return eng::createAutoreleased<eng::Label>([](eng::Label&) { return true; });
    };
    eng::Label* sized = makeBare();
    // Without a font there is no line skip to report, so the height is 0 and not an error.
    EXPECT_EQ(sized->getLineHeight(), 0);
    // The size is set before there is a font or text and must be kept, because the text below is
    // laid out with it in the default system font.
    sized->setFontSize(32);
    sized->setString("12345");
    EXPECT_EQ(sized->getFontSize(), 32);
    EXPECT_EQ(sized->getContentSize(), ReferenceFont(kRegular, 32).size("12345"));

    eng::Label* unsized = makeBare();
    unsized->setString("Hi");
    // With no size given, kDefaultFontSize applies. The cast is needed because ReferenceFont takes
    // whole pixels.
    EXPECT_EQ(unsized->getContentSize(),
              ReferenceFont(kRegular, int(eng::Label::kDefaultFontSize)).size("Hi"));
    // Once the text has brought in a font, the line height is no longer 0 but follows that font.
    EXPECT_EQ(unsized->getLineHeight(),
              ReferenceFont(kRegular, int(eng::Label::kDefaultFontSize)).lineSkip());
}

}  // namespace
