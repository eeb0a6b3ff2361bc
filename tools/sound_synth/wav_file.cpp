/*
 * Builds a whole WAV file in memory, a 44-byte header followed by the samples, and then writes it
 * out in one go. The header is written first, so its sizes are computed from the sample count
 * beforehand.
 */
#include "tools/sound_synth/wav_file.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>

namespace synth {
namespace {

void putLittleEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        // The lowest byte goes first on any host: 44100 in four bytes becomes 44 ac 00 00 in hex.
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

}  // namespace

std::string encodeWav(const std::vector<float>& samples, int sampleRate) {
    constexpr int kBytesPerSample = 2;
    uint32_t dataBytes = static_cast<uint32_t>(samples.size() * kBytesPerSample);
    std::string out;
    out.reserve(44 + dataBytes);
    out += "RIFF";
    // This size leaves out the eight bytes of the tag and the size field itself.
    putLittleEndian(out, 36 + dataBytes, 4);
    out += "WAVE";
    out += "fmt ";
    putLittleEndian(out, 16, 4);  // size of the format chunk
    putLittleEndian(out, 1, 2);   // PCM
    putLittleEndian(out, 1, 2);   // mono
    putLittleEndian(out, static_cast<uint32_t>(sampleRate), 4);
    putLittleEndian(out, static_cast<uint32_t>(sampleRate * kBytesPerSample), 4);
    putLittleEndian(out, kBytesPerSample, 2);
    putLittleEndian(out, 8 * kBytesPerSample, 2);
    out += "data";
    putLittleEndian(out, dataBytes, 4);
    for (float sample : samples) {
        // Scaling by 32767 keeps +1 within 16 bits; -1 becomes -32767.
        long value = std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f);
        putLittleEndian(out, static_cast<uint32_t>(static_cast<int16_t>(value)), 2);
    }
    return out;
}

bool writeWavFile(const std::string& path, const std::vector<float>& samples, int sampleRate) {
    std::filesystem::path target(path);
    // A failure to create the folder shows up as a failed open below.
    std::error_code ignored;
    if (target.has_parent_path()) {
        std::filesystem::create_directories(target.parent_path(), ignored);
    }
    std::ofstream out(target, std::ios::binary);
    out << encodeWav(samples, sampleRate);
    // Flushing first lets errors in buffered writes reach the result.
    return static_cast<bool>(out.flush());
}

}  // namespace synth
