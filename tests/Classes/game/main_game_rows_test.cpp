/*
 * Checks how the generator turns a score into rows: the column and shape of each row, its distance
 * from the next, the speed and background steps tied to progress, and the chain of songs in
 * HandSpeed. The start row stands on the field before the generator runs, and building the screen
 * then makes five calls, so the loops here count on from call 6. Tests call addTiles directly,
 * without starting play, and read the tile layer, where rows lie in the order they were added. Row
 * i of a classic score is therefore holder i, and the last holder is the newest row.
 */
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <vector>

#include "data/DekaronDataManager.h"
#include "data/MusicOpern.h"
#include "data/MusicTableRecords.h"
#include "data/PlayerTypes.h"
#include "engine/base/random.h"
#include "game/GameBase.h"
#include "game/MainGame.h"
#include "game/StandardTiles.h"
#include "game/TileBase.h"
#include "game/Tiles.h"
#include "play_fixture.h"

namespace {

class MainGameRowsTest : public PlayFixture {
  protected:
    // Rows come back oldest first, in the order of the layer's children, and children of other
    // types are left out.
    static std::vector<TileBase*> holders(const MainGame* play) {
        std::vector<TileBase*> rows;
        for (eng::Node* child : play->getTileLayer()->getChildren())
            if (auto* row = dynamic_cast<TileBase*>(child))
                rows.push_back(row);
        return rows;
    }
    static std::vector<Tiles*> tilesOf(const eng::Node* holder) {
        std::vector<Tiles*> tiles;
        for (eng::Node* child : holder->getChildren())
            if (auto* tile = dynamic_cast<Tiles*>(child))
                tiles.push_back(tile);
        return tiles;
    }
    // Needs at least one row with a tile on the field. For a double row this is the left tile,
    // whose column stands for the whole row.
    static Tiles* newestTile(const MainGame* play) { return tilesOf(holders(play).back()).front(); }
    // The sound paths of a row object's bottom segment.
    static std::vector<std::string> notesOf(const Tiles* tile) {
        std::vector<std::string> names;
        // An object without a bottom segment gives an empty list, just like one without notes.
        if (auto* segment = dynamic_cast<StandardTiles*>(tile->getChildByTag(0)))
            for (const TileInfo& note : segment->tileInfos)
                names.push_back(note.name);
        return names;
    }
    static std::string noteFile(int midiKey) {
        return MusicOpern::GetInstance()->getMusicName(midiKey);
    }
    // Gives the middle of a column counted from 1: column 1 lies at W/8 and column 4 at W/8 + 3W/4
    // = 7W/8.
    static float columnX(int column) { return W / 8 + W / 4 * static_cast<float>(column - 1); }
    static bool atEdge(int column) { return column == 1 || column == 4; }

    static TestSong songOf(const std::string& notation) {
        TestSong song;
        song.notation = notation;
        return song;
    }
    // A song of the HandSpeed list under CompetitiveMode id `competitiveId`.
    static TestSong handSpeedSongOf(const std::string& notation, int competitiveId) {
        TestSong song = songOf(notation);
        song.competitiveId = competitiveId;
        song.competitiveType = 101;
        return song;
    }
    // Ends with a space, so another phrase or the closing row can be put straight behind it.
    static std::string repeated(const std::string& phrase, int times) {
        std::string text;
        for (int i = 0; i < times; ++i)
            text += phrase + " ";
        return text;
    }
};

// Each call seeds the shared source, so the test replays the same draws and
// applies the column rules to them: a draw equal to the previous column moves
// one right (4 wraps to 1); after a double row the new row avoids both its
// columns; a double row takes the pair without the previous column.
TEST_F(MainGameRowsTest, ColumnsFollowTheDrawsAndTheRules) {
    // The phrase has 9 rows, so the song has 227 and lasts well past the 150 calls. It sets
    // single, double and big rows next to each other, with two double rows in succession.
    writeSongs(
        {songOf("C4 " + repeated("D4 E4 <E4+G4> F4 <A4+C5> <B4+D5> G4 {E5|D5} A4", 25) + "~r")});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);

