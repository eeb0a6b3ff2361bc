#pragma once

#include <string>

namespace eng {

// The game's sound: short effects played from a cache, and one background
// music track. Paths are as the game names them (relative to the search paths
// of FileUtils); sounds are opened by path and never pass the read hook.
//
// Effects: preload decodes a file into the cache so that playing it later
// costs no decode; playing a file that is not cached loads it first. Every
// play hands out a fresh id (0 = no id: the file is missing or undecodable,
// which logs). Stopping an id that finished, was stopped or was never handed
// out does nothing, and never stops another sound.
//
// Volumes are in [0, 1] (values outside are clamped) and start at 1; a
// getter returns what was last set. GL thread only.
class AudioEngine {
  public:
    virtual ~AudioEngine() = default;

    virtual void preloadEffect(const std::string& path) = 0;
    // Drops the file from the cache, stopping whatever still plays it.
    virtual void unloadEffect(const std::string& path) = 0;
    // `pitch` 1 is the file's own pitch; `pan` from -1 (left) to 1 (right);
    // `gain` in [0, 1] on top of the effects volume.
    virtual unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f,
                                float pan = 0.0f, float gain = 1.0f) = 0;
    virtual void stopEffect(unsigned id) = 0;
    virtual void stopAllEffects() = 0;
    virtual void pauseAllEffects() = 0;
    virtual void resumeAllEffects() = 0;
    virtual void setEffectsVolume(float volume) = 0;
    virtual float getEffectsVolume() const = 0;

    // Replaces whatever music plays; a missing file logs and stops the music.
    virtual void playBackgroundMusic(const std::string& path, bool loop = true) = 0;
    // Stops the music but keeps it loaded, so playing it again costs no load.
    virtual void stopBackgroundMusic() = 0;
    virtual void pauseBackgroundMusic() = 0;
    virtual void resumeBackgroundMusic() = 0;
    virtual void setBackgroundMusicVolume(float volume) = 0;
    virtual float getBackgroundMusicVolume() const = 0;

    // The engine in use: the one installed, else a silent one (every call does
    // nothing and plays hand out no id).
    static AudioEngine& instance();
    // Installs `engine` (not owned; must outlive its use); null goes back to
    // the silent one. Hosts install their backend's engine, tests a recorder.
    static void install(AudioEngine* engine);
};

}  // namespace eng
