#pragma once

#include <string>
#include <vector>

// The sampled note sets: a SoundFont renderer plays a performance of all 88 keys, one key
// per slot of kSlotSeconds, and the render is cut back into one note per key.
namespace synth {

constexpr int kFirstKey = 21;
constexpr int kLastKey = 108;
constexpr double kSlotSeconds = 2.0;

// A MIDI file (see midi_file.h): General MIDI `program` on the first channel, key 21 in
// the first slot up to key 108 in the last, each struck at the slot's start, released
// before the note file ends and silenced before the next slot, so nothing rings over.
std::string noteSetPerformance(int program);

// The loudest sample of a note of General MIDI `program`: kNotePeak, less for the ocarina,
// whose held tone carries more energy than a struck string at the same peak.
float sampledNotePeak(int program);

// Key `key`'s note out of the render of noteSetPerformance: mono samples at kSampleRate,
// `render` interleaved stereo (a short render counts as silence past its end). The note
// starts at its first audible sample, so a soft attack adds no delay, lasts kNoteSeconds,
// fades out at its end and peaks at `peak`; all silence when the slot is silent.
std::vector<float> cutNote(const std::vector<float>& render, int key, float peak);

}  // namespace synth
