#pragma once

#include <optional>
#include <string>
#include <vector>

namespace testing_support {

// Sound files decoded as the desktop game decodes them: SDL_mixer (with its MP3 decoder)
// as mono 32-bit float at 44.1 kHz. Tests set SDL_AUDIODRIVER to "dummy" around it, which
// needs no sound card.
// Owns SDL's audio subsystem and the mixer while it lives, so not next to an SdlAudio.
class SoundDecoder {
  public:
    SoundDecoder();
    ~SoundDecoder();
    SoundDecoder(const SoundDecoder&) = delete;
    SoundDecoder& operator=(const SoundDecoder&) = delete;

    // False, with why in error(), when the mixer did not open.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }

    // The samples of the file at `fullPath`; none, with why in error(), when it does not
    // decode.
    std::optional<std::vector<float>> decode(const std::string& fullPath);

  private:
    std::string error_;
    bool opened_ = false;
};

// Largest magnitude among the samples; 0 for none.
float peakOf(const std::vector<float>& samples);

}  // namespace testing_support
