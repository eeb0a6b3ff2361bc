// sound_synth notes piano|chiptune|ocarina DIR   the 88 note files DIR/<name>.wav
// sound_synth effect NAME OUT.wav                one effect (see effects.h)
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "tools/sound_synth/effects.h"
#include "tools/sound_synth/note_names.h"
#include "tools/sound_synth/voices.h"
#include "tools/sound_synth/wav_file.h"

namespace {

std::optional<synth::Voice> voiceNamed(const std::string& name) {
    if (name == "piano") {
        return synth::Voice::Piano;
    }
    if (name == "chiptune") {
        return synth::Voice::Chiptune;
    }
    if (name == "ocarina") {
        return synth::Voice::Ocarina;
    }
    return std::nullopt;
}

bool write(const std::string& path, const std::vector<float>& samples) {
    if (synth::writeWavFile(path, samples, synth::kSampleRate)) {
        return true;
    }
    std::fprintf(stderr, "%s: cannot write\n", path.c_str());
    return false;
}

bool writeNoteSet(synth::Voice voice, const std::string& folder) {
    for (int key = 21; key <= 108; ++key) {
        if (!write(folder + "/" + synth::noteFileStem(key) + ".wav",
                   synth::renderNote(voice, key))) {
            return false;
        }
    }
    return true;
}

int usage(const char* program) {
    std::fprintf(stderr,
                 "usage: %s notes piano|chiptune|ocarina DIR\n"
                 "       %s effect NAME OUT.wav\n",
                 program, program);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.size() != 3) {
        return usage(argv[0]);
    }
    if (args[0] == "notes") {
        std::optional<synth::Voice> voice = voiceNamed(args[1]);
        if (!voice) {
            return usage(argv[0]);
        }
        return writeNoteSet(*voice, args[2]) ? 0 : 1;
    }
    if (args[0] == "effect") {
        std::optional<std::vector<float>> samples = synth::renderEffect(args[1]);
        if (!samples) {
            return usage(argv[0]);
        }
        return write(args[2], *samples) ? 0 : 1;
    }
    return usage(argv[0]);
}
