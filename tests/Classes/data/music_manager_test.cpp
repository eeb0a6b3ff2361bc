/*
 * Checks MusicManager through the calls recorded by a fake audio engine, so no sound is needed.
 * The first group calls single sounds directly and inspects the recorded paths. The second builds
 * three short demo songs, starts one on a layer and steps the director frame by frame, noting when
 * effects play and when the next song begins. A demo song's step for segment i falls 0.8 + 0.25 i
 * seconds after the start, and the expected frames are worked out from that at 60 frames per
 * second.
 */
#include "data/MusicManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/MusicOpern.h"
#include "engine/scene/scene.h"
#include "music_sandbox.h"
#include "support/director_fixture.h"

namespace {

using Kind = eng::RecordingAudio::Kind;

// Looked up on each call so that no reference is held across MusicManager::release(), which two of
// the tests call before starting a demo.
MusicManager& music() {
    return *MusicManager::getInstance();
}

// --- fixed sounds, button and toy keyboard ------------------------------------

class MusicSoundsTest : public ::testing::Test {
  protected:
    MusicSandbox sandbox_;
};

TEST_F(MusicSoundsTest, EventSoundsPlayOnceAsPlainEffects) {
    // Pairs each method with the file it must play; two of the methods share newBest.wav.
    const std::vector<std::pair<void (MusicManager::*)(), const char*>> cases = {
        {&MusicManager::playGameStart, "music/game_start.mp3"},
        {&MusicManager::playStar, "music/Star.mp3"},
        {&MusicManager::playCountdown, "music/countdown.mp3"},
        {&MusicManager::playGetReward, "music/LingJiang.mp3"},
        {&MusicManager::playNewRecord, "music/newBest.wav"},
        {&MusicManager::playVedioMusic, "music/newBest.wav"},
        {&MusicManager::playUpgradeMusic, "music/levelup.mp3"},
    };
    for (const auto& [play, path] : cases) {
        // Without this the calls of earlier cases would add up and calls[0] would belong to the
        // first case.
        sandbox_.audio().clearCalls();
        (music().*play)();
        const auto& calls = sandbox_.audio().calls();
        ASSERT_EQ(calls.size(), 1u) << path;
        EXPECT_EQ(calls[0].kind, Kind::PlayEffect);
        EXPECT_EQ(calls[0].path, path);
        EXPECT_FALSE(calls[0].loop);
        EXPECT_EQ(calls[0].pitch, 1.0f);
        EXPECT_EQ(calls[0].pan, 0.0f);
        EXPECT_EQ(calls[0].gain, 1.0f);
    }
}

TEST_F(MusicSoundsTest, BackgroundMusicOperations) {
    music().playStartBackground();
    music().stopBackMusic();
    const auto& calls = sandbox_.audio().calls();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].kind, Kind::PlayBackgroundMusic);
    EXPECT_EQ(calls[0].path, "music/CanonPiano.mp3");
    EXPECT_FALSE(calls[0].loop);
    EXPECT_EQ(calls[1].kind, Kind::StopBackgroundMusic);
}

// The click note is taken from the table column of the loaded instrument and prefixed with that
// instrument's folder. One note per column keeps the expected path fixed, however a note is picked
// from the list.
TEST_F(MusicSoundsTest, ButtonPlaysAClickNoteOfTheLoadedInstrument) {
    sandbox_.writeTable("Click_sound.json", R"([{"piano": "C5.mp3", "Ocarina": "G5.mp3"}])");
    music().playButton();  // nothing loaded: no click list
    EXPECT_TRUE(sandbox_.audio().calls().empty());

    MusicOpern::GetInstance()->loadingInstrumentWithID(INSTRUMENT_OCARINA);
    // Drops whatever loading the instrument recorded, leaving the button's own calls.
    sandbox_.audio().clearCalls();
    music().playButton();
    EXPECT_EQ(sandbox_.pathsOf(Kind::PlayEffect),
              std::vector<std::string>{"Instrment_Ocarina/G5.mp3"});

    // The row written above has no column for this instrument, so the button must stay silent even
    // though an instrument is loaded.
    MusicOpern::GetInstance()->loadingInstrumentWithID(INSTRUMENT_CHIPTUNE);  // empty list
    sandbox_.audio().clearCalls();
    music().playButton();
    EXPECT_TRUE(sandbox_.audio().calls().empty());
}

