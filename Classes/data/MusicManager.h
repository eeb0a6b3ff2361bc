#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "data/MusicTypes.h"

struct DataCoverMusic;
namespace eng {
class Node;
}

// What the last demo segment played: the title screen's bars poll it every
// frame and react when `flip` changed since they last looked.
struct NoteInfo {
    bool flip = false;
    int noteCount = 1;  // notes of that segment, rests included
};

// The single sound front (MusicManager::getInstance(), created on first use):
// the button sound, the fixed sounds of game events, the title screen's demo
// songs and its toy keyboard. Every sound is an effect played once at pitch
// 1, pan 0, gain 1, except the two background-music operations; nothing is
// preloaded here.
//
// Demo songs: the Covermusic.json records in ascending id order, one after the
// other without end. A demo lives only in actions run on the node handed to
// setMusicId: removing that node drops its pending steps and notes; the next
// node continues with the following song. GL thread only.
class MusicManager {
  public:
    using NoteListener = std::function<void()>;

    // Seconds from setMusicId to the first demo segment, and between segments.
    static constexpr float kDemoStartDelay = 0.8f;
    static constexpr float kDemoSegmentInterval = 0.25f;
    // Demo notes left sounding; the next one stops the oldest.
    static constexpr size_t kMaxSoundingDemoNotes = 5;

    // The first call reads the demo song order and the keyboard files.
    static MusicManager* getInstance();
    // Deletes the instance and forgets it; the next getInstance() starts afresh.
    static void release();

    // A random click note of the loaded instrument; silent when there is none.
    void playButton();
    void playGameStart();
    void playStar();
    void playCountdown();
    void playGetReward();
    void playNewRecord();
    // The same sound as playNewRecord.
    void playVedioMusic();
    void playUpgradeMusic();
    // Stops the background music, keeping it loaded.
    void stopBackMusic();
    // The title music as background music, played once.
    void playStartBackground();

    // Makes the next demo song current, back to the first after the last;
    // nothing with an empty Covermusic.json.
    void updateCoverMusicData();
    // The current demo song; null before the first updateCoverMusicData().
    const DataCoverMusic* getCurCoverData() const { return coverData_; }
    // Plays the current demo song with its actions on `node` (which must stay
    // in a running scene for the demo to go on): overwrites the pending
    // catalogue song, parses the song (the caller has set the game type
    // Classic), stops every action of `node` and starts the first segment
    // 0.8 s later. `listener` is called after every demo note that sounds.
    // Nothing without a current demo song.
    void setMusicId(eng::Node* node, NoteListener listener);
    // Schedules the demo steps of the parsed song's segments on `node`.
    void startCoverMusic(eng::Node* node);
    // Schedules on `node` one step per segment, 0.25 s apart from now. A step
    // plays its segment; the last one starts the next demo song at once.
    void loadMusicInfo(const std::vector<StandardTileRef>& segments, eng::Node* node);
    // Schedules the segment's notes (rests skipped) to sound after the song's
    // music_speed milliseconds, and moves getNoteInfo() on.
    void playMusic(const structStandardTile& segment, eng::Node* node);
    const NoteInfo& getNoteInfo() const { return noteInfo_; }

    // Toy keyboard: white keys 0..7 (C4..C5), black keys 8..11 (C#4, D#4, F#4,
    // G#4) on the loaded instrument; any other key does nothing.
    void playKeybaordMusic(int key);

    MusicManager(const MusicManager&) = delete;
    MusicManager& operator=(const MusicManager&) = delete;

  private:
    MusicManager() = default;

    void initVecMusicId();
    void soundDemoNote(const std::string& name);
    void runDemoStep(const structStandardTile& segment, size_t segmentCount, eng::Node* node);

    int demoToggle_ = 0;
    size_t demoSegmentCount_ = 0;
    NoteInfo noteInfo_;
    std::vector<unsigned> soundingDemoNotes_;  // oldest first
    std::vector<int> demoSongIds_;
    std::vector<std::string> keyboardFiles_;
    NoteListener noteListener_;
    size_t nextDemoSong_ = 0;
    float noteDelay_ = 0;  // milliseconds
    const DataCoverMusic* coverData_ = nullptr;
};
