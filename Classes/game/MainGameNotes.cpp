#include <algorithm>
#include <cstring>

#include "data/MusicTableRecords.h"
#include "data/MusicTypes.h"
#include "engine/action/composite_actions.h"
#include "engine/action/instant_actions.h"
#include "engine/action/interval_actions.h"
#include "engine/platform/audio_engine.h"
#include "game/MainGame.h"
#include "game/StandardTiles.h"

void MainGame::playMusic(StandardTiles* segment) {
    for (const TileInfo& note : segment->tileInfos)
        scheduleNote(note.name, note.offset);
}

void MainGame::playBigTileMusci(const structStandardTile& segment) {
    for (const MusicNoteRef& note : segment.notes)
        scheduleNote(note->name.c_str(), note->offset);
}

void MainGame::scheduleNote(const char* name, int offset) {
    if (std::strcmp(name, "silence.mp3") == 0)
        return;
    // One segment's 240 units spread over the time a quarter window takes at
    // 1200 pixels per second, whatever the scroll speed.
    const float unit = winSize.height / 4 / 1200;
    const float delay = std::max(0.0f, static_cast<float>(offset) * unit / 240);
    // The action keeps its own copy of the path: the tile may be gone by then.
    const std::string path(name, strnlen(name, 63));
    runAction(eng::Sequence::create(
        {eng::DelayTime::create(delay), eng::CallFunc::create([this, path] { startNote(path); })}));
}

void MainGame::startNote(const std::string& name) {
    eng::AudioEngine& audio = eng::AudioEngine::instance();
    soundingEffects.push_back(audio.playEffect(name, false, 1.0f, 0.0f, 1.0f));
    if (static_cast<int>(soundingEffects.size()) == musicData->NoteNum) {
        audio.stopEffect(soundingEffects.front());
        soundingEffects.erase(soundingEffects.begin());
    }
}