TEST_F(MusicSoundsTest, ToyKeyboardKeys) {
    MusicOpern::GetInstance()->loadingInstrumentWithID(INSTRUMENT_CHIPTUNE);
    // Keys 0 to 7 run up the natural notes from C4 to C5, so key 5 is A4; keys 8 to 11 are sharps.
    // A nullptr path marks a key outside that range, which must play nothing.
    const std::vector<std::pair<int, const char*>> cases = {
        {-1, nullptr},
        {0, "Instrment_FC/C4.mp3"},
        {5, "Instrment_FC/A4.mp3"},
        {7, "Instrment_FC/C5.mp3"},
        {8, "Instrment_FC/C4#.mp3"},
        {9, "Instrment_FC/D4#.mp3"},
        {10, "Instrment_FC/F4#.mp3"},
        {11, "Instrment_FC/G4#.mp3"},
        {12, nullptr},
        {1000, nullptr},
    };
    for (const auto& [key, path] : cases) {
        sandbox_.audio().clearCalls();
        music().playKeybaordMusic(key);
        EXPECT_EQ(sandbox_.pathsOf(Kind::PlayEffect),
                  path ? std::vector<std::string>{path} : std::vector<std::string>{})
            << "key " << key;
    }
}

TEST_F(MusicSoundsTest, DemoSongsComeInAscendingIdOrderWithoutEnd) {
    // Rows are stored as 3, 1, 2 to show that the order comes from the ids. Five updates pass the
    // end once, giving 1, 2, 3, 1, 2.
    sandbox_.writeTable("Covermusic.json", R"([{"id": 3, "music_speed": 30},
        {"id": 1, "music_speed": 10}, {"id": 2, "music_speed": 20}])");
    // There is no current song until the first update.
    EXPECT_EQ(music().getCurCoverData(), nullptr);
    std::vector<int> order;
    for (int i = 0; i < 5; ++i) {
        music().updateCoverMusicData();
        ASSERT_NE(music().getCurCoverData(), nullptr);
        order.push_back(music().getCurCoverData()->id);
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3, 1, 2}));
    EXPECT_EQ(music().getCurCoverData()->music_speed, 20);
}

// --- the demo player, stepped frame by frame ----------------------------------

// Demo songs 1001 "demo_a" and 1002 "demo_b" (music_speed 100) and 1003
// "demo_c" (music_speed 0), on the piano, with note files so plays hand out ids.
class MusicDemoTest : public testing_support::DirectorFixture {
  protected:
    // One recorded effect. The id is the one the audio engine gave the play, which lets a test
    // match a later stop to the note it ended.
    struct Play {
        int frame;  // frames after the start of the test
        std::string path;
        unsigned id;
    };

