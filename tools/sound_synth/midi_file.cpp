/*
 * Encodes events as a complete MIDI file with one track, returned as a byte string. The track is
 * built first, each event preceded by the ticks since the one before, because the chunk header in
 * front of it needs its length in bytes.
 */
#include "tools/sound_synth/midi_file.h"

#include <algorithm>

namespace synth {
namespace {

void putBigEndian(std::string& out, uint32_t value, int bytes) {
    for (int i = bytes - 1; i >= 0; --i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xff));
    }
}

// Seven bits a byte, most significant first, every byte but the last with its top bit set.
void putVariableLength(std::string& out, uint32_t value) {
    // Five groups of seven bits hold any 32-bit value. They are collected lowest first and written
    // in reverse: 200 becomes 0x81 0x48.
    char bytes[5];
    int count = 0;
    do {
        bytes[count++] = static_cast<char>(value & 0x7f);
        value >>= 7;
    } while (value != 0);
    while (count > 1) {
        out.push_back(static_cast<char>(bytes[--count] | 0x80));
    }
    out.push_back(bytes[0]);
}

// Program change and channel pressure carry one data byte.
bool hasTwoDataBytes(uint8_t status) {
    uint8_t kind = status & 0xf0;
    return kind != 0xc0 && kind != 0xd0;
}

}  // namespace

std::string encodeMidiFile(std::vector<MidiEvent> events, uint32_t endTick) {
    // Stable, so events on the same tick keep the caller's order.
    std::stable_sort(events.begin(), events.end(),
                     [](const MidiEvent& a, const MidiEvent& b) { return a.tick < b.tick; });
    std::string track;
    uint32_t now = 0;
    for (const MidiEvent& event : events) {
        putVariableLength(track, event.tick - now);
        now = event.tick;
        track.push_back(static_cast<char>(event.status));
        track.push_back(static_cast<char>(event.first & 0x7f));
        if (hasTwoDataBytes(event.status)) {
            track.push_back(static_cast<char>(event.second & 0x7f));
        }
    }
    // The max keeps the unsigned difference from wrapping when endTick lies before the last event.
    putVariableLength(track, std::max(endTick, now) - now);
    track += "\xff\x2f";
    // Appended separately, as a zero inside the literal would end it.
    track.push_back('\0');

    std::string out = "MThd";
    putBigEndian(out, 6, 4);
    putBigEndian(out, 0, 2);  // format 0
    putBigEndian(out, 1, 2);  // one track
    putBigEndian(out, kTicksPerQuarter, 2);
    out += "MTrk";
    putBigEndian(out, static_cast<uint32_t>(track.size()), 4);
    return out + track;
}

}  // namespace synth