    // The flags prove that each special case really came up, since a run without one would pass
    // without testing it.
    bool sawRepeatDraw = false, sawAfterDouble = false, sawDouble = false, sawBig = false;
    for (unsigned call = 0; call < 150; ++call) {
        SCOPED_TRACE(call);
        // The values are copied before the call, because afterwards the newest tile is another
        // one.
        const Tiles* previous = newestTile(play);
        const int previousColumn = previous->column;
        const bool previousDouble = previous->doubleRow;
        eng::random().seed(call);
        // Both sources start from the same seed, so replay must draw in the same order as the
        // generator: the column first, then the choice after a double row.
        eng::Random replay(call);

        play->addTiles();

        int expected = replay.intInRange(1, 4);
        if (expected == previousColumn) {
            // With 2 as the previous column a draw of 2 becomes 3, and with 4 a draw of 4 becomes
            // 1.
            expected = expected == 4 ? 1 : expected + 1;
            sawRepeatDraw = true;
        }
        if (previousDouble) {
            const bool first = replay.intInRange(1, 2) == 1;
            // A double row is either 1 and 4 or 2 and 3, so its left column tells which. After 1
            // and 4 the new row goes to 2 or 3, otherwise to 1 or 4.
            expected = atEdge(previousColumn) ? (first ? 2 : 3) : (first ? 1 : 4);
            sawAfterDouble = true;
        }
        const TileBase* row = holders(play).back();
        const std::vector<Tiles*> tiles = tilesOf(row);
        ASSERT_FALSE(tiles.empty());
        if (tiles.front()->doubleRow) {
            sawDouble = true;
            // The pair replaces whatever was drawn. After column 4 it is 2 and 3, and after column
            // 3 it is 1 and 4.
            expected = atEdge(previousColumn) ? 2 : 1;
            ASSERT_EQ(tiles.size(), 2u);
            EXPECT_TRUE(tiles[1]->doubleRow);
            EXPECT_EQ(tiles[1]->column, expected == 1 ? 4 : 3);
            EXPECT_FLOAT_EQ(tiles[1]->getPositionX(), columnX(tiles[1]->column));
        } else {
            ASSERT_EQ(tiles.size(), 1u);
        }
        const Tiles* tile = tiles.front();
        EXPECT_EQ(tile->column, expected);
        EXPECT_NE(tile->column, previousColumn);
        // A big row is placed at mid-field, but its column still follows the draw, because the
        // next row is compared with it.
        if (row->bigRow) {
            sawBig = true;
            EXPECT_FLOAT_EQ(tile->getPositionX(), W / 2);
        } else {
            EXPECT_FLOAT_EQ(tile->getPositionX(), columnX(tile->column));
        }
    }
    EXPECT_TRUE(sawRepeatDraw);
    EXPECT_TRUE(sawAfterDouble);
    EXPECT_TRUE(sawDouble);
    EXPECT_TRUE(sawBig);
}

TEST_F(MainGameRowsTest, DoubleRowSoundsItsNotesOnceAndTheNextRowAvoidsIt) {
    writeSongs({songOf("C4 <E4+G4> D4 ~r")});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    const std::vector<TileBase*> rows = holders(play);
    ASSERT_GE(rows.size(), 3u);
    // The rows waiting to be played are the same objects as those on the layer, in the same order.
    ASSERT_EQ(play->getPendingRows()[1].get(), rows[1]);

    // After the start tile in column 1 the pair is (2, 3).
    const std::vector<Tiles*> pair = tilesOf(rows[1]);
    ASSERT_EQ(pair.size(), 2u);
    EXPECT_EQ(pair[0]->column, 2);
    EXPECT_EQ(pair[1]->column, 3);
    EXPECT_TRUE(pair[0]->doubleRow);
    EXPECT_TRUE(pair[1]->doubleRow);
    // The left tile holds both notes of the row and the right one holds none, so the chord can't
    // sound twice.
    EXPECT_EQ(notesOf(pair[0]), (std::vector<std::string>{noteFile(64), noteFile(67)}));
    EXPECT_TRUE(notesOf(pair[1]).empty());
    EXPECT_EQ(pair[1]->rowExtent, pair[0]->rowExtent);

    const int next = tilesOf(rows[2]).front()->column;
    EXPECT_TRUE(next == 1 || next == 4) << next;
}