    void SetUp() override {
        DirectorFixture::SetUp();
        // A demo song is resolved across three tables: cover id 1001 is a Configure ID, which
        // gives MusicID 101, which gives the score name demo_a. All three must agree for a song to
        // sound.
        sandbox_.writeTable("Covermusic.json", R"([{"id": 1001, "music_speed": 100},
            {"id": 1002, "music_speed": 100}, {"id": 1003, "music_speed": 0}])");
        sandbox_.writeTable("Configure.json", R"([{"ID": 1001, "MusicID": 101},
            {"ID": 1002, "MusicID": 102}, {"ID": 1003, "MusicID": 103}])");
        sandbox_.writeTable("Music.json", R"([{"MusicID": 101, "PianoSpectrum": "demo_a"},
            {"MusicID": 102, "PianoSpectrum": "demo_b"},
            {"MusicID": 103, "PianoSpectrum": "demo_c"}])");
        sandbox_.writeNoteFiles("Instrment_Piano/");
        // A: four tiles C4 D4 E4 F4. B: G4, then a long tile A4 B4, then C5.
        // C: four tiles C4 D4 E4 F4.
        sandbox_.writeScore("demo_a",
                            {chapter(60, TILE_MODE_NORMAL), chapter(62, TILE_MODE_NORMAL),
                             chapter(64, TILE_MODE_NORMAL), chapter(65, TILE_MODE_NORMAL)});
        sandbox_.writeScore("demo_b",
                            {chapter(67, TILE_MODE_NORMAL), chapter(69, TILE_MODE_SUB_SEGMENT),
                             chapter(71, TILE_MODE_LONG), chapter(72, TILE_MODE_NORMAL)});
        sandbox_.writeScore("demo_c",
                            {chapter(60, TILE_MODE_NORMAL), chapter(62, TILE_MODE_NORMAL),
                             chapter(64, TILE_MODE_NORMAL), chapter(65, TILE_MODE_NORMAL)});
        // Comes after the tables, note files and scores are written, so that they are in place
        // before the managers are used.
        MusicOpern::GetInstance()->loadingInstrumentWithID(INSTRUMENT_PIANO);
        sandbox_.audio().clearCalls();
        layer_ = eng::Layer::create();
        scene()->addChild(layer_);
    }

    // What the title screen does when it is built: next song, then 1/60 s later
    // the demo on its layer (here at once, at the current frame).
    void startTitleDemo(eng::Node* layer) {
        // Moves on by one song before starting, so a test that has already called
        // updateCoverMusicData twice starts the third song here.
        music().updateCoverMusicData();
        music().setMusicId(layer, [this] { ++listenerCalls_; });
    }

    // Steps `frames` frames, noting the frame of every effect played and of
    // every demo song started.
    void run(int frames) {
        for (int i = 0; i < frames; ++i) {
            // The sizes before the step mark where this frame's new entries begin, so each entry
            // is noted once and with the right frame.
            size_t callsBefore = sandbox_.audio().calls().size();
            size_t logBefore = sandbox_.tables().logLines().size();
            stepFrame();
            // Raised after the step, so effects of the first step are noted as frame 1.
            ++frame_;
            const auto& calls = sandbox_.audio().calls();
            for (size_t c = callsBefore; c < calls.size(); ++c) {
                if (calls[c].kind == Kind::PlayEffect) {
                    plays_.push_back({frame_, calls[c].path, calls[c].id});
                }
            }
            const auto& log = sandbox_.tables().logLines();
            for (size_t l = logBefore; l < log.size(); ++l) {
                // rfind with position 0 matches only at the start of the line, so this is a prefix
                // test; what follows the prefix is the song id.
                if (log[l].rfind(kSongLog, 0) == 0) {
                    songStarts_.push_back({frame_, log[l].substr(kSongLog.size())});
                }
            }
        }
    }

    std::vector<std::string> playedPaths() const {
        std::vector<std::string> paths;
        for (const Play& play : plays_) {
            paths.push_back(play.path);
        }
        return paths;
    }

    // The frame by which something due `seconds` after the start must have
    // happened, `demoStarts` songs into the demo: an action first runs in the
    // frame after it was started, so every chained delay comes a frame or two
    // late.
    static int dueBy(float seconds, int demoStarts = 1) {
        // For 0.8 s and one song this is 48 + 6 = 54. Rounding to the nearest frame keeps float
        // error from losing one.
        return static_cast<int>(seconds * 60 + 0.5f) + kLateFramesPerSong * demoStarts;
    }
    // The frame before which it must not have happened.
    static int dueFrom(float seconds) { return static_cast<int>(seconds * 60 - 0.01f); }

    // Must stay well under the 15 frames of a beat, or a run up to dueBy would reach into the
    // following step.
    static constexpr int kLateFramesPerSong = 6;
    // Must match the logged text byte for byte, since run() finds song starts by this prefix.
    const std::string kSongLog = "当前歌曲ID==========";

    MusicSandbox sandbox_;
    eng::Node* layer_ = nullptr;
    int frame_ = 0;
    int listenerCalls_ = 0;
    std::vector<Play> plays_;
    // Frame and id of songs started while run() was stepping. The song begun by startTitleDemo is
    // logged before that and does not appear here.
    std::vector<std::pair<int, std::string>> songStarts_;
};

