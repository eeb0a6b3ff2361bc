/*
 * Keeps one process-wide pointer to the audio engine in use, which starts out at a silent engine
 * defined here. Because install() maps null back to that object, the pointer is never null and
 * instance() can dereference it unchecked. The silent engine drops sound requests but does
 * remember the two volumes.
 */
#include "engine/platform/audio_engine.h"

#include <algorithm>

namespace eng {
namespace {

// Stands in until a host installs its backend, so code that sounds something
// before (or without) a backend still runs.
class SilentAudio final : public AudioEngine {
  public:
    void preloadEffect(const std::string&) override {}
    void unloadEffect(const std::string&) override {}
    unsigned playEffect(const std::string&, bool, float, float, float) override { return 0; }
    void stopEffect(unsigned) override {}
    void stopAllEffects() override {}
    void pauseAllEffects() override {}
    void resumeAllEffects() override {}
    // Clamped on the way in: 1.5 is stored as 1 and -0.5 as 0.
    void setEffectsVolume(float volume) override { effectsVolume_ = std::clamp(volume, 0.f, 1.f); }
    float getEffectsVolume() const override { return effectsVolume_; }

    void playBackgroundMusic(const std::string&, bool) override {}
    void stopBackgroundMusic() override {}
    void pauseBackgroundMusic() override {}
    void resumeBackgroundMusic() override {}
    void setBackgroundMusicVolume(float volume) override {
        musicVolume_ = std::clamp(volume, 0.f, 1.f);
    }
    float getBackgroundMusicVolume() const override { return musicVolume_; }

  private:
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
};

// Volumes set on this object stay with it; install() copies nothing to the next engine.
SilentAudio g_silentAudio;
AudioEngine* g_audioEngine = &g_silentAudio;

}  // namespace

AudioEngine& AudioEngine::instance() {
    return *g_audioEngine;
}

void AudioEngine::install(AudioEngine* engine) {
    g_audioEngine = engine ? engine : &g_silentAudio;
}

}  // namespace eng