TEST_F(MainGameRowsTest, BigRowStandsMidFieldAndKeepsItsDrawnColumn) {
    writeSongs({songOf("C4 {E5|D5|C5} D4 ~r")});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    const std::vector<TileBase*> rows = holders(play);
    ASSERT_GE(rows.size(), 3u);
    EXPECT_TRUE(rows[1]->bigRow);
    const Tiles* big = tilesOf(rows[1]).front();
    EXPECT_FLOAT_EQ(big->getPositionX(), W / 2);
    // The start tile is in column 1, so even a row that spans the field must have been given
    // another column.
    EXPECT_NE(big->column, 1);
    EXPECT_NE(tilesOf(rows[2]).front()->column, big->column);
    // A big row counts H/2 of height.
    EXPECT_FLOAT_EQ(rows[1]->getPositionY(), H / 2);
    // The big row lies at H/2 and takes up H/2, so the row after it begins at H.
    EXPECT_FLOAT_EQ(rows[2]->getPositionY(), H);
}

TEST_F(MainGameRowsTest, GapCodeOfARowSpacesTheNextOne) {
    struct Case {
        int code;
        float gap;
    };
    // Codes 16 down to 13 add one to four quarters of H as a gap, and the other codes tried here
    // add nothing.
    const Case cases[] = {{16, H / 4}, {15, H / 2}, {14, 3 * H / 4}, {13, H},
                          {12, 0},     {17, 0},     {0, 0}};
    writeSongs({TestSong{}});
    // Written by hand: the notation knows only the four codes of a gap.
    std::string xml =
        "<score>\n<chapter MusicNum=\"60\" Duration=\"0\" TileMode=\"100\" Space=\"0\"/>\n";
    for (const Case& c : cases)
        xml += "<chapter MusicNum=\"62\" Duration=\"0\" TileMode=\"100\" Space=\"" +
               std::to_string(c.code) + "\"/>\n";
    xml +=
        "<chapter MusicNum=\"64\" Duration=\"0\" TileMode=\"100\" Space=\"0\"/>\n"
        "<chapter MusicNum=\"109\" Duration=\"0\" TileMode=\"127\" Space=\"0\"/>\n</score>\n";
    // Written after writeSongs, so this is the score that the game reads.
    writeFile("musicXML/test_song_901.xml", xml);
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    // Three calls on top of the five during the build, with the start row, make 9 rows: the start
    // row, the seven cases and the row behind the last case.
    for (int i = 0; i < 3; ++i)
        play->addTiles();

    const std::vector<TileBase*> rows = holders(play);
    ASSERT_GE(rows.size(), std::size(cases) + 2);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].code);
        const Tiles* tile = tilesOf(rows[i + 1]).front();
        EXPECT_EQ(tile->spaceCode, cases[i].code);
        // The distance is a row's own height of H/4 plus its gap. Code 15 gives H/4 + H/2 = 3H/4.
        EXPECT_FLOAT_EQ(rows[i + 2]->getPositionY() - rows[i + 1]->getPositionY(),
                        H / 4 + cases[i].gap);
    }
}

// "SpeedUp" (0 % -> 110) and (50 % -> 130) on a song of 100 score rows: the
// first step fires in the first call (while the screen is built), the second
// at the start of the 51st call.
TEST_F(MainGameRowsTest, SpeedStepsFireByGeneratorCall) {
    // 33 phrases of three rows and the closing row make 100 rows, so one row is one percent.
    TestSong song = songOf(repeated("C4 D4 E4", 33) + "~r");
    song.speedUp = "0|110,50|130";
    song.backgroundUp = "(1,2,3)|(4,5,6)";
    writeSongs({song});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    ASSERT_EQ(play->getRowsInSong(), 100);
    EXPECT_FLOAT_EQ(play->getTargetSpeed(), 1100);
    EXPECT_FLOAT_EQ(play->getSpeed(), 1000);  // the frame step climbs to it
    for (int call = 6; call <= 50; ++call)
        play->addTiles();
    EXPECT_FLOAT_EQ(play->getTargetSpeed(), 1100);
    play->addTiles();
    EXPECT_EQ(play->getRowsAdded(), 51);
    EXPECT_EQ(play->getScoreRowIndex(), 51);
    // A step is a percentage of the base speed of 1000, not of the step before: 130 gives 1300,
    // not 1430.
    EXPECT_FLOAT_EQ(play->getTargetSpeed(), 1300);
}

