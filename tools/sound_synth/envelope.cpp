/*
 * Shapes a sample buffer in place, with cosine fades at its ends and a scale to a chosen peak.
 */
#include "tools/sound_synth/envelope.h"

#include <algorithm>
#include <cmath>

namespace synth {
namespace {

constexpr double kPi = 3.14159265358979323846;

// 0 at i == 0, rising to 1 at i == length.
float rampUp(int i, int length) {
    return static_cast<float>(0.5 - 0.5 * std::cos(kPi * i / length));
}

}  // namespace

void fadeEnds(std::vector<float>& samples, int fadeInSamples, int fadeOutSamples) {
    int count = static_cast<int>(samples.size());
    // Needs at least one sample, since clamp requires 1 <= count. A fade longer than the buffer is
    // shortened to it.
    fadeInSamples = std::clamp(fadeInSamples, 1, count);
    fadeOutSamples = std::clamp(fadeOutSamples, 1, count);
    for (int i = 0; i < fadeInSamples; ++i) {
        samples[i] *= rampUp(i, fadeInSamples);
    }
    for (int i = 0; i < fadeOutSamples; ++i) {
        // Counts back from the last sample, so that one is multiplied by 0.
        samples[count - 1 - i] *= rampUp(i, fadeOutSamples);
    }
}

void normalise(std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float sample : samples) {
        loudest = std::max(loudest, std::fabs(sample));
    }
    // Leaves silence alone, where the division would be by zero.
    if (loudest <= 0.0f) {
        return;
    }
    float gain = peak / loudest;
    for (float& sample : samples) {
        sample *= gain;
    }
}

}  // namespace synth
