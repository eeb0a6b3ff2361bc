/*
 * Builds row objects from score rows and reads back the node tree they make: segment pictures,
 * dots, tap counts, heights and the counter label. Most rows are made by hand with makeRow or
 * segmentsRow; build() then fills a row object from the row and adds it to the running scene. The
 * missing-picture tests narrow the file search to the scratch folder first, so loads really fail.
 * TapFlashTest puts a fill head on a long tile and steps frames to follow the flash from start to
 * completion. Expected heights are fractions of the 1136 high window, so a quarter is 284.
 */
#include "game/Tiles.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/MusicOpern.h"
#include "data/PlayerTypes.h"
#include "engine/platform/file_utils.h"
#include "engine/scene/label.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "engine/ui/armature/armature.h"
#include "game/Chord.h"
#include "game/StandardTiles.h"
#include "play_fixture.h"

namespace {

// One sound of a segment, with its file name and offset. makeRow copies both into the score's own
// note type.
struct Note {
    std::string name;
    int offset = 0;
};

// Plain covers both normal and long tiles: the number of segments tells them apart, one for normal
// and two or more for long.
enum class RowKind { Plain, Big, Hidden };

// One score row of segments holding the given notes; the closing segment
// carries the row's flags and gap code, as the score parser leaves them.
TileRow makeRow(const std::vector<std::vector<Note>>& segmentNotes, RowKind kind = RowKind::Plain,
                int spaceCode = 0) {
    // Needs at least one segment, because the closing one is read from the back of the row below.
    TileRow row;
    for (const std::vector<Note>& notes : segmentNotes) {
        auto segment = std::make_shared<structStandardTile>();
        for (const Note& note : notes)
            segment->notes.push_back(
                std::make_shared<structMusicSingle>(structMusicSingle{note.name, note.offset}));
        row.push_back(segment);
    }
    // The closing flags are set on a copy of the last segment, which then takes its place in the
    // row. The copy still holds that segment's notes, so a row of one segment is both first and
    // closing.
    auto closing = std::make_shared<structStandardTile>(*row.back());
    closing->isRowEnd = true;
    closing->isBigTile = kind == RowKind::Big;
    closing->isHidden = kind == RowKind::Hidden;
    closing->spaceCode = spaceCode;
    row.back() = closing;
    return row;
}

// n segments of one note each, "n0.mp3", "n1.mp3" ...
TileRow segmentsRow(int n, RowKind kind = RowKind::Plain) {
    std::vector<std::vector<Note>> notes;
    // Each segment gets a different name, so a test can tell from a sprite's record which segment
    // it was built from.
    for (int i = 0; i < n; ++i)
        notes.push_back({{"n" + std::to_string(i) + ".mp3", 0}});
    return makeRow(notes, kind);
}

// Gives an empty string for a null node, a node that is no sprite or a sprite without a texture,
// so a comparison with a path fails instead of crashing.
std::string picture(const eng::Node* node) {
    auto* sprite = dynamic_cast<const eng::Sprite*>(node);
    return sprite && sprite->getTexture() ? sprite->getTexture()->getPath() : "";
}

// Counts direct children only, and by type instead of tag, so a second dot with the same tag would
// be noticed.
int dotsIn(const eng::Node* segment) {
    int dots = 0;
    for (const eng::Node* child : segment->getChildren())
        dots += dynamic_cast<const Chord*>(child) != nullptr;
    return dots;
}

// Filters by type, which leaves out other children such as a big tile's counter label.
std::vector<StandardTiles*> segmentSprites(const Tiles* tile) {
    std::vector<StandardTiles*> sprites;
    for (eng::Node* child : tile->getChildren())
        if (auto* segment = dynamic_cast<StandardTiles*>(child))
            sprites.push_back(segment);
    return sprites;
}

// Starts each test in the classic style, so the expected paths begin with style_classic_res unless
// the test switches to the fine style.
class TilesTest : public PlayFixture {
  protected:
    void SetUp() override {
        PlayFixture::SetUp();
        setStyle(STYLE_CLASSIC);
    }