TEST_F(MainGameRowsTest, BackgroundChangesWithTheSpeedSteps) {
    struct Case {
        const char* name;
        int style;
        const char* colours;
        int stageAfterBuild;  // classic: the next stage to show
        int stageAfterSecond;
        eng::Color3B colourAfterSecond;  // fine
    };
    // With a single colour the second speed step still fires, but the background stays as the
    // first step left it.
    const Case cases[] = {
        {"classic", STYLE_CLASSIC, "(1,2,3)|(4,5,6)", 2, 3, {}},
        {"classic, one colour for two steps", STYLE_CLASSIC, "(1,2,3)", 2, 2, {}},
        {"fine", STYLE_FINE, "(1,2,3)|(4,5,6)", 0, 0, eng::Color3B(4, 5, 6)},
        {"fine, one colour for two steps", STYLE_FINE, "(1,2,3)", 0, 0, eng::Color3B(1, 2, 3)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSong song = songOf(repeated("C4 D4 E4", 33) + "~r");
        song.speedUp = "0|110,50|130";
        song.backgroundUp = c.colours;
        writeSongs({song});
        setStyle(c.style);
        MainGame* play = startClassic();
        ASSERT_NE(play, nullptr);
        GameBase* background = play->getBackground();
        if (c.style == STYLE_CLASSIC) {
            EXPECT_EQ(background->getStageIndex(), c.stageAfterBuild);
        } else {
            ASSERT_NE(background->getColorSprite(), nullptr);
            // The tint takes time, so the first colour is given 8.1 s to finish before the calls
            // that bring the second step.
            stepSeconds(8.1f);
            EXPECT_EQ(background->getColorSprite()->getColor(), eng::Color3B(1, 2, 3));
        }
        for (int call = 6; call <= 51; ++call)
            play->addTiles();
        // Checked in all four cases, so a background that stays the same can't be put down to a
        // speed step that never fired.
        EXPECT_FLOAT_EQ(play->getTargetSpeed(), 1300);
        if (c.style == STYLE_CLASSIC) {
            EXPECT_EQ(background->getStageIndex(), c.stageAfterSecond);
        } else {
            stepSeconds(8.1f);
            EXPECT_EQ(background->getColorSprite()->getColor(), c.colourAfterSecond);
        }
    }
}

TEST_F(MainGameRowsTest, StepTargetPerGameType) {
    struct Case {
        const char* name;
        GameType type;
        int speedPvp;
        int zeroErrorPlays;
        float target;
    };
    // Step 110 armed with the slow-down item (Value 20 in the shipped table).
    const Case cases[] = {
        {"classic, slowed", GameType::Classic, 100, 0, 880},
        {"zero error: challenge speed, no repeat cut", GameType::ZeroError, 120, 3, 1320},
        {"star challenge: challenge speed, slowed", GameType::StarChallenge, 120, 0, 1056},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestSong song = songOf("C4 D4 E4 F4 G4 A4 B4 ~r");
        song.speedUp = "0|110";
        song.backgroundUp = "(1,2,3)";
        song.competitiveId = 3001;
        song.competitiveType = static_cast<int>(c.type);
        song.speedPvp = c.speedPvp;
        writeSongs({song});
        // The item must be armed before the game starts, because the step at 0 percent fires while
        // the screen is built.
        giveItem(ITEM_SLOW_DOWN, 1, true);
        DekaronDataManager* challenges = DekaronDataManager::getInstance();
        // The index is set first, since the plays added below take no id and count for the current
        // entry.
        challenges->setIdx(0);
        challenges->clearPlayedZeroErrorNumber(0);
        for (int i = 0; i < c.zeroErrorPlays; ++i)
            challenges->addCurPlayedZeroErrorNumber();
        MainGame* play =
            c.type == GameType::Classic ? startClassic() : startChallenge(c.type, {3001});
        ASSERT_NE(play, nullptr);
        EXPECT_FLOAT_EQ(play->getTargetSpeed(), c.target);
    }
}

TEST_F(MainGameRowsTest, StepsLeftFireOnePerCallAfterTheLastRow) {
    TestSong song = songOf("C4 D4 E4 F4 G4 A4 B4 C5 ~r");
    song.speedUp = "0|100,90|120,95|130,99|140";
    song.backgroundUp = "(1,1,1)|(2,2,2)|(3,3,3)|(4,4,4)";
    writeSongs({song});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    // The start row and eight calls put all nine rows on the field, so the ninth call adds none.
    // The step at 90 percent needs 8.1 calls and so waits for the tenth.
    for (int call = 6; call <= 9; ++call)
        play->addTiles();
    const size_t rowsOnField = holders(play).size();
    EXPECT_EQ(rowsOnField, 9u);  // every score row
    EXPECT_FLOAT_EQ(play->getTargetSpeed(), 1000);
    // Ten calls satisfy the last three steps together, yet they are taken one at a time. The
    // fourth value repeats because no step is left.
    for (float target : {1200.0f, 1300.0f, 1400.0f, 1400.0f}) {
        const int lastRow = play->getLastRowNumber();
        play->addTiles();
        EXPECT_FLOAT_EQ(play->getTargetSpeed(), target);
        // The row number goes up even when a call puts no row on the field.
        EXPECT_EQ(play->getLastRowNumber(), lastRow + 1);
        EXPECT_EQ(holders(play).size(), rowsOnField);
    }
    EXPECT_EQ(play->getRowsAdded(), 13);
}

TEST_F(MainGameRowsTest, HandSpeedChainsSongsSkippingShortOnesAndWraps) {
    TestSong first = handSpeedSongOf("C4 D4 E4 F4 ~r", 1101);
    first.musicId = 901;
    first.speedUp = "0|300";
    // Rows 1 to n - 2 of a song with two rows are an empty range, so this song adds nothing.
    TestSong tooShort = handSpeedSongOf("G4 ~r", 1102);
    tooShort.musicId = 902;
    TestSong second = handSpeedSongOf("A4 B4 C5 ~r", 1103);
    second.musicId = 903;
    writeSongs({first, tooShort, second});
    MainGame* play = startChallenge(GameType::HandSpeed, {1101, 1102, 1103});
    ASSERT_NE(play, nullptr);
    const float target = play->getTargetSpeed();
    for (int call = 6; call <= 10; ++call)
        play->addTiles();

    // Rows 1 to n - 2 of each song: D4 E4 F4, then B4 C5, then the first again.
    const std::vector<int> expected = {62, 64, 65, 71, 72, 62, 64, 65, 71, 72};
    const std::vector<TileBase*> rows = holders(play);
    // Ten calls give ten rows, and the start row makes eleven.
    ASSERT_EQ(rows.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(notesOf(tilesOf(rows[i + 1]).front()),
                  std::vector<std::string>{noteFile(expected[i])});
    }
    // The ten rows end the second round exactly, and the data expected here is that of the first
    // song with its five rows.
    EXPECT_EQ(play->getMusicData()->MusicID, 901);
    EXPECT_EQ(play->getRowsInSong(), 5);
    EXPECT_FLOAT_EQ(play->getTargetSpeed(), target);  // no speed steps here
}

TEST_F(MainGameRowsTest, HandSpeedSkipsASongWithoutItsMusicRecord) {
    TestSong first = handSpeedSongOf("C4 D4 E4 ~r", 1101);
    TestSong unlisted = handSpeedSongOf("G4 ~r", 1102);
    unlisted.musicId = 902;
    // Its list entry and score exist, and only the music record is left out.
    unlisted.inMusicTable = false;
    TestSong second = handSpeedSongOf("A4 B4 C5 ~r", 1103);
    second.musicId = 903;
    writeSongs({first, unlisted, second});
    MainGame* play = startChallenge(GameType::HandSpeed, {1101, 1102, 1103});
    ASSERT_NE(play, nullptr);

    // D4, then B4 C5 of the third song, then the first song again.
    const std::vector<int> expected = {62, 64, 71, 72, 62};
    const std::vector<TileBase*> rows = holders(play);
    ASSERT_EQ(rows.size(), expected.size() + 1);
    for (size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(notesOf(tilesOf(rows[i + 1]).front()),
                  std::vector<std::string>{noteFile(expected[i])});
    }
}

TEST_F(MainGameRowsTest, HandSpeedWithoutASongOfThreeRowsAddsNothing) {
    TestSong song = handSpeedSongOf("G4 ~r", 1101);
    writeSongs({song});
    MainGame* play = startChallenge(GameType::HandSpeed, {1101});
    ASSERT_NE(play, nullptr);
    for (int i = 0; i < 5; ++i)
        play->addTiles();
    // Only the start row is there, although the generator has been called ten times.
    EXPECT_EQ(holders(play).size(), 1u);
    // The number starts at 1 and goes up with each of the ten calls, rows or not.
    EXPECT_EQ(play->getLastRowNumber(), 11);
    int lines = 0;
    for (const std::string& line : logs.lines())
        lines += line.find("no HandSpeed song has 3 rows or more") != std::string::npos;
    // The message is logged once and not again for each call.
    EXPECT_EQ(lines, 1);
}

}  // namespace
