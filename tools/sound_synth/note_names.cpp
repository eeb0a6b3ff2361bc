/*
 * Finds a key's letter and sharp by its pitch class in two parallel tables, which must stay in
 * step.
 */
#include "tools/sound_synth/note_names.h"

#include <cassert>

namespace synth {

std::string noteFileStem(int midiKey) {
    assert(midiKey >= 21 && midiKey <= 108);
    static const char* const kLetters[] = {"C", "C", "D", "D", "E", "F",
                                           "F", "G", "G", "A", "A", "B"};
    static const bool kSharp[] = {false, true,  false, true,  false, false,
                                  true,  false, true,  false, true,  false};
    int pitchClass = midiKey % 12;
    // Key 70 has class 10 and octave 70 / 12 - 1 = 4, giving "A4#".
    std::string stem = kLetters[pitchClass] + std::to_string(midiKey / 12 - 1);
    if (kSharp[pitchClass]) {
        stem += '#';
    }
    return stem;
}

}  // namespace synth
