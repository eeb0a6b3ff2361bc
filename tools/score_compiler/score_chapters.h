#pragma once

#include <vector>

#include "tools/score_compiler/score_notation.h"

// The score as the game's XML lists it: one chapter per note, each telling how its note
// joins the tiles. Pending chapters gather the notes of a segment; the chapter that closes
// a segment or a row carries the tile mode that says which.
namespace score {

namespace tile_mode {
constexpr int kPending = 0;     // waits for the chapter that closes its segment
constexpr int kSegmentEnd = 1;  // closes a lower segment of a long or big tile
constexpr int kLong = 2;        // closes the top segment of a long tile
constexpr int kNormal = 100;
constexpr int kDouble = 101;
constexpr int kBig = 102;  // closes the last segment of a big tile
constexpr int kHidden = 127;
}  // namespace tile_mode

// Gap codes after a row: a quarter, half, three quarters or all of the field height.
namespace space_code {
constexpr int kNone = 0;
constexpr int kQuarter = 16;
constexpr int kHalf = 15;
constexpr int kThreeQuarters = 14;
constexpr int kWhole = 13;
}  // namespace space_code

struct Chapter {
    int duration = 0;  // the note's offset within its segment
    int musicNum = 0;  // piano key, or kRestKey
    int tileMode = tile_mode::kPending;
    int space = space_code::kNone;  // set on the chapter that closes a row

    bool operator==(const Chapter& other) const {
        return duration == other.duration && musicNum == other.musicNum &&
               tileMode == other.tileMode && space == other.space;
    }
};

// The chapters of every row, in order. The game regroups them into the same rows.
std::vector<Chapter> toChapters(const Score& score);

}  // namespace score
