#pragma once

#include <string>
#include <vector>

#include "data/MusicNoteTable.h"
#include "data/MusicTypes.h"

struct DataCompetitive;

// The single score parser and note table (MusicOpern::GetInstance(), created
// on first use, living for the whole run).
//
// Score: analyticalData() replaces the current song by the one the game type
// names and cuts it into rows of tile segments, which the play screen reads in
// place (getBigTiles()). A parse turns note numbers into sound paths with the
// note table loaded at that moment. Every parse replaces the three lists
// whole; rows or segments a caller copied out keep their notes alive (see
// MusicTypes.h), references into the lists do not survive the next parse.
//
// Note table: loading an instrument unloads the previous set from the audio
// engine's effect cache, then fills the table and preloads all 89 sounds, so
// that no tap waits for a file. GL thread only.
class MusicOpern {
  public:
    static MusicOpern* GetInstance();
    // Tests only: deletes the instance; the next GetInstance() starts empty.
    static void release();

    // --- score ---
    // Replaces the current song: Classic the pending catalogue song, HandSpeed
    // the next song of the current challenge list (wrapping to the first),
    // ZeroError / StarChallenge the chosen challenge song. A missing record or
    // score, or an empty HandSpeed list, leaves the song empty. A HandSpeed
    // song without its records still moves the list on (the next parse takes
    // the song after it) and leaves getPlayIndex() at the last song parsed.
    void analyticalData();
    // Starts a HandSpeed game's song list again at its first song.
    void initAnalyticalData() { handSpeedIndex_ = 0; }
    // The CompetitiveMode id at getPlayIndex() of the current challenge list.
    int getCurDekronID() const;
    // The challenge song being played (HandSpeed: getCurDekronID(), other
    // types: the chosen id); null when the table has no such record.
    const DataCompetitive* getCurCompetitive() const;

    // Appends the chapters of "musicXML/" + name + ".xml", read through the
    // engine's file reader; a missing or broken file appends nothing.
    void xmlToVector(const std::string& name);
    // Cuts the segment list into rows (replacing the rows).
    void loadTileData();
    void clearData();
    // Debug dump of every row and note to the log.
    void analyticalTest() const;

    const std::vector<structMusicOpern>& getChapterList() const { return chapterList_; }
    const std::vector<StandardTileRef>& getSegmentList() const { return segmentList_; }
    // The rows of the current song; row 0 is the start row.
    const std::vector<TileRow>& getBigTiles() const { return vecBigTile_; }
    // Position in the current HandSpeed list of the next song to parse.
    int getHandSpeedIndex() const { return handSpeedIndex_; }
    // Position in the current challenge list of the song being played.
    int getPlayIndex() const { return playIndex_; }

    // --- note table ---
    // Loads the chosen instrument, even when it is loaded already.
    void infoMusicMap();
    // Loads instrument `id` (101..103) unless it is the loaded one.
    void loadingInstrumentWithID(int id);
    // True when the loaded instrument is not the chosen one (also before the first load).
    bool isAfreshLoadingInstrument() const;
    // The sound path of a note number; empty when the table has no entry.
    std::string getMusicName(int key) const;
    // The loaded instrument's folder followed by a random entry of its
    // click-sound list; empty when that list is empty (nothing loaded yet).
    std::string getRandMusicName() const;
    // The loaded instrument's folder ("" before the first load).
    std::string getDocument() const { return instrumentFolder_; }
    int getLoadedInstrument() const { return loadedInstrument_; }

    MusicOpern(const MusicOpern&) = delete;
    MusicOpern& operator=(const MusicOpern&) = delete;

  private:
    MusicOpern() = default;

    // Steps 2 to 4 of a parse, for the score named by a PianoSpectrum.
    void parseScore(const std::string& name);
    void chooseHandSpeedSong();
    void loadInstrument(int id);

    NoteTable noteMap_;
    std::vector<structMusicOpern> chapterList_;
    std::vector<StandardTileRef> segmentList_;
    std::vector<TileRow> vecBigTile_;
    int handSpeedIndex_ = 0;
    int playIndex_ = 0;
    std::string instrumentFolder_;
    int loadedInstrument_ = 0;  // 0: none
};
