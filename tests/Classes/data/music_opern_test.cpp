/*
 * Checks how MusicOpern turns key numbers into sound paths, swaps instrument sound sets and parses
 * the song the game state points to. The fixtures own a MusicSandbox, which writes tables and
 * scores and records audio calls, while the objects under test are singletons. A parse draws on
 * state set beforehand: the loaded instrument gives the note folder, DataManager holds the pending
 * catalogue song, and DekaronDataManager holds the game type, challenge list and chosen challenge.
 * So a test sets those first, calls analyticalData and then reads the chapters, segments and rows
 * it left.
 */
#include "data/MusicOpern.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/DataManager.h"
#include "data/DekaronDataManager.h"
#include "data/JsonManager.h"
#include "data/MusicNoteTable.h"
#include "engine/base/random.h"
#include "music_sandbox.h"

namespace {

using Kind = eng::RecordingAudio::Kind;

// Builds the full list of sound files expected for one instrument: keys 21 to 108 give 88 notes
// under the folder, and silence.mp3 makes 89. The order matters, since callers compare the list
// element by element with the recorded calls.
std::vector<std::string> notePaths(const std::string& folder) {
    std::vector<std::string> paths;
    for (int key = kFirstNoteKey; key <= kLastNoteKey; ++key) {
        paths.push_back(folder + noteFileName(key));
    }
    // Silence is shared by the instruments, so its path takes no folder prefix. It stands last
    // because its key, 109, follows the highest note.
    paths.push_back("silence.mp3");
    return paths;
}

// --- note table and instrument loading ---------------------------------------

class MusicNoteTableTest : public ::testing::Test {
  protected:
    MusicOpern& opern() { return *MusicOpern::GetInstance(); }
    MusicSandbox sandbox_;
};

TEST_F(MusicNoteTableTest, NoteNamesFollowTheKeyboard) {
    opern().loadingInstrumentWithID(INSTRUMENT_PIANO);
    // Covers both ends of the table and the places where naming can slip. A sharp puts its mark
    // after the octave, so 61 is C4#, and the octave number steps up at C, so 59 is B3 and 60 is
    // C4. Key 109 is the silent note, and keys outside 21 to 109 give an empty string.
    const std::vector<std::pair<int, std::string>> cases = {
        {20, ""},
        {21, "Instrment_Piano/A0.mp3"},
        {22, "Instrment_Piano/A0#.mp3"},
        {23, "Instrment_Piano/B0.mp3"},
        {24, "Instrment_Piano/C1.mp3"},
        {59, "Instrment_Piano/B3.mp3"},
        {60, "Instrment_Piano/C4.mp3"},
        {61, "Instrment_Piano/C4#.mp3"},
        {69, "Instrment_Piano/A4.mp3"},
        {70, "Instrment_Piano/A4#.mp3"},
        {107, "Instrment_Piano/B7.mp3"},
        {108, "Instrment_Piano/C8.mp3"},
        {109, "silence.mp3"},
        {110, ""},
        {0, ""},
        {-61, ""},
    };
    for (const auto& [key, path] : cases) {
        EXPECT_EQ(opern().getMusicName(key), path) << "key " << key;
    }
}

// Walks one MusicOpern through several loads, so each step starts from the folder the step before
// left. That makes the last one telling: id 104 is recorded as loaded, yet names still come from
// the Ocarina folder.
TEST_F(MusicNoteTableTest, EachInstrumentHasItsFolder) {
    EXPECT_EQ(opern().getMusicName(60), "");  // nothing loaded yet
    EXPECT_EQ(opern().getDocument(), "");

    opern().loadingInstrumentWithID(INSTRUMENT_CHIPTUNE);
    EXPECT_EQ(opern().getMusicName(61), "Instrment_FC/C4#.mp3");
    EXPECT_EQ(opern().getMusicName(109), "silence.mp3");
    EXPECT_EQ(opern().getMusicName(20), "");
    EXPECT_EQ(opern().getMusicName(110), "");
    EXPECT_EQ(opern().getDocument(), "Instrment_FC/");

    opern().loadingInstrumentWithID(INSTRUMENT_OCARINA);
    EXPECT_EQ(opern().getMusicName(61), "Instrment_Ocarina/C4#.mp3");

    // An unknown instrument keeps the folder it found.
    opern().loadingInstrumentWithID(104);
    EXPECT_EQ(opern().getLoadedInstrument(), 104);
    EXPECT_EQ(opern().getDocument(), "Instrment_Ocarina/");
    EXPECT_EQ(opern().getMusicName(61), "Instrment_Ocarina/C4#.mp3");
}

TEST_F(MusicNoteTableTest, LoadingUnloadsTheOldSetThenPreloadsTheNewInKeyOrder) {
    // The first load unloads nothing.
    opern().loadingInstrumentWithID(INSTRUMENT_PIANO);
    EXPECT_EQ(sandbox_.pathsOf(Kind::UnloadEffect), std::vector<std::string>{});
    EXPECT_EQ(sandbox_.pathsOf(Kind::PreloadEffect), notePaths("Instrment_Piano/"));
    // Drops the calls of the first load, so that the checks below see only what later loads add.
    sandbox_.audio().clearCalls();

    // The loaded one again: nothing.
    opern().loadingInstrumentWithID(INSTRUMENT_PIANO);
    EXPECT_TRUE(sandbox_.audio().calls().empty());

    opern().loadingInstrumentWithID(INSTRUMENT_OCARINA);
    const auto& calls = sandbox_.audio().calls();
    // A switch makes 89 unloads followed by 89 preloads. The loop pairs index i with 89 + i to
    // prove that the two groups do not interleave, which pathsOf cannot show because it filters by
    // kind.
    ASSERT_EQ(calls.size(), 2 * 89u);
    for (size_t i = 0; i < 89; ++i) {
        EXPECT_EQ(calls[i].kind, Kind::UnloadEffect) << i;
        EXPECT_EQ(calls[89 + i].kind, Kind::PreloadEffect) << i;
    }
    EXPECT_EQ(sandbox_.pathsOf(Kind::UnloadEffect), notePaths("Instrment_Piano/"));
    EXPECT_EQ(sandbox_.pathsOf(Kind::PreloadEffect), notePaths("Instrment_Ocarina/"));
}

// infoMusicMap takes the instrument from DataManager and, unlike loadingInstrumentWithID, does not
// skip one that is already loaded: the second call unloads and preloads the same 89 files.
TEST_F(MusicNoteTableTest, InfoMusicMapReloadsTheChosenInstrumentEvenWhenLoaded) {
    DataManager::getInstance()->setInstrument(INSTRUMENT_CHIPTUNE);
    opern().infoMusicMap();
    EXPECT_EQ(opern().getLoadedInstrument(), INSTRUMENT_CHIPTUNE);
    sandbox_.audio().clearCalls();

    opern().infoMusicMap();
    EXPECT_EQ(sandbox_.pathsOf(Kind::UnloadEffect), notePaths("Instrment_FC/"));
    EXPECT_EQ(sandbox_.pathsOf(Kind::PreloadEffect), notePaths("Instrment_FC/"));
}

// The answer compares two separate values, the instrument loaded in MusicOpern and the one chosen
// in DataManager. Loading the Ocarina moves only the first, so they differ until setInstrument
// brings the choice into line, which needs no reload.
TEST_F(MusicNoteTableTest, AfreshLoadingWhenTheLoadedIsNotTheChosen) {
    EXPECT_TRUE(opern().isAfreshLoadingInstrument());  // nothing loaded
    opern().infoMusicMap();
    EXPECT_FALSE(opern().isAfreshLoadingInstrument());
    opern().loadingInstrumentWithID(INSTRUMENT_OCARINA);  // a trial
    EXPECT_TRUE(opern().isAfreshLoadingInstrument());
    DataManager::getInstance()->setInstrument(INSTRUMENT_OCARINA);
    EXPECT_FALSE(opern().isAfreshLoadingInstrument());
}

TEST_F(MusicNoteTableTest, RandomClickNoteOfTheLoadedInstrument) {
    // Only the first record has an fc entry, so the chiptune list holds one name and each draw
    // must give it, while the piano list holds three.
    sandbox_.writeTable("Click_sound.json",
                        R"([{"piano": "C5.mp3", "fc": "E5.mp3"}, {"piano": "D5.mp3"},
                            {"piano": "E5.mp3"}])");
    EXPECT_EQ(opern().getRandMusicName(), "");  // nothing loaded: empty list

