/*
 * Flattens parsed rows into one list of chapters, one per note in score order. toChapters walks
 * the segments of each row and appendSegment writes their notes. The grouping survives only in the
 * tile mode of each segment's last note, so the order of the list matters. Both asserts hold for
 * an error-free parse, which stores no empty row or segment.
 */
#include "tools/score_compiler/score_chapters.h"

#include <cassert>

namespace score {
namespace {

int spaceCodeOf(Gap gap) {
    switch (gap) {
        case Gap::None:
            return space_code::kNone;
        case Gap::Quarter:
            return space_code::kQuarter;
        case Gap::Half:
            return space_code::kHalf;
        case Gap::ThreeQuarters:
            return space_code::kThreeQuarters;
        case Gap::Whole:
            return space_code::kWhole;
    }
    return space_code::kNone;
}

int closingModeOf(RowKind kind) {
    switch (kind) {
        case RowKind::Normal:
            return tile_mode::kNormal;
        case RowKind::Double:
            return tile_mode::kDouble;
        case RowKind::Long:
            return tile_mode::kLong;
        case RowKind::Big:
            return tile_mode::kBig;
        case RowKind::Closing:
            return tile_mode::kHidden;
    }
    return tile_mode::kNormal;
}

// Every note of the segment waits except the last, which closes it with closingMode.
void appendSegment(const Segment& segment, int closingMode, int space,
                   std::vector<Chapter>& chapters) {
    assert(!segment.empty());
    for (size_t i = 0; i < segment.size(); ++i) {
        bool last = i + 1 == segment.size();
        // In a one-note segment the first note is also the last, so it closes at once.
        chapters.push_back({segment[i].offset, segment[i].key,
                            last ? closingMode : tile_mode::kPending,
                            last ? space : space_code::kNone});
    }
}

}  // namespace

std::vector<Chapter> toChapters(const Score& score) {
    std::vector<Chapter> chapters;
    for (const Row& row : score.rows) {
        assert(!row.segments.empty());
        size_t last = row.segments.size() - 1;
        for (size_t i = 0; i < last; ++i) {
            appendSegment(row.segments[i], tile_mode::kSegmentEnd, space_code::kNone, chapters);
        }
        // A long row of three segments with a half gap after it closes them with modes 1, 1 and 2,
        // and only the very last note carries space 15.
        appendSegment(row.segments[last], closingModeOf(row.kind), spaceCodeOf(row.gapAfter),
                      chapters);
    }
    return chapters;
}

}  // namespace score