TEST_F(MusicDemoTest, SegmentsSoundOnTheirBeatAndTheLastStartsTheNextSong) {
    startTitleDemo(layer_);
    EXPECT_EQ(DataManager::getInstance()->getGameStartData()->configureId, 1001);
    // Covers song A's four steps plus the start-up and first note of song B: 2.45 s is 147 frames,
    // plus 12 for two song starts, so 159.
    run(dueBy(0.8f + 0.25f * 3 + 0.8f + 0.1f, 2));

    // Song A: segment i sounds 0.8 + 0.25 i + 0.1 s after the start, on a
    // steady beat of 15 frames; the fourth never sounds.
    ASSERT_GE(plays_.size(), 4u);
    const std::vector<std::string> songA = {"Instrment_Piano/C4.mp3", "Instrment_Piano/D4.mp3",
                                            "Instrment_Piano/E4.mp3"};
    for (size_t i = 0; i < songA.size(); ++i) {
        EXPECT_EQ(plays_[i].path, songA[i]);
        // The added 0.1 s lies between a segment's step and its note. Segment 2 is due at 1.4 s,
        // frame 84, and accepted from 83 to 90.
        float due = 0.8f + 0.25f * i + 0.1f;
        EXPECT_GE(plays_[i].frame, dueFrom(due)) << "segment " << i;
        EXPECT_LE(plays_[i].frame, dueBy(due)) << "segment " << i;
        if (i > 0) {
            EXPECT_NEAR(plays_[i].frame - plays_[i - 1].frame, 15, 1) << "segment " << i;
        }
    }

    // The last segment's step starts song B at once; B's first note comes
    // 0.8 + 0.1 s later.
    ASSERT_EQ(songStarts_.size(), 1u);
    EXPECT_EQ(songStarts_[0].second, "1002");
    EXPECT_GE(songStarts_[0].first, dueFrom(0.8f + 0.25f * 3));
    EXPECT_LE(songStarts_[0].first, dueBy(0.8f + 0.25f * 3));
    // Song A's last step is 15 frames after the step of segment 2, whose note sounded 6 frames
    // after that step, which leaves 9.
    EXPECT_NEAR(songStarts_[0].first - plays_[2].frame, 15 - 6, 1);
    EXPECT_EQ(DataManager::getInstance()->getGameStartData()->configureId, 1002);
    ASSERT_EQ(plays_.size(), 4u);
    EXPECT_EQ(plays_[3].path, "Instrment_Piano/G4.mp3");
    // Measured from the start of song B, so lateness gathered during song A does not count against
    // it.
    EXPECT_GE(plays_[3].frame - songStarts_[0].first, dueFrom(0.8f + 0.1f));
    EXPECT_LE(plays_[3].frame - songStarts_[0].first, dueBy(0.8f + 0.1f));
    // As many calls as notes heard: three from song A and one from song B.
    EXPECT_EQ(listenerCalls_, 4);
}

TEST_F(MusicDemoTest, WithoutDelayTheLastSegmentIsStillCutOff) {
    music().updateCoverMusicData();
    music().updateCoverMusicData();
    startTitleDemo(layer_);  // 1003, music_speed 0
    // Ends at frame 101, past the last step at about 93 but long before the next song's first
    // note, so the paths below all belong to song 1003. Its successor is 1001 because the list
    // wraps.
    run(dueBy(0.8f + 0.25f * 3) + 2);
    ASSERT_EQ(songStarts_.size(), 1u);
    EXPECT_EQ(songStarts_[0].second, "1001");
    EXPECT_EQ(playedPaths(),
              (std::vector<std::string>{"Instrment_Piano/C4.mp3", "Instrment_Piano/D4.mp3",
                                        "Instrment_Piano/E4.mp3"}));
}

TEST_F(MusicDemoTest, EverySegmentIsOneStepLongTilesIncluded) {
    music().updateCoverMusicData();  // 1001; the title then moves on to 1002
    startTitleDemo(layer_);
    // Stops at frame 90, after the third note at about 84 and before the last step at about 93
    // would start another song.
    run(dueBy(0.8f + 0.25f * 2 + 0.1f));
    // Song B: G4, A4 (sub-segment), B4 (closing), C5 (last, cut off).
    ASSERT_EQ(plays_.size(), 3u);
    EXPECT_EQ(playedPaths(),
              (std::vector<std::string>{"Instrment_Piano/G4.mp3", "Instrment_Piano/A4.mp3",
                                        "Instrment_Piano/B4.mp3"}));
    EXPECT_NEAR(plays_[1].frame - plays_[0].frame, 15, 1);
    EXPECT_NEAR(plays_[2].frame - plays_[1].frame, 15, 1);
}

