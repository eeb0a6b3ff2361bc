#pragma once

#include <string>
#include <vector>

namespace synth {

// A complete 16-bit PCM mono WAV file. Samples beyond [-1, 1] are clipped.
std::string encodeWav(const std::vector<float>& samples, int sampleRate);

// Writes encodeWav to path, creating its folder; false when the file cannot be written.
bool writeWavFile(const std::string& path, const std::vector<float>& samples, int sampleRate);

}  // namespace synth
