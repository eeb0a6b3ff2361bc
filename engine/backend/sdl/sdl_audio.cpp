/*
 * Plays effects and one music track through SDL_mixer. An effect's path resolves to a cached
 * chunk, which takes an idle channel, gets its volume and pan and then starts; the id handed out
 * is how later calls find that channel. Levels are stored as clamped by the setters and reduced by
 * kMixGain only on the way to the mixer. Meanwhile a post-mix callback on the audio thread feeds
 * the underrun counter.
 */
#include "engine/backend/sdl/sdl_audio.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <chrono>
#include <climits>
#include <cmath>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"

namespace eng {
namespace {

// SDL_mixer has one device and one set of channels per process, which two instances would fight
// over.
bool g_open = false;

// Scales 0..1 to the mixer's 0..128, so 0.4 gives 51.2 and rounds to 51. The clamp also keeps
// negatives out, which SDL_mixer takes as a query that changes nothing.
int mixVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

// Pan -1..1 to the two channel levels; the centre keeps both at full.
void applyPan(int channel, float pan) {
    pan = std::clamp(pan, -1.0f, 1.0f);
    auto level = [](float share) { return static_cast<Uint8>(std::lround(255.0f * share)); };
    // Only the side away from the pan is lowered: at 0.5 the left level is 127.5, rounded to 128,
    // and the right stays 255.
    Uint8 left = pan > 0 ? level(1.0f - pan) : 255;
    Uint8 right = pan < 0 ? level(1.0f + pan) : 255;
    Mix_SetPanning(channel, left, right);
}

}  // namespace

std::unique_ptr<SdlAudio> SdlAudio::open(int bufferFrames) {
    assert(!g_open && "only one SdlAudio at a time");
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log("audio: cannot start SDL audio: %s", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, bufferFrames) != 0) {
        log("audio: cannot open the audio device: %s", Mix_GetError());
        // No object exists yet whose destructor would undo the subsystem start.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    // MP3 is what the game ships; without it effects still decode WAV.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0) {
        log("audio: no MP3 decoder: %s", Mix_GetError());
    }
    Mix_AllocateChannels(kChannels);
    // The master volume scales effect channels but not music, so the music methods multiply by
    // kMixGain themselves.
    Mix_MasterVolume(mixVolume(kMixGain));
    g_open = true;
    std::unique_ptr<SdlAudio> audio(new SdlAudio(bufferFrames));
    audio->watchUnderruns();
    return audio;
}

void SdlAudio::watchUnderruns() {
    int frequency = 0;
    int channels = 0;
    Uint16 format = 0;
    // Asks for the format actually opened, which may differ from the one requested.
    Mix_QuerySpec(&frequency, &format, &channels);
    sampleRate_ = frequency;
    // For 16-bit stereo a frame is 4 bytes, so this is 0.25. It and the sample rate are set before
    // the callback is registered, since the audio thread may call it at once.
    framesPerByte_ = 1.0 / (channels * (SDL_AUDIO_BITSIZE(format) / 8));
    // A post effect runs on every buffer, sound or silence, after the mix.
    if (Mix_RegisterEffect(MIX_CHANNEL_POST, &SdlAudio::onBufferMixed, nullptr, this) == 0)
        log("audio: underruns not counted: %s", Mix_GetError());
}

void SdlAudio::onBufferMixed(int /*channel*/, void* /*stream*/, int bytes, void* self) {
    auto* audio = static_cast<SdlAudio*>(self);
    using namespace std::chrono;
    // A steady clock, so a change of the system time cannot look like a late buffer.
    const double now = duration<double>(steady_clock::now().time_since_epoch()).count();
    // Passes the buffer's length in seconds: 4096 bytes at 4 bytes per frame and 44100 frames per
    // second last about 23 ms.
    audio->underrunCounter_.bufferMixed(now, bytes * audio->framesPerByte_ / audio->sampleRate_);
}

SdlAudio::~SdlAudio() {
    // Chunks and music go before the mixer that plays them.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    chunks_.clear();
    music_.reset();
    // Closing the device ends the callbacks, which hold a raw pointer to this object, before its
    // members are destroyed.
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_open = false;
}

Mix_Chunk* SdlAudio::chunkFor(const std::string& path, const char* what) {
    auto cached = chunks_.find(path);
    if (cached != chunks_.end()) {
        return cached->second.get();
    }
    std::string fullPath = FileUtils::instance().fullPathForFilename(path);
    if (fullPath.empty()) {
        log("audio: %s: missing file %s", what, path.c_str());
        return nullptr;
    }
    Mix_Chunk* chunk = nullptr;
    // Closed here rather than by the mixer, which forgets a file it cannot decode.
    if (SDL_RWops* file = SDL_RWFromFile(fullPath.c_str(), "rb")) {
        chunk = Mix_LoadWAV_RW(file, 0);
        SDL_RWclose(file);
    }
    if (!chunk) {
        log("audio: %s: cannot decode %s: %s", what, fullPath.c_str(), Mix_GetError());
        return nullptr;
    }
    // Only successes are cached, so a missing or undecodable file is tried and logged again at the
    // next request.
    chunks_.emplace(path, chunk);
    return chunk;
}