TEST_F(MusicDemoTest, SixthSoundingNoteStopsTheOldest) {
    std::vector<structMusicOpern> chapters;
    // Nine tiles keep the last step, at about frame 168, beyond the 150 frames run here, so no new
    // song disturbs the counts.
    for (int i = 0; i < 9; ++i) {
        chapters.push_back(chapter(60 + i, TILE_MODE_NORMAL));
    }
    sandbox_.writeScore("demo_a", chapters);
    startTitleDemo(layer_);

    // Collects the ids of all stops so far, so the second check expects both the first and the
    // second note.
    auto stops = [this] {
        std::vector<unsigned> ids;
        for (const auto& call : sandbox_.audio().callsOf(Kind::StopEffect))
            ids.push_back(call.id);
        return ids;
    };
    // The fifth note is due at frame 114 and the run ends at 120, before the sixth at about 129.
    // Five notes may sound together without a stop.
    run(dueBy(0.8f + 0.25f * 4 + 0.1f));
    ASSERT_EQ(plays_.size(), 5u);
    EXPECT_TRUE(stops().empty());

    // One more beat brings exactly one more note, and the oldest gives way to it.
    run(15);
    ASSERT_EQ(plays_.size(), 6u);
    EXPECT_EQ(stops(), std::vector<unsigned>{plays_[0].id});
    EXPECT_FALSE(sandbox_.audio().isEffectActive(plays_[0].id));
    for (size_t i = 1; i < 6; ++i) {
        EXPECT_TRUE(sandbox_.audio().isEffectActive(plays_[i].id)) << "note " << i;
    }

    run(15);
    ASSERT_EQ(plays_.size(), 7u);
    EXPECT_EQ(stops(), (std::vector<unsigned>{plays_[0].id, plays_[1].id}));
    EXPECT_EQ(listenerCalls_, 7);
}

// Chapters with mode 0 join the ones after them up to the closing double row, so these seven
// chapters make four segments.
TEST_F(MusicDemoTest, RestsAreStepsThatSoundNothing) {
    // A chord C4 D4, a double row of three rests, a tile E4, and the last tile.
    sandbox_.writeScore("demo_a",
                        {chapter(60, 0), chapter(62, TILE_MODE_DOUBLE_ROW), chapter(109, 0),
                         chapter(109, 0), chapter(109, TILE_MODE_DOUBLE_ROW),
                         chapter(64, TILE_MODE_NORMAL), chapter(65, TILE_MODE_NORMAL)});
    // Kept as a reference on purpose: the loop below reads the manager's live state through it
    // after each step.
    const NoteInfo& info = music().getNoteInfo();
    EXPECT_FALSE(info.flip);
    EXPECT_EQ(info.noteCount, 1);
    startTitleDemo(layer_);

    // Seen between step k and step k + 1: the first step after start-up
    // leaves flip false, every later one changes it; rests count as notes.
    const std::vector<NoteInfo> afterStep = {{false, 2}, {true, 3}, {false, 1}};
    for (size_t k = 0; k < afterStep.size(); ++k) {
        // Subtracting frame_ turns the target into an absolute frame: the stops are at 54, 69 and
        // 84, each between two steps that are 15 frames apart.
        run(dueBy(0.8f + 0.25f * k) - frame_);
        EXPECT_EQ(info.flip, afterStep[k].flip) << "step " << k;
        EXPECT_EQ(info.noteCount, afterStep[k].noteCount) << "step " << k;
    }

    // Six more frames, to 90, let E4 sound while the last step is still to come.
    run(dueBy(0.8f + 0.25f * 2 + 0.1f) - frame_);
    EXPECT_EQ(playedPaths(),
              (std::vector<std::string>{"Instrment_Piano/C4.mp3", "Instrment_Piano/D4.mp3",
                                        "Instrment_Piano/E4.mp3"}));
    ASSERT_EQ(plays_.size(), 3u);
    // Both notes of the chord belong to one segment and sound in the same frame. E4 follows two
    // beats later, as the rests take up a full beat of their own.
    EXPECT_EQ(plays_[1].frame, plays_[0].frame);
    EXPECT_NEAR(plays_[2].frame - plays_[0].frame, 30, 1);
}