    opern().loadingInstrumentWithID(INSTRUMENT_CHIPTUNE);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(opern().getRandMusicName(), "Instrment_FC/E5.mp3");
    }

    opern().loadingInstrumentWithID(INSTRUMENT_PIANO);
    const std::vector<std::string> clicks = {"C5.mp3", "D5.mp3", "E5.mp3"};
    // A second generator with the same seed predicts the draws. The shared one is seeded after the
    // chiptune draws, so both start level, and they stay level only if each getRandMusicName call
    // takes exactly one number. The index is that number modulo 3: a draw of 7 would pick index 1,
    // D5.mp3.
    eng::Random expected(42);
    eng::random().seed(42);
    for (int i = 0; i < 8; ++i) {
        EXPECT_EQ(opern().getRandMusicName(),
                  "Instrment_Piano/" + clicks[static_cast<size_t>(expected.lrand48()) % 3]);
    }

    opern().loadingInstrumentWithID(INSTRUMENT_OCARINA);  // no column of its own
    EXPECT_EQ(opern().getRandMusicName(), "");
}

// --- choosing and parsing a song ----------------------------------------------

// Catalogue 1001 -> song 101 "first"; 1002 -> song 102 "second"; challenge
// songs 1101..1103 (HandSpeed) -> songs 151..153, 2001 (ZeroError) -> 102.
// Every score's first note tells which song was parsed.
class MusicParseTest : public ::testing::Test {
  protected:
    // Besides the good records the tables hold broken links for the failure tests: 1003 points to
    // song 199 and 2002 to song 198, neither of them in Music.json, and 1004 reaches song 104,
    // whose score file is not written.
    void SetUp() override {
        sandbox_.writeTable("Configure.json", R"([{"ID": 1001, "MusicID": 101},
            {"ID": 1002, "MusicID": 102}, {"ID": 1003, "MusicID": 199},
            {"ID": 1004, "MusicID": 104}])");
        sandbox_.writeTable("Music.json", R"([
            {"MusicID": 101, "PianoSpectrum": "first"},
            {"MusicID": 102, "PianoSpectrum": "second"},
            {"MusicID": 104, "PianoSpectrum": "not_there"},
            {"MusicID": 151, "PianoSpectrum": "fast_a"},
            {"MusicID": 152, "PianoSpectrum": "fast_b"},
            {"MusicID": 153, "PianoSpectrum": "fast_c"}])");
        sandbox_.writeTable("CompetitiveMode.json", R"([
            {"ID": 1101, "MusicID": 151, "Type": 101}, {"ID": 1102, "MusicID": 152, "Type": 101},
            {"ID": 1103, "MusicID": 153, "Type": 101}, {"ID": 2001, "MusicID": 102, "Type": 102},
            {"ID": 2002, "MusicID": 198, "Type": 102}])");
        // Four chapters that make three tiles: note 62 has mode 0 and makes no tile of its own, so
        // it waits and joins the double row at 64. Duration 725 gives an offset of 5, the rest
        // after three times 240.
        sandbox_.writeScore(
            "first", {chapter(60, TILE_MODE_NORMAL, 16, 725), chapter(62, 0),
                      chapter(64, TILE_MODE_DOUBLE_ROW, 15), chapter(109, TILE_MODE_HIDDEN, 13)});
        sandbox_.writeScore("second", {chapter(70, TILE_MODE_NORMAL)});
        sandbox_.writeScore("fast_a", {chapter(81, TILE_MODE_NORMAL)});
        sandbox_.writeScore("fast_b", {chapter(82, TILE_MODE_NORMAL)});
        sandbox_.writeScore("fast_c", {chapter(83, TILE_MODE_NORMAL)});
        // Note names are resolved while a song is parsed, so an instrument has to be loaded before
        // the first parse.
        opern().loadingInstrumentWithID(INSTRUMENT_PIANO);
        // Comes after the writes above, because the tables are read here. A test that rewrites one
        // later has to call reload.
        DataManager::getInstance();  // loads the tables (and logs) now
    }

    MusicOpern& opern() { return *MusicOpern::GetInstance(); }
    DekaronDataManager& challenges() { return *DekaronDataManager::getInstance(); }

    // The catalogue id and the game type must both be in place before analyticalData, which finds
    // the score in two hops: for 1001, Configure gives MusicID 101, and Music gives the score name
    // "first" for 101.
    void parseClassic(int configureId) {
        GameStartData start;
        start.configureId = configureId;
        DataManager::getInstance()->setGameStartData(start);
        challenges().setGameType(GameType::Classic);
        opern().analyticalData();
    }

    // The first note of the parsed song, "" for an empty song.
    std::string firstNote() {
        // Only the row list is checked for being empty. That is enough for the scores written
        // here, whose tiles each hold at least one note.
        const auto& rows = opern().getBigTiles();
        return rows.empty() ? "" : rows[0][0]->notes[0]->name;
    }

    MusicSandbox sandbox_;
};