void SdlAudio::preloadEffect(const std::string& path) {
    chunkFor(path, "preload");
}

void SdlAudio::unloadEffect(const std::string& path) {
    // Freeing a chunk halts the channels that play it.
    chunks_.erase(path);
}

int SdlAudio::freeChannel() const {
    for (int channel = 0; channel < kChannels; ++channel) {
        // A paused channel still counts as playing, so its sound is not overwritten.
        if (!Mix_Playing(channel)) {
            return channel;
        }
    }
    return -1;
}

int SdlAudio::channelOf(unsigned id) const {
    // Channels without a current id hold 0, so searching for it would match one of those.
    if (id == 0) {
        return -1;
    }
    for (int channel = 0; channel < kChannels; ++channel) {
        if (channels_[channel].id == id) {
            return channel;
        }
    }
    return -1;
}

void SdlAudio::applyChannelVolume(int channel) const {
    Mix_Volume(channel, mixVolume(channels_[channel].gain * effectsVolume_));
}

unsigned SdlAudio::playEffect(const std::string& path, bool loop, float /*pitch*/, float pan,
                              float gain) {
    Mix_Chunk* chunk = chunkFor(path, "play");
    if (!chunk) {
        return 0;
    }
    // Only this thread starts sounds, so a channel found idle stays idle
    // until the play below; volume and pan are set before it can be heard.
    int channel = freeChannel();
    if (channel < 0) {
        log("audio: play: all %d channels busy, %s not played", kChannels, path.c_str());
        return 0;
    }
    // The gain is kept per channel so that setEffectsVolume can rescale sounds already playing.
    channels_[channel].gain = std::clamp(gain, 0.0f, 1.0f);
    applyChannelVolume(channel);
    applyPan(channel, pan);
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        log("audio: play: %s: %s", path.c_str(), Mix_GetError());
        // Drops the id of the channel's earlier sound, which no longer describes it.
        channels_[channel].id = 0;
        return 0;
    }
    // Wraps past 0, which means "not played".
    lastId_ = lastId_ == UINT_MAX ? 1 : lastId_ + 1;
    channels_[channel].id = lastId_;
    return lastId_;
}

void SdlAudio::stopEffect(unsigned id) {
    int channel = channelOf(id);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        channels_[channel].id = 0;
    }
}

bool SdlAudio::isEffectPlaying(unsigned id) const {
    int channel = channelOf(id);
    return channel >= 0 && Mix_Playing(channel);
}

void SdlAudio::stopAllEffects() {
    // The ids stay in channels_, but isEffectPlaying also asks the mixer and so returns false for
    // them.
    Mix_HaltChannel(-1);
}

void SdlAudio::pauseAllEffects() {
    Mix_Pause(-1);
}

void SdlAudio::resumeAllEffects() {
    Mix_Resume(-1);
}

void SdlAudio::setEffectsVolume(float volume) {
    effectsVolume_ = std::clamp(volume, 0.0f, 1.0f);
    for (int channel = 0; channel < kChannels; ++channel) {
        applyChannelVolume(channel);
    }
}

void SdlAudio::playBackgroundMusic(const std::string& path, bool loop) {
    // Replaying the loaded path skips the decoding and starts it again. For another path the old
    // music is dropped first, so a failed load leaves silence and an empty musicPath_, and the
    // next call loads afresh.
    if (!music_ || musicPath_ != path) {
        Mix_HaltMusic();
        music_.reset();
        musicPath_.clear();
        std::string fullPath = FileUtils::instance().fullPathForFilename(path);
        if (fullPath.empty()) {
            log("audio: music: missing file %s", path.c_str());
            return;
        }
        music_.reset(Mix_LoadMUS(fullPath.c_str()));
        if (!music_) {
            log("audio: music: cannot decode %s: %s", fullPath.c_str(), Mix_GetError());
            return;
        }
        musicPath_ = path;
    }
    // At full music volume this is 1.0 × 0.5, so 64 of 128.
    Mix_VolumeMusic(mixVolume(musicVolume_ * kMixGain));
    if (Mix_PlayMusic(music_.get(), loop ? -1 : 0) != 0) {
        log("audio: music: %s: %s", path.c_str(), Mix_GetError());
    }
}

void SdlAudio::stopBackgroundMusic() {
    Mix_HaltMusic();
}

void SdlAudio::pauseBackgroundMusic() {
    Mix_PauseMusic();
}

void SdlAudio::resumeBackgroundMusic() {
    Mix_ResumeMusic();
}

void SdlAudio::setBackgroundMusicVolume(float volume) {
    musicVolume_ = std::clamp(volume, 0.0f, 1.0f);
    Mix_VolumeMusic(mixVolume(musicVolume_ * kMixGain));
}

}  // namespace eng
