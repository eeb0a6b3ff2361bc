#pragma once

#include <SDL_mixer.h>

#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/backend/sdl/underrun_counter.h"
#include "engine/platform/audio_engine.h"

namespace eng {

// The desktop audio engine on SDL_mixer. Effects are decoded whole into
// chunks (at preload, or at the first play of a file not preloaded) and mixed
// on kChannels channels, so 16 notes sound at once with room to spare; when
// every channel is busy a play logs and hands out no id. Files are found
// through FileUtils' search paths. SDL_mixer cannot shift pitch, so `pitch`
// is ignored. The mix runs at kMixGain: the game's gains and volumes are kept
// as the game sets them, and the backend alone makes the room.
//
// Owns SDL's audio subsystem and the mixer while it lives: one at a time.
class SdlAudio final : public AudioEngine {
  public:
    static constexpr int kChannels = 32;
    // Share of every effect's and the music's volume that reaches the mix.
    // SDL_mixer clips the sum of its channels, so this leaves room for the
    // loudest moments of the game (a fast song's notes ringing together with
    // a miss): the mix check in the tests holds it to the shipped songs. A
    // whole step of SDL_mixer's volume scale (128 steps).
    static constexpr float kMixGain = 64.0f / 128;

    // Opens the audio device (SDL_AUDIODRIVER picks the driver; "dummy" needs
    // no sound card) with a mixing buffer of `bufferFrames` sample frames:
    // smaller means a tap is heard sooner. Null, with a log line, when no
    // device opens.
    static std::unique_ptr<SdlAudio> open(int bufferFrames = 1024);
    ~SdlAudio() override;

    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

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

    // True while the effect with `id` sounds (paused counts as sounding).
    bool isEffectPlaying(unsigned id) const;

    // Sample frames per mixing buffer, as opened.
    int bufferFrames() const { return bufferFrames_; }
    // Buffers mixed since the open, and how many of them came too late for
    // the device (UnderrunCounter). Any thread.
    unsigned buffersMixed() const { return underrunCounter_.buffers(); }
    unsigned underruns() const { return underrunCounter_.underruns(); }

  private:
    struct ChunkDeleter {
        void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
    };
    struct MusicDeleter {
        void operator()(Mix_Music* music) const { Mix_FreeMusic(music); }
    };
    // What the engine last started on a channel; the id goes stale once the
    // channel is reused, so a late stop cannot reach the newer sound.
    struct ChannelState {
        unsigned id = 0;
        float gain = 1.0f;
    };

    explicit SdlAudio(int bufferFrames) : bufferFrames_(bufferFrames) {}

    // Times every buffer the mixer finishes, on the audio thread, for the
    // underrun count.
    void watchUnderruns();
    static void onBufferMixed(int channel, void* stream, int bytes, void* self);

    // The cached chunk of `path`, decoding it on a miss; null (logged) when
    // the file is missing or does not decode.
    Mix_Chunk* chunkFor(const std::string& path, const char* what);
    int channelOf(unsigned id) const;
    int freeChannel() const;
    void applyChannelVolume(int channel) const;

    std::map<std::string, std::unique_ptr<Mix_Chunk, ChunkDeleter>> chunks_;
    std::array<ChannelState, kChannels> channels_{};
    std::unique_ptr<Mix_Music, MusicDeleter> music_;
    std::string musicPath_;
    unsigned lastId_ = 0;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    int bufferFrames_ = 0;
    double framesPerByte_ = 0;  // of the mixed stream
    double sampleRate_ = 0;     // frames per second
    UnderrunCounter underrunCounter_;
};

}  // namespace eng
