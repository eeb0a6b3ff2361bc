/*
 * Drives the play screen with simulated taps and checks what each one does to tiles, combo, score,
 * sounds, charges and the scene. A test normally writes the songs and any items, opens a game,
 * taps the start tile, and then uses pin to put the first pending row at a chosen height before
 * tapping or stepping frames. That order matters: items are consumed by the start tap, and the
 * front of the pending rows changes as soon as a row is completed or missed. Tests of judging
 * order inside one event call the touch handlers directly with two fingers, while the others use
 * the single-tap helper. Table-driven tests leave the play screen at the top of every case so that
 * each case opens its own game.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "SceneManager.h"
#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/PlayerTypes.h"
#include "engine/core/touch.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "game/MainGame.h"
#include "game/TileBase.h"
#include "game/Tiles.h"
#include "play_fixture.h"

namespace {

// Slow-down by 10 %, two misses forgiven.
const char* const kItems =
    "[{\"ItemID\":201,\"Name\":\"Slow\",\"Value\":10},"
    "{\"ItemID\":202,\"Name\":\"Exp\",\"Value\":50},"
    "{\"ItemID\":203,\"Name\":\"Miss\",\"Value\":2}]";

constexpr float kPinY = 300;  // where a test puts the bottom of the row it taps

// Adds to the play fixture the start tap, lookups for sounds and sprites, and builders for the
// songs under test.
class MainGameTouchTest : public PlayFixture {
  protected:
    // Needs the start row to be the first pending one, so it can be used once per game. The ASSERT
    // macros return from this helper alone: after a failure here the calling test still runs on.
    void tapStartTile(MainGame* play) {
        const Tiles* start = rowObjects(pending(play, 0)).front();
        ASSERT_EQ(start->getTag(), MainGame::TAG_START_TILE);
        tap(tileCentre(start));
        ASSERT_TRUE(play->isStarted());
    }
    // Counts exact path matches in the fixture's whole list of played effects. A caller interested
    // in new sounds has to take a count beforehand and compare.
    int played(const std::string& path) const {
        const std::vector<std::string> effects = playedEffects();
        return static_cast<int>(std::count(effects.begin(), effects.end(), path));
    }
    // The play screen's sprite whose picture path ends with `picture`.
    static const eng::Sprite* spriteOf(const MainGame* play, const std::string& picture) {
        // Looks at direct children alone; a sprite nested deeper is not found. The first match in
        // child order wins.
        for (eng::Node* child : play->getChildren()) {
            auto* sprite = dynamic_cast<eng::Sprite*>(child);
            if (!sprite || !sprite->getTexture())
                continue;
            const std::string& path = sprite->getTexture()->getPath();
            // The length test must come first: sizes are unsigned, so a 10-character path minus
            // the 15 of "Sp_QL_missB.png" would wrap to a huge offset and compare would throw.
            if (path.size() >= picture.size() &&
                path.compare(path.size() - picture.size(), picture.size(), picture) == 0)
                return sprite;
        }
        return nullptr;
    }
    static TestSong songOf(const std::string& notation) {
        TestSong song;
        song.notation = notation;
        return song;
    }
    // The id 3001 has to match the list the tests pass to startChallenge. The type is stored as a
    // plain int, hence the cast.
    static TestSong challengeSong(GameType type, const std::string& notation) {
        TestSong song;
        song.competitiveId = 3001;
        song.competitiveType = static_cast<int>(type);
        song.notation = notation;
        return song;
    }
};

// Probes both sides of each limit: a tap exactly on the edge counts, and one half a unit further
// does not. Box cases vary dx at a height of 100 inside the band, band cases vary dy on the tile's
// centre line.
TEST_F(MainGameTouchTest, HitBandAndBoxTakeTheirEdges) {
    // The outcomes differ in how much is checked. WrongTap also wants one more miss sound and a
    // combo of 0, Nothing wants sound and combo untouched. NotHit checks just that this tile
    // stayed unhit, because a point above its band can lie in the band of the row above.
    enum Outcome { Hit, NotHit, WrongTap, Nothing };
    struct Case {
        const char* name;
        int songSpeed;  // 150 scrolls at exactly 1500, 151 above it
        bool grace;     // a row was missed the frame before
        bool bigRow;
        float dx;  // from the tile's centre line towards the field's middle
        float dy;  // from the row's bottom
        Outcome outcome;
    };
    // Half widths of the hit box, measured from the tile's centre line. The wide one applies above
    // speed 1500, during the grace after a miss, and to big tiles.
    const float normalHalf = W / 6;
    const float wideHalf = W / 4;
    const Case cases[] = {
        {"normal box edge", 150, false, false, normalHalf, 100, Hit},
        {"beyond the normal box", 150, false, false, normalHalf + 0.5f, 100, WrongTap},
        {"wide box at speed 1510", 151, false, false, wideHalf, 100, Hit},
        {"beyond the wide box", 151, false, false, wideHalf + 0.5f, 100, WrongTap},
        {"grace box after a miss", 150, true, false, wideHalf, 100, Hit},
        {"beyond the grace box", 150, true, false, wideHalf + 0.5f, 100, WrongTap},
        {"band bottom", 150, false, false, 0, 0, Hit},
        {"below the band", 150, false, false, 0, -0.5f, Nothing},
        {"band top", 150, false, false, 0, H / 3, Hit},
        {"above the band", 150, false, false, 0, H / 3 + 0.5f, NotHit},
        {"big tile box edge", 151, false, true, wideHalf, 100, Hit},
        {"beyond the big tile box", 151, false, true, wideHalf + 0.5f, 100, WrongTap},
        {"big row band top", 150, false, true, 0, H / 2, Hit},
        {"above the big row band", 150, false, true, 0, H / 2 + 0.5f, NotHit},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leavePlayScreen();
        TestSong song;
        song.speed = c.songSpeed;
        // The start tile uses up C4. A grace case then loses the D4 row to the miss and taps E4,
        // so it gets one note more than the plain song; in the big case the braces put a big row
        // directly after the start.
        song.notation = c.grace    ? "C4 D4 E4 F4 G4 ~r"
                        : c.bigRow ? "C4 {E5|D5|C5} D4 E4 ~r"
                                   : "C4 D4 E4 F4 ~r";
        writeSongs({song});
        MainGame* play = startClassic();
        ASSERT_NE(play, nullptr);
        tapStartTile(play);
        if (c.grace) {
            pin(play, 0, -200);  // below the miss line of -H/6
            // The miss is judged during this frame. No further frame runs before the tap, so the
            // grace is still at its full 0.2 when the box is tested.
            stepFrame();
            ASSERT_FLOAT_EQ(play->getMissGrace(), 0.2f);
        } else {
            ASSERT_EQ(play->getMissGrace(), 0.0f);
        }
        pin(play, 0, kPinY);
        Tiles* tile = rowObjects(pending(play, 0)).front();
        // Both baselines are read after the forced miss of the grace cases, so its effects are not
        // mistaken for those of the tap.
        const int comboBefore = play->getCombo();
        const int missesBefore = played("music/miss.mp3");

        // Towards the middle of the field, so the point stays on the screen.
        const float centre = windowPoint(tile).x;
        // A centre left of the middle moves right, the others move left. With a centre at W/8 and
        // dx of W/4 the tap lands at 3W/8; going the other way would give -W/8, off the field.
        tap(eng::Vec2(centre < W / 2 ? centre + c.dx : centre - c.dx, kPinY + c.dy));

        // A hit on a big tile is recognised by its started flag, while an ordinary tile is hit
        // when it has no taps left.
        const bool hit = c.bigRow ? tile->bigStarted : tile->tapsLeft == 0;
        EXPECT_EQ(hit, c.outcome == Hit);
        if (c.outcome == WrongTap) {
            EXPECT_EQ(played("music/miss.mp3"), missesBefore + 1);
            EXPECT_EQ(play->getCombo(), 0);
        }
        if (c.outcome == Nothing) {
            EXPECT_EQ(played("music/miss.mp3"), missesBefore);
            EXPECT_EQ(play->getCombo(), comboBefore);
        }
    }
}

// Each game type pays in its own way: classic takes a heart and both items, hand speed an
// ignore-miss item and one of its plays, zero error one of its plays, the star challenge both
// items. With the guide unfinished, nothing is taken and no try is counted.
TEST_F(MainGameTouchTest, StartTapChargesTheGameOfItsType) {
    struct Case {
        const char* name;
        GameType type;
        bool guideFinished;
        int hearts, slowDowns, ignoreMisses, tries, handSpeedPlays, zeroErrorPlays;  // changes
    };
    const Case cases[] = {
        {"classic", GameType::Classic, true, -1, -1, -1, 1, 0, 0},
        {"hand speed", GameType::HandSpeed, true, 0, 0, -1, 1, -1, 0},
        {"zero error", GameType::ZeroError, true, 0, 0, 0, 1, 0, -1},
        {"star challenge", GameType::StarChallenge, true, 0, -1, -1, 1, 0, 0},
        {"classic, guide unfinished", GameType::Classic, false, 0, 0, 0, 0, 0, 0},
        {"star challenge, guide unfinished", GameType::StarChallenge, false, 0, 0, 0, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leavePlayScreen();
        writeFile("English_Json/Item.json", kItems);
        writeSongs({challengeSong(c.type, "C4 D4 E4 F4 ~r")});
        DataManager* player = DataManager::getInstance();
        player->setFinishNewbieGuide(c.guideFinished);
        DekaronDataManager* challenges = DekaronDataManager::getInstance();
        // Every stock starts at 3 so that a wrongly taken unit shows up as a difference and cannot
        // be hidden by an empty stock.
        giveItem(ITEM_SLOW_DOWN, 3, true);
        giveItem(ITEM_IGNORE_MISS, 3, true);
        // The zero error plays are kept per index, so the index selected here must be the one
        // whose number is set and read below.
        challenges->setIdx(0);
        challenges->setNumberHandSpeed(3);
        challenges->setNumberWithID(0, 3);

        MainGame* play =
            c.type == GameType::Classic ? startClassic() : startChallenge(c.type, {3001});
        ASSERT_NE(play, nullptr);
        stepFrames(3);
        // Hearts and tries are not set by this test, so their changes are measured from the values
        // read here, after a few idle frames.
        const int hearts = player->getHpNumber();
        const int tries = player->getTryIntervalNumber();
        // Nothing is charged before the start tap.
        EXPECT_EQ(player->getItemNumberWithItemID(ITEM_SLOW_DOWN), 3);
        EXPECT_EQ(challenges->getNumberHandSpeed(), 3);
        EXPECT_EQ(challenges->getNumberWithID(0), 3);

        tapStartTile(play);
        // From here on the checks compare differences with the table: three slow-downs before and
        // two after give -1.
        EXPECT_EQ(player->getHpNumber() - hearts, c.hearts);
        EXPECT_EQ(player->getItemNumberWithItemID(ITEM_SLOW_DOWN) - 3, c.slowDowns);
        EXPECT_EQ(player->getItemNumberWithItemID(ITEM_IGNORE_MISS) - 3, c.ignoreMisses);
        EXPECT_EQ(player->getTryIntervalNumber() - tries, c.tries);
        EXPECT_EQ(challenges->getNumberHandSpeed() - 3, c.handSpeedPlays);
        EXPECT_EQ(challenges->getNumberWithID(0) - 3, c.zeroErrorPlays);

        // A second start tap is impossible: the start row is no longer pending.
        tap(eng::Vec2(W / 8, H / 4 + H / 8));
        EXPECT_EQ(player->getTryIntervalNumber() - tries, c.tries);
    }
}

// The armed slow-down already lowers the speed before the start, from 1000 to 900 at 10 percent.
// Disarming it then must restore the full speed at the start tap and leave the stock of 3 alone.
TEST_F(MainGameTouchTest, StartTapUsesOnlyTheItemsStillArmed) {
    writeFile("English_Json/Item.json", kItems);
    writeSongs({TestSong{}});
    finishNewbieGuide();
    giveItem(ITEM_SLOW_DOWN, 3, true);
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    ASSERT_FLOAT_EQ(play->getSpeed(), 900);
    // Has to happen between opening the game and the start tap, since that tap settles which items
    // the game runs with.
    DataManager::getInstance()->setUsingItemWithItemID(ITEM_SLOW_DOWN, false);

    tapStartTile(play);
    EXPECT_FLOAT_EQ(play->getSpeed(), 1000);
    EXPECT_FLOAT_EQ(play->getSlowFactor(), 1.0f);
    EXPECT_EQ(DataManager::getInstance()->getItemNumberWithItemID(ITEM_SLOW_DOWN), 3);
}

// An armed item that the start tap did not consume has no effect.
TEST_F(MainGameTouchTest, TheGameRunsWithTheItemsItsStartConsumed) {
    // Covers the two reasons an armed item is not consumed: none is owned, or the guide is
    // unfinished. The first case is the counterpart, where the last unit of each is used and both
    // effects apply.
    struct Case {
        const char* name;
        GameType type;
        bool guideFinished;
        int owned;  // of each item, both armed
        float speed;
        // The two charges come from the Value of item 203 in the item file, not from the number
        // owned.
        int charges;
    };
    const Case cases[] = {
        {"classic, the last ones", GameType::Classic, true, 1, 900, 2},
        {"classic, none left", GameType::Classic, true, 0, 1000, 0},
        {"classic, guide unfinished", GameType::Classic, false, 3, 1000, 0},
        {"star challenge, none left", GameType::StarChallenge, true, 0, 1000, 0},
        {"star challenge, guide unfinished", GameType::StarChallenge, false, 3, 1000, 0},
        {"hand speed, none left", GameType::HandSpeed, true, 0, 1000, 0},
        {"hand speed, guide unfinished", GameType::HandSpeed, false, 3, 1000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        leavePlayScreen();
        writeFile("English_Json/Item.json", kItems);
        writeSongs({challengeSong(c.type, "C4 D4 E4 F4 ~r")});
        DataManager::getInstance()->setFinishNewbieGuide(c.guideFinished);
        giveItem(ITEM_SLOW_DOWN, c.owned, true);
        giveItem(ITEM_IGNORE_MISS, c.owned, true);
        // Leaves hand speed plays available, so that the items are what runs out in those cases.
        DekaronDataManager::getInstance()->setNumberHandSpeed(3);
        MainGame* play =
            c.type == GameType::Classic ? startClassic() : startChallenge(c.type, {3001});
        ASSERT_NE(play, nullptr);
        tapStartTile(play);
        EXPECT_FLOAT_EQ(play->getSpeed(), c.speed);
        // The target is compared as well as the current speed, so a game that starts at 1000 but
        // is heading for 900 would fail.
        EXPECT_FLOAT_EQ(play->getTargetSpeed(), c.speed);
        EXPECT_EQ(play->getIgnoreMissCharges(), c.charges);
    }
}

// Neither another row's tile nor an empty spot may start the game, be tapped, or count as a
// mistake while the start tile is waiting.
TEST_F(MainGameTouchTest, BeforeTheStartOnlyTheStartTileReacts) {
    writeSongs({TestSong{}});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    // Row 2 overlaps the start row's band; its tile ends the event, so the
    // start tile under the second finger is not judged.
    const Tiles* start = rowObjects(pending(play, 0)).front();
    const Tiles* second = rowObjects(pending(play, 1)).front();
    eng::Touch onSecond(1, tileCentre(second));
    eng::Touch onStart(2, tileCentre(start));
    // Touches are judged in the order of this vector, so the finger on the second row must come
    // first for the case to mean anything.
    std::vector<eng::Touch*> touches{&onSecond, &onStart};
    play->onTouchesBegan(touches, nullptr);
    play->onTouchesEnded(touches, nullptr);
    EXPECT_FALSE(play->isStarted());
    EXPECT_EQ(second->tapsLeft, 1);

    // An empty part of the start row's band: no wrong tap before the start.
    tap(eng::Vec2(W - 10, H / 4 + 10));
    EXPECT_FALSE(play->isStarted());
    EXPECT_EQ(play->getCombo(), 0);
    EXPECT_EQ(played("music/miss.mp3"), 0);

    tapStartTile(play);
    EXPECT_EQ(play->getCombo(), 1);
    // Row 1 has left the pending rows, which shows that the start tap completed it like an
    // ordinary row.
    EXPECT_EQ(play->getPendingRows().front()->rowNumber, 2);
}

// Walks through two charges and beyond: a wrong tap takes the first, a missed row the second, and
// the next wrong tap and miss have their normal effect. The order of the steps matters because
// each relies on the charges left by the one before.
TEST_F(MainGameTouchTest, WrongTapsAndMissesAreAbsorbedWhileChargesLast) {
    writeFile("English_Json/Item.json", kItems);
    writeSongs({TestSong{}});
    finishNewbieGuide();
    giveItem(ITEM_IGNORE_MISS, 3, true);
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    tapStartTile(play);
    ASSERT_EQ(play->getIgnoreMissCharges(), 2);

    // Absorbed: a charge goes, nothing else happens.
    pin(play, 0, kPinY);
    const float column = windowPoint(rowObjects(pending(play, 0)).front()).x;
    // Picks a point 10 units from the edge of the opposite half, far from the tile but, at 50
    // above the row's bottom, still inside its band. A point outside the band would not be judged
    // as a wrong tap.
    const float away = column < W / 2 ? W - 10 : 10;
    tap(eng::Vec2(away, kPinY + 50));
    EXPECT_EQ(play->getIgnoreMissCharges(), 1);
    EXPECT_EQ(play->getCombo(), 1);
    EXPECT_EQ(played("music/miss.mp3"), 0);
    EXPECT_NE(spriteOf(play, "Sp_QL_missB.png"), nullptr);

    // An absorbed miss keeps the combo and stays silent, yet it still starts the 0.2 grace that
    // widens the hit box.
    pin(play, 0, -200);
    stepFrame();
    EXPECT_EQ(play->getIgnoreMissCharges(), 0);
    EXPECT_EQ(play->getCombo(), 1);
    EXPECT_EQ(played("music/Error.mp3"), 0);
    EXPECT_FLOAT_EQ(play->getMissGrace(), 0.2f);

    // No charge left: the combo breaks and the miss banner shows.
    const int score = play->getScore();
    pin(play, 0, kPinY);
    // The previous row has been missed, so the first pending row is a new one and its column must
    // be looked up again.
    const float next = windowPoint(rowObjects(pending(play, 0)).front()).x;
    tap(eng::Vec2(next < W / 2 ? W - 10 : 10, kPinY + 50));
    EXPECT_EQ(play->getCombo(), 0);
    // A wrong tap costs two points, but the score stops at zero: from 1 it goes to 0, not to -1.
    EXPECT_EQ(play->getScore(), std::max(0, score - 2));
    EXPECT_EQ(played("music/miss.mp3"), 1);
    EXPECT_NE(spriteOf(play, "Sp_QL_missA.png"), nullptr);

    // With the charges gone a missed row plays the error sound, but a classic game goes on; only
    // the challenges in the later tests end on a mistake.
    pin(play, 0, -200);
    stepFrame();
    EXPECT_EQ(played("music/Error.mp3"), 1);
    EXPECT_FALSE(play->isPaused());
    EXPECT_FALSE(play->isEnded());
}

// The loss pauses and ends the game at once, while the change of scene comes later. The test
// checks the two moments separately.
TEST_F(MainGameTouchTest, ZeroErrorEndsOnceAtItsFirstWrongTap) {
    writeSongs({challengeSong(GameType::ZeroError, "C4 D4 E4 F4 G4 ~r")});
    DekaronDataManager::getInstance()->setIdx(0);
    MainGame* play = startChallenge(GameType::ZeroError, {3001});
    ASSERT_NE(play, nullptr);
    tapStartTile(play);
    pin(play, 0, kPinY);
    const float column = windowPoint(rowObjects(pending(play, 0)).front()).x;
    const float away = column < W / 2 ? W - 10 : 10;

    // Two fingers in one event: the first loses, the second is not judged.
    eng::Touch wrong(1, eng::Vec2(away, kPinY + 50));
    eng::Touch onTile(2, eng::Vec2(column, kPinY + 50));
    std::vector<eng::Touch*> touches{&wrong, &onTile};
    play->onTouchesBegan(touches, nullptr);
    play->onTouchesEnded(touches, nullptr);
    EXPECT_TRUE(play->isPaused());
    EXPECT_TRUE(play->isEnded());
    // The row is still pending with its tap unspent, so the second finger on the tile was skipped
    // although it was in the right place.
    EXPECT_EQ(rowObjects(pending(play, 0)).front()->tapsLeft, 1);
    EXPECT_EQ(played("music/miss.mp3"), 1);
    EXPECT_EQ(played("music/fail.mp3"), 1);

    // Paused: later touches are not judged.
    tap(eng::Vec2(column, kPinY + 50));
    EXPECT_EQ(rowObjects(pending(play, 0)).front()->tapsLeft, 1);

    // Brackets the delay before the result scene: after 0.9 seconds the play screen is still
    // current, and 0.2 later, at 1.1 in total, it has been replaced.
    stepSeconds(0.9f);
    EXPECT_EQ(SceneManager::getInstance()->getCurSceneType(), SceneManager::SCENE_GAME);
    stepSeconds(0.2f);
    EXPECT_EQ(SceneManager::getInstance()->getCurSceneType(), SceneManager::SCENE_OVER);
    EXPECT_EQ(SceneManager::getInstance()->getPreSceneType(), SceneManager::SCENE_GAME);
    EXPECT_EQ(game(), nullptr);
    // The start tap's point is gone with the wrong tap.
    EXPECT_EQ(DekaronDataManager::getInstance()->getZeroOverData().score, 0);
}

// Elsewhere a missed row of two tiles counts as two misses. Here the first one already loses, so
// the second must not play another error sound or end the game again.
TEST_F(MainGameTouchTest, ZeroErrorTwoTileMissedRowEndsTheGameOnce) {
    writeSongs({challengeSong(GameType::ZeroError, "C4 <E4+G4> D4 E4 ~r")});
    DekaronDataManager::getInstance()->setIdx(0);
    MainGame* play = startChallenge(GameType::ZeroError, {3001});
    ASSERT_NE(play, nullptr);
    tapStartTile(play);
    ASSERT_EQ(rowObjects(pending(play, 0)).size(), 2u);

    // One unit above the line, so the row has not been missed yet and the scrolling of the next
    // frame has to carry it across.
    pin(play, 0, -H / 4 + 1);  // the ZeroError miss line is -H/4
    stepFrame();
    EXPECT_TRUE(play->isEnded());
    EXPECT_EQ(played("music/Error.mp3"), 1);
    EXPECT_EQ(played("music/fail.mp3"), 1);
    stepSeconds(1.2f);
    EXPECT_EQ(SceneManager::getInstance()->getCurSceneType(), SceneManager::SCENE_OVER);
    EXPECT_EQ(SceneManager::getInstance()->getPreSceneType(), SceneManager::SCENE_GAME);
    // Checked again after the scene change, to catch a second ending that would come late.
    EXPECT_EQ(played("music/fail.mp3"), 1);
}

// Shows that an absorbed wrong tap still closes its event: the charge is spent, the game
// continues, but the finger on the tile is not judged. Two missed rows follow, the first covered
// by the last charge and the second fatal.
TEST_F(MainGameTouchTest, HandSpeedAbsorbsAWrongTapButEndsTheEventThenLoses) {
    writeFile("English_Json/Item.json", kItems);
    TestSong song = challengeSong(GameType::HandSpeed, "C4 D4 E4 F4 G4 A4 ~r");
    // An uneven speed, so that after some frames the cut to whole units further down makes a
    // visible difference.
    song.speedPvp = 123;
    writeSongs({song});
    finishNewbieGuide();
    giveItem(ITEM_IGNORE_MISS, 3, true);
    MainGame* play = startChallenge(GameType::HandSpeed, {3001});
    ASSERT_NE(play, nullptr);
    tapStartTile(play);
    stepFrames(30);  // the speed climbs to a fraction
    ASSERT_EQ(play->getIgnoreMissCharges(), 2);

    pin(play, 0, kPinY);
    const float column = windowPoint(rowObjects(pending(play, 0)).front()).x;
    const float away = column < W / 2 ? W - 10 : 10;
    eng::Touch wrong(1, eng::Vec2(away, kPinY + 50));
    eng::Touch onTile(2, eng::Vec2(column, kPinY + 50));
    std::vector<eng::Touch*> touches{&wrong, &onTile};
    play->onTouchesBegan(touches, nullptr);
    play->onTouchesEnded(touches, nullptr);
    EXPECT_EQ(play->getIgnoreMissCharges(), 1);
    EXPECT_FALSE(play->isPaused());
    EXPECT_EQ(rowObjects(pending(play, 0)).front()->tapsLeft, 1);

    // The missed row takes the last charge; the next one loses the game.
    pin(play, 0, -200);
    stepFrame();
    EXPECT_FALSE(play->isEnded());
    pin(play, 0, -200);
    stepFrame();
    ASSERT_TRUE(play->isEnded());
    EXPECT_TRUE(play->isPaused());
    // Must be read before the scene changes, while the play screen still exists. The speed is
    // scaled to a height of 1136 and cut to a whole number before the division by 100: a scaled
    // 1234.7 is handed over as 12.34, where rounding would give 12.35.
    const int handedOver = static_cast<int>(play->getSpeed() * 1136 / H);
    EXPECT_EQ(played("music/fail.mp3"), 1);
    stepSeconds(1.2f);
    EXPECT_EQ(SceneManager::getInstance()->getCurSceneType(), SceneManager::SCENE_OVER);
    EXPECT_FLOAT_EQ(DekaronDataManager::getInstance()->getHandOverData().speed,
                    static_cast<float>(handedOver) / 100);
}

// The first tile raises the count of taps in the row but leaves the row pending; the second
// completes it, resets the count and lets the notes sound.
TEST_F(MainGameTouchTest, DoubleRowNeedsBothTilesAndSoundsOnce) {
    writeSongs({songOf("C4 <E4+G4> D4 F4 ~r")});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    tapStartTile(play);
    stepFrame();  // the start row's note sounds
    pin(play, 0, kPinY);
    const std::vector<Tiles*> pair = rowObjects(pending(play, 0));
    ASSERT_EQ(pair.size(), 2u);
    const int rowNumber = pending(play, 0)->rowNumber;

    tap(tileCentre(pair[0]));
    EXPECT_EQ(play->getTappedInRow(), 1);
    EXPECT_EQ(pending(play, 0)->rowNumber, rowNumber);
    // A second tap on the tapped tile is a wrong tap.
    tap(tileCentre(pair[0]));
    EXPECT_EQ(played("music/miss.mp3"), 1);
    // Taken after the miss sound of the repeated tap, so that the difference at the end holds the
    // row's own notes and nothing else.
    const size_t effectsBefore = playedEffects().size();

    tap(tileCentre(pair[1]));
    EXPECT_EQ(play->getTappedInRow(), 0);
    EXPECT_NE(pending(play, 0)->rowNumber, rowNumber);
    // Plenty of frames for both notes to sound, and for a faulty repeat to show up as a count
    // above 2.
    stepFrames(30);
    // The row's two notes, once.
    EXPECT_EQ(playedEffects().size() - effectsBefore, 2u);
}

// Unlike a wrong tap, a hit does not end the event, so the second finger is judged too and the row
// is completed within one call.
TEST_F(MainGameTouchTest, TwoFingersInOneEventCompleteADoubleRow) {
    writeSongs({songOf("C4 <E4+G4> D4 F4 ~r")});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    tapStartTile(play);
    pin(play, 0, kPinY);
    const std::vector<Tiles*> pair = rowObjects(pending(play, 0));
    eng::Touch left(1, tileCentre(pair[0]));
    eng::Touch right(2, tileCentre(pair[1]));
    std::vector<eng::Touch*> touches{&left, &right};
    play->onTouchesBegan(touches, nullptr);
    play->onTouchesEnded(touches, nullptr);
    EXPECT_EQ(pair[0]->tapsLeft + pair[1]->tapsLeft, 0);
    EXPECT_EQ(play->getTappedInRow(), 0);
    // One for the start tile and one for each tile of the pair: the combo counts tiles, not rows.
    EXPECT_EQ(play->getCombo(), 3);
}

// The count of taps is shared between rows. Tapping the single tile between the two halves of the
// pair brings it to 3 without completing either row, and both remain pending until they fall.
TEST_F(MainGameTouchTest, InterleavedTapsLeaveBothRowsToFall) {
    writeSongs({songOf("C4 <E4+G4> D4 F4 G4 ~r")});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    tapStartTile(play);
    pin(play, 0, kPinY);
    const std::vector<Tiles*> pair = rowObjects(pending(play, 0));
    Tiles* single = rowObjects(pending(play, 1)).front();

    tap(tileCentre(pair[0]));
    tap(tileCentre(single));
    tap(tileCentre(pair[1]));
    EXPECT_EQ(play->getTappedInRow(), 3);
    EXPECT_GE(play->getPendingRows().size(), 2u);
    // Comparing the pointers proves that the very same tile is still there, not a similar one from
    // a later row.
    EXPECT_EQ(rowObjects(pending(play, 1)).front(), single);

    // The double row costs two misses, the single one more.
    pin(play, 0, -200);
    stepFrame();
    EXPECT_EQ(played("music/Error.mp3"), 2);
    EXPECT_EQ(rowObjects(pending(play, 0)).front(), single);
    pin(play, 0, -200);
    stepFrame();
    EXPECT_EQ(played("music/Error.mp3"), 3);
}

// The same shared count with two double rows. All four tiles are used up, one from each row in
// turn, and still neither row leaves.
TEST_F(MainGameTouchTest, TapsOnTwoDoubleRowsInTurnCompleteNeither) {
    writeSongs({songOf("C4 <E4+G4> <D4+F4> A4 ~r")});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    tapStartTile(play);
    pin(play, 0, kPinY);
    const std::vector<Tiles*> lower = rowObjects(pending(play, 0));
    const std::vector<Tiles*> upper = rowObjects(pending(play, 1));
    ASSERT_EQ(lower.size(), 2u);
    ASSERT_EQ(upper.size(), 2u);

    for (Tiles* tile : {lower[0], upper[0], lower[1], upper[1]})
        tap(tileCentre(tile));
    EXPECT_EQ(lower[0]->tapsLeft + lower[1]->tapsLeft + upper[0]->tapsLeft + upper[1]->tapsLeft, 0);
    // The vectors hold pointers, so equality means the same tiles in the same order: nothing was
    // removed or replaced.
    EXPECT_EQ(rowObjects(pending(play, 0)), lower);
    EXPECT_EQ(rowObjects(pending(play, 1)), upper);

    // Both fall, two misses each.
    pin(play, 0, -200);
    stepFrame();
    EXPECT_EQ(played("music/Error.mp3"), 2);
    EXPECT_EQ(rowObjects(pending(play, 0)), upper);
    pin(play, 0, -200);
    stepFrame();
    EXPECT_EQ(played("music/Error.mp3"), 4);
}

// A tap counted for a half-tapped double row must not complete the closing
// row through its band: the closing row still ends the song when it falls.
TEST_F(MainGameTouchTest, ClosingRowIsNeverCompletedByATap) {
    writeSongs({songOf("C4 D4 <E4+G4> ~r")});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    tapStartTile(play);
    pin(play, 0, kPinY);
    tap(tileCentre(rowObjects(pending(play, 0)).front()));
    // What remains is the double row and the closing row. The steps below rely on this, since they
    // reach the closing row as the second pending one.
    ASSERT_EQ(play->getPendingRows().size(), 2u);
    pin(play, 0, kPinY);
    const std::vector<Tiles*> pair = rowObjects(pending(play, 0));
    tap(tileCentre(pair[0]));
    ASSERT_EQ(play->getTappedInRow(), 1);

    // In the closing row's band only, on no tile.
    const float closingY = windowPoint(pending(play, 1)).y;
    // One unit under the top of the closing row's band, which puts the point above the band of the
    // lower double row. With one tap already counted, this is the moment when the closing row
    // could wrongly be completed.
    tap(eng::Vec2(W / 2, closingY + H / 3 - 1));
    EXPECT_EQ(play->getPendingRows().size(), 2u);

    // The limit of 200 frames turns a song that never ends into a failed check instead of an
    // endless loop.
    for (int i = 0; i < 200 && !play->isEnded(); ++i)
        stepFrame();
    EXPECT_TRUE(play->isEnded());
    // The song ends once, with its own sound and without the pause that a lost challenge brings.
    EXPECT_EQ(played("music/Shengli.mp3"), 1);
    EXPECT_FALSE(play->isPaused());
}

// The table is keyed by touch id. Lifting or cancelling a finger must remove its entry in every
// state, while a new entry is made before the start and during play but not while paused.
TEST_F(MainGameTouchTest, EndedTouchesLeaveTheTableWhateverTheState) {
    writeSongs({TestSong{}});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);

    // Before the start.
    touchDown(5, eng::Vec2(W - 10, 10));
    EXPECT_EQ(activeTouches().count(5), 1u);
    touchUp(5);
    EXPECT_TRUE(activeTouches().empty());

    tapStartTile(play);
    EXPECT_TRUE(activeTouches().empty());
    touchDown(6, eng::Vec2(W - 10, 10));
    // Pausing with finger 6 still down is the critical case: if lifting were ignored during a
    // pause, its entry would stay in the table for good.
    play->pauseGame();
    ASSERT_TRUE(play->isPaused());
    touchUp(6);
    EXPECT_TRUE(activeTouches().empty());

    // Paused: a touch that begins is not recorded; a cancelled one goes too.
    touchDown(7, eng::Vec2(W - 10, 10));
    EXPECT_EQ(activeTouches().count(7), 0u);
    touchCancel(7);
    EXPECT_TRUE(activeTouches().empty());
}

}  // namespace
