/*
 * Draws scenes through eng::SdlRenderer into image files and checks the pixels read back from
 * them. A test writes its small source pictures into a temporary folder that is also the search
 * path, builds nodes in the fixture's scene, calls render() and probes the result at design
 * coordinates. Most probes allow a small tolerance for rounding, and JPEG or glyph edges get a
 * wider one. Further tests cover texture reloading, a change of renderer, where images are saved,
 * how failures are reported, and the director's screenshot.
 */
#include "engine/backend/sdl/sdl_renderer.h"

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "engine/platform/file_utils.h"
#include "engine/platform/test_support.h"
#include "engine/scene/font_cache.h"
#include "engine/scene/label.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/progress_timer.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture_cache.h"
#include "engine/ui/layout.h"
#include "engine/ui/scale9_sprite.h"
#include "support/director_fixture.h"
#include "support/temp_dir.h"

namespace {

using Paint = std::function<SDL_Color(int x, int y)>;

constexpr SDL_Color kRed{255, 0, 0, 255};
constexpr SDL_Color kGreen{0, 255, 0, 255};
constexpr SDL_Color kBlue{0, 0, 255, 255};
constexpr SDL_Color kYellow{255, 255, 0, 255};
constexpr SDL_Color kMagenta{255, 0, 255, 255};
constexpr SDL_Color kCyan{0, 255, 255, 255};
constexpr SDL_Color kBlack{0, 0, 0, 255};
constexpr SDL_Color kWhite{255, 255, 255, 255};

// The assertions return from this helper only, so a test goes on after a failed write and fails
// again where it uses the picture.
void writePng(const std::string& path, int width, int height, const Paint& paint) {
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(surface, nullptr);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            SDL_Color c = paint(x, y);
            // The pitch counts bytes and a pixel takes four, hence the division.
            auto* row = static_cast<Uint32*>(surface->pixels) + y * surface->pitch / 4;
            row[x] = SDL_MapRGBA(surface->format, c.r, c.g, c.b, c.a);
        }
    }
    ASSERT_EQ(IMG_SavePNG(surface, path.c_str()), 0) << IMG_GetError();
    SDL_FreeSurface(surface);
}

// A saved image, read back.
class Image {
  public:
    // A file that cannot be loaded leaves surface_ null. Callers check loaded() first, because the
    // other methods use the surface without looking.
    explicit Image(const std::string& path) {
        if (SDL_Surface* loaded = IMG_Load(path.c_str())) {
            // One 32-bit format for all files lets at() read a Uint32 per pixel, even from a JPEG,
            // which has no alpha.
            surface_ = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(loaded);
        }
    }
    ~Image() { SDL_FreeSurface(surface_); }
    // The surface has one owner; a copy would free it a second time.
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;

    bool loaded() const { return surface_ != nullptr; }
    int width() const { return surface_->w; }
    int height() const { return surface_->h; }
    SDL_Color at(int x, int y) const {
        auto* row = static_cast<const Uint32*>(surface_->pixels) + y * surface_->pitch / 4;
        SDL_Color c;
        SDL_GetRGBA(row[x], surface_->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    }

  private:
    SDL_Surface* surface_ = nullptr;
};

::testing::AssertionResult near(SDL_Color actual, SDL_Color expected, int tolerance) {
    // Alpha is not compared, and a difference equal to the tolerance passes.
    auto off = [&](int a, int b) { return std::abs(a - b) > tolerance; };
    if (off(actual.r, expected.r) || off(actual.g, expected.g) || off(actual.b, expected.b))
        return ::testing::AssertionFailure()
               << "got (" << int(actual.r) << ", " << int(actual.g) << ", " << int(actual.b)
               << "), want (" << int(expected.r) << ", " << int(expected.g) << ", "
               << int(expected.b) << ")";
    return ::testing::AssertionSuccess();
}

// The running scene of the headless director, drawn offscreen and saved. The
// 400 x 568 image shows the 640 x 1136 design area at half size between two
// 40-pixel black bars.
class SdlRendererTest : public testing_support::DirectorFixture {
  protected:
    static constexpr int kImageWidth = 400;
    static constexpr int kImageHeight = 568;

