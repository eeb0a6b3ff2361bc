#pragma once

#include <map>
#include <string>

// The note table of an instrument: the sound file of every note number a score
// can name. Keys 21..108 (the 88 piano keys, MIDI numbering) map to the
// instrument's folder followed by letter, octave and "#" for a sharp (61 is
// "C4#.mp3"; flats are never used); key 109, the rest, maps to "silence.mp3"
// at the root of the assets.
using NoteTable = std::map<int, std::string>;

constexpr int kFirstNoteKey = 21;  // A0
constexpr int kLastNoteKey = 108;  // C8
constexpr int kRestNoteKey = 109;
constexpr const char* kRestSound = "silence.mp3";

// The file name of piano key `key` ("B3.mp3" for 59, "C4#.mp3" for 61); empty
// for a key outside 21..108.
std::string noteFileName(int key);

// The sound folder of an InstrumentID ("Instrment_Piano/" for 101,
// "Instrment_FC/" for 102, "Instrment_Ocarina/" for 103); null for any other id.
const char* instrumentFolderWithID(int instrumentId);

// The 89 entries of the table for the sounds under `folder` (ending in '/').
NoteTable buildNoteTable(const std::string& folder);

// The sound path of `key` in `table`; empty when the table has no such key.
std::string notePathInTable(const NoteTable& table, int key);
