#pragma once

// How loud the generated sounds are. Every shipped sound stays at or below kMaxPeak once
// decoded, so that several of them mixed leave the backend room; the renders aim a little
// lower because MP3 encoding overshoots sharp edges.
namespace synth {

// -6 dBFS.
constexpr float kMaxPeak = 0.5012f;

// Loudest sample of a note of the loudest voice (the voices' balance is in voices.cpp and
// sampled_notes.cpp).
constexpr float kNotePeak = 0.42f;

// Loudest sample of an effect: lower, as the square-wave jingles overshoot most.
constexpr float kEffectPeak = 0.38f;

}  // namespace synth
