#pragma once

#include <string>

namespace synth {

// The name the game gives a piano key's sound file, without extension: letter, octave,
// then "#" for a sharp (key 60 is "C4", key 61 "C4#", key 59 "B3"). Keys 21..108.
std::string noteFileStem(int midiKey);

}  // namespace synth