TEST_F(MusicDemoTest, LeavingTheTitleStopsTheDemoAndTheNextTitleGoesOn) {
    startTitleDemo(layer_);  // 1001
    // Ends at frame 75, between the second note at about 69 and the third step at about 78.
    run(dueBy(0.8f + 0.25f + 0.1f));
    ASSERT_EQ(plays_.size(), 2u);
    layer_->removeFromParent();
    // Long enough for the third note and the next song to have come if the demo were still
    // running.
    run(120);
    EXPECT_EQ(plays_.size(), 2u);
    EXPECT_TRUE(songStarts_.empty());

    eng::Node* next = eng::Layer::create();
    scene()->addChild(next);
    // Only the plays are cleared; frame_ runs on, which does no harm as this part compares paths
    // and not frames.
    plays_.clear();
    startTitleDemo(next);  // 1002 in full, then 1003
    // Runs 183 frames: song 1003 reaches its third step at about 171 and would move on at about
    // 186. It has music_speed 0, so no extra 0.1 s is allowed for its notes.
    run(dueBy(0.8f + 0.25f * 3 + 0.8f + 0.25f * 2, 2));
    EXPECT_EQ(DataManager::getInstance()->getGameStartData()->configureId, 1003);
    ASSERT_EQ(songStarts_.size(), 1u);
    EXPECT_EQ(songStarts_[0].second, "1003");
    EXPECT_EQ(playedPaths(),
              (std::vector<std::string>{"Instrment_Piano/G4.mp3", "Instrment_Piano/A4.mp3",
                                        "Instrment_Piano/B4.mp3", "Instrment_Piano/C4.mp3",
                                        "Instrment_Piano/D4.mp3", "Instrment_Piano/E4.mp3"}));
}

TEST_F(MusicDemoTest, StartingADemoCancelsTheNotesOfTheOneBefore) {
    startTitleDemo(layer_);
    // Just after segment 0's step, before its note sounds.
    run(dueFrom(0.8f) + 3);
    ASSERT_TRUE(plays_.empty());
    // Shows that something was left to cancel; otherwise the check after the restart would prove
    // nothing.
    ASSERT_GT(layer_->getNumberOfRunningActions(), 0u);
    startTitleDemo(layer_);  // 1002
    run(dueBy(0.8f + 0.1f));
    // The old C4 would have fallen within these 60 frames, so a single G4 means it was cancelled.
    ASSERT_EQ(plays_.size(), 1u);
    EXPECT_EQ(plays_[0].path, "Instrment_Piano/G4.mp3");
}

TEST_F(MusicDemoTest, NoDemoWithoutDemoSongs) {
    sandbox_.writeTable("Covermusic.json", "[]");
    // SetUp has already used the managers, so the tables are reloaded and MusicManager is released
    // before the changed table is tried.
    sandbox_.tables().reload();
    MusicManager::release();
    GameStartData start;
    // A preset id, so the check below can tell that an empty song list leaves the start data
    // alone.
    start.configureId = 1002;
    DataManager::getInstance()->setGameStartData(start);
    startTitleDemo(layer_);
    EXPECT_EQ(music().getCurCoverData(), nullptr);
    EXPECT_EQ(layer_->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(DataManager::getInstance()->getGameStartData()->configureId, 1002);
    run(120);
    EXPECT_TRUE(plays_.empty());
}

TEST_F(MusicDemoTest, ADemoSongWithoutScoreStaysSilent) {
    // The song resolves through the tables as usual, but no score named missing is ever written.
    sandbox_.writeTable("Music.json", R"([{"MusicID": 101, "PianoSpectrum": "missing"}])");
    sandbox_.tables().reload();
    MusicManager::release();
    startTitleDemo(layer_);
    // Four seconds, well past the 1.55 s after which a normal demo song hands over to the next.
    run(240);
    EXPECT_TRUE(plays_.empty());
    EXPECT_TRUE(songStarts_.empty());  // logged before the frames ran
    EXPECT_EQ(layer_->getNumberOfRunningActions(), 0u);
}

}  // namespace
