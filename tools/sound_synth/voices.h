#pragma once

#include <vector>

#include "tools/sound_synth/levels.h"

// Synthesised instrument voices for the chiptune note set and the effect jingles. Output is mono
// PCM at kSampleRate, samples in [-1, 1]; every sound starts and ends at silence (short
// fades), so nothing clicks when it starts or is cut.
namespace synth {

constexpr int kSampleRate = 44100;
// Length of one note file: long enough to ring, short enough to keep the sets small.
constexpr double kNoteSeconds = 1.2;

enum class Voice {
    Piano,     // a few decaying partials, upper ones dying faster
    Chiptune,  // band-limited square wave with a held envelope
};

// Equal temperament with A4 (key 69) at 440 Hz.
double keyFrequency(int midiKey);

// One note of the voice, lasting seconds (at least 0.05). The piano peaks at `peak`; the
// chiptune stays below it so that both sound about as loud.
std::vector<float> renderNote(Voice voice, int midiKey, double seconds = kNoteSeconds,
                              float peak = kNotePeak);

}  // namespace synth
