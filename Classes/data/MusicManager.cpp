/*
 * Plays the game's sounds through eng::AudioEngine and runs the demo songs as a chain of delayed
 * actions on one node. updateCoverMusicData picks a song, and setMusicId parses it and schedules
 * startCoverMusic, which gives each segment a step. A step hands its notes to playMusic, and they
 * reach soundDemoNote after the song's note delay. The step that completes the segment count picks
 * the next song and calls setMusicId again, which closes the loop. updateCoverMusicData therefore
 * has to run before the first setMusicId.
 */
#include "data/MusicManager.h"

#include <cassert>

#include "data/DataManager.h"
#include "data/JsonManager.h"
#include "data/MusicNoteTable.h"
#include "data/MusicOpern.h"
#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/base/log.h"
#include "engine/platform/audio_engine.h"
#include "engine/scene/node.h"

namespace {

MusicManager* g_instance = nullptr;

constexpr const char* kNewRecordSound = "music/newBest.wav";

// Returns the effect id, which soundDemoNote keeps so that it can stop the note later.
unsigned playOnce(const std::string& path) {
    return eng::AudioEngine::instance().playEffect(path, false, 1.0f, 0.0f, 1.0f);
}

// Runs `function` on `node` after `delay` seconds, as an action, so that
// stopping the node's actions cancels it.
void runLater(eng::Node* node, float delay, std::function<void()> function) {
    node->runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::CallFunc::create(std::move(function))}));
}

}  // namespace

MusicManager* MusicManager::getInstance() {
    if (!g_instance) {
        g_instance = new MusicManager();
        g_instance->initVecMusicId();
    }
    return g_instance;
}

// The delayed demo actions call getInstance() instead of holding a pointer to the manager, so one
// that fires after this creates a new instance and does not touch the deleted one.
void MusicManager::release() {
    delete g_instance;
    g_instance = nullptr;
}

void MusicManager::initVecMusicId() {
    for (const auto& entry : JsonManager::getInstance()->getCoverMusic()) {
        demoSongIds_.push_back(entry.first);
    }
    // The position is the key number that playKeybaordMusic receives: 8 gives C4#.mp3. The sharp
    // follows the octave, as in noteFileName.
    keyboardFiles_ = {"C4.mp3", "D4.mp3", "E4.mp3",  "F4.mp3",  "G4.mp3",  "A4.mp3",
                      "B4.mp3", "C5.mp3", "C4#.mp3", "D4#.mp3", "F4#.mp3", "G4#.mp3"};
}

// --- fixed sounds --------------------------------------------------------------

void MusicManager::playButton() {
    std::string name = MusicOpern::GetInstance()->getRandMusicName();
    if (!name.empty()) {
        playOnce(name);
    }
}

void MusicManager::playGameStart() {
    playOnce("music/game_start.mp3");
}

void MusicManager::playStar() {
    playOnce("music/Star.mp3");
}

void MusicManager::playCountdown() {
    playOnce("music/countdown.mp3");
}

void MusicManager::playGetReward() {
    playOnce("music/LingJiang.mp3");
}

void MusicManager::playNewRecord() {
    playOnce(kNewRecordSound);
}

void MusicManager::playVedioMusic() {
    playOnce(kNewRecordSound);
}

void MusicManager::playUpgradeMusic() {
    playOnce("music/levelup.mp3");
}

void MusicManager::stopBackMusic() {
    eng::AudioEngine::instance().stopBackgroundMusic();
}

void MusicManager::playStartBackground() {
    eng::AudioEngine::instance().playBackgroundMusic("music/CanonPiano.mp3", false);
}

// --- demo songs ----------------------------------------------------------------

void MusicManager::updateCoverMusicData() {
    if (demoSongIds_.empty()) {
        return;
    }
    // With three songs the index runs 0, 1, 2, and at 3 wraps to 0 before the lookup.
    if (nextDemoSong_ == demoSongIds_.size()) {
        nextDemoSong_ = 0;
    }
    const RecordMap<DataCoverMusic>& songs = JsonManager::getInstance()->getCoverMusic();
    auto it = songs.find(demoSongIds_[nextDemoSong_]);
    coverData_ = it == songs.end() ? nullptr : it->second;
    ++nextDemoSong_;
}