    // A row object built from `row`, in the running scene.
    Tiles* build(const TileRow& row) {
        Tiles* tile = Tiles::create();
        tile->infoTiles2(row);
        scene()->addChild(tile);
        return tile;
    }

    StandardTiles* segment(const Tiles* tile, int tag) {
        // The tag is the segment's index from the bottom, starting at 0. The result is null when
        // that segment was left out.
        return dynamic_cast<StandardTiles*>(tile->getChildByTag(tag));
    }

    // Leaves only the scratch folder searched, holding copies of `pictures`.
    void onlyPictures(const std::vector<std::string>& pictures) {
        // The copying must come before the search paths are narrowed, since the shipped pictures
        // cannot be found afterwards.
        for (const std::string& path : pictures) {
            bool ok = false;
            const std::vector<uint8_t> bytes =
                eng::FileUtils::instance().getDataFromFile(path, &ok);
            // Leaves only this helper when it fails, so the search paths then stay as they were.
            ASSERT_TRUE(ok) << path;
            writeFile(path, std::string(bytes.begin(), bytes.end()));
        }
        eng::FileUtils& files = eng::FileUtils::instance();
        // The scratch folder is searched first, so it is the front entry. With an empty list of
        // pictures this still runs, and no picture can be found at all.
        files.setSearchPaths({files.getSearchPaths().front()});
    }

