/*
 * Synthesises one note by adding up decaying sine partials or by running a softened square wave
 * through an envelope. renderNote turns the key into a frequency and the length into a sample
 * count, and hands both to the chosen generator. The generators fade their own ends but leave the
 * level arbitrary, so renderNote scales the result last.
 */
#include "tools/sound_synth/voices.h"

#include <algorithm>
#include <cmath>

#include "tools/sound_synth/envelope.h"

namespace synth {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kTwoPi = 2.0 * kPi;
constexpr double kNyquistMargin = 0.45 * kSampleRate;

int samplesFor(double seconds) {
    return static_cast<int>(std::lround(seconds * kSampleRate));
}

std::vector<float> piano(double frequency, int count) {
    constexpr int kPartials = 8;
    constexpr double kStiffness = 0.0002;  // slight stretch of the upper partials
    // Low strings ring longer than high ones.
    double fundamentalDecay = std::clamp(1.6 * std::pow(130.0 / frequency, 0.35), 0.35, 2.0);
    std::vector<float> samples(count, 0.0f);
    for (int n = 1; n <= kPartials; ++n) {
        double partial = n * frequency * std::sqrt(1.0 + kStiffness * n * n);
        // Partials rise with n, so the first one too high ends the loop. Key 108, at about 4186
        // Hz, keeps four: the fifth would pass the limit of 19845 Hz and come close to folding
        // back as a false tone.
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
    // Phase and step are in cycles, so only samples within one step of the wrap are corrected. The
    // correction runs from near +1 just before the wrap to -1 at phase 0, which cancels the
    // square's +1 there.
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
        // The falling edge sits half a cycle later, so the phase is shifted by 0.5 and the sign
        // reversed.
        square -= polyBlep(std::fmod(phase + 0.5, 1.0), step);
        // The level drops from 1.0 towards 0.6, so the note has an attack but then holds.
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

// Evens out how loud the voices sound: the square carries more energy than the decaying
// piano at the same peak.
float loudnessOf(Voice voice) {
    switch (voice) {
        case Voice::Piano:
            return 1.0f;
        case Voice::Chiptune:
            return 0.55f;
    }
    return 1.0f;
}

}  // namespace

double keyFrequency(int midiKey) {
    return 440.0 * std::pow(2.0, (midiKey - 69) / 12.0);
}

std::vector<float> renderNote(Voice voice, int midiKey, double seconds, float peak) {
    // Very short, zero or negative lengths are raised to 2205 samples.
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
    }
    normalise(samples, peak * loudnessOf(voice));
    return samples;
}

}  // namespace synth
