// Contrast on the play screen, as WCAG measures it (relative luminance): a
// pending tile reaches 3:1 against the field of every shipped song in both
// interface styles, and a text whose colour is ours to choose reaches 4.5:1
// against what it is drawn on. The field is worked out from the song colours
// of both language folders and the generated pictures, then checked once more
// in a real render of the play screen.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "data/JsonManager.h"
#include "data/PlayerTypes.h"
#include "engine/backend/sdl/sdl_renderer.h"
#include "engine/platform/device.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/label.h"
#include "engine/scene/layer_color.h"
#include "game/MainGame.h"
#include "game/MainGameUi.h"
#include "game/TileBase.h"
#include "game/Tiles.h"
#include "play_fixture.h"
#include "support/rgba_picture.h"

namespace {

constexpr double kTileContrast = 3.0;
constexpr double kTextContrast = 4.5;

struct Rgb {
    double r = 0, g = 0, b = 0;
};

Rgb rgb(eng::Color3B c) {
    return {double(c.r), double(c.g), double(c.b)};
}
Rgb rgb(eng::Color4B c) {
    return {double(c.r), double(c.g), double(c.b)};
}

// `top` with opacity `alpha` (0..1) over `under`.
Rgb over(Rgb top, double alpha, Rgb under) {
    return {top.r * alpha + under.r * (1 - alpha), top.g * alpha + under.g * (1 - alpha),
            top.b * alpha + under.b * (1 - alpha)};
}

double luminance(Rgb c) {
    auto channel = [](double v) {
        v /= 255;
        return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(Rgb a, Rgb b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// An RGBA picture: a generated one by its resource path, or a saved render.
class Picture : public testing_support::RgbaPicture {
  public:
    using RgbaPicture::RgbaPicture;
    static std::unique_ptr<Picture> generated(const std::string& path) {
        return std::make_unique<Picture>(eng::FileUtils::instance().getGeneratedRoot() + path);
    }

    Rgb colourAt(int x, int y) const {
        const uint8_t* p = pixel(x, y);
        return {double(p[0]), double(p[1]), double(p[2])};
    }
    // The colour most of a tile shows: the opaque pixel of median luminance
    // (its anti-aliased rim, see-through parts and small marks aside).
    Rgb bodyColour() const {
        std::vector<Rgb> opaque;
        for (int y = 0; y < height(); ++y)
            for (int x = 0; x < width(); ++x)
                if (pixel(x, y)[3] == 255)
                    opaque.push_back(colourAt(x, y));
        if (opaque.empty())
            return {};
        const auto middle = opaque.begin() + opaque.size() / 2;
        std::nth_element(opaque.begin(), middle, opaque.end(),
                         [](Rgb a, Rgb b) { return luminance(a) < luminance(b); });
        return *middle;
    }
};

// Every colour the fine background takes in a shipped song, in either language.
std::vector<eng::Color3B> shippedSongColours() {
    std::vector<eng::Color3B> colours;
    for (eng::Language language : {eng::Language::English, eng::Language::Chinese}) {
        eng::Device::overrideLanguage(language);
        JsonManager::destroyInstance();
        for (const auto& entry : JsonManager::getInstance()->getMusic()) {
            colours.push_back(entry.second->backgroundColor);
            for (eng::Color3B up : entry.second->backgroundUpColors)
                colours.push_back(up);
        }
    }
    JsonManager::destroyInstance();
    eng::Device::overrideLanguage(eng::Language::English);
    return colours;
}

const char* const kPendingTiles[] = {"Bt_QLputong_ph5.png", "Bt_QLchangA_ph5.png",
                                     "Bt_QLchangB_ph5.png", "Bt_QLchangC_ph5.png",
                                     "Bt_QLbigA_ph5.png"};

constexpr int kShippedSong = 1001;    // catalogue id of a shipped classic song
constexpr int kZeroErrorSong = 2001;  // a shipped ZeroError challenge

class PlayContrast : public PlayFixture {
  protected:
    std::string tempPath(const std::string& name) const { return dir_.path() + name; }

  private:
    testing_support::TempDir dir_;
};

TEST_F(PlayContrast, APendingTileStandsOutFromEveryShippedSongsField) {
    const std::vector<eng::Color3B> songColours = shippedSongColours();
    ASSERT_GT(songColours.size(), 16u);
    // Fine: the song colour under the half-tone; classic: the three stages.
    const auto halfTone = Picture::generated("png/Sp_QLBg_bantou.png");
    ASSERT_TRUE(halfTone->loaded()) << IMG_GetError();
    std::vector<std::unique_ptr<Picture>> stages;
    for (const char* stage : {"Sp_QLBg03.png", "Sp_QLBg04.png", "Sp_QLBg05.png"}) {
        stages.push_back(Picture::generated(std::string("style_classic_res/") + stage));
        ASSERT_TRUE(stages.back()->loaded()) << stage;
    }
    constexpr int kStep = 8;  // pixels between field samples
    for (const char* folder : {"png/", "style_classic_res/"}) {
        const bool fine = std::string(folder) == "png/";
        for (const char* file : kPendingTiles) {
            const auto picture = Picture::generated(folder + std::string(file));
            ASSERT_TRUE(picture->loaded()) << folder << file;
            const Rgb tile = picture->bodyColour();
            double worst = 1e9;
            auto check = [&](Rgb field) { worst = std::min(worst, contrast(tile, field)); };
            for (int y = 0; y < halfTone->height(); y += kStep)
                for (int x = 0; x < halfTone->width(); x += kStep) {
                    if (!fine) {
                        for (const auto& stage : stages)
                            check(stage->colourAt(x, y));
                        continue;
                    }
                    const uint8_t* shade = halfTone->pixel(x, y);
                    for (eng::Color3B song : songColours)
                        check(over(halfTone->colourAt(x, y), shade[3] / 255.0, rgb(song)));
                }
            EXPECT_GE(worst, kTileContrast) << folder << file;
        }
    }
}

TEST_F(PlayContrast, ShippedSongsHaveTheSameColoursInBothLanguages) {
    const std::vector<eng::Color3B> colours = shippedSongColours();
    ASSERT_EQ(colours.size() % 2, 0u);
    const size_t half = colours.size() / 2;
    EXPECT_TRUE(std::equal(colours.begin(), colours.begin() + half, colours.begin() + half));
}

// In a render of the play screen, each pending tile on the field against the
// field that shows where it lies once it is hidden.
TEST_F(PlayContrast, RenderedPendingTilesStandOutFromTheField) {
    auto renderer = eng::SdlRenderer::createOffscreen(int(W), int(H));
    ASSERT_NE(renderer, nullptr);
    for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
        SCOPED_TRACE(style);
        setStyle(style);
        MainGame* play = startCatalogueSong(kShippedSong);
        ASSERT_NE(play, nullptr);
        std::vector<Tiles*> onField;
        for (size_t i = 0; i < play->getPendingRows().size(); ++i) {
            Tiles* tile = firstTile(pending(play, i));
            const eng::Vec2 bottom = windowPoint(tile);
            if (tile && tile->isVisible() && bottom.y >= H / 4 && bottom.y + 40 < H - 100)
                onField.push_back(tile);
        }
        ASSERT_GE(onField.size(), 2u);
        const std::string shown = tempPath("shown.png"), hidden = tempPath("hidden.png");
        ASSERT_TRUE(renderer->renderToImage(shown, int(W), int(H)));
        for (Tiles* tile : onField)
            tile->setVisible(false);
        ASSERT_TRUE(renderer->renderToImage(hidden, int(W), int(H)));
        const Picture withTiles(shown), field(hidden);
        ASSERT_TRUE(withTiles.loaded() && field.loaded()) << IMG_GetError();
        for (Tiles* tile : onField) {
            // Low in the tile's first segment, clear of the start tile's label.
            const eng::Vec2 probe = windowPoint(tile) + eng::Vec2(0, 30);
            const int x = int(probe.x), y = int(H - probe.y);
            EXPECT_GE(contrast(withTiles.colourAt(x, y), field.colourAt(x, y)), kTileContrast)
                << "tile in column " << tile->column << " at " << probe.y;
        }
        leavePlayScreen();
    }
}

// Text colours that the game's rules fix stay as they are, whatever they lie on.
TEST_F(PlayContrast, TextsOfFixedColourKeepTheirColours) {
    finishNewbieGuide();
    struct Fixed {
        const char* what;
        int style;
        GameType type;
        std::function<std::vector<eng::Label*>(MainGame*)> labels;
        eng::Color4B colour;
    };
    const auto startAreaLabels = [](MainGame* play) {
        std::vector<eng::Label*> found;
        for (eng::Node* child : play->getStartArea()->getChildren())
            if (auto* label = dynamic_cast<eng::Label*>(child))
                found.push_back(label);
        return found;
    };
    const Fixed fixedColours[] = {
        {"ZeroError song name and best score", STYLE_FINE, GameType::ZeroError, startAreaLabels,
         eng::Color4B(140, 143, 158, 255)},
        {"GREAT", STYLE_CLASSIC, GameType::Classic,
         [](MainGame* play) { return std::vector{play->getGameUi()->getGreatLabel()}; },
         eng::Color4B(110, 211, 114, 255)},
        {"perfect number", STYLE_CLASSIC, GameType::Classic,
         [](MainGame* play) { return std::vector{play->getGameUi()->getPerfectLabel()}; },
         eng::Color4B(63, 187, 234, 255)},
        {"classic score", STYLE_CLASSIC, GameType::Classic,
         [](MainGame* play) { return std::vector{play->getGameUi()->getScoreLabel()}; },
         eng::Color4B(255, 0, 0, 255)},
    };
    for (const Fixed& fixed : fixedColours) {
        SCOPED_TRACE(fixed.what);
        setStyle(fixed.style);
        MainGame* play = fixed.type == GameType::Classic
                             ? startCatalogueSong(kShippedSong)
                             : startChallenge(fixed.type, {kZeroErrorSong});
        ASSERT_NE(play, nullptr);
        const std::vector<eng::Label*> labels = fixed.labels(play);
        ASSERT_FALSE(labels.empty());
        for (eng::Label* label : labels) {
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getTextColor(), fixed.colour);
        }
        leavePlayScreen();
    }
}

// The other texts of the start area and the field read on what they lie on.
TEST_F(PlayContrast, TextsWhoseColourIsOursReadOnWhatTheyLieOn) {
    // The newcomer hint on the start area, itself over the field's bottom.
    const auto classicStage = Picture::generated("style_classic_res/Sp_QLBg03.png");
    const auto fineShade = Picture::generated("png/Sp_QLBg_bantou.png");
    ASSERT_TRUE(classicStage->loaded() && fineShade->loaded());
    for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
        SCOPED_TRACE(style);
        setStyle(style);
        MainGame* play = startCatalogueSong(kShippedSong);
        ASSERT_NE(play, nullptr);
        eng::LayerColor* area = play->getStartArea();
        auto* hint = dynamic_cast<eng::Label*>(area->getChildren().at(0));
        ASSERT_NE(hint, nullptr);
        const int bottom = int(H) - 1;
        const Rgb field = style == STYLE_CLASSIC ? classicStage->colourAt(320, bottom)
                                                 : over(fineShade->colourAt(320, bottom),
                                                        fineShade->pixel(320, bottom)[3] / 255.0,
                                                        rgb(play->getMusicData()->backgroundColor));
        const Rgb ground = over(rgb(area->getColor4B()), area->getOpacity() / 255.0, field);
        EXPECT_GE(contrast(rgb(hint->getTextColor()), ground), kTextContrast);
        leavePlayScreen();
    }

    // A slot's count, white, on its backing.
    for (const char* backing : {"ui/Sp_QL_szDi.png", "style_classic_res/Sp_QL_szDi02.png"}) {
        const auto picture = Picture::generated(backing);
        ASSERT_TRUE(picture->loaded()) << backing;
        EXPECT_GE(contrast(Rgb{255, 255, 255}, picture->colourAt(26, 26)), kTextContrast)
            << backing;
    }
    // The big tile's counter is white by rule; the picture keeps a dark disc
    // at its middle, where the counter is drawn.
    for (const char* big : {"png/Bt_QLbigA_ph5.png", "style_classic_res/Bt_QLbigA_ph5.png"}) {
        const auto picture = Picture::generated(big);
        ASSERT_TRUE(picture->loaded()) << big;
        EXPECT_GE(contrast(Rgb{255, 255, 255}, picture->colourAt(160, 284)), kTextContrast) << big;
    }
}

}  // namespace