void MusicManager::setMusicId(eng::Node* node, NoteListener listener) {
    assert(node && "setMusicId needs the node that runs the demo");
    if (!coverData_) {
        return;
    }
    noteListener_ = std::move(listener);
    GameStartData start;
    start.configureId = coverData_->id;
    // The start data has to be set before analyticalData(), which parses the song it names.
    DataManager::getInstance()->setGameStartData(start);
    noteDelay_ = static_cast<float>(coverData_->music_speed);
    MusicOpern::GetInstance()->analyticalData();
    // Also cancels the notes of the song before that still wait for their delay.
    node->stopAllActions();
    // The stopped steps may have left a partial count: starting from 3, a song of ten segments
    // would move on after its seventh.
    demoSegmentCount_ = 0;
    runLater(node, kDemoStartDelay, [node] { MusicManager::getInstance()->startCoverMusic(node); });
    eng::log("当前歌曲ID==========%d", coverData_->id);
}

void MusicManager::startCoverMusic(eng::Node* node) {
    loadMusicInfo(MusicOpern::GetInstance()->getSegmentList(), node);
}

void MusicManager::loadMusicInfo(const std::vector<StandardTileRef>& segments, eng::Node* node) {
    const size_t count = segments.size();
    for (size_t i = 0; i < count; ++i) {
        // The step keeps its own copy: the next parse replaces the list.
        structStandardTile segment = *segments[i];
        // The segment at index 4 plays 1 second after this call (4 * 0.25). An empty list
        // schedules no step, so nothing moves on to the next song.
        runLater(node, static_cast<float>(i) * kDemoSegmentInterval, [node, segment, count] {
            MusicManager::getInstance()->runDemoStep(segment, count, node);
        });
    }
}

void MusicManager::runDemoStep(const structStandardTile& segment, size_t segmentCount,
                               eng::Node* node) {
    playMusic(segment, node);
    ++demoSegmentCount_;
    if (demoSegmentCount_ == segmentCount) {
        // Starting the next song stops this segment's notes before they sound.
        demoSegmentCount_ = 0;
        updateCoverMusicData();
        setMusicId(node, noteListener_);
    }
}

void MusicManager::playMusic(const structStandardTile& segment, eng::Node* node) {
    for (const MusicNoteRef& note : segment.notes) {
        if (note->name == kRestSound) {
            continue;
        }
        std::string name = note->name;
        // The action holds its own copy of the name, since the segment need not outlive the delay.
        // A noteDelay_ of 500 waits 0.5 s.
        runLater(node, noteDelay_ / 1000.0f,
                 [name] { MusicManager::getInstance()->soundDemoNote(name); });
    }
    // flip takes the toggle's old value, so successive segments give false, true, false. It
    // changes when the notes are scheduled, ahead of their sound.
    noteInfo_.flip = demoToggle_ != 0;
    demoToggle_ = !demoToggle_;
    noteInfo_.noteCount = static_cast<int>(segment.notes.size());
}

void MusicManager::soundDemoNote(const std::string& name) {
    soundingDemoNotes_.push_back(playOnce(name));
    // A copy: the listener may hand over a new one while it runs.
    NoteListener listener = noteListener_;
    if (listener) {
        listener();
    }
    // A sixth id stops the oldest and leaves five. Notes that ended by themselves stay in the list
    // and count too.
    if (soundingDemoNotes_.size() > kMaxSoundingDemoNotes) {
        eng::AudioEngine::instance().stopEffect(soundingDemoNotes_.front());
        soundingDemoNotes_.erase(soundingDemoNotes_.begin());
    }
}

// --- toy keyboard --------------------------------------------------------------

void MusicManager::playKeybaordMusic(int key) {
    if (key < 0 || static_cast<size_t>(key) >= keyboardFiles_.size()) {
        return;
    }
    // No separator is added between folder and file, so getDocument() has to end with one.
    playOnce(MusicOpern::GetInstance()->getDocument() + keyboardFiles_[key]);
}
