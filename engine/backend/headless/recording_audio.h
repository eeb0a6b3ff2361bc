#pragma once

#include <string>
#include <vector>

#include "engine/platform/audio_engine.h"

namespace eng {

// The headless audio engine: plays nothing, records every call in order so
// tests can check what the game sounded. A file is "there" when
// FileUtils::isFileExist finds it; a missing one logs and its play hands out
// no id (0), just as on a real backend.
//
// The recorder has no time: a played effect stays active until it is stopped
// (by id, by stopAllEffects or by unloading its file), looping or not.
class RecordingAudio final : public AudioEngine {
  public:
    enum class Kind {
        PreloadEffect,
        UnloadEffect,
        PlayEffect,
        StopEffect,
        StopAllEffects,
        PauseAllEffects,
        ResumeAllEffects,
        SetEffectsVolume,
        PlayBackgroundMusic,
        StopBackgroundMusic,
        PauseBackgroundMusic,
        ResumeBackgroundMusic,
        SetBackgroundMusicVolume,
    };

    // One call with its arguments; fields a kind does not take keep their
    // defaults. `id` is the id handed out (PlayEffect) or passed (StopEffect);
    // `volume` is the value passed, before clamping.
    struct Call {
        Kind kind = Kind::PlayEffect;
        std::string path;
        bool loop = false;
        float pitch = 1.0f;
        float pan = 0.0f;
        float gain = 1.0f;
        float volume = 0.0f;
        unsigned id = 0;
    };

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned playEffect(const std::string& path, bool loop, float pitch, float pan,
                        float gain) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;
    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return effectsVolume_; }

    void playBackgroundMusic(const std::string& path, bool loop) override;
    void stopBackgroundMusic() override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return musicVolume_; }

    // Every call since construction or the last clearCalls, oldest first.
    const std::vector<Call>& calls() const { return calls_; }
    // The calls of one kind, oldest first.
    std::vector<Call> callsOf(Kind kind) const;
    void clearCalls() { calls_.clear(); }

    // True while the effect with `id` was played and not stopped since.
    bool isEffectActive(unsigned id) const;

  private:
    struct ActiveEffect {
        unsigned id = 0;
        std::string path;
    };

    // Appends a call of `kind`; the caller fills in the rest.
    Call& record(Kind kind, const std::string& path = std::string());
    // Logs and returns false when the file is missing.
    static bool fileExists(const std::string& path, const char* what);

    std::vector<Call> calls_;
    std::vector<ActiveEffect> active_;
    unsigned lastId_ = 0;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
};

}  // namespace eng
