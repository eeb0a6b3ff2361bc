/*
 * Checks in which frame the notes of a segment start, which sounds are stopped to stay within a
 * song's note limit, and what becomes of waiting notes when their tile or the screen goes away.
 * Each test writes a short song, starts a classic game, clears the recorded audio calls and then
 * calls the play functions directly, without a tap. Nothing sounds until frames are stepped, so a
 * helper advances time and pairs each new effect with its frame. The clearing comes after the game
 * has started, so that sounds made while the screen is built can't mix in.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/MusicOpern.h"
#include "engine/backend/headless/recording_audio.h"
#include "game/MainGame.h"
#include "game/StandardTiles.h"
#include "game/TileBase.h"
#include "game/Tiles.h"
#include "play_fixture.h"

namespace {

using Kind = eng::RecordingAudio::Kind;

class MainGameNotesTest : public PlayFixture {
  protected:
    // Score row `row`'s first row object on the field.
    Tiles* rowObject(int row) const {
        // Row holders carry their score row plus one as tag, so row 1 is found under tag 2. The
        // cast passes over children that aren't row objects, and a row that isn't on the field
        // gives null.
        for (eng::Node* child : game()->getTileLayer()->getChildren())
            if (child->getTag() == row + 1)
                for (eng::Node* object : child->getChildren())
                    if (auto* tile = dynamic_cast<Tiles*>(object))
                        return tile;
        return nullptr;
    }
    StandardTiles* segmentOf(int row, int segment) const {
        Tiles* tile = rowObject(row);
        // A segment's tag is its index counted from the bottom, so 0 is the lowest. A missing row
        // or segment gives null, which most callers assert on before use.
        return tile ? dynamic_cast<StandardTiles*>(tile->getChildByTag(segment)) : nullptr;
    }
    static std::string noteFile(int midiKey) {
        return MusicOpern::GetInstance()->getMusicName(midiKey);
    }
    // The frame (1 = the first after scheduling) in which a note of `offset`
    // starts: its delay, one 240th of the time a quarter window takes at
    // 1200 pixels per second per unit, counted from the first action step.
    static int startFrame(int offset) {
        const float delay = static_cast<float>(offset) * (H / 4 / 1200) / 240;
        // The small subtraction keeps a delay that ends exactly on a frame from being pushed to
        // the next one by float error. Offset 120 takes 0.1183 s or 7.1 frames, which rounds up to
        // 8 and gives frame 9, while offset 0 gives frame 1.
        return 1 + static_cast<int>(std::ceil(delay * 60 - 1e-4f));
    }
    // Steps `frames` frames; the frame in which each effect started, in order.
    std::vector<std::pair<std::string, int>> playsOver(int frames) {
        std::vector<std::pair<std::string, int>> plays;
        // Effects recorded before the call are skipped, so only new starts are returned and frame
        // numbers count from this call.
        size_t seen = audio().callsOf(Kind::PlayEffect).size();
        for (int frame = 1; frame <= frames; ++frame) {
            stepFrame();
            const std::vector<eng::RecordingAudio::Call> calls = audio().callsOf(Kind::PlayEffect);
            // Several notes can start in one step, and they all get the same frame number in the
            // order they were recorded.
            for (; seen < calls.size(); ++seen)
                plays.emplace_back(calls[seen].path, frame);
        }
        return plays;
    }
};

TEST_F(MainGameNotesTest, NotesOfASegmentStartAfterTheirOwnDelays) {
    TestSong song;
    song.notation = "C4 [C4+E4@120+G4@239|r] D4 ~r";
    writeSongs({song});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    StandardTiles* bottom = segmentOf(1, 0);
    ASSERT_NE(bottom, nullptr);
    audio().clearCalls();

    play->playMusic(bottom);
    EXPECT_TRUE(audio().callsOf(Kind::PlayEffect).empty()) << "offset 0 waits for the next step";
    const auto plays = playsOver(30);
    // C4, E4 and G4 are MIDI keys 60, 64 and 67, expected in frames 1, 9 and 16, so the 30 frames
    // stepped above cover the last one.
    const std::vector<std::pair<std::string, int>> expected = {{noteFile(60), startFrame(0)},
                                                               {noteFile(64), startFrame(120)},
                                                               {noteFile(67), startFrame(239)}};
    EXPECT_EQ(plays, expected);
    EXPECT_EQ(startFrame(120), 9);   // 0.1183 s
    EXPECT_EQ(startFrame(239), 16);  // 0.2357 s
    for (const eng::RecordingAudio::Call& call : audio().callsOf(Kind::PlayEffect)) {
        EXPECT_FALSE(call.loop);
        EXPECT_FLOAT_EQ(call.pitch, 1.0f);
        EXPECT_FLOAT_EQ(call.pan, 0.0f);
        EXPECT_FLOAT_EQ(call.gain, 1.0f);
    }
}

TEST_F(MainGameNotesTest, RestsScheduleNothing) {
    TestSong song;
    song.notation = "C4 [C4|r] D4 ~r";
    writeSongs({song});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    StandardTiles* top = segmentOf(1, 1);
    ASSERT_NE(top, nullptr);
    ASSERT_EQ(top->tileInfos.size(), 1u);
    // A rest is stored as an entry of its own, so the segment isn't empty and playMusic has to
    // leave the entry out itself.
    ASSERT_STREQ(top->tileInfos[0].name, "silence.mp3");
    // The number of actions shows a rest that was scheduled but made no sound, which the audio
    // record alone would miss.
    const size_t actions = play->getNumberOfRunningActions();
    audio().clearCalls();

    play->playMusic(top);
    EXPECT_EQ(play->getNumberOfRunningActions(), actions);
    EXPECT_TRUE(playsOver(20).empty());
}

TEST_F(MainGameNotesTest, BigTileSegmentsSoundTheirOwnNotes) {
    TestSong song;
    song.notation = "C4 {E5|D5@60|r} D4 ~r";
    writeSongs({song});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    const TileRow big = MusicOpern::GetInstance()->getBigTiles().at(1);
    ASSERT_EQ(big.size(), 3u);
    audio().clearCalls();

    play->playBigTileMusci(*big[1]);
    play->playBigTileMusci(*big[2]);
    // Only D5, key 74, may sound: segment 2 is a rest and segment 0 with E5 isn't played. Offset
    // 60 is about 3.55 frames, so the note starts in frame 5.
    const std::vector<std::pair<std::string, int>> expected = {{noteFile(74), startFrame(60)}};
    EXPECT_EQ(playsOver(20), expected);
}

TEST_F(MainGameNotesTest, NoteNumCapsTheNotesListed) {
    struct Case {
        int noteNum;
        std::vector<int> stopped;    // starts (1-based) whose notes were stopped
        std::vector<int> remaining;  // starts still listed
    };
    // With a NoteNum of 3 the third start stops the first note, the fourth the second and the
    // fifth the third, which leaves 4 and 5. With 1 even the newest note is stopped, and zero or a
    // negative number means no limit.
    const Case cases[] = {
        {3, {1, 2, 3}, {4, 5}},  // at most NoteNum - 1 stay listed
        {1, {1, 2, 3, 4, 5}, {}},
        {0, {}, {1, 2, 3, 4, 5}},
        {-2, {}, {1, 2, 3, 4, 5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.noteNum);
        TestSong song;
        song.noteNum = c.noteNum;
        writeSongs({song});
        MainGame* play = startClassic();
        ASSERT_NE(play, nullptr);
        StandardTiles* segment = segmentOf(1, 0);
        ASSERT_NE(segment, nullptr);
        audio().clearCalls();
        for (int i = 0; i < 5; ++i) {
            // Stepping after each play starts the notes one by one, so the order of the ids is the
            // order of the plays.
            play->playMusic(segment);
            stepFrame();
        }
        const auto started = audio().callsOf(Kind::PlayEffect);
        ASSERT_EQ(started.size(), 5u);
        std::vector<unsigned> stopped, remaining;
        for (int start : c.stopped)
            stopped.push_back(started[start - 1].id);
        for (int start : c.remaining)
            remaining.push_back(started[start - 1].id);
        std::vector<unsigned> stops;
        for (const eng::RecordingAudio::Call& call : audio().callsOf(Kind::StopEffect))
            stops.push_back(call.id);
        // The vectors are compared with their order, so the oldest note has to be stopped first.
        EXPECT_EQ(stops, stopped);
        EXPECT_EQ(play->getSoundingEffects(), remaining);
    }
}

TEST_F(MainGameNotesTest, NotesOfOneStepEachStopTheOldest) {
    TestSong song;
    song.noteNum = 2;
    song.notation = "C4 [C4+E4+G4|r] D4 ~r";
    writeSongs({song});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    audio().clearCalls();

    // NoteNum 2 leaves room for one listed note. All three start in the same step: E4 pushes out
    // C4, then G4 pushes out E4.
    play->playMusic(segmentOf(1, 0));
    stepFrame();
    const auto started = audio().callsOf(Kind::PlayEffect);
    ASSERT_EQ(started.size(), 3u);
    EXPECT_EQ(started[0].path, noteFile(60));
    EXPECT_EQ(started[2].path, noteFile(67));
    const auto stops = audio().callsOf(Kind::StopEffect);
    ASSERT_EQ(stops.size(), 2u);
    EXPECT_EQ(stops[0].id, started[0].id);
    EXPECT_EQ(stops[1].id, started[1].id);
    EXPECT_EQ(play->getSoundingEffects(), std::vector<unsigned>{started[2].id});
}

TEST_F(MainGameNotesTest, ANoteOutlivesItsTileButNotThePlayScreen) {
    TestSong song;
    song.notation = "C4 [C4+E4@200|r] [D4@200|r] ~r";
    writeSongs({song});
    MainGame* play = startClassic();
    ASSERT_NE(play, nullptr);
    audio().clearCalls();

    play->playMusic(segmentOf(1, 0));
    // The parent of the row object is its holder, so the whole row leaves the field while E4 still
    // waits for its delay. Both notes must sound all the same.
    rowObject(1)->getParent()->removeFromParent();
    EXPECT_EQ(playsOver(20).size(), 2u);

    // Replaced before its delay ran out: never sounds.
    play->playMusic(segmentOf(2, 0));
    // D4 at offset 200 would start in frame 13, so the 20 frames stepped below are long enough to
    // show that the delay ended with the screen.
    director().replaceScene(eng::Scene::create());
    audio().clearCalls();
    EXPECT_TRUE(playsOver(20).empty());
}

}  // namespace
