#include "tools/sound_synth/sampled_notes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "tools/sound_synth/midi_file.h"
#include "tools/sound_synth/voices.h"

namespace {

TEST(MidiFile, WritesOneTrackWithDeltaTimesAndItsEnd) {
    // Out of order on purpose; 200 ticks need two bytes of delta time.
    std::string file =
        synth::encodeMidiFile({{200, 0x80, 60, 0}, {0, 0xc0, 79, 0}, {0, 0x90, 60, 100}}, 300);
    const std::string expected = std::string("MThd\0\0\0\x06\0\0\0\x01\x01\xe0", 14) +
                                 std::string("MTrk\0\0\0\x10", 8) +
                                 std::string("\x00\xc0\x4f", 3) +          // program 79
                                 std::string("\x00\x90\x3c\x64", 4) +      // C4 struck
                                 std::string("\x81\x48\x80\x3c\x00", 5) +  // 200 ticks later
                                 std::string("\x64\xff\x2f\x00", 4);       // end, 100 later
    EXPECT_EQ(file, expected);
}

// A stereo render with one key's slot holding `note` (the same on both sides) `delay`
// samples after the slot's start.
std::vector<float> renderWith(int key, const std::vector<float>& note, size_t delay) {
    const size_t slot = static_cast<size_t>(synth::kSlotSeconds * synth::kSampleRate);
    std::vector<float> render(2 * slot * (synth::kLastKey - synth::kFirstKey + 1), 0.0f);
    const size_t start = (key - synth::kFirstKey) * slot + delay;
    for (size_t i = 0; i < note.size(); ++i) {
        render[2 * (start + i)] = note[i];
        render[2 * (start + i) + 1] = note[i];
    }
    return render;
}

TEST(SampledNotes, NoteStartsAtItsFirstAudibleSampleAndPeaksAtTheNoteLevel) {
    // A faint hiss, then a swell that becomes audible at sample 40 of the note.
    std::vector<float> note(30000);
    for (size_t i = 0; i < note.size(); ++i) {
        float level = i < 40 ? 0.001f : std::min(1.0f, 0.02f + (i - 40) / 2000.0f);
        note[i] = level * std::sin(0.05f * i);
    }
    const std::vector<float> cut = synth::cutNote(renderWith(69, note, 3000), 69, 0.4f);
    ASSERT_EQ(cut.size(), static_cast<size_t>(synth::kNoteSeconds * synth::kSampleRate));
    float loudest = 0.0f;
    for (float sample : cut) {
        loudest = std::max(loudest, std::fabs(sample));
    }
    EXPECT_NEAR(loudest, 0.4f, 1e-4);
    // Sample 100 of the cut is sample 140 of the note, past the 1 ms fade-in.
    EXPECT_NEAR(cut[100] / loudest, note[140], 1e-3);
    EXPECT_EQ(cut.back(), 0.0f);
}

TEST(SampledNotes, SilentOrMissingSlotGivesSilence) {
    const std::vector<float> render = renderWith(60, std::vector<float>(100, 0.5f), 0);
    for (int key : {21, 108}) {
        const std::vector<float> cut = synth::cutNote(render, key, 0.4f);
        EXPECT_EQ(std::count(cut.begin(), cut.end(), 0.0f), static_cast<long>(cut.size())) << key;
    }
    EXPECT_EQ(synth::cutNote({}, 60, 0.4f).size(), synth::cutNote(render, 60, 0.4f).size());
}

}  // namespace