    // Times the picture failed to load, as the texture loader logs them.
    int loadFailures(const std::string& picture) const {
        int count = 0;
        // Adds 1 for each log line that holds the message. The closing quote is part of the text
        // searched for, so a longer path that starts the same does not count.
        for (const std::string& line : logs.lines())
            count += line.find("texture: cannot read \"" + picture + "\"") != std::string::npos;
        return count;
    }
};

// One segment in a plain row makes a normal tile. Its gap code and its note's offset arrive
// unchanged, and the segment list and counter of a big tile stay unset.
TEST_F(TilesTest, NormalTileIsOneBottomAnchoredSegmentWithItsNoteAndNoDot) {
    Tiles* tile = build(makeRow({{{"Instrment_Piano/C4.mp3", 7}}}, RowKind::Plain, 15));

    EXPECT_EQ(tile->tileType, Tiles::TILE_NORMAL);
    EXPECT_EQ(tile->tapsLeft, 1);
    // A quarter of the window: 1136 / 4 = 284.
    EXPECT_EQ(tile->rowExtent, eng::Vec2(0, H / 4));
    EXPECT_EQ(tile->spaceCode, 15);
    EXPECT_FALSE(tile->hidden);
    EXPECT_TRUE(tile->isVisible());
    EXPECT_TRUE(tile->segments.empty());
    EXPECT_EQ(tile->counterLabel, nullptr);

    ASSERT_EQ(segmentSprites(tile).size(), 1u);
    StandardTiles* sprite = segment(tile, 0);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(picture(sprite), "style_classic_res/Bt_QLputong_ph5.png");
    // Anchored at the middle of its bottom edge and placed at the origin, the picture stands on
    // the row object's origin, centred on it.
    EXPECT_EQ(sprite->getAnchorPoint(), eng::Vec2(0.5f, 0));
    EXPECT_EQ(sprite->getPosition(), eng::Vec2(0, 0));
    EXPECT_EQ(sprite->getLocalZOrder(), 0);
    EXPECT_EQ(dotsIn(sprite), 0);
    ASSERT_EQ(sprite->tileInfos.size(), 1u);
    EXPECT_STREQ(sprite->tileInfos[0].name, "Instrment_Piano/C4.mp3");
    EXPECT_EQ(sprite->tileInfos[0].offset, 7);
}

// The height is half the window, 568, for one segment as for three, so the number of segments
// changes the taps and not the size. The row's flag makes the tile big, which is why a single
// segment is enough.
TEST_F(TilesTest, BigTileTakesOneTapPerSegmentAndKeepsOnlyTheFirstSegmentsNotes) {
    for (int n : {1, 3}) {
        SCOPED_TRACE(n);
        const TileRow row = segmentsRow(n, RowKind::Big);
        Tiles* tile = build(row);

        EXPECT_EQ(tile->tileType, Tiles::TILE_BIG);
        EXPECT_EQ(tile->tapsLeft, n);
        EXPECT_EQ(tile->rowExtent, eng::Vec2(0, H / 2));
        ASSERT_EQ(tile->segments.size(), size_t(n));
        // Compares the pointers: the tile refers to the row's own segments in order. The notes of
        // the later taps are found there, as the sprite below records just "n0.mp3".
        for (int i = 0; i < n; ++i)
            EXPECT_EQ(tile->segments[i], row[i]);

        ASSERT_EQ(segmentSprites(tile).size(), 1u);
        StandardTiles* sprite = segment(tile, 0);
        ASSERT_NE(sprite, nullptr);
        EXPECT_EQ(picture(sprite), "style_classic_res/Bt_QLbigA_ph5.png");
        EXPECT_EQ(sprite->getAnchorPoint(), eng::Vec2(0.5f, 0.5f));
        // The picture's bottom edge lies on the row object's origin.
        EXPECT_EQ(sprite->getPosition(), eng::Vec2(0, sprite->getContentSize().height / 2));
        EXPECT_EQ(dotsIn(sprite), 0);
        ASSERT_EQ(sprite->tileInfos.size(), 1u);
        EXPECT_STREQ(sprite->tileInfos[0].name, "n0.mp3");

        ASSERT_NE(tile->counterLabel, nullptr);
        EXPECT_EQ(tile->counterLabel->getString(), std::to_string(n));
        // The label already holds the full tap count but starts hidden.
        EXPECT_FALSE(tile->counterLabel->isVisible());
        EXPECT_EQ(tile->counterLabel->getPosition(), sprite->getPosition());
        EXPECT_EQ(tile->counterLabel->getLocalZOrder(), 1);
        EXPECT_EQ(tile->counterLabel->getFontSize(), 100);
    }
}

// Two segments give a bottom and a top with no middle; from three on, all those between share the
// middle picture. Each segment adds a quarter of the window, so five make 5 x 284 = 1420, more
// than the window's height.
TEST_F(TilesTest, LongTileStacksBottomMiddleAndTopSegmentsWithADotOnEachUpperOne) {
    const std::string a = "style_classic_res/Bt_QLchangA_ph5.png";
    const std::string b = "style_classic_res/Bt_QLchangB_ph5.png";
    const std::string c = "style_classic_res/Bt_QLchangC_ph5.png";
    const struct {
        int segments;
        std::vector<std::string> pictures;
    } cases[] = {{2, {a, c}}, {5, {a, b, b, b, c}}};

    for (const auto& test : cases) {
        SCOPED_TRACE(test.segments);
        Tiles* tile = build(segmentsRow(test.segments));

        EXPECT_EQ(tile->tileType, Tiles::TILE_LONG);
        EXPECT_EQ(tile->tapsLeft, 1);
        EXPECT_EQ(tile->rowExtent, eng::Vec2(0, test.segments * H / 4));
        EXPECT_TRUE(tile->segments.empty());
        ASSERT_EQ(segmentSprites(tile).size(), size_t(test.segments));
        for (int j = 0; j < test.segments; ++j) {
            SCOPED_TRACE(j);
            StandardTiles* sprite = segment(tile, j);
            ASSERT_NE(sprite, nullptr);
            EXPECT_EQ(picture(sprite), test.pictures[j]);
            EXPECT_EQ(sprite->getAnchorPoint(), eng::Vec2(0.5f, 0));
            // Segment j stands 284 x j above the origin: the third, with j = 2, at 568.
            EXPECT_EQ(sprite->getPosition(), eng::Vec2(0, j * H / 4));
            // The bottom segment lies under the upper ones.
            EXPECT_EQ(sprite->getLocalZOrder(), j == 0 ? -1 : 0);
            // The bottom segment gets no dot although it has a note.
            EXPECT_EQ(dotsIn(sprite), j == 0 ? 0 : 1);
            ASSERT_EQ(sprite->tileInfos.size(), 1u);
            EXPECT_STREQ(sprite->tileInfos[0].name, ("n" + std::to_string(j) + ".mp3").c_str());
        }
    }
}

// The middle segment has three notes, and the top one has none, so one row covers both cases.
// Records keep the order of the notes, each with its own offset.
TEST_F(TilesTest, SegmentWithSeveralNotesKeepsThemAllButGetsOneDotFromTheFirst) {
    Tiles* tile = build(makeRow(
        {{{"low.mp3", 0}}, {{"first.mp3", 30}, {"second.mp3", 120}, {"third.mp3", 239}}, {}}));

    StandardTiles* upper = segment(tile, 1);
    ASSERT_NE(upper, nullptr);
    ASSERT_EQ(upper->tileInfos.size(), 3u);
    EXPECT_STREQ(upper->tileInfos[0].name, "first.mp3");
    EXPECT_STREQ(upper->tileInfos[1].name, "second.mp3");
    EXPECT_STREQ(upper->tileInfos[2].name, "third.mp3");
    EXPECT_EQ(upper->tileInfos[0].offset, 30);
    EXPECT_EQ(upper->tileInfos[2].offset, 239);

    ASSERT_EQ(dotsIn(upper), 1);
    // Looks the dot up by its tag, whereas dotsIn counts by type: together they show that the
    // single dot also carries TAG_CHORD.
    auto* dot = dynamic_cast<Chord*>(upper->getChildByTag(Chord::TAG_CHORD));
    ASSERT_NE(dot, nullptr);
    EXPECT_EQ(picture(dot), "style_classic_res/Sp_QLchangdian.png");
    EXPECT_EQ(dot->getLocalZOrder(), 1);
    EXPECT_FALSE(dot->sounded);
    const eng::Size size = upper->getContentSize();
    // Centred across the segment and 40 below its top edge, measured from the picture's own size
    // and not from the quarter of the window.
    EXPECT_EQ(dot->getPosition(), eng::Vec2(size.width / 2, size.height - 40));

    // A segment without notes gets neither records nor a dot.
    StandardTiles* top = segment(tile, 2);
    ASSERT_NE(top, nullptr);
    EXPECT_TRUE(top->tileInfos.empty());
    EXPECT_EQ(dotsIn(top), 0);
}

TEST_F(TilesTest, NoteNameLongerThanItsRecordIsCutAndTerminated) {
    const std::string longName(80, 'x');
    Tiles* tile = build(makeRow({{{longName, 0}}}));

    StandardTiles* sprite = segment(tile, 0);
    ASSERT_NE(sprite, nullptr);
    ASSERT_EQ(sprite->tileInfos.size(), 1u);
    // Of 80 characters 63 are kept, followed by the terminator. Building the string from the char
    // array reads up to that terminator, so its length shows where the name ends.
    EXPECT_EQ(std::string(sprite->tileInfos[0].name), longName.substr(0, 63));
}

// Hiding changes only the flag and the visibility. The tile still counts as normal, takes its
// quarter of the window and keeps its gap code.
TEST_F(TilesTest, HiddenRowIsBuiltWithItsPicturesAndHeightButInvisible) {
    Tiles* tile = build(makeRow({{{"silence.mp3", 0}}}, RowKind::Hidden, 16));

    EXPECT_TRUE(tile->hidden);
    EXPECT_FALSE(tile->isVisible());
    EXPECT_EQ(tile->tileType, Tiles::TILE_NORMAL);
    EXPECT_EQ(tile->rowExtent, eng::Vec2(0, H / 4));
    EXPECT_EQ(tile->spaceCode, 16);
    ASSERT_NE(segment(tile, 0), nullptr);
    EXPECT_EQ(picture(segment(tile, 0)), "style_classic_res/Bt_QLputong_ph5.png");
}

// The segment pictures keep their names and change folder, but the dot has another name in this
// style, and no size suffix.
TEST_F(TilesTest, FineStyleTakesItsPicturesFromThePngFolder) {
    setStyle(STYLE_FINE);
    Tiles* normal = build(segmentsRow(1));
    Tiles* longTile = build(segmentsRow(3));
    Tiles* big = build(segmentsRow(2, RowKind::Big));

    EXPECT_EQ(picture(segment(normal, 0)), "png/Bt_QLputong_ph5.png");
    EXPECT_EQ(picture(segment(longTile, 0)), "png/Bt_QLchangA_ph5.png");
    EXPECT_EQ(picture(segment(longTile, 1)), "png/Bt_QLchangB_ph5.png");
    EXPECT_EQ(picture(segment(longTile, 2)), "png/Bt_QLchangC_ph5.png");
    EXPECT_EQ(picture(segment(longTile, 2)->getChildByTag(Chord::TAG_CHORD)),
              "png/Sp_QL_xing03.png");
    EXPECT_EQ(picture(segment(big, 0)), "png/Bt_QLbigA_ph5.png");
}

// Two heights have a class of their own, 960 and 1136; the others tested fall into class 3. The
// match is exact and not a range: 1024 lies between the two and still gets the ipad suffix.
TEST_F(TilesTest, PictureSuffixFollowsTheWindowHeight) {
    EXPECT_EQ(Tiles::create()->deviceClass, 2);  // the fixed design window

    const struct {
        float height;
        int deviceClass;
        const char* classic;
        const char* fine;
    } cases[] = {
        {960, 1, "style_classic_res/Bt_QLputong_ph4.png", "png/Bt_QLputong_ph4.png"},
        {1136, 2, "style_classic_res/Bt_QLputong_ph5.png", "png/Bt_QLputong_ph5.png"},
        {1024, 3, "style_classic_res/Bt_QLputong_ipad.png", "png/Bt_QLputong_ipad.png"},
        {1334, 3, "style_classic_res/Bt_QLputong_ipad.png", "png/Bt_QLputong_ipad.png"},
    };
    for (const auto& test : cases) {
        SCOPED_TRACE(test.height);
        // The class and the path come from static functions, so other heights can be tried without
        // changing the window.
        const int deviceClass = Tiles::deviceClassForHeight(test.height);
        EXPECT_EQ(deviceClass, test.deviceClass);
        EXPECT_EQ(Tiles::picturePath(STYLE_CLASSIC, "Bt_QLputong", deviceClass), test.classic);
        EXPECT_EQ(Tiles::picturePath(STYLE_FINE, "Bt_QLputong", deviceClass), test.fine);
    }
}

// The middle picture of a long tile is missing while bottom, top and dot are there. The tile keeps
// its type and full height, and the segments that have a picture are built as usual.
TEST_F(TilesTest, MissingPictureIsLoggedOnceAndItsSegmentsLeftOut) {
    const std::string middle = "style_classic_res/Bt_QLchangB_ph5.png";
    onlyPictures({"style_classic_res/Bt_QLchangA_ph5.png", "style_classic_res/Bt_QLchangC_ph5.png",
                  "style_classic_res/Sp_QLchangdian.png"});

    Tiles* tile = build(segmentsRow(5));

    // Three middle segments need this picture, so trying it for each of them would log three
    // failures.
    EXPECT_EQ(loadFailures(middle), 1);
    EXPECT_EQ(tile->tileType, Tiles::TILE_LONG);
    EXPECT_EQ(tile->rowExtent, eng::Vec2(0, 5 * H / 4));
    ASSERT_NE(segment(tile, 0), nullptr);
    ASSERT_NE(segment(tile, 4), nullptr);
    for (int tag : {1, 2, 3})
        EXPECT_EQ(tile->getChildByTag(tag), nullptr) << tag;
    // The top segment keeps its own place, 4 x 284 = 1136, and does not move down into the gap.
    EXPECT_EQ(segment(tile, 4)->getPosition(), eng::Vec2(0, H));
    EXPECT_EQ(dotsIn(segment(tile, 4)), 1);
}

// Height, taps and the segment list come from the score row and not from sprites, so they are
// right even when nothing can be drawn.
TEST_F(TilesTest, RowWithoutAnyPictureKeepsItsFields) {
    onlyPictures({});

    Tiles* longTile = build(segmentsRow(3));
    Tiles* big = build(segmentsRow(4, RowKind::Big));

    EXPECT_TRUE(segmentSprites(longTile).empty());
    EXPECT_EQ(longTile->rowExtent, eng::Vec2(0, 3 * H / 4));
    // The dot picture is tried once for the row, not once per segment.
    EXPECT_EQ(loadFailures("style_classic_res/Sp_QLchangdian.png"), 1);
    EXPECT_TRUE(segmentSprites(big).empty());
    EXPECT_EQ(big->tapsLeft, 4);
    EXPECT_EQ(big->segments.size(), 4u);
    ASSERT_NE(big->counterLabel, nullptr);
    // Without a picture to take the middle from, the label goes to the middle of the row's own
    // height: half of 568 is 284.
    EXPECT_EQ(big->counterLabel->getPosition(), eng::Vec2(0, H / 4));
}

// Takes rows from the score parser instead of makeRow, to show that both agree on flags and gap
// codes. The five rows are a single note, a long tile followed by a gap, a big tile, a row in
// angle brackets and the hidden closing rest.
TEST_F(TilesTest, RowsOfAParsedScoreBuildEachKind) {
    TestSong song;
    song.notation = "C4 [C4+E4|G4|r] - {E5|D5|C5} <A4+F4> ~r";
    writeSongs({song});
    DekaronDataManager::getInstance()->setGameType(GameType::Classic);
    // The start data names the catalogue id, which is the music id plus 10000, here 10901. The
    // game type and this id are set before the song is looked up and parsed below.
    DataManager::getInstance()->setGameStartData(GameStartData{901 + 10000});
    MusicOpern::GetInstance()->infoMusicMap();
    MusicOpern::GetInstance()->analyticalData();
    const std::vector<TileRow>& rows = MusicOpern::GetInstance()->getBigTiles();
    // Also keeps the index into the table of five types below in range.
    ASSERT_EQ(rows.size(), 5u);

    const int types[] = {Tiles::TILE_NORMAL, Tiles::TILE_LONG, Tiles::TILE_BIG, Tiles::TILE_NORMAL,
                         Tiles::TILE_NORMAL};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        Tiles* tile = build(rows[i]);
        EXPECT_EQ(tile->tileType, types[i]);
        EXPECT_EQ(tile->hidden, i == 4);
        // The gap sign after the long tile is stored on the row before it, as code 16.
        EXPECT_EQ(tile->spaceCode, i == 1 ? 16 : 0);
        if (i == 1) {
            // The long tile's lower segment holds the chord C4 + E4.
            ASSERT_NE(segment(tile, 0), nullptr);
            EXPECT_EQ(segment(tile, 0)->tileInfos.size(), 2u);
            EXPECT_EQ(dotsIn(segment(tile, 1)), 1);
            EXPECT_EQ(dotsIn(segment(tile, 2)), 1);
        }
        if (i == 2) {
            EXPECT_EQ(tile->tapsLeft, 3);
        }
    }
}

