/*
 * Logs each engine call as a Call entry and keeps a separate list of effects that count as
 * sounding. Playing an existing file adds to that list under a fresh id; stopping or unloading
 * removes from it. The two are independent, so clearing the recorded calls leaves active effects
 * and the id counter as they were.
 */
#include "engine/backend/headless/recording_audio.h"

#include <algorithm>
#include <iterator>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"

namespace eng {

RecordingAudio::Call& RecordingAudio::record(Kind kind, const std::string& path) {
    // The returned reference points into calls_, so it must be filled in before the next record,
    // which may reallocate the vector.
    Call& call = calls_.emplace_back();
    call.kind = kind;
    call.path = path;
    return call;
}

bool RecordingAudio::fileExists(const std::string& path, const char* what) {
    if (FileUtils::instance().isFileExist(path)) {
        return true;
    }
    log("audio: %s: missing file %s", what, path.c_str());
    return false;
}

void RecordingAudio::preloadEffect(const std::string& path) {
    record(Kind::PreloadEffect, path);
    fileExists(path, "preload");
}

void RecordingAudio::unloadEffect(const std::string& path) {
    record(Kind::UnloadEffect, path);
    // One file may have been played several times, so every active entry with this path goes.
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [&](const ActiveEffect& effect) { return effect.path == path; }),
                  active_.end());
}

unsigned RecordingAudio::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                    float gain) {
    unsigned id = 0;
    if (fileExists(path, "play")) {
        // Ids start at 1, which leaves 0 to mean that nothing was played.
        id = ++lastId_;
        active_.push_back({id, path});
    }
    // Recorded even when the file is missing; such a call carries id 0.
    Call& call = record(Kind::PlayEffect, path);
    call.loop = loop;
    call.pitch = pitch;
    call.pan = pan;
    call.gain = gain;
    call.id = id;
    return id;
}

void RecordingAudio::stopEffect(unsigned id) {
    // An unknown or already stopped id is still recorded, while the active list stays unchanged.
    record(Kind::StopEffect).id = id;
    active_.erase(std::remove_if(active_.begin(), active_.end(),
                                 [&](const ActiveEffect& effect) { return effect.id == id; }),
                  active_.end());
}

void RecordingAudio::stopAllEffects() {
    record(Kind::StopAllEffects);
    active_.clear();
}

void RecordingAudio::pauseAllEffects() {
    // Active effects stay active while paused, so isEffectActive does not change.
    record(Kind::PauseAllEffects);
}

void RecordingAudio::resumeAllEffects() {
    record(Kind::ResumeAllEffects);
}

void RecordingAudio::setEffectsVolume(float volume) {
    // The raw value is recorded and the clamped one kept: passing 1.5 records 1.5, but the getter
    // then returns 1.0.
    record(Kind::SetEffectsVolume).volume = volume;
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

void RecordingAudio::playBackgroundMusic(const std::string& path, bool loop) {
    record(Kind::PlayBackgroundMusic, path).loop = loop;
    fileExists(path, "music");
}

void RecordingAudio::stopBackgroundMusic() {
    record(Kind::StopBackgroundMusic);
}

void RecordingAudio::pauseBackgroundMusic() {
    record(Kind::PauseBackgroundMusic);
}

void RecordingAudio::resumeBackgroundMusic() {
    record(Kind::ResumeBackgroundMusic);
}

void RecordingAudio::setBackgroundMusicVolume(float volume) {
    record(Kind::SetBackgroundMusicVolume).volume = volume;
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
}

std::vector<RecordingAudio::Call> RecordingAudio::callsOf(Kind kind) const {
    // Returns copies, which stay valid after later calls or clearCalls.
    std::vector<Call> matching;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(matching),
                 [&](const Call& call) { return call.kind == kind; });
    return matching;
}

bool RecordingAudio::isEffectActive(unsigned id) const {
    return std::any_of(active_.begin(), active_.end(),
                       [&](const ActiveEffect& effect) { return effect.id == id; });
}

}  // namespace eng
