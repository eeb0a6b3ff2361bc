#pragma once

#include <string>
#include <string_view>
#include <vector>

// Our compact text notation for song scores (docs/formats.md, "Score notation") and the
// rows it describes. The notation is authored by hand; the score compiler turns the rows
// into the XML the game reads.
namespace score {

// Note number of a rest. Keys 21..108 are the 88 piano keys in MIDI numbering.
constexpr int kRestKey = 109;
constexpr int kLowestKey = 21;
constexpr int kHighestKey = 108;

// One segment (one row height of a tile) spans this many timing units; a note's offset
// delays it within its segment.
constexpr int kUnitsPerSegment = 240;

struct Note {
    int key = 0;     // kLowestKey..kHighestKey, or kRestKey
    int offset = 0;  // 0..kUnitsPerSegment - 1
};

// The notes one tap (or one long-tile dot) sounds, in score order.
using Segment = std::vector<Note>;

enum class RowKind {
    Normal,   // one tile, one note
    Double,   // two tiles side by side, tapped together
    Long,     // one tile of two or more segments, pressed and held
    Big,      // one wide tile, one tap per segment
    Closing,  // the invisible last row that ends the song
};

// Space left above a row before the next one, in parts of the field height.
enum class Gap { None, Quarter, Half, ThreeQuarters, Whole };

struct Row {
    RowKind kind = RowKind::Normal;
    std::vector<Segment> segments;  // one for Normal, Double and Closing; two or more otherwise
    Gap gapAfter = Gap::None;
    int line = 0;  // where the row was written, for messages
};

struct Score {
    std::vector<Row> rows;  // the start row first, the closing row last
};

struct ParseResult {
    Score score;                      // meaningful only when errors is empty
    std::vector<std::string> errors;  // "sourceName:line: message", in source order
};

// Reads a score written in the notation. Every mistake is reported, each with the line it
// is on; sourceName starts every message.
ParseResult parseNotation(std::string_view text, std::string_view sourceName);

}  // namespace score
