/*
 * Checks how the play screen is built from the song, item and challenge records and how its field
 * moves frame by frame. Tests write the data files and arm items first, then build a screen and
 * compare speed, rows, lines and layers with values worked out from that data. The field stands
 * still until the start tile is tapped, so the scrolling tests go through tapStartTile before they
 * step frames. In the frame test the state is recorded before each step and the expected result is
 * derived from it, not from fixed positions.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>
#include <vector>

#include "data/DekaronDataManager.h"
#include "data/PlayerTypes.h"
#include "engine/scene/draw_node.h"
#include "engine/scene/label.h"
#include "engine/scene/layer_color.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "game/GameBase.h"
#include "game/MainGame.h"
#include "game/MainGameUi.h"
#include "game/TileBase.h"
#include "game/Tiles.h"
#include "play_fixture.h"

namespace {

// Slow-down by 10 %, two misses forgiven: the figures of the examples.
const char* const kItems =
    "[{\"ItemID\":201,\"Name\":\"Slow\",\"Value\":10},"
    "{\"ItemID\":202,\"Name\":\"Exp\",\"Value\":50},"
    "{\"ItemID\":203,\"Name\":\"Miss\",\"Value\":2}]";

// Reads the field through the tile layer: the row holders are its children beside the line holder,
// and scrolling moves the layer, not the rows in it. Positions that must include the scroll
// therefore go through worldY.
class MainGameSetupTest : public PlayFixture {
  protected:
    // The row holders on the field, oldest first (the line holder left out).
    static std::vector<TileBase*> holders(const MainGame* play) {
        // The cast filters out the line holder, which is a child of the same layer but not a
        // TileBase.
        std::vector<TileBase*> rows;
        for (eng::Node* child : play->getTileLayer()->getChildren())
            if (auto* row = dynamic_cast<TileBase*>(child))
                rows.push_back(row);
        return rows;
    }
    static float worldY(const eng::Node* node) { return windowPoint(node).y; }
    // Takes the row height from the first tile, so the holder must still have one.
    static float topOf(const TileBase* holder) {
        return worldY(holder) + firstTile(holder)->rowExtent.y;
    }
    // Taps the start tile, which starts the scroll.
    void tapStartTile(MainGame* play) {
        // The front holder is the bottom row. A failed ASSERT here leaves this helper but not the
        // calling test, which goes on with its next line.
        const Tiles* start = firstTile(holders(play).front());
        ASSERT_EQ(start->getTag(), MainGame::TAG_START_TILE);
        tap(tileCentre(start));
        stepFrame();
        ASSERT_TRUE(play->isStarted()) << "the start tap did not start the field";
    }
    // A classic song of `rows` score rows (the start row and the closing row
    // included) of normal tiles.
    static TestSong normalSong(int rows) {
        // Writes rows - 1 notes and closes with \"~r\", so normalSong(9) has eight notes and the
        // closing row. The default notation is cleared first because the notes are appended.
        TestSong song;
        song.notation.clear();
        const char* const notes[] = {"C4", "D4", "E4", "F4", "G4", "A4", "B4"};
        for (int i = 0; i < rows - 1; ++i)
            song.notation += std::string(notes[i % 7]) + " ";
        song.notation += "~r";
        return song;
    }
};

// Speed 150 stands for 1500 pixels per second. Slow-down makes it 1500 * 0.9 = 1350, hand speed
// 1500 * 0.8 = 1200, and the star challenge 1500 * 1.2 * 0.9 = 1620. Zero error loses 2 % for each
// play counted, 1500 * 0.96 = 1440 after two, and stops at 10 %, so five and seven plays both give
// 1350.
TEST_F(MainGameSetupTest, StartSpeedAndItemEffectsPerGameType) {
    struct Case {
        const char* name;
        GameType type;
        int speedPvp;
        int zeroErrorPlays;
        float speed;  // pixels per second at the design height
        float slowFactor;
        int charges;
    };
    // Song Speed 150; both items armed in every case.
    const Case cases[] = {
        {"classic", GameType::Classic, 100, 0, 1350, 0.9f, 2},
        {"hand speed: no slow-down", GameType::HandSpeed, 80, 0, 1200, 1.0f, 2},
        {"zero error: no item", GameType::ZeroError, 100, 0, 1500, 1.0f, 0},
        {"zero error after 2 plays", GameType::ZeroError, 100, 2, 1440, 1.0f, 0},
        {"zero error after 5 plays", GameType::ZeroError, 100, 5, 1350, 1.0f, 0},
        {"zero error after 7 plays is cut as after 5", GameType::ZeroError, 100, 7, 1350, 1.0f, 0},
        {"star challenge", GameType::StarChallenge, 120, 0, 1620, 0.9f, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The item values written here feed the expectations: Value 10 turns into the factor 0.9
        // and Value 2 into two forgiven misses.
        writeFile("English_Json/Item.json", kItems);
        TestSong song;
        song.speed = 150;
        song.competitiveId = 3001;
        song.competitiveType = static_cast<int>(c.type);
        song.speedPvp = c.speedPvp;
        writeSongs({song});
        giveItem(ITEM_SLOW_DOWN, 3, true);
        giveItem(ITEM_IGNORE_MISS, 3, true);
        DekaronDataManager* challenges = DekaronDataManager::getInstance();
        // The play count lives in a shared manager, not in the screen, so it is cleared before
        // each case adds its own plays; otherwise the reduction of one case could leak into the
        // next.
        challenges->setIdx(0);
        challenges->clearPlayedZeroErrorNumber(0);
        for (int i = 0; i < c.zeroErrorPlays; ++i)
            challenges->addCurPlayedZeroErrorNumber();

        MainGame* play =
            c.type == GameType::Classic ? startClassic() : startChallenge(c.type, {3001});
        ASSERT_NE(play, nullptr);
        EXPECT_FLOAT_EQ(play->getSpeed(), c.speed);
        // A new screen starts at its target, so no climb in speed is pending.
        EXPECT_FLOAT_EQ(play->getTargetSpeed(), c.speed);
        EXPECT_FLOAT_EQ(play->getSlowFactor(), c.slowFactor);
        EXPECT_EQ(play->getIgnoreMissCharges(), c.charges);
    }
}

TEST_F(MainGameSetupTest, SpeedOfTheExampleSongWithAndWithoutSlowDown) {
    writeFile("English_Json/Item.json", kItems);
    writeSongs({TestSong{}});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    EXPECT_FLOAT_EQ(play->getSpeed(), 1000);
    EXPECT_FLOAT_EQ(play->getTargetSpeed(), 1000);

    giveItem(ITEM_SLOW_DOWN, 1, true);
    // The item was armed after the first screen had been built, so a second one is needed to see
    // it: 1000 * 0.9 = 900.
    play = startClassic();
    ASSERT_NE(play, nullptr);
    EXPECT_FLOAT_EQ(play->getSpeed(), 900);
    EXPECT_FLOAT_EQ(play->getTargetSpeed(), 900);
}

// The start tap re-reads the armed items; a speed step fired while the
// screen was built keeps its target, slowed as well.
TEST_F(MainGameSetupTest, ItemsArmedAfterSetUpCountFromTheStartTap) {
    writeFile("English_Json/Item.json", kItems);
    TestSong song;
    // The one step raises the target to 120 % of 1000 while the screen is built. The speed itself
    // stays at 1000, since it climbs only once the field runs.
    song.speedUp = "0|120";
    song.backgroundUp = "(1,2,3)";
    writeSongs({song});
    finishNewbieGuide();
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    EXPECT_FLOAT_EQ(play->getTargetSpeed(), 1200);
    giveItem(ITEM_SLOW_DOWN, 1, true);
    giveItem(ITEM_IGNORE_MISS, 1, true);
    // Frames before the tap must not pick up the new items: factor, charges and speed stay as they
    // were built.
    stepFrames(5);
    EXPECT_FLOAT_EQ(play->getSpeed(), 1000);
    EXPECT_FLOAT_EQ(play->getSlowFactor(), 1.0f);
    EXPECT_EQ(play->getIgnoreMissCharges(), 0);

    tapStartTile(play);
    EXPECT_FLOAT_EQ(play->getSlowFactor(), 0.9f);
    // The factor applies to both figures: the target becomes 1200 * 0.9 = 1080 and the speed 1000
    // * 0.9 = 900.
    EXPECT_FLOAT_EQ(play->getTargetSpeed(), 1080);
    EXPECT_EQ(play->getIgnoreMissCharges(), 2);
    // The tolerance covers the frame stepped by tapStartTile, in which the speed may already climb
    // by up to 10 / 60, about 0.17.
    EXPECT_NEAR(play->getSpeed(), 900, 0.5f);
}

TEST_F(MainGameSetupTest, BuildsTheStartRowAndFiveRowsAboveIt) {
    writeSongs({normalSong(9)});
    // Plants a leftover touch, to show that building the screen empties the table of active
    // touches.
    activeTouches()[4] = eng::Touch(4, eng::Vec2(10, 10));
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    EXPECT_TRUE(activeTouches().empty());

    const std::vector<TileBase*> rows = holders(play);
    // The holders on the field and the list of pending rows must agree one to one and in the same
    // order, oldest first.
    ASSERT_EQ(rows.size(), 6u);
    ASSERT_EQ(play->getPendingRows().size(), 6u);
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(play->getPendingRows()[i].get(), rows[i]);
        EXPECT_EQ(rows[i]->rowNumber, static_cast<int>(i) + 1);
        EXPECT_EQ(rows[i]->getTag(), static_cast<int>(i) + 1);
        // Rows stand a quarter screen apart inside the layer, the start row at H / 4 and the sixth
        // at 1.5 H. The band below the start row is left to the start area.
        EXPECT_FLOAT_EQ(rows[i]->getPositionY(), H / 4 * static_cast<float>(i + 1));
        const Tiles* tile = firstTile(rows[i]);
        ASSERT_NE(tile, nullptr);
        // A tile sits at the centre of its column, and columns count from 1: column 1 is at W / 8,
        // column 4 at 7 W / 8.
        EXPECT_FLOAT_EQ(tile->getPositionX(), W / 8 + W / 4 * static_cast<float>(tile->column - 1));
        EXPECT_FLOAT_EQ(tile->getPositionY(), 0);
        // Neighbouring rows must not use the same column; the start row has no row before it to
        // compare.
        if (i > 0) {
            EXPECT_NE(tile->column, firstTile(rows[i - 1])->column);
        }
    }
    const Tiles* start = firstTile(rows[0]);
    EXPECT_EQ(start->getTag(), MainGame::TAG_START_TILE);
    EXPECT_EQ(start->column, 1);
    EXPECT_EQ(rows[0]->getChildrenCount(), 1u);

    // Row numbers count from 1, so the sixth row has number 6, while the score row index and the
    // count of added rows stand at 5. The song's 9 rows are not all built at once.
    EXPECT_EQ(play->getLastRowNumber(), 6);
    EXPECT_EQ(play->getScoreRowIndex(), 5);
    EXPECT_EQ(play->getRowsAdded(), 5);
    EXPECT_EQ(play->getRowsInSong(), 9);
    EXPECT_FALSE(play->isStarted());
    EXPECT_FALSE(play->isPaused());
    EXPECT_EQ(play->getScore(), 0);
    EXPECT_EQ(play->getCombo(), 0);

    // The order puts the background behind the field and the HUD in front of both.
    EXPECT_EQ(play->getBackground()->getLocalZOrder(), -1);
    EXPECT_EQ(play->getTileLayer()->getLocalZOrder(), 1);
    EXPECT_EQ(play->getGameUi()->getLocalZOrder(), 9999);
    const structBuffer& buffer = GameProp::GetInstance()->getBuffer();
    EXPECT_FALSE(buffer.flag1);
    EXPECT_TRUE(buffer.flag2);
    EXPECT_FALSE(buffer.flag3);
    EXPECT_EQ(buffer.value, 20);
}

// The first score row would give a big or a hidden tile, yet the start tile must be visible and go
// with one tap in column 1, or the game could not be started.
TEST_F(MainGameSetupTest, StartTileIsANormalTileWhateverTheFirstRow) {
    struct Case {
        const char* name;
        const char* firstRow;  // chapters of score row 0
    };
    const Case cases[] = {
        {"big",
         "<chapter MusicNum=\"60\" Duration=\"0\" TileMode=\"1\" Space=\"0\"/>"
         "<chapter MusicNum=\"62\" Duration=\"0\" TileMode=\"102\" Space=\"0\"/>"},
        {"hidden", "<chapter MusicNum=\"60\" Duration=\"0\" TileMode=\"127\" Space=\"0\"/>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        writeSongs({TestSong{}});
        // Replaces the score that writeSongs has just written; the screen has not been built yet,
        // so it reads this one.
        writeFile("musicXML/test_song_901.xml",
                  std::string("<score>") + c.firstRow +
                      "<chapter MusicNum=\"64\" Duration=\"0\" TileMode=\"100\" Space=\"0\"/>"
                      "<chapter MusicNum=\"65\" Duration=\"0\" TileMode=\"100\" Space=\"0\"/>"
                      "<chapter MusicNum=\"109\" Duration=\"0\" TileMode=\"127\" "
                      "Space=\"0\"/></score>");
        MainGame* play = startClassic();
        ASSERT_NE(play, nullptr);
        const std::vector<TileBase*> rows = holders(play);
        ASSERT_GE(rows.size(), 2u);
        const Tiles* start = firstTile(rows[0]);
        EXPECT_EQ(start->getTag(), MainGame::TAG_START_TILE);
        EXPECT_EQ(start->tileType, Tiles::TILE_NORMAL);
        EXPECT_EQ(start->tapsLeft, 1);
        EXPECT_FALSE(start->hidden);
        EXPECT_TRUE(start->isVisible());
        EXPECT_FALSE(rows[0]->bigRow);
        EXPECT_FLOAT_EQ(start->getPositionX(), W / 8);
        // The second row follows after one quarter of the height, also when the first score row is
        // a big one.
        EXPECT_FLOAT_EQ(rows[1]->getPositionY(), H / 2);
    }
}

TEST_F(MainGameSetupTest, StartTileCarriesThePlayPictureOfTheStyle) {
    writeSongs({TestSong{}});
    for (int style : {STYLE_FINE, STYLE_CLASSIC}) {
        SCOPED_TRACE(style);
        setStyle(style);
        MainGame* play = startClassic();
        ASSERT_NE(play, nullptr);
        const Tiles* start = firstTile(holders(play).front());
        const std::string expected = style == STYLE_CLASSIC ? "style_classic_res/Bt_QLPlay_ph5.png"
                                                            : "png/Bt_QLPlay_ph5.png";
        // The tile has other children too, so the picture is found by its texture path. Its x of 0
        // is the column centre and H / 8 is half the height of a row.
        const eng::Sprite* picture = nullptr;
        for (eng::Node* child : start->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            if (sprite && sprite->getTexture() && sprite->getTexture()->getPath() == expected)
                picture = sprite;
        }
        ASSERT_NE(picture, nullptr) << expected;
        EXPECT_FLOAT_EQ(picture->getPositionX(), 0);
        EXPECT_FLOAT_EQ(picture->getPositionY(), H / 8);
    }
}

TEST_F(MainGameSetupTest, ColumnLinesStandStillAtTheQuarterLines) {
    struct Case {
        int style;
        eng::Color4F colour;
    };
    const Case cases[] = {
        {STYLE_CLASSIC, eng::Color4F(0.85f, 0.85f, 0.85f, 1.0f)},
        {STYLE_FINE, eng::Color4F(1.0f, 1.0f, 1.0f, 0.59f)},
    };
    writeSongs({TestSong{}});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        setStyle(c.style);
        MainGame* play = startClassic();
        ASSERT_NE(play, nullptr);
        eng::Node* lines = play->getLineLayer();
        // The line holder is the first child of the tile layer, ahead of the rows. It moves with
        // that layer, which is why it needs a shift of its own to stand still.
        ASSERT_EQ(play->getTileLayer()->getChildren().front(), lines);
        ASSERT_EQ(lines->getChildrenCount(), 4u);
        for (size_t i = 0; i < 4; ++i) {
            auto* line = dynamic_cast<eng::DrawNode*>(lines->getChildren()[i]);
            ASSERT_NE(line, nullptr);
            ASSERT_EQ(line->getShapes().size(), 1u);
            const eng::DrawNode::Shape& shape = line->getShapes().front();
            // The four lines stand at 0, W / 4, W / 2 and 3 W / 4, the left edge of each column;
            // there is none at the right edge.
            const float x = W / 4 * static_cast<float>(i);
            EXPECT_EQ(shape.kind, eng::DrawNode::Shape::Kind::kSegment);
            EXPECT_EQ(shape.points.front(), eng::Vec2(x, 0));
            EXPECT_EQ(shape.points.back(), eng::Vec2(x, H));
            EXPECT_FLOAT_EQ(shape.radius, 1.0f);
            EXPECT_FLOAT_EQ(shape.color.r, c.colour.r);
            EXPECT_FLOAT_EQ(shape.color.a, c.colour.a);
        }
    }
}

TEST_F(MainGameSetupTest, MissingRecordsOrRowsBuildNoScreen) {
    // The tables load on first use after writeSongs, so a table written right
    // after it replaces the song's own.
    writeSongs({TestSong{}});
    // With an empty table the song's own record is gone, though its Configure record is still
    // there, so the build gets as far as the Music lookup.
    writeFile("English_Json/Music.json", "[]");
    EXPECT_EQ(startClassic(), nullptr);
    EXPECT_TRUE(logged("MainGame: no Music record 901"));

    writeSongs({TestSong{}});
    writeFile("musicXML/test_song_901.xml", "<score/>");
    EXPECT_EQ(startClassic(), nullptr);
    EXPECT_TRUE(logged("MainGame: the score of song 901 has no rows"));

    writeSongs({TestSong{}});
    // The record looked up is 10000 + the song id, here 14242, and nothing was written for song
    // 4242.
    EXPECT_EQ(startClassic(4242), nullptr);
    EXPECT_TRUE(logged("MainGame: no Configure record 14242"));
    EXPECT_EQ(startChallenge(GameType::ZeroError, {3999}), nullptr);
    EXPECT_TRUE(logged("MainGame: no CompetitiveMode record for game type 102"));
}

TEST_F(MainGameSetupTest, NothingMovesBeforeTheStartTap) {
    writeSongs({normalSong(30)});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    // The start area may be null, so its position is compared only when it exists.
    const eng::Vec2 areaBefore =
        play->getStartArea() ? play->getStartArea()->getPosition() : eng::Vec2();
    // At 60 frames a second this is two seconds without a tap: no scroll, no new row and no miss
    // time may build up.
    stepFrames(120);
    EXPECT_FLOAT_EQ(play->getTileLayer()->getPositionY(), 0);
    EXPECT_FLOAT_EQ(play->getLineLayer()->getPositionY(), 0);
    EXPECT_EQ(play->getLastRowNumber(), 6);
    EXPECT_FLOAT_EQ(play->getMissGrace(), 0);
    if (play->getStartArea()) {
        EXPECT_EQ(play->getStartArea()->getPosition(), areaBefore);
    }
}

// Over a few hundred frames: the field scrolls by speed / 60 per frame under
// lines that stand still, a row is added in the frame the newest row's top
// comes below 2.5 H (at most one per frame), and a row leaves the field in
// the frame its top passes -H/4.
TEST_F(MainGameSetupTest, FrameStepScrollsSpawnsAndDropsRows) {
    TestSong song = normalSong(80);
    // The steps and the backgrounds come in pairs. The second step takes the target to 120 %, so
    // the speed has room to climb during the test.
    song.speedUp = "0|100,20|120";
    song.backgroundUp = "(1,2,3)|(4,5,6)";
    writeSongs({song});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    tapStartTile(play);

    bool sawSpawn = false, sawDrop = false, sawStartAreaGo = false;
    for (int frame = 0; frame < 400; ++frame) {
        SCOPED_TRACE(frame);
        const float layerY = play->getTileLayer()->getPositionY();
        // Tops are measured before the frame, because a row that leaves in it can no longer be
        // asked for its position afterwards.
        const std::vector<TileBase*> before = holders(play);
        std::vector<float> topsBefore;
        for (const TileBase* row : before)
            topsBefore.push_back(topOf(row));
        const int lastRow = play->getLastRowNumber();
        const float speedBefore = play->getSpeed();
        const bool areaThere = play->getStartArea() != nullptr;
        const float areaY = areaThere ? play->getStartArea()->getPositionY() : 0;

        stepFrame();

        const float speed = play->getSpeed();
        // The speed never falls here and climbs by at most 10 per second, thus 10 / 60 in one
        // frame.
        EXPECT_GE(speed, speedBefore);
        EXPECT_LE(speed - speedBefore, 10.0f / 60 + 1e-3f);
        // The layer moves down, so the old position minus the new one gives a positive step. It
        // has to match the speed after this frame's climb.
        const float step = layerY - play->getTileLayer()->getPositionY();
        EXPECT_NEAR(step, speed / 60, 1e-3f);
        // The line holder is shifted by the opposite amount, and the two cancel out on screen.
        EXPECT_FLOAT_EQ(play->getLineLayer()->getPositionY(),
                        -play->getTileLayer()->getPositionY());
        EXPECT_EQ(play->getTileLayer()->getChildren().front(), play->getLineLayer());

        // The last holder is the newest row. Its top after this frame decides whether a row is
        // due, and even a large gap adds just one.
        const bool spawnDue = topsBefore.back() - step < 2.5f * H;
        EXPECT_EQ(play->getLastRowNumber(), lastRow + (spawnDue ? 1 : 0));
        sawSpawn |= spawnDue;

        const std::vector<TileBase*> after = holders(play);
        // Holders that have left are looked up by address alone and never read.
        const std::set<const TileBase*> present(after.begin(), after.end());
        for (size_t i = 0; i < before.size(); ++i) {
            const bool below = topsBefore[i] - step < -H / 4;
            EXPECT_EQ(present.count(before[i]) == 0, below) << "row " << i;
            sawDrop |= below;
        }

        // The area is judged by its position before this frame, the rows by theirs after it. So
        // the area still moves in the frame that takes it past -H / 4 and goes in the following
        // one.
        if (areaThere && areaY >= -H / 4) {
            ASSERT_NE(play->getStartArea(), nullptr);
            EXPECT_NEAR(play->getStartArea()->getPositionY(), areaY - step, 1e-3f);
        } else if (areaThere) {
            EXPECT_EQ(play->getStartArea(), nullptr);
            sawStartAreaGo = true;
        }
    }
    // The checks in the loop would also pass if nothing ever happened; these flags prove that rows
    // were added and dropped.
    EXPECT_TRUE(sawSpawn);
    EXPECT_TRUE(sawDrop);
    if (!sawStartAreaGo)
        ADD_FAILURE() << "the start area never left (or was never built)";
    // The target jumps to 1200 at the step, but at 10 per second the speed gains less than 70 in
    // 400 frames, so it is only required to be above 1000.
    EXPECT_FLOAT_EQ(play->getTargetSpeed(), 1200);
    EXPECT_GT(play->getSpeed(), 1000);
}

TEST_F(MainGameSetupTest, HandSpeedTargetGrowsEightAndSpeedTenPerSecond) {
    TestSong song = normalSong(60);
    song.competitiveId = 1101;
    song.competitiveType = 101;
    writeSongs({song});
    MainGame* play = startChallenge(GameType::HandSpeed, {1101});
    ASSERT_NE(play, nullptr);
    const eng::Label* speedLabel = play->getGameUi()->getSpeedLabel();
    ASSERT_NE(speedLabel, nullptr);
    const std::string shownBefore = speedLabel->getString();
    // The label must keep its text while the field waits, even though frames run.
    stepFrames(30);
    EXPECT_EQ(speedLabel->getString(), shownBefore) << "refreshed before the start tap";
    tapStartTile(play);
    const float target = play->getTargetSpeed();
    const float speed = play->getSpeed();
    // Half a second: the first row has not fallen yet (a miss ends the game).
    stepFrames(30);
    // Eight per second over 30 frames is 8 * 0.5 = 4.
    EXPECT_NEAR(play->getTargetSpeed() - target, 4, 0.01f);
    // The speed follows the target and may pass it by less than 1/6.
    EXPECT_GE(play->getSpeed(), play->getTargetSpeed() - 1e-3f);
    EXPECT_LT(play->getSpeed() - play->getTargetSpeed(), 1.0f / 6);
    EXPECT_GT(play->getSpeed(), speed + 3.9f);
    char shown[32];
    // The label shows the speed divided by 100 with two decimals, so 1004 reads 10.04/s.
    std::snprintf(shown, sizeof shown, "%.2f/s", double(play->getSpeed() / 100));
    EXPECT_EQ(speedLabel->getString(), shown);
}

TEST_F(MainGameSetupTest, LineHolderStaysOnceEveryRowHasLeft) {
    writeSongs({normalSong(8)});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    tapStartTile(play);
    int frames = 0;
    // The test for the same screen comes first, so that a screen already replaced is not read. The
    // frame limit ends the loop if a row never leaves.
    while (game() == play && holders(play).size() > 0 && frames < 600) {
        stepFrame();
        ++frames;
    }
    ASSERT_EQ(game(), play) << "the screen went before its rows left";
    ASSERT_TRUE(holders(play).empty());
    const int lastRow = play->getLastRowNumber();
    // Runs on with no row left, where there is no newest row to measure from: nothing may be
    // added, and the line holder must remain as the only child.
    stepFrames(3);
    ASSERT_EQ(game(), play);
    EXPECT_EQ(play->getTileLayer()->getChildrenCount(), 1u);
    EXPECT_EQ(play->getLastRowNumber(), lastRow);
}

}  // namespace
