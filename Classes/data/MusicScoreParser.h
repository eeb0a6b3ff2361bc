#pragma once

#include <functional>
#include <string>
#include <vector>

#include "data/MusicTypes.h"

// The three steps that turn a score's text into rows of tiles, free of any
// table or instrument so that MusicOpern, the inspection command and the tests
// share one rule.

// Appends the chapters of a score: each direct child element of the root
// whose name is exactly "chapter", in document order (other names and deeper
// elements are skipped; the root may have any name). Attributes are read as
// base-10 text (leading white space and a sign allowed, reading stops at the
// first other character, so "0x10" is 0; no digits or a missing attribute
// give 0; values beyond int are clamped). False, with `error` set when given
// and nothing appended, when the text is empty or not well-formed XML.
bool readScoreChapters(const std::string& xml, std::vector<structMusicOpern>& chapters,
                       std::string* error = nullptr);

// The sound path of a note number (the loaded instrument's note table).
using NoteNameLookup = std::function<std::string(int musicNum)>;

// Groups chapters into segments, in order. A chapter first joins the pending
// list, then by its TileMode:
// - 100 / 127: one row-ending segment of that chapter alone (hidden for 127);
//   the chapters pending before it are dropped.
// - 101: one row-ending double-row segment with a note for every pending chapter.
// - 2 / 102: the pending chapters are cut after each TileMode 1 chapter into
//   sub-segments, the rest (ending with this chapter) being the row-ending
//   closing segment (isBigTile for 102).
// - anything else: stays pending; chapters pending after the last tile-making
//   chapter make nothing.
// A row-ending segment takes the Space of the chapter that made it.
std::vector<StandardTileRef> buildTileSegments(const std::vector<structMusicOpern>& chapters,
                                               const NoteNameLookup& noteName);

// Cuts segments into rows: each row runs up to and including the next
// segment with isRowEnd; segments after the last row end belong to no row.
std::vector<TileRow> cutTileRows(const std::vector<StandardTileRef>& segments);
