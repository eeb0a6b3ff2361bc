/*
 * Pins down the touch geometry of play with tables of hand-worked numbers: the band a row answers
 * to, the box around a tile and the line below which a row is missed. The functions are called
 * directly with positions, speeds and window sizes, so no scene or running game is needed. Each
 * table case sets a trace, so a failure names the inputs that caused it.
 */
#include "game/HitBands.h"

#include <gtest/gtest.h>

#include "data/DekaronDataManager.h"

namespace {

const eng::Size kDesign(640, 1136);
const eng::Size kTablet(768, 1024);

// Compares edge by edge, so a failure shows which side is off. Float tolerance is needed because
// thirds and sixths of the window size are not exact in binary.
void expectArea(const HitArea& area, const HitArea& expected) {
    EXPECT_FLOAT_EQ(area.left, expected.left);
    EXPECT_FLOAT_EQ(area.right, expected.right);
    EXPECT_FLOAT_EQ(area.bottom, expected.bottom);
    EXPECT_FLOAT_EQ(area.top, expected.top);
}

TEST(HitBands, AreaHoldsItsEdgesAndNothingBeyond) {
    // The initialiser order is left, right, bottom, top. The edges themselves count as inside, so
    // (10, 30) hits while 9.5 across misses.
    const HitArea area{10, 20, 30, 40};
    const struct {
        eng::Vec2 point;
        bool inside;
    } cases[] = {
        {{10, 30}, true},     {{20, 40}, true},     {{15, 35}, true},     {{9.5f, 35}, false},
        {{20.5f, 35}, false}, {{15, 29.5f}, false}, {{15, 40.5f}, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y);
        EXPECT_EQ(area.contains(c.point), c.inside);
    }
}

TEST(HitBands, RowBandSpansTheWidthUpByAThirdOrHalfForABigRow) {
    // A band starts at the row's own bottom and is not clipped to the window: a row at -120 still
    // reaches up to -120 + 378.67 = 258.67.
    const struct {
        bool bigRow;
        float rowY;
        eng::Size window;
        HitArea band;
    } cases[] = {
        {false, 300, kDesign, {0, 640, 300, 300 + 1136.0f / 3}},
        {true, 300, kDesign, {0, 640, 300, 300 + 568}},
        {false, -120, kDesign, {0, 640, -120, -120 + 1136.0f / 3}},
        {false, 0, kTablet, {0, 768, 0, 1024.0f / 3}},
        {true, 0, kTablet, {0, 768, 0, 512}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "big " << c.bigRow << " at " << c.rowY << " in "
                                        << c.window.width << "x" << c.window.height);
        expectArea(rowHitBand(c.bigRow, c.rowY, c.window), c.band);
    }
}

TEST(HitBands, TileBoxByKindThenGraceThenSpeed) {
    // Offsets from the tile's origin: half width, below, above.
    struct Box {
        float halfWidth;
        float below;
        float above;
    };
    // On the 640x1136 window a normal box is a sixth of the width to either side, and the others a
    // quarter. The 284 is a quarter of the height and 568 is half of it; the rest is fixed margin.
    const Box normal{640.0f / 6, 100, 284 + 200};
    const Box big{160, 50, 568 + 50};
    const Box grace{160, 250, 284 + 250};
    const Box fast{160, 150, 284 + 250};
    // The order of choice is big tile, then grace above zero, then speed strictly above 1500.
    const struct {
        const char* name;
        bool bigTile;
        float missGraceLeft;
        float speed;
        Box box;
    } cases[] = {
        {"normal", false, 0, 600, normal},
        {"at 1500 still normal", false, 0, 1500, normal},
        {"above 1500 wide", false, 0, 1500.5f, fast},
        {"grace", false, 0.2f, 600, grace},
        {"grace nearly over", false, 0.001f, 600, grace},
        {"grace run out below zero", false, -0.05f, 600, normal},
        {"grace before speed", false, 0.2f, 3000, grace},
        {"big", true, 0, 600, big},
        {"big before grace and speed", true, 0.2f, 3000, big},
    };
    const eng::Vec2 origin(400, 250);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        expectArea(tileHitBox(c.bigTile, origin, c.missGraceLeft, c.speed, kDesign),
                   HitArea{origin.x - c.box.halfWidth, origin.x + c.box.halfWidth,
                           origin.y - c.box.below, origin.y + c.box.above});
    }
}

TEST(HitBands, TileBoxFollowsTheWindowSize) {
    // With the origin at zero the edges are the bare offsets. Width and height shares scale to 768
    // and 1024, but the margins of 50 to 250 stay the same.
    const struct {
        bool bigTile;
        float speed;
        HitArea box;
    } cases[] = {
        {false, 0, {-128, 128, -100, 256 + 200}},
        {false, 2000, {-192, 192, -150, 256 + 250}},
        {true, 0, {-192, 192, -50, 512 + 50}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "big " << c.bigTile << " at " << c.speed);
        expectArea(tileHitBox(c.bigTile, eng::Vec2(), 0, c.speed, kTablet), c.box);
    }
}

TEST(HitBands, MissLineByRowAndGameType) {
    // Classic, hand speed and star challenge use a sixth of the height, or a third for a big row;
    // zero error uses a quarter for both, so 960 gives -240.
    const struct {
        bool bigRow;
        GameType type;
        float windowHeight;
        float line;
    } cases[] = {
        {false, GameType::Classic, 1136, -1136.0f / 6},
        {true, GameType::Classic, 1136, -1136.0f / 3},
        {false, GameType::HandSpeed, 1136, -1136.0f / 6},
        {true, GameType::StarChallenge, 1136, -1136.0f / 3},
        {false, GameType::ZeroError, 1136, -284},
        {true, GameType::ZeroError, 1136, -284},
        {false, GameType::Classic, 960, -160},
        {true, GameType::ZeroError, 960, -240},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "big " << c.bigRow << " type " << static_cast<int>(c.type) << " height "
                     << c.windowHeight);
        EXPECT_FLOAT_EQ(rowMissLine(c.bigRow, c.type, c.windowHeight), c.line);
    }
}

}  // namespace
