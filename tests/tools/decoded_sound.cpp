/*
 * Opens SDL audio and the mixer in one fixed format, so the mixer's loader converts each file to
 * it and a chunk's bytes can be read directly as floats.
 */
#include "tools/decoded_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace testing_support {

SoundDecoder::SoundDecoder() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error_ = SDL_GetError();
        return;
    }
    if (Mix_OpenAudio(44100, AUDIO_F32SYS, 1, 1024) != 0) {
        error_ = Mix_GetError();
        // opened_ is still false, so the destructor will not undo the successful
        // SDL_InitSubSystem; it is released here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    Mix_Init(MIX_INIT_MP3);
    int rate = 0;
    Uint16 format = 0;
    int channels = 0;
    Mix_QuerySpec(&rate, &format, &channels);
    if (rate != 44100 || format != AUDIO_F32SYS || channels != 1) {
        // No return here: both libraries are open, so opened_ must still become true for the
        // destructor to close them, even though ok() is now false.
        error_ = "the mixer opened another format";
    }
    opened_ = true;
}

SoundDecoder::~SoundDecoder() {
    if (opened_) {
        Mix_CloseAudio();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
    }
}

std::optional<std::vector<float>> SoundDecoder::decode(const std::string& fullPath) {
    Mix_Chunk* chunk = Mix_LoadWAV(fullPath.c_str());
    if (!chunk) {
        error_ = fullPath + ": " + Mix_GetError();
        return std::nullopt;
    }
    const float* samples = reinterpret_cast<const float*>(chunk->abuf);
    // alen counts bytes: 4000 bytes are 1000 mono samples. They are copied because Mix_FreeChunk
    // releases the buffer.
    std::vector<float> decoded(samples, samples + chunk->alen / sizeof(float));
    Mix_FreeChunk(chunk);
    return decoded;
}

float peakOf(const std::vector<float>& samples) {
    float peak = 0.0f;
    for (float sample : samples) {
        peak = std::max(peak, std::fabs(sample));
    }
    return peak;
}

}  // namespace testing_support