    void SetUp() override {
        DirectorFixture::SetUp();
        ASSERT_FALSE(files_.path().empty());
        // Lets nodes name their pictures without a folder, while writePng gets the full path from
        // file().
        eng::FileUtils::instance().setSearchPaths({files_.path()});
        renderer_ = eng::SdlRenderer::createOffscreen(kImageWidth, kImageHeight);
        ASSERT_NE(renderer_, nullptr);
    }
    void TearDown() override {
        renderer_.reset();
        // The cache is a singleton and outlives the test. Names such as red.png come back in other
        // tests with pictures of their own.
        eng::TextureCache::instance().removeAllTextures();
        DirectorFixture::TearDown();
    }

    std::string file(const std::string& name) const { return files_.path() + name; }

    // Renders the running scene and reads the image back.
    std::unique_ptr<Image> render(const std::string& name = "frame.png") {
        // A failed save is recorded but does not stop the test. An Image is returned either way,
        // so callers that go on to use it widely assert loaded().
        bool saved = renderer_->renderToImage(file(name), kImageWidth, kImageHeight);
        EXPECT_TRUE(saved);
        return std::make_unique<Image>(file(name));
    }

    // The colour drawn at a design point.
    static SDL_Color at(const Image& image, float x, float y) {
        // Halves the position, moves it past the left bar and flips y. The design point (-40, 600)
        // becomes pixel (20, 268), inside the bar.
        return image.at(int(40 + x / 2), int((1136 - y) / 2));
    }

