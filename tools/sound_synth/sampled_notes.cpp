/*
 * Writes the score that strikes the keys one after another, then finds a key's stretch of the
 * finished render and trims, fades and levels it. Both halves must place a key by the same
 * kFirstKey and kSlotSeconds, or notes are cut from the wrong place. Time is in ticks on the way
 * out and in stereo frames on the way back.
 */
#include "tools/sound_synth/sampled_notes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "tools/sound_synth/envelope.h"
#include "tools/sound_synth/levels.h"
#include "tools/sound_synth/midi_file.h"
#include "tools/sound_synth/voices.h"

namespace synth {
namespace {

constexpr uint8_t kNoteOn = 0x90;
constexpr uint8_t kNoteOff = 0x80;
constexpr uint8_t kControlChange = 0xb0;
constexpr uint8_t kProgramChange = 0xc0;
constexpr uint8_t kAllSoundOff = 120;
constexpr uint8_t kVelocity = 100;

// The key is let go early enough that its release fits in the note file.
constexpr double kHoldSeconds = 0.9;
constexpr double kSilenceAtSeconds = 1.9;

// Quieter than this, relative to the note's loudest sample, is not heard yet: the sample
// sets start with a few milliseconds of near silence or a soft swell.
constexpr float kAudibleShare = 0.01f;

constexpr double kFadeInSeconds = 0.001;
constexpr double kFadeOutSeconds = 0.08;

uint32_t ticksAt(double seconds) {
    return static_cast<uint32_t>(std::lround(seconds * kTicksPerSecond));
}

size_t samplesAt(double seconds) {
    return static_cast<size_t>(std::lround(seconds * kSampleRate));
}

}  // namespace

std::string noteSetPerformance(int program) {
    std::vector<MidiEvent> events{{0, kProgramChange, static_cast<uint8_t>(program), 0}};
    for (int key = kFirstKey; key <= kLastKey; ++key) {
        double slot = (key - kFirstKey) * kSlotSeconds;
        uint8_t note = static_cast<uint8_t>(key);
        events.push_back({ticksAt(slot), kNoteOn, note, kVelocity});
        // For key 22 the slot starts at tick 1920, the release falls at 2784 and the cut-off at
        // 3744, before key 23 starts at 3840.
        events.push_back({ticksAt(slot + kHoldSeconds), kNoteOff, note, 0});
        events.push_back({ticksAt(slot + kSilenceAtSeconds), kControlChange, kAllSoundOff, 0});
    }
    return encodeMidiFile(events, ticksAt((kLastKey - kFirstKey + 1) * kSlotSeconds));
}

float sampledNotePeak(int program) {
    constexpr int kOcarina = 79;
    return program == kOcarina ? 0.75f * kNotePeak : kNotePeak;
}

std::vector<float> cutNote(const std::vector<float>& render, int key, float peak) {
    // Counted in frames, not floats: key 22 starts at frame 88200, which is index 176400 in the
    // render. The key must not be below kFirstKey, since the offset is unsigned.
    size_t slotStart = (key - kFirstKey) * samplesAt(kSlotSeconds);
    std::vector<float> slot(samplesAt(kSlotSeconds), 0.0f);
    for (size_t i = 0; i < slot.size() && 2 * (slotStart + i) + 1 < render.size(); ++i) {
        size_t frame = 2 * (slotStart + i);
        slot[i] = 0.5f * (render[frame] + render[frame + 1]);
    }
    float loudest = 0.0f;
    for (float sample : slot) {
        loudest = std::max(loudest, std::fabs(sample));
    }
    std::vector<float> note(samplesAt(kNoteSeconds), 0.0f);
    if (loudest <= 0.0f) {
        return note;
    }
    auto onset = std::find_if(slot.begin(), slot.end(), [&](float sample) {
        return std::fabs(sample) >= kAudibleShare * loudest;
    });
    // The loudest sample itself passes the test, so the onset lies inside the slot. After a late
    // onset fewer samples may remain than the note holds, and its tail stays zero.
    std::copy_n(onset, std::min<size_t>(note.size(), slot.end() - onset), note.begin());
    fadeEnds(note, static_cast<int>(samplesAt(kFadeInSeconds)),
             static_cast<int>(samplesAt(kFadeOutSeconds)));
    // Levelling follows the fades because they can lower the loudest sample.
    normalise(note, peak);
    return note;
}

}  // namespace synth
