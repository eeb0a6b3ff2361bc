/*
 * Drives the art generator at three depths: reading a manifest, painting one image onto a canvas
 * in memory, and running the whole program on files in a temp folder. paint() joins the first two,
 * so a shape test needs only a size and a list of layers in JSON, and then looks at single pixels
 * or at the bounds of the ink. Tables of cases feed the parametrised tests. Error texts are
 * compared whole when they come from the reader and by their start when they come from the
 * painter.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "support/temp_dir.h"
#include "tools/art_gen/canvas.h"
#include "tools/art_gen/font_files.h"
#include "tools/art_gen/generator.h"
#include "tools/art_gen/manifest.h"
#include "tools/art_gen/painter.h"
#include "tools/art_gen/text_renderer.h"

namespace {

using art::Canvas;
using art::ImageEntry;
using art::ManifestResult;
using art::Rgba;

// "white" belongs to no palette and works in entries that name none, while "tile" exists only
// inside a palette and differs between the two. The cases below rely on both.
const char* const kPalettes = R"({
  "colors": {"white": "#ffffff"},
  "palettes": {"fine": {"tile": "#102030"}, "classic": {"tile": "#000000"}}
})";

ManifestResult read(const std::string& images) {
    return art::readManifest({{"palettes.json", kPalettes}, {"t.json", images}});
}

// One image of `size` with the given layers (JSON list), painted.
Canvas paint(const std::string& size, const std::string& layers) {
    ManifestResult manifest = read(R"({"images": [{"path": "t/a.png", "size": )" + size +
                                   R"(, "layers": )" + layers + "}]}");
    EXPECT_TRUE(manifest.errors.empty()) << manifest.errors.front();
    if (manifest.images.size() != 1) {
        return Canvas(1, 1);
    }
    art::TextRenderer text;
    std::string error;
    std::optional<Canvas> canvas = art::paintImage(manifest.images[0], text, &error);
    EXPECT_TRUE(canvas) << error;
    return canvas ? *canvas : Canvas(1, 1);
}

// Lets each channel be off by just under 0.02, about 5 steps of 255, which absorbs 8-bit rounding.
// Alpha counts as well, and so do the colour channels of a clear pixel.
bool near(const Rgba& a, const Rgba& b) {
    const float tolerance = 0.02f;
    return std::abs(a.r - b.r) < tolerance && std::abs(a.g - b.g) < tolerance &&
           std::abs(a.b - b.b) < tolerance && std::abs(a.a - b.a) < tolerance;
}

std::string describe(const Rgba& c) {
    return "(" + std::to_string(c.r) + ", " + std::to_string(c.g) + ", " + std::to_string(c.b) +
           ", " + std::to_string(c.a) + ")";
}

TEST(ArtManifest, ResolvesColoursByEachPathsPalette) {
    ManifestResult manifest = read(R"({"images": [{
        "paths": {"fine": "png/tile.png", "classic": "style_classic_res/tile.png"},
        "size": [160, 284],
        "layers": [{"shape": "rect", "fill": "tile", "border": {"color": "white", "width": 2}}]
    }]})");
    ASSERT_TRUE(manifest.errors.empty()) << manifest.errors.front();
    // One entry with two paths gives two images, in the order the paths are written. Each resolves
    // "tile" in its own palette, #102030 for fine and black for classic, while "white" comes from
    // the shared colours.
    ASSERT_EQ(manifest.images.size(), 2u);
    EXPECT_EQ(manifest.images[0].path, "png/tile.png");
    EXPECT_EQ(manifest.images[1].path, "style_classic_res/tile.png");
    EXPECT_EQ(manifest.images[0].width, 160);
    EXPECT_EQ(manifest.images[0].height, 284);
    EXPECT_TRUE(near(manifest.images[0].layers[0].fill.top,
                     {0x10 / 255.0f, 0x20 / 255.0f, 0x30 / 255.0f, 1.0f}));
    EXPECT_TRUE(near(manifest.images[1].layers[0].fill.top, {0.0f, 0.0f, 0.0f, 1.0f}));
    EXPECT_TRUE(near(manifest.images[1].layers[0].border, {1.0f, 1.0f, 1.0f, 1.0f}));
}

struct BadEntry {
    const char* what;
    const char* entry;
    const char* message;  // the whole message, file and entry included
};

// Each entry breaks one rule, and layers and images are counted from 1 in the messages. A box
// starting at x 8 misses an image whose last column is 7, and radius 5 exceeds 4, half of an 8
// pixel side. The text box from 4 to 12 overlaps the image but still fails, since text must lie
// within it, whereas a circle may run off the edge. With several paths the message names the one
// whose palette is unknown, n.png and not f.png.
const BadEntry kBadEntries[] = {
    {"unknown shape",
     R"({"path": "a.png", "size": [8, 8], "layers": [{"shape": "blob", "fill": "white"}]})",
     "t.json: \"a.png\": layer 1: unknown shape \"blob\""},
    {"unknown colour in the entry's palette",
     R"({"path": "a.png", "palette": "fine", "size": [8, 8],
         "layers": [{"shape": "rect", "fill": "white"}, {"shape": "rect", "fill": "tiel"}]})",
     "t.json: \"a.png\": layer 2: unknown colour \"tiel\""},
    {"palette colour without a palette",
     R"({"path": "a.png", "size": [8, 8], "layers": [{"shape": "rect", "fill": "tile"}]})",
     "t.json: \"a.png\": layer 1: unknown colour \"tile\" (the entry names no palette)"},
    {"misspelt key",
     R"({"path": "a.png", "size": [8, 8], "layers": [{"shape": "circle", "fil": "white"}]})",
     "t.json: \"a.png\": layer 1: unknown key \"fil\" in a circle"},
    {"key of another shape",
     R"({"path": "a.png", "size": [8, 8],
         "layers": [{"shape": "circle", "radius": 3, "fill": "white"}]})",
     "t.json: \"a.png\": layer 1: unknown key \"radius\" in a circle"},
    {"nothing to draw", R"({"path": "a.png", "size": [8, 8], "layers": [{"shape": "rect"}]})",
     "t.json: \"a.png\": layer 1: the layer draws nothing: give \"fill\", \"gradient\" or "
     "\"border\""},
    {"box off the image",
     R"({"path": "a.png", "size": [8, 8],
         "layers": [{"shape": "rect", "box": [8, 0, 4, 4], "fill": "white"}]})",
     "t.json: \"a.png\": layer 1: \"box\" lies outside the image"},
    {"text box off the image",
     R"({"path": "a.png", "size": [8, 8],
         "layers": [{"shape": "text", "box": [4, 0, 8, 8], "text": "A", "size": 8,
                     "fill": "white"}]})",
     "t.json: \"a.png\": layer 1: a text's \"box\" must lie within the image"},
    {"text without a colour",
     R"({"path": "a.png", "size": [8, 8],
         "layers": [{"shape": "text", "text": "A", "size": 8,
                     "border": {"color": "white", "width": 1}}]})",
     "t.json: \"a.png\": layer 1: a text needs \"fill\" or \"gradient\" for its colour"},
    {"radius above half the box",
     R"({"path": "a.png", "size": [8, 8],
         "layers": [{"shape": "rounded", "radius": 5, "fill": "white"}]})",
     "t.json: \"a.png\": layer 1: \"radius\" must lie between 0 and half the box's shorter side"},
    {"size too large",
     R"({"path": "a.png", "size": [8, 5000], "layers": [{"shape": "rect", "fill": "white"}]})",
     "t.json: \"a.png\": the height must be a whole number from 1 to 4096"},
    {"absolute path",
     R"({"path": "/tmp/a.png", "size": [8, 8], "layers": [{"shape": "rect", "fill": "white"}]})",
     "t.json: \"/tmp/a.png\": the path must be relative to the Resources root"},
    {"path leaving the folder",
     R"({"path": "ui/../../a.png", "size": [8, 8],
         "layers": [{"shape": "rect", "fill": "white"}]})",
     "t.json: \"ui/../../a.png\": the path must not contain \".\" or \"..\" folders"},
    {"unknown palette of paths",
     R"({"paths": {"fine": "f.png", "neon": "n.png"}, "size": [8, 8],
         "layers": [{"shape": "rect", "fill": "tile"}]})",
     "t.json: \"n.png\": unknown palette \"neon\""},
    {"no layers", R"({"path": "a.png", "size": [8, 8], "layers": []})",
     "t.json: \"a.png\": \"layers\" must list at least one layer"},
    {"entry without a path", R"({"size": [8, 8], "layers": [{"shape": "rect", "fill": "white"}]})",
     "t.json: image 1: an image needs \"path\""},
};

// gtest finds this by argument-dependent lookup, so it must stay in the namespace of BadEntry.
// Without it a failing case would be printed as raw bytes instead of its label.
void PrintTo(const BadEntry& bad, std::ostream* out) {
    *out << bad.what;
}

class ArtManifestBadEntry : public testing::TestWithParam<BadEntry> {};

TEST_P(ArtManifestBadEntry, NamesTheEntryAndKeepsTheOthers) {
    const BadEntry& bad = GetParam();
    ManifestResult manifest = read(std::string(R"({"images": [)") + bad.entry + R"(,
        {"path": "good.png", "size": [4, 4], "layers": [{"shape": "rect", "fill": "white"}]}]})");
    ASSERT_EQ(manifest.errors.size(), 1u) << bad.what;
    EXPECT_EQ(manifest.errors[0], bad.message) << bad.what;
    // Only the last image is looked at, not the count: an entry with several paths may leave a
    // valid one in the list ahead of good.png.
    ASSERT_FALSE(manifest.images.empty()) << bad.what;
    EXPECT_EQ(manifest.images.back().path, "good.png") << bad.what;
}

INSTANTIATE_TEST_SUITE_P(ArtManifest, ArtManifestBadEntry, testing::ValuesIn(kBadEntries));

TEST(ArtManifest, ReportsFileLevelProblems) {
    const std::string good =
        R"({"path": "a.png", "size": [4, 4], "layers": [{"shape": "rect", "fill": "white"}]})";
    // again.json is passed last, yet its error is expected before that of two.json, because
    // palettes are gathered before image paths are compared. The broken file costs only itself;
    // its value is missing on the third line, hence the 3. Of the two claims on a.png the earlier
    // file keeps its image, which leaves one.
    ManifestResult manifest = art::readManifest({
        {"palettes.json", kPalettes},
        {"broken.json", "{\n  \"images\": [\n    {\"path\": }\n  ]\n}"},
        {"one.json", R"({"images": [)" + good + "]}"},
        {"two.json", R"({"images": [)" + good + "]}"},
        {"again.json", R"({"palettes": {"fine": {}}})"},
    });
    ASSERT_EQ(manifest.errors.size(), 3u);
    EXPECT_EQ(manifest.errors[0], "broken.json:3: Invalid value.");
    EXPECT_EQ(manifest.errors[1], "again.json: palette \"fine\" is declared twice");
    EXPECT_EQ(manifest.errors[2],
              "two.json: \"a.png\": the path is already written by an entry of one.json");
    EXPECT_EQ(manifest.images.size(), 1u);
}

struct Probe {
    int x;
    int y;
    Rgba colour;
};

struct ShapeCase {
    const char* what;
    const char* size;
    const char* layers;
    std::vector<Probe> probes;
};

const Rgba kRed{1.0f, 0.0f, 0.0f, 1.0f};
const Rgba kBlue{0.0f, 0.0f, 1.0f, 1.0f};
const Rgba kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const Rgba kClear{};

// The probes follow from the geometry. A circle in a 100 by 40 box takes the shorter side as
// diameter and spans x 30 to 70, so 25 and 75 are clear. The ring runs from radius 32 in to 24:
// row 3 is 28.5 from the centre and red, row 12 is 19.5 away and clear. A border of 4 covers
// columns 0 to 3, not 6. Gradients are taken at the middle of a row: row 0 of 100 is 0.005 down,
// so red is 0.995, and row 50 is 0.505 down, so red is 0.495.
const ShapeCase kShapeCases[] = {
    {"circle",
     "[64, 64]",
     R"([{"shape": "circle", "fill": "#ff0000"}])",
     {{32, 32, kRed}, {0, 0, kClear}, {63, 63, kClear}, {32, 1, kRed}}},
    {"circle in the box's middle",
     "[100, 40]",
     R"([{"shape": "circle", "fill": "#ff0000"}])",
     {{50, 20, kRed}, {25, 20, kClear}, {75, 20, kClear}}},
    {"ring",
     "[64, 64]",
     R"([{"shape": "ring", "thickness": 8, "fill": "#ff0000"}])",
     {{32, 32, kClear}, {32, 3, kRed}, {60, 32, kRed}, {32, 12, kClear}}},
    {"border inside the outline",
     "[40, 40]",
     R"([{"shape": "rect", "fill": "#0000ff", "border": {"color": "#ff0000", "width": 4}}])",
     {{1, 20, kRed}, {38, 20, kRed}, {20, 2, kRed}, {6, 20, kBlue}, {20, 20, kBlue}}},
    {"vertical gradient",
     "[10, 100]",
     R"([{"shape": "rect", "gradient": ["#ff0000", "#0000ff"]}])",
     {{5, 0, {0.995f, 0.0f, 0.005f, 1.0f}},
      {5, 99, {0.005f, 0.0f, 0.995f, 1.0f}},
      {5, 50, {0.495f, 0.0f, 0.505f, 1.0f}}}},
    {"later layers paint over earlier ones",
     "[20, 20]",
     R"([{"shape": "rect", "fill": "#ff0000"},
         {"shape": "rect", "box": [10, 0, 10, 20], "fill": "#0000ff"}])",
     {{5, 10, kRed}, {15, 10, kBlue}}},
    {"layer alpha",
     "[8, 8]",
     R"([{"shape": "rect", "fill": "#ffffff", "alpha": 0.5}])",
     {{4, 4, {1.0f, 1.0f, 1.0f, 0.5f}}}},
    {"shape running off the edge",
     "[20, 20]",
     R"([{"shape": "circle", "box": [10, 10, 20, 20], "fill": "#ff0000"}])",
     {{19, 19, kRed}, {1, 1, kClear}}},
    {"star",
     "[100, 100]",
     R"([{"shape": "star", "fill": "#ff0000"}])",
     {{50, 50, kRed}, {50, 10, kRed}, {20, 20, kClear}, {50, 95, kClear}}},
    {"triangle pointing up",
     "[40, 40]",
     R"([{"shape": "triangle", "direction": "up", "fill": "#ff0000"}])",
     {{20, 38, kRed}, {2, 38, kRed}, {2, 2, kClear}, {37, 2, kClear}, {20, 3, kRed}}},
    {"arrow pointing left",
     "[40, 40]",
     R"([{"shape": "arrow", "direction": "left", "fill": "#ff0000"}])",
     {{2, 20, kRed}, {36, 20, kRed}, {36, 4, kClear}, {18, 4, kRed}}},
    {"glyph of simple shapes",
     "[50, 50]",
     R"([{"shape": "glyph", "glyph": "plus", "fill": "#ffffff"}])",
     {{25, 25, kWhite}, {25, 12, kWhite}, {12, 25, kWhite}, {5, 5, kClear}}},
};

void PrintTo(const ShapeCase& shape, std::ostream* out) {
    *out << shape.what;
}

class ArtPainterShape : public testing::TestWithParam<ShapeCase> {};

TEST_P(ArtPainterShape, PaintsKnownPoints) {
    const ShapeCase& shape = GetParam();
    Canvas canvas = paint(shape.size, shape.layers);
    for (const Probe& probe : shape.probes) {
        // Colours come back straight, not multiplied by alpha: white painted at alpha 0.5 is
        // expected as 1, 1, 1, 0.5.
        Rgba actual = canvas.pixel(probe.x, probe.y);
        EXPECT_TRUE(near(actual, probe.colour))
            << shape.what << " at (" << probe.x << ", " << probe.y << "): " << describe(actual)
            << ", expected " << describe(probe.colour);
    }
}

INSTANTIATE_TEST_SUITE_P(ArtPainter, ArtPainterShape, testing::ValuesIn(kShapeCases));

TEST(ArtPainter, AntiAliasesEdges) {
    Canvas canvas = paint("[64, 64]", R"([{"shape": "circle", "fill": "#ff0000"}])");
    int partial = 0;
    for (int x = 0; x < 64; ++x) {
        // Row 10 passes 21.5 above the centre of a circle of radius 32, so the outline crosses it
        // about 23.7 to either side, near x 8 and 56. The edge is steep enough there to touch only
        // a few pixels; a hard edge would count 0, and a row grazing the top of the circle many
        // more.
        float alpha = canvas.pixel(x, 10).a;
        if (alpha > 0.05f && alpha < 0.95f) {
            ++partial;
        }
    }
    // The row crosses the outline twice, once on each side.
    EXPECT_GE(partial, 2);
    EXPECT_LE(partial, 6);
}

// Edges are inclusive. The start values lie beyond any image size the manifest accepts, so the
// first inked pixel replaces all four, and a blank canvas keeps right at -1, less than left. The
// tests check for that before they use the box.
struct InkBox {
    int left = 1 << 20;
    int top = 1 << 20;
    int right = -1;
    int bottom = -1;
};

InkBox inkOf(const Canvas& canvas) {
    InkBox ink;
    for (int y = 0; y < canvas.height(); ++y) {
        for (int x = 0; x < canvas.width(); ++x) {
            if (canvas.pixel(x, y).a > 0.0f) {
                ink.left = std::min(ink.left, x);
                ink.top = std::min(ink.top, y);
                ink.right = std::max(ink.right, x);
                ink.bottom = std::max(ink.bottom, y);
            }
        }
    }
    return ink;
}

TEST(ArtPainter, CentresTextInkInItsBox) {
    Canvas canvas = paint("[200, 100]", R"([{"shape": "text", "box": [100, 0, 100, 100],
        "text": "OK", "size": 40, "bold": true, "fill": "#ffffff"}])");
    InkBox ink = inkOf(canvas);
    ASSERT_GE(ink.right, ink.left) << "no text drawn";
    EXPECT_GE(ink.left, 100);
    // The box runs from x 100 to 200, so its middle is 150. Inclusive edges read half a pixel low,
    // for instance 120 to 179 gives 149.5, which the tolerance covers.
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 150.0, 1.5);
    EXPECT_NEAR((ink.top + ink.bottom) / 2.0, 50.0, 1.5);
    EXPECT_GT(ink.bottom - ink.top, 20);
}

TEST(ArtPainter, OutlinesTextInItsBorderColour) {
    Canvas canvas = paint("[200, 100]", R"([{"shape": "text", "text": "I", "size": 60,
        "bold": true, "fill": "#ffffff", "border": {"color": "#0000ff", "width": 4}}])");
    InkBox ink = inkOf(canvas);
    ASSERT_GE(ink.right, ink.left) << "no text drawn";
    // Halfway down an "I" a row meets outline, stem and outline. The first sample is one column in
    // from the edge, past its soft pixel but within the 4 pixel outline; the second is the middle
    // of the stem.
    const int middle = (ink.top + ink.bottom) / 2;
    EXPECT_TRUE(near(canvas.pixel(ink.left + 1, middle), kBlue))
        << describe(canvas.pixel(ink.left + 1, middle));
    EXPECT_TRUE(near(canvas.pixel((ink.left + ink.right) / 2, middle), kWhite))
        << describe(canvas.pixel((ink.left + ink.right) / 2, middle));
}

TEST(ArtPainter, DrawsChineseTextInTheChineseFont) {
    Canvas canvas = paint("[200, 100]", R"([{"shape": "text", "text": "确定", "size": 40,
        "fill": "#ffffff"}])");
    InkBox ink = inkOf(canvas);
    ASSERT_GE(ink.right, ink.left) << "no text drawn";
    std::string problem;
    const std::string chinese = art::chineseFontFile(&problem);
    ASSERT_FALSE(chinese.empty()) << problem;
    // The renderer inside paint() is gone by now, so the library is started here for measuring.
    // The width comes from the Chinese font file alone, which makes it an independent figure to
    // hold the painted ink against.
    TTF_Init();
    TTF_Font* font = TTF_OpenFont(chinese.c_str(), 40);
    ASSERT_NE(font, nullptr);
    int width = 0;
    TTF_SizeUTF8(font, "确定", &width, nullptr);
    TTF_CloseFont(font);
    TTF_Quit();
    // Ideographs nearly fill their advances: the ink spans the Chinese font's width.
    EXPECT_NEAR(ink.right - ink.left, width, 8);
    EXPECT_NEAR((ink.left + ink.right) / 2.0, 100.0, 1.5);
}

struct BadText {
    const char* what;
    const char* layer;
    const char* message;
};

const BadText kBadTexts[] = {
    {"wider than its box",
     R"({"shape": "text", "box": [0, 0, 60, 40], "text": "MUCH TOO WIDE", "size": 30,
         "fill": "#ffffff"})",
     "t.json: \"t/a.png\": layer 1: \"MUCH TOO WIDE\" is "},
    {"glyph missing from both fonts",
     R"({"shape": "text", "text": "确定\udbff\udffd", "size": 30, "fill": "#ffffff"})",
     "t.json: \"t/a.png\": layer 1: the font has no glyph for U+10FFFD in "
     "\"确定\xf4\x8f\xbf\xbd\""},
};

void PrintTo(const BadText& bad, std::ostream* out) {
    *out << bad.what;
}

class ArtPainterBadText : public testing::TestWithParam<BadText> {};

TEST_P(ArtPainterBadText, FailsNamingTheImageAndLayer) {
    const BadText& bad = GetParam();
    ManifestResult manifest = read(R"({"images": [{"path": "t/a.png", "size": [200, 40],
        "layers": [)" + std::string(bad.layer) +
                                   "]}]}");
    // Both texts are valid to the manifest reader; the failures show only when the painter has
    // fonts to measure with.
    ASSERT_TRUE(manifest.errors.empty()) << manifest.errors.front();
    art::TextRenderer text;
    std::string error;
    EXPECT_FALSE(art::paintImage(manifest.images[0], text, &error)) << bad.what;
    EXPECT_EQ(error.rfind(bad.message, 0), 0u) << bad.what << ": " << error;
}

INSTANTIATE_TEST_SUITE_P(ArtPainter, ArtPainterBadText, testing::ValuesIn(kBadTexts));

class ArtGenRun : public testing::Test {
  protected:
    std::string writeManifest(const std::string& name, const std::string& json) {
        std::string path = folder.path() + name;
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // run reads it.
        std::ofstream(path) << json;
        return path;
    }

    testing_support::TempDir folder;
    // Members are initialised in the order they are declared, so folder has to stay above output.
    // The Resources folder itself is not created here: one test relies on it being absent after a
    // failed run.
    std::string output = folder.path() + "Resources";
};

TEST_F(ArtGenRun, WritesEachImageAsAPngUnderItsPath) {
    std::string manifest = writeManifest("art.json", R"({"images": [
        {"path": "ui/dot.png", "size": [16, 12], "layers": [{"shape": "circle", "fill": "#ff0000"}]},
        {"path": "label.png", "size": [80, 40],
         "layers": [{"shape": "text", "text": "Hi", "size": 24, "fill": "#ffffff"}]}]})");
    std::vector<std::string> messages;
    ASSERT_EQ(art::runArtGen({output, manifest}, &messages), 0) << messages.front();

    SDL_Surface* dot = IMG_Load((output + "/ui/dot.png").c_str());
    ASSERT_NE(dot, nullptr) << IMG_GetError();
    EXPECT_EQ(dot->w, 16);
    EXPECT_EQ(dot->h, 12);
    // The loader may choose another pixel layout; after conversion the bytes are red, green, blue,
    // alpha in memory on any platform.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(dot, SDL_PIXELFORMAT_RGBA32, 0);
    ASSERT_NE(rgba, nullptr);
    const uint8_t* pixels = static_cast<const uint8_t*>(rgba->pixels);
    // Pixel (8, 6), the centre of the 16 by 12 image. Rows are pitch bytes apart, which may be
    // more than 16 * 4.
    const uint8_t* centre = pixels + 6 * rgba->pitch + 8 * 4;
    EXPECT_EQ(std::vector<int>(centre, centre + 4), (std::vector<int>{255, 0, 0, 255}));
    EXPECT_EQ(pixels[3], 0) << "the corner is transparent";
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(dot);
    EXPECT_TRUE(std::filesystem::exists(output + "/label.png"));
}

TEST_F(ArtGenRun, BadEntryFailsTheRunAndWritesNothing) {
    std::string manifest = writeManifest("art.json", R"({"images": [
        {"path": "ok.png", "size": [8, 8], "layers": [{"shape": "rect", "fill": "#ffffff"}]},
        {"path": "ui/bad.png", "size": [8, 8], "layers": [{"shape": "rect", "fill": "#12"}]}]})");
    std::vector<std::string> messages;
    EXPECT_EQ(art::runArtGen({output, manifest}, &messages), 1);
    EXPECT_EQ(messages, std::vector<std::string>{manifest + ": \"ui/bad.png\": layer 1: "
                                                            "unknown colour \"#12\" (the entry "
                                                            "names no palette)"});
    // ok.png is valid and listed first, yet not even the folder exists: the manifest is checked as
    // a whole before writing starts.
    EXPECT_FALSE(std::filesystem::exists(output));
}

TEST_F(ArtGenRun, ImageThatCannotBePaintedFailsTheRun) {
    std::string manifest = writeManifest("art.json", R"({"images": [
        {"path": "ok.png", "size": [8, 8], "layers": [{"shape": "rect", "fill": "#ffffff"}]},
        {"path": "tight.png", "size": [20, 20],
         "layers": [{"shape": "text", "text": "WIDE", "size": 30, "fill": "#ffffff"}]}]})");
    std::vector<std::string> messages;
    EXPECT_EQ(art::runArtGen({output, manifest}, &messages), 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].rfind(manifest + ": \"tight.png\": layer 1: \"WIDE\" is ", 0), 0u)
        << messages[0];
    // This manifest reads without errors and only the painting of tight.png fails, so the image
    // before it has already been written and stays.
    EXPECT_TRUE(std::filesystem::exists(output + "/ok.png"));
}

TEST_F(ArtGenRun, UnreadableManifestFails) {
    std::vector<std::string> messages;
    EXPECT_EQ(art::runArtGen({output, folder.path() + "missing.json"}, &messages), 1);
    EXPECT_EQ(messages, std::vector<std::string>{folder.path() + "missing.json: cannot read"});
    // Status 2 is for a call without a manifest, apart from 1 for a run that failed.
    EXPECT_EQ(art::runArtGen({output}, &messages), 2);
}

}  // namespace