    testing_support::TempDir files_;
    // Draws the scene for render(). Tests may replace it, and TearDown drops it before the base
    // class is torn down.
    std::unique_ptr<eng::SdlRenderer> renderer_;
};

TEST_F(SdlRendererTest, DrawsEachKindWhereItsTransformPutsIt) {
    scene()->addChild(eng::LayerColor::create({0, 0, 255, 255}));

    // Left half red, right half green.
    writePng(file("halves.png"), 80, 40, [](int x, int) { return x < 40 ? kRed : kGreen; });
    eng::Sprite* sprite = eng::Sprite::create("halves.png");
    ASSERT_NE(sprite, nullptr);
    // The sprite is placed by its centre, so its 80 x 40 pixels cover x 120 to 200 and y 880 to
    // 920, with the colours meeting at 160.
    sprite->setPosition(160, 900);
    scene()->addChild(sprite);

    eng::Sprite* mirrored = eng::Sprite::create("halves.png");
    mirrored->setFlippedX(true);
    mirrored->setPosition(160, 700);
    scene()->addChild(mirrored);

    // Top half yellow, bottom half magenta; turned a quarter clockwise and
    // doubled it stands 20 wide and 40 high, yellow on its right.
    writePng(file("bar.png"), 20, 10, [](int, int y) { return y < 5 ? kYellow : kMagenta; });
    eng::Sprite* child = eng::Sprite::create("bar.png");
    ASSERT_NE(child, nullptr);
    // A child's position counts from its parent's bottom left corner, so (40, 20) is the middle of
    // the sprite, (160, 900) in the scene.
    child->setPosition(40, 20);
    child->setRotation(90);
    child->setScale(2);
    sprite->addChild(child);

    // The character is a full block, so the middle of the label is solid text colour and the probe
    // cannot fall into a gap of the glyph.
    eng::Label* label = eng::Label::createWithSystemFont("\u2588", "Arial", 80);
    ASSERT_NE(label, nullptr);
    label->setColor({0, 255, 255});
    label->setPosition(480, 900);
    scene()->addChild(label);

    // A bitmap font whose only glyph is the white right half of its page.
    writePng(file("glyphs.png"), 32, 16, [](int x, int) { return x < 16 ? kGreen : kWhite; });
    std::ofstream(file("glyphs.fnt"))
        << "info face=\"Test\" size=16\n"
           "common lineHeight=16 base=16 scaleW=32 scaleH=16 pages=1\n"
           "page id=0 file=\"glyphs.png\"\n"
           "chars count=1\n"
           "char id=48 x=16 y=0 width=16 height=16 xoffset=0 yoffset=0 xadvance=16 page=0\n";
    // Character 48 is the digit 0. The colour multiplies the glyph, so the white half turns
    // magenta, while the green half of the page would turn black.
    eng::Label* digits = eng::Label::createWithBMFont("glyphs.fnt", "0");
    ASSERT_NE(digits, nullptr);
    digits->setColor({255, 0, 255});
    digits->setPosition(480, 700);
    scene()->addChild(digits);

    // A clipping panel over (400, 200)-(500, 300) with a child three times its size.
    eng::ui::Layout* panel = eng::ui::Layout::create();
    panel->setContentSize(eng::Size(100, 100));
    panel->setPosition(400, 200);
    panel->setClippingEnabled(true);
    eng::LayerColor* inside = eng::LayerColor::create({0, 255, 0, 255}, 300, 300);
    // Puts the child over (300, 100) to (600, 400), so it sticks out on every side of the panel.
    // The probes at (350, 250) and (450, 350) lie on the child but outside the clip, and must show
    // the blue layer.
    inside->setPosition(-100, -100);
    panel->addChild(inside);
    scene()->addChild(panel);

    // A 10-pixel red frame around green, nine-sliced to 200 x 100 at (220, 350).
    writePng(file("frame.png"), 30, 30,
             [](int x, int y) { return x < 10 || x >= 20 || y < 10 || y >= 20 ? kRed : kGreen; });
    eng::ui::Scale9Sprite* framed =
        eng::ui::Scale9Sprite::create("frame.png", eng::Rect(10, 10, 10, 10));
    ASSERT_NE(framed, nullptr);
    framed->setScale9Enabled(true);
    framed->setPreferredSize(eng::Size(200, 100));
    framed->setPosition(320, 400);
    scene()->addChild(framed);

    std::unique_ptr<Image> image = render();
    ASSERT_TRUE(image->loaded());
    ASSERT_EQ(image->width(), kImageWidth);
    ASSERT_EQ(image->height(), kImageHeight);

    struct Probe {
        const char* what;
        float x, y;
        SDL_Color expected;
    };
    // Several probes would fail on a plausible mistake. Unturned, the child would be 40 wide and
    // 20 high, so it would miss (160, 915) and cover (178, 905). Stretched as a whole, the frame's
    // border would be about 67 wide and (236, 400) would be red.
    const Probe probes[] = {
        {"letterbox bar", -40, 600, kBlack},
        {"colour layer", 320, 100, kBlue},
        {"sprite, left half", 130, 900, kRed},
        {"sprite, right half", 190, 900, kGreen},
        {"mirrored sprite, left half", 130, 700, kGreen},
        {"mirrored sprite, right half", 190, 700, kRed},
        {"child, right of its centre", 165, 900, kYellow},
        {"child, left of its centre", 155, 900, kMagenta},
        {"child, turned upright", 160, 915, kYellow},
        {"sprite beside the turned child", 178, 905, kGreen},
        {"label", 480, 900, kCyan},
        {"bitmap-font label", 480, 700, kMagenta},
        {"nine-slice border keeps its width", 225, 400, kRed},
        {"nine-slice centre stretches", 236, 400, kGreen},
        {"panel's child, inside the clip", 450, 250, kGreen},
        {"panel's child, left of the clip", 350, 250, kBlue},
        {"panel's child, above the clip", 450, 350, kBlue},
    };
    for (const Probe& probe : probes)
        EXPECT_TRUE(near(at(*image, probe.x, probe.y), probe.expected, 8)) << probe.what;
}

// "中" is a box with a stroke down its middle; the missing-glyph box that
// DejaVu draws for it is hollow. So the middle of the label tells which one
// reached the screen.
TEST_F(SdlRendererTest, ChineseLabelDrawsTheGlyphNotTheMissingGlyphBox) {
    struct Case {
        const char* what;
        std::string fallbackFont;  // empty: the one fontconfig finds
        // Colour expected in the middle of the label: white where the stroke runs, black where the
        // box is empty.
        SDL_Color middle;
    };
    const Case cases[] = {
        {"with the Chinese font", "", kWhite},
        {"DejaVu only", "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", kBlack},
    };
    eng::FontCache& fonts = eng::FontCache::instance();
    for (const Case& c : cases) {
        fonts.setFallbackFontFile(c.fallbackFont);
        // Drops the label of the case before, which would otherwise still be drawn under the new
        // one.
        scene()->removeAllChildren();
        eng::Label* label = eng::Label::createWithSystemFont("\u4e2d", "Arial", 240);
        ASSERT_NE(label, nullptr);
        label->setPosition(320, 568);
        scene()->addChild(label);
        std::unique_ptr<Image> image = render();
        ASSERT_TRUE(image->loaded());
        // The tolerance is wide because the edges of a glyph are smoothed, but 60 is still far
        // from the 255 between white and black.
        EXPECT_TRUE(near(at(*image, 320, 568), c.middle, 60)) << c.what;
    }
    // The font cache is shared by the whole process, so the fallback and the fonts loaded with it
    // are undone for later tests.
    fonts.setFallbackFontFile("");
    fonts.removeAllFonts();
}

TEST_F(SdlRendererTest, ProgressTimerShowsOnlyItsPercentage) {
    scene()->addChild(eng::LayerColor::create({0, 0, 255, 255}));
    writePng(file("red.png"), 100, 100, [](int, int) { return kRed; });
    eng::ProgressTimer* bar = eng::ProgressTimer::create(eng::Sprite::create("red.png"));
    ASSERT_NE(bar, nullptr);
    bar->setType(eng::ProgressTimer::Type::kBar);
    // The midpoint at x = 0 makes the bar grow from its left edge, and the change rate makes only
    // its width follow the percentage. The sprite spans x 270 to 370, so half of it ends at 320,
    // between the probes at 290 and 350.
    bar->setMidpoint(eng::Vec2(0, 0.5f));
    bar->setBarChangeRate(eng::Vec2(1, 0));
    bar->setPercentage(50);
    bar->setPosition(320, 568);
    scene()->addChild(bar);

    std::unique_ptr<Image> image = render();
    ASSERT_TRUE(image->loaded());
    EXPECT_TRUE(near(at(*image, 290, 568), kRed, 8));
    EXPECT_TRUE(near(at(*image, 350, 568), kBlue, 8));
}

TEST_F(SdlRendererTest, ReloadedTextureShowsTheNewImage) {
    writePng(file("swap.png"), 32, 32, [](int, int) { return kRed; });
    eng::Sprite* sprite = eng::Sprite::create("swap.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(320, 568);
    scene()->addChild(sprite);
    EXPECT_TRUE(near(at(*render("before.png"), 320, 568), kRed, 8));

    writePng(file("swap.png"), 32, 32, [](int, int) { return kGreen; });
    // The file has changed, but the texture is kept until reloadTexture, so the old red is
    // expected here.
    EXPECT_TRUE(near(at(*render("unchanged.png"), 320, 568), kRed, 8)) << "decoded once";
    ASSERT_TRUE(eng::TextureCache::instance().reloadTexture("swap.png"));
    EXPECT_TRUE(near(at(*render("after.png"), 320, 568), kGreen, 8));
}

TEST_F(SdlRendererTest, TextureOutlivesTheRendererThatDecodedIt) {
    writePng(file("red.png"), 32, 32, [](int, int) { return kRed; });
    eng::Sprite* sprite = eng::Sprite::create("red.png");
    ASSERT_NE(sprite, nullptr);
    sprite->setPosition(320, 568);
    scene()->addChild(sprite);
    // Makes the first renderer decode the texture. Without this draw the second one would meet a
    // texture no renderer had used yet.
    render("first.png");

    // The first renderer's textures died with it; the next one decodes its own.
    renderer_ = eng::SdlRenderer::createOffscreen(kImageWidth, kImageHeight);
    ASSERT_NE(renderer_, nullptr);
    EXPECT_TRUE(near(at(*render("second.png"), 320, 568), kRed, 8));
}

TEST_F(SdlRendererTest, RelativeNameIsSavedInTheWritablePath) {
    scene()->addChild(eng::LayerColor::create({0, 0, 255, 255}));
    bool called = false;
    std::string savedPath;
    // At 64 x 64 the design area is about 36 pixels wide with bars on both sides, and the probe at
    // (32, 32) is its middle.
    ASSERT_TRUE(
        renderer_->renderToImage("share.jpg", 64, 64, [&](bool saved, const std::string& path) {
            // Stores the reported result, so called becomes true only if the callback ran and
            // reported success. It is checked right after the call, so the callback has to run
            // before renderToImage returns.
            called = saved;
            savedPath = path;
        }));
    EXPECT_TRUE(called);
    EXPECT_EQ(savedPath, eng::FileUtils::instance().getWritablePath() + "share.jpg");
    Image image(savedPath);
    ASSERT_TRUE(image.loaded()) << "a JPEG that decodes";
    // JPEG does not keep colours exactly, hence 12 where the PNG probes allow 8.
    EXPECT_TRUE(near(image.at(32, 32), kBlue, 12));
}

TEST_F(SdlRendererTest, FailedSaveReportsAndLogs) {
    // An ordinary file with this name makes a path below it impossible to write.
    std::ofstream(file("plain-file")) << "not a folder";
    struct Case {
        std::string name;
        int width;
        const char* logged;
    };
    // One case each for a place that cannot be written, an unsupported ending and an empty size.
    // The last two use a folder that can be written, so only the name or the size can be the
    // cause.
    const Case cases[] = {
        {file("plain-file/shot.png"), 64, "plain-file/shot.png"},
        {file("shot.bmp"), 64, "not a .png, .jpg or .jpeg name"},
        {file("shot.png"), 0, "bad size 0x64"},
    };
    for (const Case& c : cases) {
        // A new capture for each case, so a line logged by an earlier one cannot satisfy the
        // check.
        LogCapture logs;
        bool called = false;
        // Starts as true so that only the callback can turn it into the expected false.
        bool reported = true;
        EXPECT_FALSE(renderer_->renderToImage(c.name, c.width, 64,
                                              [&](bool saved, const std::string&) {
                                                  called = true;
                                                  reported = saved;
                                              }))
            << c.name;
        EXPECT_TRUE(called && !reported) << c.name;
        ASSERT_FALSE(logs.lines().empty()) << c.name;
        EXPECT_NE(logs.lines().back().find(c.logged), std::string::npos) << logs.lines().back();
    }
}

}  // namespace

namespace {

// The director's screenshot draws at the design size through whichever
// renderer it has; the headless one and none at all report a failure.
TEST_F(SdlRendererTest, DirectorScreenshotSavesThroughTheRendererItDrawsWith) {
    scene()->addChild(eng::LayerColor::create({0, 0, 255, 255}));
    struct Case {
        const char* what;
        eng::Renderer* renderer;
        bool saved;
    };
    // Kept so that the fixture's own renderer can be put back at the end.
    eng::Renderer* const headless = director().getRenderer();
    const Case cases[] = {
        {"the SDL renderer", renderer_.get(), true},
        {"the headless renderer", headless, false},
        {"no renderer", nullptr, false},
    };
    for (const Case& c : cases) {
        const std::string path = eng::FileUtils::instance().getWritablePath() + "share.jpg";
        // Removes the file a former case or run may have left. Otherwise a failing case could
        // still find an image to load.
        std::remove(path.c_str());
        director().setRenderer(c.renderer);
        LogCapture logs;
        bool heard = false;
        // Starts as the opposite of what is expected, so a callback that never runs cannot pass.
        bool reported = !c.saved;
        EXPECT_EQ(director().saveScreenshot("share.jpg",
                                            [&](bool saved, const std::string&) {
                                                heard = true;
                                                reported = saved;
                                            }),
                  c.saved)
            << c.what;
        EXPECT_TRUE(heard) << c.what;
        EXPECT_EQ(reported, c.saved) << c.what;
        Image image(path);
        EXPECT_EQ(image.loaded(), c.saved) << c.what;
        if (c.saved) {
            // The screenshot is not tied to the 400 x 568 the renderer was created with, and
            // without bars design and image coordinates match in scale.
            EXPECT_EQ(image.width(), 640) << "the design size";
            EXPECT_EQ(image.height(), 1136);
            EXPECT_TRUE(near(image.at(320, 568), kBlue, 12));
        } else {
            EXPECT_FALSE(logs.lines().empty()) << c.what;
        }
    }
    // The director was given a bare pointer to renderer_, which TearDown destroys before the base
    // class is torn down, so it must point elsewhere by then.
    director().setRenderer(headless);
}

}  // namespace
