// sound_synth notes chiptune DIR        the 88 synthesised note files DIR/<name>.wav
// sound_synth performance PROGRAM OUT.mid  the 88 keys of General MIDI PROGRAM, for fluidsynth
// sound_synth cut PROGRAM RENDER DIR    the 88 note files out of the performance's render
//                                       (raw 32-bit float stereo at 44.1 kHz)
// sound_synth effect NAME OUT.wav       one effect (see effects.h)
#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "tools/sound_synth/effects.h"
#include "tools/sound_synth/note_names.h"
#include "tools/sound_synth/sampled_notes.h"
#include "tools/sound_synth/voices.h"
#include "tools/sound_synth/wav_file.h"

namespace {

// Reports a failure on stderr itself, so callers only have to turn the result into an exit code.
bool write(const std::string& path, const std::vector<float>& samples) {
    if (synth::writeWavFile(path, samples, synth::kSampleRate)) {
        return true;
    }
    std::fprintf(stderr, "%s: cannot write\n", path.c_str());
    return false;
}

// Calls noteOf for one key at a time, just before its file is written, so the whole set is not
// held in memory. The first failed write ends the set; files written before it stay in the folder.
template <typename NoteOfKey>
bool writeNoteSet(const std::string& folder, NoteOfKey noteOf) {
    for (int key = synth::kFirstKey; key <= synth::kLastKey; ++key) {
        if (!write(folder + "/" + synth::noteFileStem(key) + ".wav", noteOf(key))) {
            return false;
        }
    }
    return true;
}

// The General MIDI program 0..127 in `text`; -1 (said on stderr) for anything else.
int programIn(const std::string& text) {
    int program = -1;
    // stoi throws for text that does not start with a number and for values beyond int. Either way
    // program stays -1, and the range test below reports it.
    try {
        program = std::stoi(text);
    } catch (const std::exception&) {
    }
    if (program < 0 || program > 127) {
        std::fprintf(stderr, "%s: not a General MIDI program (0..127)\n", text.c_str());
        return -1;
    }
    return program;
}

bool writePerformance(int program, const std::string& path) {
    // Binary mode keeps Windows from expanding bytes that happen to equal a newline.
    std::ofstream out(path, std::ios::binary);
    out << synth::noteSetPerformance(program);
    // The stream buffers its output, so a write error may show only at the flush. A failed open
    // has already set the fail state and is caught here too.
    if (!out.flush()) {
        std::fprintf(stderr, "%s: cannot write\n", path.c_str());
        return false;
    }
    return true;
}

bool cutRender(int program, const std::string& renderPath, const std::string& folder) {
    std::ifstream in(renderPath, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A failed open sets the fail bit, so neither condition holds. Reaching the end of the file is
    // no error here; a file that is too short is caught by the size test below.
    if (!in.good() && !in.eof()) {
        std::fprintf(stderr, "%s: cannot read\n", renderPath.c_str());
        return false;
    }
    // Native float order: fluidsynth writes the machine's own unless told otherwise.
    std::vector<float> render(bytes.size() / sizeof(float));
    // Copies bytes into real floats, because the string's buffer may not be read through a float
    // pointer. Bytes left over at the end that do not fill a float are dropped.
    std::copy_n(bytes.data(), render.size() * sizeof(float),
                reinterpret_cast<char*>(render.data()));
    // A renderer that failed half-way would otherwise ship silent notes.
    const size_t needed = 2 * static_cast<size_t>(synth::kSlotSeconds * synth::kSampleRate) *
                          (synth::kLastKey - synth::kFirstKey + 1);
    // Both sides count single floats, two per stereo frame, with one slot for each key. A longer
    // render is accepted.
    if (render.size() < needed) {
        std::fprintf(stderr, "%s: %zu samples, the performance needs %zu\n", renderPath.c_str(),
                     render.size(), needed);
        return false;
    }
    // The program only selects the peak here. It must be the one the performance was made with, as
    // a mismatch is not noticed.
    return writeNoteSet(folder, [&](int key) {
        return synth::cutNote(render, key, synth::sampledNotePeak(program));
    });
}

int usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s notes chiptune DIR\n"
                 "       %s performance PROGRAM OUT.mid\n"
                 "       %s cut PROGRAM RENDER DIR\n"
                 "       %s effect NAME OUT.wav\n",
                 program, program, program, program);
    // Tells a wrong command line apart from a run that failed, which exits with 1.
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) {
        return usage(argv[0]);
    }
    const std::string& command = args[0];
    // The size is tested before args[1] is read. A known command with the wrong number of
    // arguments matches no branch and ends at the usage text.
    if (command == "notes" && args.size() == 3 && args[1] == "chiptune") {
        return writeNoteSet(args[2],
                            [](int key) { return synth::renderNote(synth::Voice::Chiptune, key); })
                   ? 0
                   : 1;
    }
    if (command == "performance" && args.size() == 3) {
        int program = programIn(args[1]);
        // A bad program number stops here, before the output file is opened; programIn has already
        // printed the reason.
        return program >= 0 && writePerformance(program, args[2]) ? 0 : 1;
    }
    if (command == "cut" && args.size() == 4) {
        int program = programIn(args[1]);
        return program >= 0 && cutRender(program, args[2], args[3]) ? 0 : 1;
    }
    if (command == "effect" && args.size() == 3) {
        std::optional<std::vector<float>> samples = synth::renderEffect(args[1]);
        // An unknown effect name counts as a wrong command line, and the output path is left
        // untouched.
        if (!samples) {
            return usage(argv[0]);
        }
        return write(args[2], *samples) ? 0 : 1;
    }
    return usage(argv[0]);
}
