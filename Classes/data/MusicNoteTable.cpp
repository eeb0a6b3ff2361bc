/*
 * Maps note keys to sound file paths in an instrument's folder: noteFileName spells one file name,
 * buildNoteTable fills the whole key range plus the rest, and notePathInTable looks a key up,
 * giving an empty string for an unknown one.
 */
#include "data/MusicNoteTable.h"

#include "data/PlayerTypes.h"

std::string noteFileName(int key) {
    if (key < kFirstNoteKey || key > kLastNoteKey) {
        return std::string();
    }
    static const char* const kPitchClasses[12] = {"C",  "C#", "D",  "D#", "E",  "F",
                                                  "F#", "G",  "G#", "A",  "A#", "B"};
    // For key 61, 61 % 12 = 1 picks C# and 61 / 12 - 1 = 4 is the octave, giving C4#.mp3.
    const char* pitch = kPitchClasses[key % 12];
    std::string name(1, pitch[0]);
    name += std::to_string(key / 12 - 1);
    if (pitch[1] == '#') {
        name += '#';
    }
    return name + ".mp3";
}

const char* instrumentFolderWithID(int instrumentId) {
    switch (instrumentId) {
        case INSTRUMENT_PIANO:
            return "Instrment_Piano/";
        case INSTRUMENT_CHIPTUNE:
            return "Instrment_FC/";
        case INSTRUMENT_OCARINA:
            return "Instrment_Ocarina/";
        default:
            return nullptr;
    }
}

NoteTable buildNoteTable(const std::string& folder) {
    NoteTable table;
    for (int key = kFirstNoteKey; key <= kLastNoteKey; ++key) {
        table.emplace(key, folder + noteFileName(key));
    }
    // The rest gets no folder prefix, so a name can be compared with kRestSound directly, as
    // MusicManager::playMusic does.
    table.emplace(kRestNoteKey, kRestSound);
    return table;
}

std::string notePathInTable(const NoteTable& table, int key) {
    auto it = table.find(key);
    return it == table.end() ? std::string() : it->second;
}
