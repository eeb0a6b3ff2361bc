#include "tools/sound_synth/voices.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/sound_synth/envelope.h"

namespace synth {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kNyquistMargin = 0.45 * kSampleRate;

int samplesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

// Deterministic noise, so that a rebuild writes the same files.
class Noise {
  public:
    explicit Noise(uint32_t seed) : state_(seed | 1u) {}
    float next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_) / 2147483648.0f - 1.0f;
    }

  private:
    uint32_t state_;
};

std::vector<float> piano(double frequency, int count) {
    constexpr int kPartials = 8;
    constexpr double kStiffness = 0.0002;  // slight stretch of the upper partials
    // Low strings ring longer than high ones.
    double fundamentalDecay = std::clamp(1.6 * std::pow(130.0 / frequency, 0.35), 0.35, 2.0);
    std::vector<float> samples(count, 0.0f);
    for (int n = 1; n <= kPartials; ++n) {
        double partial = n * frequency * std::sqrt(1.0 + kStiffness * n * n);
        if (partial >= kNyquistMargin) {
            break;
        }
        double amplitude = 1.0 / std::pow(n, 1.4);
        double decay = fundamentalDecay / (1.0 + 0.7 * (n - 1));
        double step = kTwoPi * partial / kSampleRate;
        for (int i = 0; i < count; ++i) {
            double t = static_cast<double>(i) / kSampleRate;
            samples[i] += static_cast<float>(amplitude * std::exp(-t / decay) * std::sin(step * i));
        }
    }
    fadeEnds(samples, samplesFor(0.004), samplesFor(0.04));
    return samples;
}

// Softens the square's jumps so that high notes do not alias.
double polyBlep(double phase, double step) {
    if (phase < step) {
        double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

std::vector<float> chiptune(double frequency, int count) {
    double step = frequency / kSampleRate;
    double phase = 0.0;
    std::vector<float> samples(count);
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double square = phase < 0.5 ? 1.0 : -1.0;
        square += polyBlep(phase, step);
        square -= polyBlep(std::fmod(phase + 0.5, 1.0), step);
        double level = 0.6 + 0.4 * std::exp(-t / 0.12);
        samples[i] = static_cast<float>(square * level);
        phase += step;
        if (phase >= 1.0) {
            phase -= 1.0;
        }
    }
    fadeEnds(samples, samplesFor(0.003), samplesFor(0.08));
    return samples;
}

std::vector<float> ocarina(double frequency, int midiKey, int count) {
    constexpr double kVibratoRate = 5.2;
    constexpr double kVibratoDepth = 0.004;  // about 7 cents
    constexpr double kVibratoStart = 0.15;
    constexpr double kVibratoFullAt = 0.45;
    Noise noise(static_cast<uint32_t>(midiKey) * 2654435761u);
    // Breath noise, band-limited by two one-pole filters.
    float lowPassed = 0.0f;
    float highPassBase = 0.0f;
    const float lowPassCoefficient = 0.35f;
    const float highPassCoefficient = 0.04f;
    double phase = 0.0;
    std::vector<float> samples(count);
    for (int i = 0; i < count; ++i) {
        double t = static_cast<double>(i) / kSampleRate;
        double vibratoShare =
            std::clamp((t - kVibratoStart) / (kVibratoFullAt - kVibratoStart), 0.0, 1.0);
        double bend = 1.0 + kVibratoDepth * vibratoShare * std::sin(kTwoPi * kVibratoRate * t);
        phase += kTwoPi * frequency * bend / kSampleRate;
        double tone = std::sin(phase) + 0.10 * std::sin(2.0 * phase) + 0.04 * std::sin(3.0 * phase);
        lowPassed += lowPassCoefficient * (noise.next() - lowPassed);
        highPassBase += highPassCoefficient * (lowPassed - highPassBase);
        double breath = (lowPassed - highPassBase) * (0.05 + 0.3 * std::exp(-t / 0.04));
        double swell = 0.85 + 0.15 * std::exp(-t / 0.4);
        samples[i] = static_cast<float>((tone + breath) * swell);
    }
    fadeEnds(samples, samplesFor(0.035), samplesFor(0.09));
    return samples;
}

// Evens out how loud the voices sound: the square and the ocarina's steady tone carry
// more energy than the decaying piano at the same peak.
float loudnessOf(Voice voice) {
    switch (voice) {
        case Voice::Piano:
            return 1.0f;
        case Voice::Chiptune:
            return 0.55f;
        case Voice::Ocarina:
            return 0.75f;
    }
    return 1.0f;
}

}  // namespace

double keyFrequency(int midiKey) {
    return 440.0 * std::pow(2.0, (midiKey - 69) / 12.0);
}

std::vector<float> renderNote(Voice voice, int midiKey, double seconds, float peak) {
    int count = std::max(samplesFor(seconds), samplesFor(0.05));
    double frequency = keyFrequency(midiKey);
    std::vector<float> samples;
    switch (voice) {
        case Voice::Piano:
            samples = piano(frequency, count);
            break;
        case Voice::Chiptune:
            samples = chiptune(frequency, count);
            break;
        case Voice::Ocarina:
            samples = ocarina(frequency, midiKey, count);
            break;
    }
    normalise(samples, peak * loudnessOf(voice));
    return samples;
}

}  // namespace synth