TEST_F(MusicParseTest, ClassicParsesThePendingCatalogueSong) {
    sandbox_.tables().clearLog();
    parseClassic(1001);

    const std::string path = (sandbox_.tables().root() / "musicXML/first.xml").string();
    EXPECT_EQ(sandbox_.tables().logLines(), std::vector<std::string>{"str=============" + path});
    EXPECT_EQ(opern().getChapterList().size(), 4u);
    EXPECT_EQ(opern().getSegmentList().size(), 3u);
    const auto& rows = opern().getBigTiles();
    ASSERT_EQ(rows.size(), 3u);

    const structStandardTile& start = *rows[0][0];
    EXPECT_TRUE(start.isRowEnd);
    EXPECT_EQ(start.spaceCode, 16);
    ASSERT_EQ(start.notes.size(), 1u);
    EXPECT_EQ(start.notes[0]->name, "Instrment_Piano/C4.mp3");
    EXPECT_EQ(start.notes[0]->offset, 5);

    const structStandardTile& chord = *rows[1][0];
    EXPECT_TRUE(chord.isDoubleRow);
    ASSERT_EQ(chord.notes.size(), 2u);
    EXPECT_EQ(chord.notes[0]->name, "Instrment_Piano/D4.mp3");
    EXPECT_EQ(chord.notes[1]->name, "Instrment_Piano/E4.mp3");

    EXPECT_TRUE(rows[2][0]->isHidden);
    EXPECT_EQ(rows[2][0]->notes[0]->name, "silence.mp3");
}

