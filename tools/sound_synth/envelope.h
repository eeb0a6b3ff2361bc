#pragma once

#include <vector>

namespace synth {

// Raised-cosine ramps from silence at the first sample and to silence at the last one.
void fadeEnds(std::vector<float>& samples, int fadeInSamples, int fadeOutSamples);

// Scales the samples so that the loudest one is `peak`; silence stays silence.
void normalise(std::vector<float>& samples, float peak);

}  // namespace synth
