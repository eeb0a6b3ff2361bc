/*
 * Keeps a table of named jingles and renders one of them into samples on request. effectNames and
 * renderEffect read the same table, so a new entry is listed and rendered without further changes.
 * mix adds the voice of each note to a silent buffer of the effect's length, fades the ends and
 * then scales the sum. That order matters: a fade after the scaling could pull the loudest sample
 * below kEffectPeak.
 */
#include "tools/sound_synth/effects.h"

#include <algorithm>
#include <cmath>

#include "tools/sound_synth/envelope.h"
#include "tools/sound_synth/levels.h"
#include "tools/sound_synth/voices.h"

namespace synth {
namespace {

struct JingleNote {
    Voice voice;
    int key;
    double start;   // seconds
    double length;  // seconds
    // Weighs the notes of one effect against each other; mix scales the finished sum to a fixed
    // peak, so raising all gains alike does not make an effect louder.
    float gain;
};

struct Effect {
    const char* name;
    double seconds;  // total length; notes running past it are cut (with the end fade)
    std::vector<JingleNote> notes;
};

constexpr Voice kPiano = Voice::Piano;
constexpr Voice kChip = Voice::Chiptune;

// Canon bass and the first violin line over it, one bass note per 0.6 s.
std::vector<JingleNote> canonTheme() {
    const int bass[] = {50, 45, 47, 42, 43, 38, 43, 45};
    const int melody[] = {78, 76, 74, 73, 71, 69, 71, 73};
    std::vector<JingleNote> notes;
    for (int i = 0; i < 8; ++i) {
        // Notes start 0.6 s apart but last 1.2 s, so each pair rings on under the next one.
        notes.push_back({kPiano, bass[i], 0.6 * i, 1.2, 0.8f});
        notes.push_back({kPiano, melody[i], 0.6 * i, 1.2, 0.6f});
    }
    // The closing chord takes the place of a ninth step, 0.6 * 8 = 4.8 s, and ends at 6.0 s, the
    // length given for "CanonPiano" in the table. A change of tempo has to reach both.
    notes.push_back({kPiano, 50, 4.8, 1.2, 0.8f});
    notes.push_back({kPiano, 74, 4.8, 1.2, 0.6f});
    notes.push_back({kPiano, 66, 4.8, 1.2, 0.4f});
    return notes;
}

// Built on the first call and the same vector from then on. renderEffect depends on that, as it
// takes begin and end from separate calls.
const std::vector<Effect>& effects() {
    static const std::vector<Effect> kEffects = {
        {"game_start",
         0.7,
         {{kChip, 72, 0.00, 0.25, 1.0f},
          {kChip, 76, 0.07, 0.25, 1.0f},
          {kChip, 79, 0.14, 0.25, 1.0f},
          {kChip, 84, 0.21, 0.45, 1.0f}}},
        {"Star", 0.7, {{kPiano, 88, 0.00, 0.6, 1.0f}, {kPiano, 95, 0.08, 0.6, 0.8f}}},
        {"countdown", 0.2, {{kChip, 81, 0.00, 0.2, 1.0f}}},
        {"LingJiang",
         1.0,
         {{kPiano, 79, 0.00, 0.5, 1.0f},
          {kPiano, 83, 0.07, 0.5, 1.0f},
          {kPiano, 86, 0.14, 0.5, 1.0f},
          {kPiano, 91, 0.21, 0.8, 1.0f},
          {kPiano, 83, 0.21, 0.8, 0.6f}}},
        {"newBest",
         1.2,
         {{kChip, 67, 0.00, 0.12, 1.0f},
          {kChip, 72, 0.12, 0.12, 1.0f},
          {kChip, 76, 0.24, 0.12, 1.0f},
          {kChip, 79, 0.36, 0.2, 1.0f},
          {kChip, 76, 0.56, 0.12, 1.0f},
          {kChip, 84, 0.68, 0.52, 1.0f}}},
        {"levelup",
         1.4,
         {{kPiano, 72, 0.00, 0.4, 1.0f},
          {kPiano, 76, 0.10, 0.4, 1.0f},
          {kPiano, 79, 0.20, 0.4, 1.0f},
          {kPiano, 84, 0.30, 1.1, 1.0f},
          {kPiano, 76, 0.30, 1.1, 0.7f},
          {kPiano, 60, 0.30, 1.1, 0.7f}}},
        {"CanonPiano", 6.0, canonTheme()},
        {"Shengli",
         1.6,
         {{kPiano, 67, 0.00, 0.3, 1.0f},
          {kPiano, 72, 0.12, 0.3, 1.0f},
          {kPiano, 76, 0.24, 0.3, 1.0f},
          {kPiano, 79, 0.36, 0.3, 1.0f},
          {kPiano, 84, 0.50, 1.1, 1.0f},
          {kPiano, 76, 0.50, 1.1, 0.7f},
          {kPiano, 72, 0.50, 1.1, 0.7f},
          {kPiano, 48, 0.50, 1.1, 0.8f}}},
        {"fail",
         1.0,
         {{kChip, 67, 0.00, 0.18, 1.0f},
          {kChip, 66, 0.18, 0.18, 1.0f},
          {kChip, 65, 0.36, 0.18, 1.0f},
          {kChip, 64, 0.54, 0.46, 1.0f}}},
        {"miss", 0.2, {{kChip, 52, 0.00, 0.2, 1.0f}, {kChip, 53, 0.00, 0.2, 1.0f}}},
        {"Error", 0.3, {{kChip, 47, 0.00, 0.15, 1.0f}, {kChip, 41, 0.15, 0.15, 1.0f}}},
        // The rest note: never played, but preloaded with every note set.
        {"silence", 0.1, {}},
    };
    return kEffects;
}

std::vector<float> mix(const Effect& effect) {
    // Rounds because the product may fall just below a whole number, where a plain cast would lose
    // a sample.
    std::vector<float> samples(static_cast<size_t>(std::lround(effect.seconds * kSampleRate)),
                               0.0f);
    for (const JingleNote& note : effect.notes) {
        std::vector<float> voice = renderNote(note.voice, note.key, note.length, note.gain);
        size_t start = static_cast<size_t>(std::lround(note.start * kSampleRate));
        // The second test cuts a voice at the end of the effect, whose length is fixed by the
        // table.
        for (size_t i = 0; i < voice.size() && start + i < samples.size(); ++i) {
            samples[start + i] += voice[i];
        }
    }
    // A fade-in of one sample only zeroes the first sample and leaves the attack sharp. The longer
    // fade at the end keeps a note that is cut there from clicking.
    fadeEnds(samples, 1, static_cast<int>(0.02 * kSampleRate));
    // Overlapping notes may have added up to more than full scale until here. "silence" has no
    // notes, and its zeros pass through unchanged.
    normalise(samples, kEffectPeak);
    return samples;
}

}  // namespace

const std::vector<std::string>& effectNames() {
    static const std::vector<std::string> kNames = [] {
        std::vector<std::string> names;
        for (const Effect& effect : effects()) {
            names.push_back(effect.name);
        }
        return names;
    }();
    return kNames;
}

std::optional<std::vector<float>> renderEffect(std::string_view name) {
    // The match is exact, including case: "Star" is found, "star" is not.
    auto found = std::find_if(effects().begin(), effects().end(),
                              [&](const Effect& effect) { return name == effect.name; });
    if (found == effects().end()) {
        return std::nullopt;
    }
    return mix(*found);
}

}  // namespace synth