TEST_F(MusicParseTest, EachParseReplacesTheSongWhole) {
    parseClassic(1001);
    parseClassic(1002);
    EXPECT_EQ(opern().getChapterList().size(), 1u);
    EXPECT_EQ(opern().getSegmentList().size(), 1u);
    ASSERT_EQ(opern().getBigTiles().size(), 1u);
    EXPECT_EQ(firstNote(), "Instrment_Piano/A4#.mp3");
}

TEST_F(MusicParseTest, MissingRecordsOrScoresGiveAnEmptySong) {
    sandbox_.writeTable("Configure.json", R"([{"ID": 1001, "MusicID": 101},
        {"ID": 1003, "MusicID": 199}, {"ID": 1004, "MusicID": 104}, {"ID": 1005, "MusicID": 105},
        {"ID": 1006, "MusicID": 106}])");
    sandbox_.writeTable("Music.json", R"([{"MusicID": 101, "PianoSpectrum": "first"},
        {"MusicID": 104, "PianoSpectrum": "not_there"},
        {"MusicID": 105, "PianoSpectrum": "empty"},
        {"MusicID": 106, "PianoSpectrum": "garbage"}])");
    sandbox_.tables().write("musicXML/empty.xml", "");
    // Holds a complete chapter but no closing musicXML tag, so the whole score must be refused
    // rather than kept up to the break.
    sandbox_.tables().write("musicXML/garbage.xml", "<musicXML><chapter TileMode=\"100\"/>");
    // SetUp has loaded the old tables already, so the new ones count only after a reload.
    sandbox_.tables().reload();
    struct Case {
        int configureId;
        const char* what;
    };
    for (const Case& c :
         {Case{1999, "no catalogue record"}, Case{1003, "no song record"},
          Case{1004, "no score file"}, Case{1005, "empty score"}, Case{1006, "broken score"}}) {
        // Each round parses a good song first. The empty lists afterwards then prove that the
        // failed parse cleared them, not that they were empty from the start.
        parseClassic(1001);
        ASSERT_FALSE(opern().getBigTiles().empty());
        parseClassic(c.configureId);
        EXPECT_TRUE(opern().getChapterList().empty()) << c.what;
        EXPECT_TRUE(opern().getSegmentList().empty()) << c.what;
        EXPECT_TRUE(opern().getBigTiles().empty()) << c.what;
    }
}

