/*
 * Exercises the two kinds of tile that take more than one tap: long tiles, filled while a finger
 * stays down, and big tiles, tapped once per segment. A test builds a song around one such tile,
 * taps the rows before it and pins its row at a known height, so touch offsets and fill heights
 * can be worked out by hand. Touches act at once on row, tile, speed and score, while movement,
 * fill growth and misses need a frame step.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "data/MusicTypes.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "game/Chord.h"
#include "game/MainGame.h"
#include "game/MainGameUi.h"
#include "game/StandardTiles.h"
#include "game/TileBase.h"
#include "game/Tiles.h"
#include "play_fixture.h"

namespace {

constexpr float kPinY = 300;          // where a test puts the bottom of the row it plays
const eng::Vec2 kOffTheRows(630, 5);  // a finger in no row's band

class MainGameHoldTest : public PlayFixture {
  protected:
    // Segments are children tagged by index, counted from the bottom. The result is null when the
    // tag is absent or belongs to another type.
    static StandardTiles* segment(const Tiles* tile, int index) {
        return dynamic_cast<StandardTiles*>(tile->getChildByTag(index));
    }
    // The segment is used without a null check, so ask for an index that exists. The dots belong
    // to the upper segments, from index 1 up.
    static Chord* dotOf(const Tiles* tile, int index) {
        return dynamic_cast<Chord*>(segment(tile, index)->getChildByTag(Chord::TAG_CHORD));
    }
    // The fill grows by scaling the overlay, so its visible height is the scale times the unscaled
    // content height.
    static float barHeight(const Tiles* tile) {
        return tile->overlay->getScaleY() * tile->overlay->getContentSize().height;
    }
    int played(const std::string& path) const {
        const std::vector<std::string> effects = playedEffects();
        return static_cast<int>(std::count(effects.begin(), effects.end(), path));
    }

    // A classic song whose start row is followed by `normalRows` normal
    // tiles, then `special`, then one more normal row.
    MainGame* startSong(int normalRows, const std::string& special) {
        // For two normal rows and "[E4|G4]" the notation is "C4 D4 D4 [E4|G4] E4 ~r". The E4 row
        // after the special one keeps the pending list from running empty once the special row is
        // completed, so tests can still read its front.
        TestSong song;
        song.notation = "C4 ";
        for (int i = 0; i < normalRows; ++i)
            song.notation += "D4 ";
        song.notation += special + " E4 ~r";
        writeSongs({song});
        MainGame* play = startClassic();
        if (!play)
            return nullptr;
        // The start row and each normal row are tapped in turn, which leaves a run of 1 +
        // normalRows hits before the special tile.
        tapLowest(play);
        for (int i = 0; i < normalRows; ++i)
            tapLowest(play);
        // The special row is now the lowest one, and pinning it makes a touch at kPinY + n land n
        // above its bottom.
        pin(play, 0, kPinY);
        return play;
    }
    // Taps the lowest pending row's tile at its centre, after a frame step
    // that may add a row above.
    void tapLowest(MainGame* play) {
        // Pinned again after the step, because the step scrolls the row away from where the tap is
        // aimed.
        pin(play, 0, kPinY);
        stepFrame();
        pin(play, 0, kPinY);
        tap(tileCentre(firstTile(pending(play, 0))));
    }
};

TEST_F(MainGameHoldTest, PressPutsTheFillHeadUnderTheFinger) {
    struct Case {
        float aboveBottom;
        float headY;
        float barAfterPress;  // 0: grows from nothing at the next frame step
    };
    // The head sits 100 below the finger but not under the tile's bottom: a press at 250 gives
    // 150, while 60 and 100 both give 0.
    const Case cases[] = {{250, 150, 150}, {60, 0, 0}, {100, 0, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.aboveBottom);
        leavePlayScreen();
        MainGame* play = startSong(0, "[E4|G4|C5]");
        ASSERT_NE(play, nullptr);
        TileBase* row = pending(play, 0);
        Tiles* tile = firstTile(row);
        ASSERT_EQ(tile->tileType, Tiles::TILE_LONG);

        touchDown(1, eng::Vec2(windowPoint(tile).x, kPinY + c.aboveBottom));
        ASSERT_NE(tile->fillHead, nullptr);
        EXPECT_FLOAT_EQ(tile->fillHead->getPositionY(), c.headY);
        EXPECT_EQ(play->getHeldRowNumber(), row->rowNumber);
        EXPECT_TRUE(row->held);
        if (c.barAfterPress > 0) {
            EXPECT_NEAR(barHeight(tile), c.barAfterPress, 1e-3);
        } else {
            EXPECT_EQ(tile->fillScale, 0.0f);
        }
        // The press completes the row, which sounds its bottom segment.
        EXPECT_NE(play->getPendingRows().front().get(), row);

        // In one step the tile falls by speed / 60 and the bar grows by the same amount, so the
        // head keeps its place on the screen under a resting finger. At speed 600 both move by 10.
        const float headOnScreen = windowPoint(tile->fillHead).y;
        stepFrame();
        const float step = play->getSpeed() / 60;
        EXPECT_NEAR(barHeight(tile), c.barAfterPress + step, 1e-2);
        EXPECT_NEAR(windowPoint(tile->fillHead).y, headOnScreen, 1e-2);
        touchUp(1);
    }
}

TEST_F(MainGameHoldTest, DotsSoundOnceAndTheCompletionBonusGoesToLongScore) {
    struct Case {
        int rowsBefore;
        int bonus;
    };
    // The press is hit 9 or 10 of the run.
    const Case cases[] = {{7, 1}, {8, 2}};
    // The run counts the start row, the normal rows and the press itself: 1 + 7 + 1 = 9 earns a
    // bonus of 1, and 1 + 8 + 1 = 10 earns 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rowsBefore);
        leavePlayScreen();
        MainGame* play = startSong(c.rowsBefore, "[E4|G4|C5|E5]");
        ASSERT_NE(play, nullptr);
        TileBase* row = pending(play, 0);
        Tiles* tile = firstTile(row);
        touchDown(1, eng::Vec2(windowPoint(tile).x, kPinY + 60));
        stepFrame();
        const std::string middleNote = segment(tile, 1)->tileInfos.at(0).name;
        // Taken after the step that follows the press, so sounds made up to then don't count
        // against the middle segment's dot.
        const int middleBefore = played(middleNote);

        int scoreBefore = play->getScore();
        int dots = 0;
        for (int frame = 0; frame < 200 && row->held; ++frame) {
            // Both scores are read just before each step. Gains in a step that leaves the row held
            // come from dots; the completing step also adds the bonus, so its gain is left out of
            // the dot count.
            const int longScore = tile->longScore;
            scoreBefore = play->getScore();
            stepFrame();
            if (row->held)
                dots += tile->longScore - longScore;
        }
        ASSERT_FALSE(row->held);
        // Only the dots counted in the score; the bonus did not.
        EXPECT_EQ(play->getScore(), scoreBefore);
        // Every upper segment's dot sounds before the tile completes: the fill
        // head is taller than a segment's dot stands above its bottom.
        EXPECT_EQ(dots, 3);
        // Three dots plus the bonus make 4 or 5, although the bonus is absent from the game's own
        // score.
        EXPECT_EQ(tile->longScore, dots + c.bonus);
        EXPECT_TRUE(dotOf(tile, 1)->sounded);
        EXPECT_TRUE(dotOf(tile, 2)->sounded);
        EXPECT_TRUE(dotOf(tile, 3)->sounded);
        // The extra frames give a dot that has already sounded the chance to sound again, which
        // must not happen.
        stepFrames(30);
        EXPECT_EQ(played(middleNote) - middleBefore, 1);
        touchUp(1);
    }
}

TEST_F(MainGameHoldTest, LiftingTheLastFingerFreezesTheFill) {
    MainGame* play = startSong(0, "[E4|G4|C5|E5]");
    ASSERT_NE(play, nullptr);
    TileBase* row = pending(play, 0);
    Tiles* tile = firstTile(row);
    touchDown(1, eng::Vec2(windowPoint(tile).x, kPinY + 60));
    // The second finger touches no row. It is there to show that a hold depends on some finger
    // being down, not on the one that began it.
    touchDown(2, kOffTheRows);
    stepFrames(5);

    // Another finger keeps the hold going.
    touchUp(1);
    const float fill = tile->fillScale;
    stepFrames(5);
    EXPECT_TRUE(row->held);
    EXPECT_GT(tile->fillScale, fill);

    touchUp(2);
    stepFrame();
    EXPECT_FALSE(row->held);
    // Read after the step that follows the lift, so the later values can be compared for exact
    // equality.
    const float frozen = tile->fillScale;
    const float headY = tile->fillHead->getPositionY();
    stepFrames(60);
    EXPECT_EQ(tile->fillScale, frozen);
    EXPECT_EQ(tile->fillHead->getPositionY(), headY);
    // The fill stopped short of this dot, and scrolling on for 60 frames must not set it off.
    EXPECT_FALSE(dotOf(tile, 2)->sounded);
    // Pressing again does nothing: the tile is tapped and no longer pending.
    touchDown(3, tileCentre(tile));
    EXPECT_FALSE(row->held);
    touchUp(3);
}

TEST_F(MainGameHoldTest, TwelveSegmentBigTileWinsBackItsSpeed) {
    MainGame* play = startSong(0, "{C5|D5|E5|F5|G5|A5|B5|C6|D6|E6|F6|G6}");
    ASSERT_NE(play, nullptr);
    TileBase* row = pending(play, 0);
    Tiles* tile = firstTile(row);
    ASSERT_EQ(tile->tileType, Tiles::TILE_BIG);
    const float target = play->getTargetSpeed();
    const int rowsPassed = play->getGameUi()->getRowsPassed();
    const int score = play->getScore();
    const int combo = play->getCombo();
    stepFrame();  // the earlier rows' notes sound first
    // Empties the list after the earlier notes have played, so the final comparison sees this
    // tile's notes alone.
    audio().clearCalls();

    tap(tileCentre(tile));
    // The first tap drops the speed to 10 and shows the full count of 12. It also counts the row
    // as passed, and the later taps must not count it again.
    EXPECT_FLOAT_EQ(play->getSpeed(), 10);
    EXPECT_TRUE(tile->counterLabel->isVisible());
    EXPECT_EQ(tile->counterLabel->getString(), "12");
    EXPECT_EQ(play->getGameUi()->getRowsPassed(), rowsPassed + 1);

    tap(tileCentre(tile));
    EXPECT_FLOAT_EQ(play->getSpeed(), 10);
    // The second tap leaves the speed alone, and the counter goes from 12 straight to 10.
    EXPECT_EQ(tile->counterLabel->getString(), "10");

    float expected = 10;
    for (int tapNumber = 3; tapNumber <= 12; ++tapNumber) {
        SCOPED_TRACE(tapNumber);
        // The number of taps still due, this one included: tap 3 has 10 left and shows 9
        // afterwards.
        const int left = 13 - tapNumber;
        // From the third tap on, the speed regains 1 / (6 x left) of the gap to the target. With a
        // target of 610, tap 3 gives 10 + 600 / 60 = 20. The sum is done in double and cut to
        // float at every tap, so rounding follows the same steps.
        expected = static_cast<float>(static_cast<double>(expected) +
                                      (static_cast<double>(target) - expected) / (6.0 * left));
        tap(tileCentre(tile));
        if (left > 1) {
            EXPECT_FLOAT_EQ(play->getSpeed(), expected);
            EXPECT_EQ(tile->counterLabel->getString(), std::to_string(left - 1));
        }
    }
    EXPECT_EQ(tile->tapsLeft, 0);
    // The recovery steps alone don't close the gap, so the last tap sets the target speed
    // outright.
    EXPECT_FLOAT_EQ(play->getSpeed(), target);
    EXPECT_FALSE(tile->counterLabel->isVisible());
    ASSERT_NE(tile->overlay, nullptr);
    EXPECT_NE(play->getPendingRows().front().get(), row);
    EXPECT_EQ(play->getCombo(), combo + 1);
    // Twelve taps bring twelve points, but the combo rises by one for the whole tile.
    EXPECT_EQ(play->getScore(), score + 11 + 1);
    EXPECT_EQ(play->getGameUi()->getRowsPassed(), rowsPassed + 1);

    // One segment's notes per tap, in row order.
    stepFrame();
    // The twelve notes all differ, so comparing the full list catches a wrong order as well as a
    // missing or repeated sound.
    std::vector<std::string> expectedNotes;
    for (const StandardTileRef& part : tile->segments)
        expectedNotes.push_back(part->notes.at(0)->name);
    EXPECT_EQ(playedEffects(), expectedNotes);
}

TEST_F(MainGameHoldTest, OneSegmentBigTileIsFinishedByItsTap) {
    TestSong song;
    // Must come before the score file is written below, which replaces the one made here.
    writeSongs({song});
    // A big tile of one segment cannot be written in the notation.
    writeFile("musicXML/test_song_901.xml",
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<score>\n"
              "<chapter MusicNum=\"60\" Duration=\"0\" TileMode=\"100\" Space=\"0\"/>\n"
              "<chapter MusicNum=\"76\" Duration=\"0\" TileMode=\"102\" Space=\"0\"/>\n"
              "<chapter MusicNum=\"62\" Duration=\"0\" TileMode=\"100\" Space=\"0\"/>\n"
              "<chapter MusicNum=\"109\" Duration=\"0\" TileMode=\"127\" Space=\"0\"/>\n"
              "</score>\n");
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    tapLowest(play);
    pin(play, 0, kPinY);
    TileBase* row = pending(play, 0);
    Tiles* tile = firstTile(row);
    ASSERT_EQ(tile->tileType, Tiles::TILE_BIG);
    ASSERT_EQ(tile->tapsLeft, 1);
    const int rowsPassed = play->getGameUi()->getRowsPassed();

    tap(tileCentre(tile));
    EXPECT_EQ(tile->tapsLeft, 0);
    // The first tap is also the last, so the slowdown to 10 must not outlive it.
    EXPECT_FLOAT_EQ(play->getSpeed(), play->getTargetSpeed());
    EXPECT_NE(tile->overlay, nullptr);
    EXPECT_FALSE(tile->counterLabel->isVisible());
    EXPECT_NE(play->getPendingRows().front().get(), row);
    // One hit for the start row and one for this tile.
    EXPECT_EQ(play->getCombo(), 2);
    EXPECT_EQ(play->getGameUi()->getRowsPassed(), rowsPassed + 1);

    // It scrolls away without counting as a miss.
    stepFrames(60);
    EXPECT_EQ(played("music/Error.mp3"), 0);
    EXPECT_EQ(play->getGameUi()->getRowsPassed(), rowsPassed + 1);
}

TEST_F(MainGameHoldTest, UnfinishedBigTileFallsAsAMissAndRestoresTheSpeed) {
    MainGame* play = startSong(0, "{C5|D5|E5}");
    ASSERT_NE(play, nullptr);
    // One tap on three segments leaves the tile unfinished with the speed held at 10.
    Tiles* tile = firstTile(pending(play, 0));
    tap(tileCentre(tile));
    ASSERT_FLOAT_EQ(play->getSpeed(), 10);

    pin(play, 0, -H / 3 - 1);  // below the big row's miss line of -H/3
    stepFrame();
    // The slowdown belongs to the tile, so missing its row has to lift it as well; otherwise the
    // rest of the song would crawl at 10.
    EXPECT_FLOAT_EQ(play->getSpeed(), play->getTargetSpeed());
    EXPECT_EQ(played("music/Error.mp3"), 1);
    EXPECT_EQ(play->getCombo(), 0);
}

}  // namespace
