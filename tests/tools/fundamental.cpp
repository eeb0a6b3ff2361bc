/*
 * Measures the pitch of a recorded or synthesised tone in two independent ways. One compares the
 * samples with delayed copies of themselves and turns the best delay into a frequency; the other
 * tries a grid of frequencies around the expected one and keeps the strongest. Both check the
 * sample count first and return 0 when it is too small.
 */
#include "tools/fundamental.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace testing_support {

double fundamentalOf(const std::vector<float>& samples, size_t start, double expectedHz) {
    constexpr double kSampleRate = 44100.0;
    const double period = kSampleRate / expectedHz;
    const int maxLag = static_cast<int>(1.5 * period) + 2;
    // At 440 Hz the period is about 100.2 samples, so maxLag is 152 and the window 1024; at 27.5
    // Hz they grow to 2407 and 3207, keeping two whole periods in the window.
    const int window = std::max(1024, static_cast<int>(2 * period));
    EXPECT_LE(start + window + maxLag + 1, samples.size());
    if (start + window + maxLag + 1 > samples.size()) {
        return 0.0;
    }
    // Holds lags up to maxLag + 1, so the last lag searched still has a right neighbour for the
    // parabola below.
    std::vector<double> normalised(maxLag + 2, 1.0);
    double running = 0.0;
    for (int lag = 1; lag <= maxLag + 1; ++lag) {
        double difference = 0.0;
        for (int j = 0; j < window; ++j) {
            double step = samples[start + j] - samples[start + j + lag];
            difference += step * step;
        }
        running += difference;
        // Divides by the mean difference over lags 1 to lag, which keeps small lags from looking
        // like a match. Silence leaves running at 0 and gives 1.0, so no dip is found.
        normalised[lag] = running > 0.0 ? difference * lag / running : 1.0;
    }
    for (int lag = 2; lag <= maxLag; ++lag) {
        if (normalised[lag] >= 0.15) {
            continue;
        }
        // The first dip under the threshold wins, since multiples of the period dip too; walk down
        // to its bottom.
        while (lag < maxLag && normalised[lag + 1] < normalised[lag]) {
            ++lag;
        }
        double before = normalised[lag - 1];
        double at = normalised[lag];
        double after = normalised[lag + 1];
        double curvature = before - 2.0 * at + after;
        // Fits a parabola through three points to get a fraction of a sample: 0.3, 0.1, 0.2 give a
        // curvature of 0.3 and a shift of about 0.17 towards the lower neighbour.
        double shift = curvature > 0.0 ? 0.5 * (before - after) / curvature : 0.0;
        return kSampleRate / (lag + shift);
    }
    return 0.0;
}

double spectralPeakNear(const std::vector<float>& samples, size_t start, double expectedHz) {
    constexpr double kSampleRate = 44100.0;
    constexpr size_t kCount = 16384;
    constexpr double kTwoPi = 6.283185307179586;
    EXPECT_LE(start + kCount, samples.size());
    if (start + kCount > samples.size()) {
        return 0.0;
    }
    std::vector<double> windowed(kCount);
    for (size_t i = 0; i < kCount; ++i) {
        // The window fades both ends to zero, so cutting the tone off does not smear its energy
        // over neighbouring frequencies.
        windowed[i] = samples[start + i] * (0.5 - 0.5 * std::cos(kTwoPi * i / (kCount - 1)));
    }
    double bestHz = 0.0;
    // Below any real power, so the first candidate is always taken; pure silence therefore returns
    // 0.95 times expectedHz.
    double bestPower = -1.0;
    for (int step = -50; step <= 50; ++step) {
        const double hertz = expectedHz * (1.0 + step / 1000.0);
        // Goertzel: the power of one frequency.
        const double coefficient = 2.0 * std::cos(kTwoPi * hertz / kSampleRate);
        double previous = 0.0;
        double beforePrevious = 0.0;
        for (double sample : windowed) {
            const double current = sample + coefficient * previous - beforePrevious;
            beforePrevious = previous;
            previous = current;
        }
        const double power = previous * previous + beforePrevious * beforePrevious -
                             coefficient * previous * beforePrevious;
        if (power > bestPower) {
            bestPower = power;
            bestHz = hertz;
        }
    }
    return bestHz;
}

}  // namespace testing_support