// Adds a fill head by hand, since playEffects hangs the flash on it and infoTiles2 is not relied
// on to make one.
class TapFlashTest : public TilesTest {
  protected:
    void SetUp() override {
        TilesTest::SetUp();
        tile = build(segmentsRow(2));
        tile->fillHead = eng::Sprite::create("style_classic_res/Bt_QLDianJiA_ph5.png");
        ASSERT_NE(tile->fillHead, nullptr);
        // Drawn above the segments, which have orders -1 and 0.
        tile->addChild(tile->fillHead, 10);
    }

    // Null until the first playEffects call adds the flash.
    eng::ui::Armature* flash() const {
        return dynamic_cast<eng::ui::Armature*>(
            tile->fillHead->getChildByTag(Tiles::TAG_TAP_FLASH));
    }

    Tiles* tile = nullptr;
};

// The flash is added to the fill head at the given point, and flashReady stays false for as long
// as it plays.
TEST_F(TapFlashTest, FirstCallAddsTheFlashPlayingAtHalfSpeed) {
    tile->playEffects(eng::Vec2(80, 90));

    eng::ui::Armature* armature = flash();
    ASSERT_NE(armature, nullptr);
    EXPECT_EQ(armature->getArmatureName(), "guangxiao");
    EXPECT_EQ(armature->getLocalZOrder(), 999);
    EXPECT_EQ(armature->getPosition(), eng::Vec2(80, 90));
    EXPECT_EQ(armature->getAnimation()->getCurrentMovementID(), "idle");
    EXPECT_TRUE(armature->getAnimation()->isPlaying());
    EXPECT_EQ(armature->getAnimation()->getSpeedScale(), 0.5f);
    EXPECT_FALSE(tile->flashReady);
}