// With no file to resolve to, the log shows the relative path, unlike the full path under the
// sandbox root that is logged for a score that is found.
TEST_F(MusicParseTest, MissingScoreLogsItsPath) {
    sandbox_.tables().clearLog();
    parseClassic(1004);
    EXPECT_EQ(sandbox_.tables().logLines(),
              std::vector<std::string>{"str=============musicXML/not_there.xml"});
}

TEST_F(MusicParseTest, HandSpeedRunsThroughItsSongsWithoutEnd) {
    // Fills the challenge list from the CompetitiveMode records of this game type, here 1101 to
    // 1103. analyticalData then walks that list, one entry a call.
    challenges().setCurIDWithType(GameType::HandSpeed);
    ASSERT_EQ(challenges().getAllDekaronID(), (std::vector<int>{1101, 1102, 1103}));
    challenges().setGameType(GameType::HandSpeed);
    opern().initAnalyticalData();

    struct Step {
        int playIndex;
        int competitiveId;
        const char* firstNote;
    };
    // playIndex is the position just parsed, and the hand speed index is the one to parse next.
    // After the third song the latter stands at 3, past the end, and only the following parse
    // wraps it to 0.
    const std::vector<Step> steps = {{0, 1101, "Instrment_Piano/A5.mp3"},
                                     {1, 1102, "Instrment_Piano/A5#.mp3"},
                                     {2, 1103, "Instrment_Piano/B5.mp3"},
                                     {0, 1101, "Instrment_Piano/A5.mp3"},
                                     {1, 1102, "Instrment_Piano/A5#.mp3"}};
    for (size_t i = 0; i < steps.size(); ++i) {
        opern().analyticalData();
        EXPECT_EQ(opern().getPlayIndex(), steps[i].playIndex) << "parse " << i;
        EXPECT_EQ(opern().getHandSpeedIndex(), steps[i].playIndex + 1) << "parse " << i;
        EXPECT_EQ(opern().getCurDekronID(), steps[i].competitiveId) << "parse " << i;
        ASSERT_NE(opern().getCurCompetitive(), nullptr);
        EXPECT_EQ(opern().getCurCompetitive()->ID, steps[i].competitiveId) << "parse " << i;
        EXPECT_EQ(firstNote(), steps[i].firstNote) << "parse " << i;
    }

    // The loop stops after the second song of a round, so the next parse would take the third.
    // Getting position 0 instead shows that initAnalyticalData restarts the list.
    opern().initAnalyticalData();
    opern().analyticalData();
    EXPECT_EQ(opern().getPlayIndex(), 0);
    EXPECT_EQ(firstNote(), "Instrment_Piano/A5.mp3");
}

// 2002 names a Music record that does not exist, 2999 no CompetitiveMode
// record at all: each gives an empty song and the next parse goes on.
TEST_F(MusicParseTest, HandSpeedMovesPastASongWithoutItsRecords) {
    challenges().setGameType(GameType::HandSpeed);
    // Sets the list by hand instead of filling it from the table, which is what lets in an id such
    // as 2999 that has no record.
    challenges().setCurDekaronID({1101, 2002, 2999, 1103});
    opern().initAnalyticalData();

    struct Step {
        int handSpeedIndex;  // after the parse
        int playIndex;
        const char* firstNote;
    };
    // The hand speed index moves on even when a parse fails, or the run would stick at the bad
    // entry. playIndex moves only when a song is found: it stays 0 through entries 1 and 2, then
    // jumps to 3.
    const std::vector<Step> steps = {{1, 0, "Instrment_Piano/A5.mp3"},
                                     {2, 0, ""},
                                     {3, 0, ""},
                                     {4, 3, "Instrment_Piano/B5.mp3"},
                                     {1, 0, "Instrment_Piano/A5.mp3"}};
    for (size_t i = 0; i < steps.size(); ++i) {
        opern().analyticalData();
        EXPECT_EQ(opern().getHandSpeedIndex(), steps[i].handSpeedIndex) << "parse " << i;
        EXPECT_EQ(opern().getPlayIndex(), steps[i].playIndex) << "parse " << i;
        EXPECT_EQ(firstNote(), steps[i].firstNote) << "parse " << i;
    }
}

