#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A Standard MIDI File of one track (format 0), enough to hand a performance to a
// SoundFont renderer.
namespace synth {

// Ticks per quarter note; at the default tempo (120 beats a minute) one tick is 1/960 s.
constexpr int kTicksPerQuarter = 480;
constexpr int kTicksPerSecond = 2 * kTicksPerQuarter;

// One channel message: a status byte (kind | channel) and its one or two data bytes.
struct MidiEvent {
    uint32_t tick = 0;  // absolute time
    uint8_t status = 0;
    uint8_t first = 0;
    uint8_t second = 0;  // unused by program changes
};

// The file's bytes: the events in order of tick (stable for equal ticks), then the end of
// the track at `endTick` (at least the last event's tick).
std::string encodeMidiFile(std::vector<MidiEvent> events, uint32_t endTick);

}  // namespace synth
