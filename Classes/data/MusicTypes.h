#pragma once

#include <memory>
#include <string>
#include <vector>

// The records of a parsed score. A score is a list of chapters (one note each);
// chapters are grouped into tile segments and segments into rows, one row per
// row object on the play field.
//
// Ownership: notes and segments are shared and never change once parsed. A row
// or segment copied out of MusicOpern stays valid for as long as the copy
// lives, also after the next song replaced MusicOpern's own lists.

// How a chapter joins tiles (its TileMode attribute). Any other value leaves
// the chapter pending until a tile-making chapter follows.
enum TileMode {
    TILE_MODE_SUB_SEGMENT = 1,  // ends a sub-segment of the long or big tile that follows
    TILE_MODE_LONG = 2,
    TILE_MODE_NORMAL = 100,
    TILE_MODE_DOUBLE_ROW = 101,
    TILE_MODE_BIG = 102,
    TILE_MODE_HIDDEN = 127,
};

// One chapter of a score, as read: four attributes of a "chapter" element.
struct structMusicOpern {
    int Duration = 0;  // timing value; the note's offset is Duration % 240
    int MusicNum = 0;  // note number: MIDI key 21..108, 109 a rest
    int TileMode = 0;
    int Space = 0;  // gap code after the row this chapter closes
};

// One note of a tile segment.
struct structMusicSingle {
    // Full sound path from the note table of the instrument loaded at parse
    // time ("Instrment_Piano/C4#.mp3", or "silence.mp3" for a rest); empty
    // when the note number has no entry.
    std::string name;
    // Duration % 240, with the sign of Duration; the play screen turns it into
    // the delay before the note sounds.
    int offset = 0;
};

using MusicNoteRef = std::shared_ptr<const structMusicSingle>;

// One tile segment. A plain value: copying it copies the flags, the gap code
// and the note references (the notes themselves are shared).
struct structStandardTile {
    bool isDoubleRow = false;  // shown as two tiles side by side
    bool isRowEnd = false;     // closes a row
    bool isBigTile = false;    // the closing segment of a big multi-tap row
    bool isHidden = false;     // invisible, takes no tap
    // The gap after this row, before the next one (16 a quarter of the field,
    // 15 half, 14 three quarters, 13 whole, anything else none); 0 on segments
    // that do not close a row.
    int spaceCode = 0;
    std::vector<MusicNoteRef> notes;  // in score order
};

using StandardTileRef = std::shared_ptr<const structStandardTile>;

// One row: a single segment (normal, hidden or double row) or the k + 1
// segments of a long or big tile; only the last has isRowEnd.
using TileRow = std::vector<StandardTileRef>;