TEST_F(MusicParseTest, HandSpeedWithAnEmptyListGivesAnEmptySong) {
    // With no entry to take, the parse leaves the index at 0 instead of advancing it. The classic
    // song parsed next gives the hand speed parse something to clear.
    challenges().setCurDekaronID({});
    parseClassic(1001);
    challenges().setGameType(GameType::HandSpeed);
    opern().analyticalData();
    EXPECT_TRUE(opern().getBigTiles().empty());
    EXPECT_EQ(opern().getHandSpeedIndex(), 0);
}

// In these modes the song comes from the chosen competitive id and not from a walk through the
// list. Id 2001 leads to song 102 and so to note 70, while the index 2 is simply reported back as
// the play position.
TEST_F(MusicParseTest, OtherChallengesParseTheChosenSong) {
    challenges().setGameType(GameType::ZeroError);
    challenges().setCurCompetitiveID(2001);
    challenges().setIdx(2);
    opern().analyticalData();
    EXPECT_EQ(opern().getPlayIndex(), 2);
    EXPECT_EQ(firstNote(), "Instrment_Piano/A4#.mp3");
    ASSERT_NE(opern().getCurCompetitive(), nullptr);
    EXPECT_EQ(opern().getCurCompetitive()->ID, 2001);

    // A classic parse keeps the position; a missing song record gives nothing.
    parseClassic(1001);
    EXPECT_EQ(opern().getPlayIndex(), 2);
    challenges().setGameType(GameType::StarChallenge);
    challenges().setCurCompetitiveID(2002);
    challenges().setIdx(4);
    opern().analyticalData();
    EXPECT_EQ(opern().getPlayIndex(), 4);
    EXPECT_TRUE(opern().getBigTiles().empty());
    // No parse follows this line: getCurCompetitive goes by the id set last, and gives null when
    // that id has no record.
    challenges().setCurCompetitiveID(2999);
    EXPECT_EQ(opern().getCurCompetitive(), nullptr);
}

TEST_F(MusicParseTest, NotesSoundWithTheInstrumentLoadedAtParseTime) {
    // The Ocarina is loaded but not chosen in DataManager, which shows that a parse goes by the
    // loaded set.
    opern().loadingInstrumentWithID(INSTRUMENT_OCARINA);  // a trial
    parseClassic(1001);
    for (const TileRow& row : opern().getBigTiles()) {
        for (const StandardTileRef& segment : row) {
            for (const MusicNoteRef& note : segment->notes) {
                if (note->name != "silence.mp3") {
                    // rfind from position 0 can match only at the start, so this tests for the
                    // folder prefix. The silent note is skipped above because its path has no
                    // folder.
                    EXPECT_EQ(note->name.rfind("Instrment_Ocarina/", 0), 0u) << note->name;
                }
            }
        }
    }
}

TEST_F(MusicParseTest, RowsHandedOutOutliveTheNextParse) {
    parseClassic(1001);
    // Copying the row copies its shared references, so the segments stay alive when the next parse
    // and clearData drop the song's own lists. A reference to the row would be left dangling.
    TileRow chordRow = opern().getBigTiles()[1];
    // Copies the segment itself, though its notes are still shared with the original.
    structStandardTile startCopy = *opern().getBigTiles()[0][0];
    parseClassic(1002);
    opern().clearData();
    ASSERT_EQ(chordRow.size(), 1u);
    EXPECT_EQ(chordRow[0]->notes[1]->name, "Instrment_Piano/E4.mp3");
    EXPECT_EQ(startCopy.notes[0]->name, "Instrment_Piano/C4.mp3");
    EXPECT_EQ(startCopy.spaceCode, 16);
}

TEST_F(MusicParseTest, DebugDumpListsEveryNoteByRow) {
    parseClassic(1001);
    // The parse logs its score path, which would otherwise stand before the dump.
    sandbox_.tables().clearLog();
    opern().analyticalTest();
    // The dump has a head line with the number of rows, an mp3 line for each note and a closing
    // line after each row. The chord row lists two notes yet closes with 1, so the closing number
    // does not count notes.
    const std::string plus(58, '+');
    EXPECT_EQ(sandbox_.tables().logLines(),
              (std::vector<std::string>{"vec_bigTile" + plus + "3", "mp3=Instrment_Piano/C4.mp3",
                                        plus + "1", "mp3=Instrment_Piano/D4.mp3",
                                        "mp3=Instrment_Piano/E4.mp3", plus + "1", "mp3=silence.mp3",
                                        plus + "1"}));
}

}  // namespace
