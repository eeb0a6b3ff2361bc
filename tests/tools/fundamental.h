#pragma once

#include <cstddef>
#include <vector>

namespace testing_support {

// Fundamental of a steady stretch of mono samples at 44.1 kHz from `start`, in Hz, by the
// YIN difference function; 0 when no period is found. Lags up to 1.5 periods of
// `expectedHz` are searched, so a tone an octave too high is still caught (its dip comes at
// half the period) and one an octave too low finds no dip. Fails the test when the samples
// are too short for the window.
double fundamentalOf(const std::vector<float>& samples, size_t start, double expectedHz);

// Frequency of the strongest spectral line within 5 % of `expectedHz`, in steps of 0.1 %,
// over 16384 Hann-windowed samples from `start`. Unlike a period estimate it is not pulled
// up by the stretched upper partials of a struck string. Fails the test when the samples
// are too short.
double spectralPeakNear(const std::vector<float>& samples, size_t start, double expectedHz);

}  // namespace testing_support