// The first play lasts 48 frames. The second call comes at frame 20 and only changes the position;
// a replay from there would run until frame 68.
TEST_F(TapFlashTest, CallWhilePlayingOnlyMovesItAndTheFirstAfterCompletionReplays) {
    tile->playEffects(eng::Vec2(80, 90));
    // 24 frames at half speed: 48 frames of the game.
    stepFrames(20);
    tile->playEffects(eng::Vec2(80, 60));
    EXPECT_EQ(flash()->getPosition(), eng::Vec2(80, 60));
    EXPECT_FALSE(tile->flashReady);

    stepFrames(30);  // had the second call replayed, the flash would still play
    // 20 + 30 = 50 frames have passed, so the first play is over.
    EXPECT_TRUE(tile->flashReady);
    EXPECT_FALSE(flash()->getAnimation()->isPlaying());

    tile->playEffects(eng::Vec2(80, 30));
    EXPECT_FALSE(tile->flashReady);
    EXPECT_TRUE(flash()->getAnimation()->isPlaying());
    // The replay uses the same armature again, so the calls do not pile up children on the fill
    // head.
    EXPECT_EQ(tile->fillHead->getChildrenCount(), 1u);
    // The full length of the replay, just enough for its completion to set the flag again.
    stepFrames(48);
    EXPECT_TRUE(tile->flashReady);
}

// Calls the handler directly and runs no frame, so the flash cannot finish by itself and only the
// event type passed in can change the flag.
TEST_F(TapFlashTest, OnlyACompletedMovementMakesTheFlashReady) {
    tile->playEffects(eng::Vec2(80, 90));
    tile->onPlayEnd(flash(), int(eng::ui::MovementEventType::START), "idle");
    tile->onPlayEnd(flash(), int(eng::ui::MovementEventType::LOOP_COMPLETE), "idle");
    EXPECT_FALSE(tile->flashReady);
    tile->onPlayEnd(flash(), int(eng::ui::MovementEventType::COMPLETE), "idle");
    EXPECT_TRUE(tile->flashReady);
}

}  // namespace
