/*
 * Renders notes and effects in memory and checks their pitch, edges and peak level, then the note
 * file names and the WAV encoding. The pitch tests run once for each voice and key, with the
 * frequency measured from the samples. Notes and effects share one helper for silent edges, which
 * takes the peak limit that applies to them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/fundamental.h"
#include "tools/sound_synth/effects.h"
#include "tools/sound_synth/levels.h"
#include "tools/sound_synth/note_names.h"
#include "tools/sound_synth/voices.h"
#include "tools/sound_synth/wav_file.h"

namespace {

using synth::Voice;

// The pitch and edge tests loop over this list, so a voice missing here is not tested by them.
constexpr Voice kVoices[] = {Voice::Piano, Voice::Chiptune};

const char* nameOf(Voice voice) {
    switch (voice) {
        case Voice::Piano:
            return "piano";
        case Voice::Chiptune:
            return "chiptune";
    }
    // Reached only by a value outside the enum. The names above also become part of test names, so
    // they must stay alphanumeric.
    return "?";
}

struct PitchCase {
    Voice voice;
    int key;
    double hertz;
};

// Four keys for each voice, from the lowest to the highest on the piano, with equal-temperament
// frequencies: key 57 is one octave below 69 and so has half its 440 Hz.
std::vector<PitchCase> pitchCases() {
    std::vector<PitchCase> cases;
    for (Voice voice : kVoices) {
        cases.push_back({voice, 21, 27.5});
        cases.push_back({voice, 57, 220.0});
        cases.push_back({voice, 69, 440.0});
        cases.push_back({voice, 108, 4186.009});
    }
    return cases;
}

class NotePitch : public ::testing::TestWithParam<PitchCase> {};

TEST_P(NotePitch, FundamentalMatchesTheKey) {
    const PitchCase& c = GetParam();
    std::vector<float> note = synth::renderNote(c.voice, c.key);
    // Well after the attack, while the note is still loud.
    double measured = testing_support::fundamentalOf(note, synth::kSampleRate / 10, c.hertz);
    // The top key has a period of only about 10.5 samples. Whole lags of 10 or 11 would be off by
    // 4 to 5 %, so this tolerance relies on the fractional lag in fundamentalOf.
    EXPECT_NEAR(measured / c.hertz, 1.0, 0.01) << measured << " Hz";
}

INSTANTIATE_TEST_SUITE_P(SoundSynth, NotePitch, ::testing::ValuesIn(pitchCases()),
                         [](const auto& info) {
                             return std::string(nameOf(info.param.voice)) + "_" +
                                    std::to_string(info.param.key);
                         });

// Loudest sample among the first or last `count` samples.
float loudestAtEdge(const std::vector<float>& samples, size_t count, bool atStart) {
    // The count must not exceed the number of samples, since the indices are not checked. From the
    // end, i = 0 is the last sample.
    float loudest = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        loudest = std::max(loudest, std::fabs(samples[atStart ? i : samples.size() - 1 - i]));
    }
    return loudest;
}

void expectSilentEdges(const std::vector<float>& samples, float peak) {
    // Guards front(), back() and the edge reads below. It returns from this helper only, so the
    // caller's loop continues.
    ASSERT_GT(samples.size(), 1000u);
    EXPECT_LT(std::fabs(samples.front()), 1e-4f);
    EXPECT_LT(std::fabs(samples.back()), 1e-4f);
    // A fade, not a step: the first and last 0.2 ms stay quiet.
    EXPECT_LT(loudestAtEdge(samples, 9, true), 0.05f);
    EXPECT_LT(loudestAtEdge(samples, 9, false), 0.05f);
    // With the full length as the count this is the peak of the whole sound.
    float loudest = loudestAtEdge(samples, samples.size(), true);
    EXPECT_LE(loudest, peak + 1e-4f);
}

TEST(SoundSynth, NotesStartAndEndInSilence) {
    for (Voice voice : kVoices) {
        for (int key : {21, 45, 60, 84, 108}) {
            SCOPED_TRACE(std::string(nameOf(voice)) + " " + std::to_string(key));
            std::vector<float> note = synth::renderNote(voice, key);
            EXPECT_EQ(note.size(), static_cast<size_t>(synth::kNoteSeconds * synth::kSampleRate));
            expectSilentEdges(note, synth::kNotePeak);
        }
    }
}

TEST(SoundSynth, EveryEffectStartsAndEndsInSilence) {
    for (const std::string& name : synth::effectNames()) {
        SCOPED_TRACE(name);
        auto samples = synth::renderEffect(name);
        // Needed before the optional is dereferenced below.
        ASSERT_TRUE(samples.has_value());
        expectSilentEdges(*samples, synth::kEffectPeak);
    }
    EXPECT_FALSE(synth::renderEffect("no_such_effect").has_value());
}

// The sharp follows the octave, as in C4#, unlike the score notation's A#0. The octave number
// changes between B and C: 59 is B3 and 60 is C4.
TEST(SoundSynth, NamesNoteFilesByLetterOctaveAndSharp) {
    const std::pair<int, const char*> kNames[] = {
        {21, "A0"},  {22, "A0#"}, {23, "B0"},  {24, "C1"},  {59, "B3"},  {60, "C4"},
        {61, "C4#"}, {69, "A4"},  {70, "A4#"}, {107, "B7"}, {108, "C8"},
    };
    for (const auto& [key, name] : kNames) {
        EXPECT_EQ(synth::noteFileStem(key), name) << key;
    }
}

// Starts at the highest byte and shifts downwards: 44 ac 00 00 in hex gives 0xac44, which is
// 44100. At most four bytes fit.
uint32_t littleEndianAt(const std::string& bytes, size_t at, int count) {
    uint32_t value = 0;
    for (int i = count - 1; i >= 0; --i) {
        // The cast stops a negative char from being sign-extended over the bytes already read.
        value = (value << 8) | static_cast<uint8_t>(bytes[at + i]);
    }
    return value;
}

TEST(SoundSynth, WritesMonoSixteenBitPcmWav) {
    std::string wav = synth::encodeWav({0.0f, 1.5f, -1.0f}, 44100);
    // A 44-byte header plus three samples of two bytes; asserted first because the reads below use
    // fixed positions.
    ASSERT_EQ(wav.size(), 44u + 6u);
    EXPECT_EQ(wav.substr(0, 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes of the file: 50 - 8 = 42.
    EXPECT_EQ(littleEndianAt(wav, 4, 4), 36u + 6u);
    EXPECT_EQ(wav.substr(8, 8), "WAVEfmt ");
    EXPECT_EQ(littleEndianAt(wav, 16, 4), 16u);     // format chunk size
    EXPECT_EQ(littleEndianAt(wav, 20, 2), 1u);      // PCM
    EXPECT_EQ(littleEndianAt(wav, 22, 2), 1u);      // mono
    EXPECT_EQ(littleEndianAt(wav, 24, 4), 44100u);  // sample rate
    EXPECT_EQ(littleEndianAt(wav, 28, 4), 88200u);  // bytes per second
    EXPECT_EQ(littleEndianAt(wav, 32, 2), 2u);      // block size
    EXPECT_EQ(littleEndianAt(wav, 34, 2), 16u);     // bits per sample
    EXPECT_EQ(wav.substr(36, 4), "data");
    EXPECT_EQ(littleEndianAt(wav, 40, 4), 6u);
    EXPECT_EQ(littleEndianAt(wav, 44, 2), 0u);
    EXPECT_EQ(littleEndianAt(wav, 46, 2), 32767u);   // clipped
    // The scale is 32767 on both sides, so -1.0 does not reach -32768.
    EXPECT_EQ(littleEndianAt(wav, 48, 2), 0x8001u);  // -32767
}

}  // namespace
