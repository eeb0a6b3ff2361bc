/*
 * Checks the moving and playable parts of the title screen in its two styles: the two rows of bars
 * in the fine style and the piano in the classic one. Tiles played through the shared MusicManager
 * reach the bars when a frame is stepped, and touches reach the piano keys. Results are read from
 * the bars' targets and running actions, from the lit key, and from the effect calls recorded by
 * the audio double. Because those calls pile up, tests clear them before each stretch they want to
 * judge.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/MusicManager.h"
#include "data/MusicTypes.h"
#include "engine/base/random.h"
#include "engine/scene/sprite.h"
#include "engine/scene/texture.h"
#include "select/RowSprite.h"
#include "select/StartScene.h"
#include "title_fixture.h"

namespace {

// The title's bodies; without demo songs unless a test asks for them, so the
// only notes and lights are the test's own.
class StartSceneBodiesTest : public TitleFixture {
  protected:
    // The base fixture is set up first and the folder is chosen after it. A test that wants the
    // demo songs replaces the search paths before it shows the title.
    void SetUp() override {
        TitleFixture::SetUp();
        searchFixtureFolder("title_no_demo", 0);
    }

    // The file each keyboard note plays, learnt from the sound front itself.
    std::vector<std::string> keyboardSounds() {
        std::vector<std::string> sounds;
        // Twelve notes: 0 to 7 are the white keys, 8 to 11 the black ones. A key that plays
        // nothing still adds an entry, so a position in the list stays equal to its note.
        for (int key = 0; key < 12; ++key) {
            audio().clearCalls();
            MusicManager::getInstance()->playKeybaordMusic(key);
            const auto played = audio().callsOf(eng::RecordingAudio::Kind::PlayEffect);
            sounds.push_back(played.empty() ? "" : played.back().path);
        }
        // Drops the sounds made while learning, so they are not taken for notes of the test.
        audio().clearCalls();
        return sounds;
    }

    // The keyboard notes played since the last clear, by their files.
    std::vector<int> playedKeys(const std::vector<std::string>& sounds) {
        std::vector<int> keys;
        for (const auto& call : audio().callsOf(eng::RecordingAudio::Kind::PlayEffect)) {
            auto it = std::find(sounds.begin(), sounds.end(), call.path);
            // An effect that is no keyboard note becomes -1 instead of being skipped, so a stray
            // sound makes the comparison fail. The lookup takes the first match, so it relies on
            // each key having its own file.
            keys.push_back(it == sounds.end() ? -1 : int(it - sounds.begin()));
        }
        return keys;
    }
};

// The notes are all alike, since the bar tests depend only on how many there are.
structStandardTile tileOf(int notes) {
    structStandardTile tile;
    for (int i = 0; i < notes; ++i) {
        auto note = std::make_shared<structMusicSingle>();
        note->name = "Instrment_Piano/C4.mp3";
        tile.notes.push_back(note);
    }
    return tile;
}

bool showsImage(const eng::Sprite* sprite, const std::string& path) {
    const std::string& name = sprite->getTexture()->getPath();
    // Compares the end of the path only, so the folder the image was found in does not matter. The
    // length check must come first: with a shorter name the subtraction would wrap around and
    // compare() would throw.
    return name.size() >= path.size() &&
           name.compare(name.size() - path.size(), path.size(), path) == 0;
}

TEST_F(StartSceneBodiesTest, TheBarsFrameTheScreenBehindTheLayout) {
    returningPlayer(STYLE_FINE);
    StartScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    for (int key = 1; key <= StartScene::kBarsPerRow; ++key) {
        SCOPED_TRACE(key);
        RowSprite* lower = title->getLowerBar(key);
        RowSprite* upper = title->getUpperBar(key);
        ASSERT_NE(lower, nullptr);
        ASSERT_NE(upper, nullptr);
        // Bars are 40 apart and placed by their centres: key 1 is at 20, key 16 at 620.
        const float x = 20 + 40 * float(key - 1);
        EXPECT_EQ(lower->getPosition(), eng::Vec2(x, 10));
        EXPECT_EQ(upper->getPosition(), eng::Vec2(x, 1136 - 10));
        EXPECT_EQ(lower->getCount(), 16);
        EXPECT_EQ(upper->getCount(), 12);
        EXPECT_FLOAT_EQ(upper->getScaleY(), -1) << "the upper row hangs down";
        EXPECT_EQ(lower->getLocalZOrder(), -1);
        EXPECT_EQ(upper->getLocalZOrder(), -1);
    }
    // Keys run from 1 to 16, and the numbers just outside give null.
    EXPECT_EQ(title->getLowerBar(0), nullptr);
    EXPECT_EQ(title->getLowerBar(17), nullptr);
}

// Every note of a new demo tile gives five pushes to random bars of each
// row: 6 to 10 segments below, 5 to 10 above, never past a bar's count.
TEST_F(StartSceneBodiesTest, ANewDemoTileKicksFivePushesPerNoteIntoEachRow) {
    returningPlayer(STYLE_FINE);
    StartScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    stepFrame();  // the demo start: the bars listen from now on
    MusicManager* music = MusicManager::getInstance();
    const structStandardTile tile = tileOf(3);
    eng::Node* notes = eng::Node::create();  // the tile's notes never sound
    music->playMusic(tile, notes);
    // The title notices a new tile by a change of flip, so the test needs it true after the title
    // last saw false. If the first play leaves it false, one frame lets the title see that, and
    // the second play turns it over.
    if (!music->getNoteInfo().flip) {
        stepFrame();  // a tile that matches the title's last look kicks nothing
        music->playMusic(tile, notes);
    }
    std::map<int, int> lower, upper;  // expected targets by bar key
    for (int key = 1; key <= StartScene::kBarsPerRow; ++key) {
        // The expected values start from the present targets. No bar may be moving yet, or the
        // count of actions below would include older ones.
        lower[key] = title->getLowerBar(key)->getTarget();
        upper[key] = title->getUpperBar(key)->getTarget();
        ASSERT_EQ(title->getLowerBar(key)->getNumberOfRunningActions(), 0u);
    }

    constexpr uint64_t kSeed = 20;
    // Both generators start from one seed, so the local one foretells what the title will draw.
    // This holds only while the title draws in the same order as the loop below and nothing else
    // draws before it in that frame.
    eng::random().seed(kSeed);
    eng::Random draws(kSeed);
    int pushedTwice = 0;
    std::map<int, int> lowerPushes;
    // Three notes with five pushes each make 15 rounds. A round draws the lower bar, its push, the
    // upper bar and its push; swapping any two would shift all later numbers.
    for (int push = 0; push < 15; ++push) {
        const int lowerKey = draws.intInRange(1, 16);
        // Pushes add to the target and stop at the bar's count: 8 plus a push of 10 gives 16, not
        // 18.
        lower[lowerKey] = std::min(lower[lowerKey] + draws.intInRange(6, 10), 16);
        // Adds one when a bar gets its second push, so it counts the bars pushed more than once.
        // Without such a bar the single-action check below would prove little.
        pushedTwice += ++lowerPushes[lowerKey] == 2;
        const int upperKey = draws.intInRange(1, 16);
        upper[upperKey] = std::min(upper[upperKey] + draws.intInRange(5, 10), 12);
    }
    stepFrame();
    EXPECT_GT(pushedTwice, 0) << "the seed pushes a bar more than once";
    for (int key = 1; key <= StartScene::kBarsPerRow; ++key) {
        SCOPED_TRACE(key);
        EXPECT_EQ(title->getLowerBar(key)->getTarget(), lower[key]);
        EXPECT_EQ(title->getUpperBar(key)->getTarget(), upper[key]);
        // count() on a map is 0 or 1, so a bar pushed three times must still run just one action.
        EXPECT_EQ(title->getLowerBar(key)->getNumberOfRunningActions(), lowerPushes.count(key))
            << "a pushed bar moves, one step at a time";
    }

    // With the same seed, a second kick would draw the same bars again and raise those still below
    // their limit. The check is "at most" because a target may already have fallen.
    eng::random().seed(kSeed);
    stepFrame();
    for (int key = 1; key <= StartScene::kBarsPerRow; ++key) {
        EXPECT_LE(title->getLowerBar(key)->getTarget(), lower[key]) << "the same tile kicks once";
    }
}

TEST_F(StartSceneBodiesTest, AToggleLeftSetByAnEarlierTitleKicksOnTheFirstFrame) {
    returningPlayer(STYLE_FINE);
    MusicManager* music = MusicManager::getInstance();
    eng::Node* notes = eng::Node::create();
    music->playMusic(tileOf(1), notes);
    // Leaves flip true before any title exists, playing a second tile if the first one turned it
    // false.
    if (!music->getNoteInfo().flip) {
        music->playMusic(tileOf(1), notes);
    }
    StartScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    auto movingBars = [title] {
        int moving = 0;
        for (int key = 1; key <= StartScene::kBarsPerRow; ++key) {
            // Counts bars, not actions: each one adds 1 at most.
            moving += title->getLowerBar(key)->getNumberOfRunningActions() > 0;
        }
        return moving;
    };
    EXPECT_EQ(movingBars(), 0);
    stepFrames(2);  // the demo start, then the first update
    EXPECT_GT(movingBars(), 0);
    // One note gives five pushes to the lower row. Some may hit the same bar, so five is the upper
    // limit.
    EXPECT_LE(movingBars(), 5);
}

TEST_F(StartSceneBodiesTest, ThePianoPlaysEachKeyTheFingerEntersOnce) {
    returningPlayer(STYLE_CLASSIC);
    StartScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    const std::vector<eng::Sprite*>& white = title->getWhiteKeys();
    const std::vector<eng::Sprite*>& black = title->getBlackKeys();
    ASSERT_EQ(white.size(), 8u);
    ASSERT_EQ(black.size(), 4u);
    const std::vector<std::string> sounds = keyboardSounds();

    const eng::Rect black0 = black[0]->getBoundingBox();
    const eng::Rect white1 = white[1]->getBoundingBox();
    // A point of black key 0 that white key 1 also covers.
    const eng::Vec2 overlap(black0.getMinX() + 4, black0.getMinY() + 10);
    // If the two keys did not overlap here, the first case would not show that the black key wins.
    ASSERT_TRUE(white1.containsPoint(overlap));
    // Height 40 lies below the black keys, so such a point meets a white key only.
    auto lowOn = [&white](int key) {
        return eng::Vec2(white[size_t(key)]->getBoundingBox().getMidX(), 40);
    };
    // The share runs from 0 at the key's left edge to 1 at its right edge.
    auto lowAt = [&white](int key, float share) {
        const eng::Rect box = white[size_t(key)]->getBoundingBox();
        return eng::Vec2(box.getMinX() + box.size.width * share, 40);
    };
    struct Case {
        const char* what;
        std::vector<eng::Vec2> path;  // down, then moves
        std::vector<int> notes;
        int litAtTheEnd;  // keyboard note of the lit key
    };
    // The slide visits keys 1, 1, 2, 2, 3 and must sound 1, 2, 3, because a note plays only on
    // entering a key. In the last case the finger jumps from key 0 to key 7, and the keys between
    // stay silent.
    const Case cases[] = {
        {"a black key over a white key", {overlap}, {8}, 8},
        {"a slide across three white keys",
         {lowAt(1, 0.2f), lowAt(1, 0.8f), lowAt(2, 0.3f), lowAt(2, 0.7f), lowAt(3, 0.5f)},
         {1, 2, 3},
         3},
        {"moving within the lit key", {lowOn(2), lowAt(2, 0.1f), lowAt(2, 0.9f)}, {2}, 2},
        {"down from a black key onto the white key under it",
         {eng::Vec2(overlap.x, overlap.y + 40), overlap, eng::Vec2(overlap.x, 40)},
         {8, 1},
         1},
        {"the first and the last key", {lowOn(0), lowOn(7)}, {0, 7}, 7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        touchDown(1, c.path.front());
        for (size_t i = 1; i < c.path.size(); ++i) {
            touchMove(1, c.path[i]);
        }
        EXPECT_EQ(playedKeys(sounds), c.notes);
        ASSERT_NE(title->getLitKey(), nullptr);
        const bool whiteLit = c.litAtTheEnd < 8;
        // Notes from 8 on are black keys, so note 8 is black[0].
        EXPECT_EQ(title->getLitKey(),
                  whiteLit ? white[size_t(c.litAtTheEnd)] : black[size_t(c.litAtTheEnd - 8)]);
        // The first and the last white key have images of their own, lit as well as unlit.
        EXPECT_TRUE(showsImage(title->getLitKey(),
                               c.litAtTheEnd == 0   ? "Sp_QL_GQ06.png"
                               : c.litAtTheEnd == 7 ? "Sp_QL_GQ08.png"
                               : whiteLit           ? "Sp_QL_GQ07.png"
                                                    : "Sp_QL_GQ09.png"));
        touchUp(1);
        EXPECT_EQ(title->getLitKey(), nullptr) << "lifting unlights";
        // All keys are checked, not just the last one, so a key left lit earlier on the path is
        // found too.
        for (size_t i = 0; i < white.size(); ++i) {
            EXPECT_TRUE(showsImage(white[i], i == 0   ? "Sp_QL_GQ02.png"
                                             : i == 7 ? "Sp_QL_GQ04.png"
                                                      : "Sp_QL_GQ03.png"));
        }
        for (eng::Sprite* key : black) {
            EXPECT_TRUE(showsImage(key, "Sp_QL_GQ05.png"));
        }
        audio().clearCalls();
    }
}

// With the shipped demo songs: each demo note lights a key, until the first
// touch on the piano ends the demo for good; the piano still plays.
TEST_F(StartSceneBodiesTest, TheFirstTouchOnThePianoEndsTheDemo) {
    eng::FileUtils& files = eng::FileUtils::instance();
    // Replaces the folder list from SetUp(), and must come before showTitle() so that the title
    // finds the demo songs.
    files.setSearchPaths({files.getResourceRoot(), files.getGeneratedRoot()});
    returningPlayer(STYLE_CLASSIC);
    StartScene* title = showTitle();
    ASSERT_NE(title, nullptr);
    const std::vector<std::string> sounds = keyboardSounds();
    int litFrames = 0;
    for (int frame = 0; frame < 120; ++frame) {
        stepFrame();
        // Counts frames with a lit key, since a light may be off again at any single moment.
        litFrames += title->getLitKey() != nullptr;
    }
    EXPECT_GT(litFrames, 0) << "demo notes light keys";
    EXPECT_FALSE(audio().callsOf(eng::RecordingAudio::Kind::PlayEffect).empty());

    const eng::Vec2 key3(title->getWhiteKeys()[3]->getBoundingBox().getMidX(), 40);
    touchDown(1, key3);
    // The demo runs as an action on the title, so none may be left once the piano is touched.
    EXPECT_EQ(title->getNumberOfRunningActions(), 0u);
    touchUp(1);
    // Drops the demo's notes and the touch's own, so any effect in the next five seconds would
    // come from the demo.
    audio().clearCalls();
    stepSeconds(5);
    EXPECT_TRUE(audio().callsOf(eng::RecordingAudio::Kind::PlayEffect).empty())
        << "no demo note after the touch";
    EXPECT_EQ(title->getLitKey(), nullptr) << "and no light";
    tap(key3);
    // Exactly one note, which also shows that no demo note slips in beside it.
    EXPECT_EQ(playedKeys(sounds), std::vector<int>{3});
}

}  // namespace
