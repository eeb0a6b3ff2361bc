/*
 * Turns score XML into chapters, chapters into tile segments and segments into rows, in three
 * functions that each take the previous one's result. The grouping is done by SegmentBuilder,
 * which holds chapters back until one with a tile-making TileMode arrives and then emits one or
 * more segments. isRowEnd, set while grouping, is the only thing cutTileRows() looks at to find
 * where a row stops.
 */
#include "data/MusicScoreParser.h"

#include <tinyxml2.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

constexpr int kOffsetPeriod = 240;

int readNumber(const tinyxml2::XMLElement& element, const char* attribute) {
    const char* text = element.Attribute(attribute);
    if (!text) {
        return 0;
    }
    // strtol stops at the limits of long, and the checks below narrow that to int where long is
    // wider. "3000000000" gives 2147483647 either way.
    long value = std::strtol(text, nullptr, 10);
    if (value > INT_MAX) {
        return INT_MAX;
    }
    if (value < INT_MIN) {
        return INT_MIN;
    }
    return static_cast<int>(value);
}

// Keeps pointers into the chapter list and a reference to the lookup, so both must outlive the
// builder and the list must not grow while it works.
class SegmentBuilder {
  public:
    explicit SegmentBuilder(const NoteNameLookup& noteName) : noteName_(noteName) {}

    void add(const structMusicOpern& chapter) {
        // Joining before the switch puts the tile-making chapter's own note last in the double-row
        // or closing segment.
        pending_.push_back(&chapter);
        switch (chapter.TileMode) {
            case TILE_MODE_NORMAL:
            case TILE_MODE_HIDDEN: {
                auto segment = closingSegment(chapter);
                segment->isHidden = chapter.TileMode == TILE_MODE_HIDDEN;
                segment->notes.push_back(makeNote(chapter));
                emit(std::move(segment));
                pending_.clear();
                break;
            }
            case TILE_MODE_DOUBLE_ROW: {
                auto segment = closingSegment(chapter);
                segment->isDoubleRow = true;
                addNotes(*segment, pending_);
                emit(std::move(segment));
                pending_.clear();
                break;
            }
            case TILE_MODE_LONG:
            case TILE_MODE_BIG:
                splitLongTile(chapter);
                pending_.clear();
                break;
            default:
                break;
        }
    }

    // Moves the segments out, so it has to be the last call on the builder.
    std::vector<StandardTileRef> take() { return std::move(segments_); }

  private:
    using ChapterList = std::vector<const structMusicOpern*>;

    // Only `last` itself has a tile-making mode among the pending chapters.
    void splitLongTile(const structMusicOpern& last) {
        // Pending TileModes 0, 1, 0, 2 give a sub-segment of the first two chapters and a closing
        // segment of the last two, so one row of two segments.
        ChapterList group;
        for (const structMusicOpern* chapter : pending_) {
            group.push_back(chapter);
            if (chapter->TileMode == TILE_MODE_SUB_SEGMENT) {
                // isRowEnd keeps its default false here, which lets cutTileRows() carry on to the
                // closing segment.
                auto segment = std::make_shared<structStandardTile>();
                addNotes(*segment, group);
                emit(std::move(segment));
                group.clear();
            } else if (chapter->TileMode == last.TileMode) {
                // Reached only at the final pending chapter, which is `last` itself, so no chapter
                // is left over in group.
                auto segment = closingSegment(last);
                segment->isBigTile = last.TileMode == TILE_MODE_BIG;
                addNotes(*segment, group);
                emit(std::move(segment));
                group.clear();
            }
        }
    }

    static std::shared_ptr<structStandardTile> closingSegment(const structMusicOpern& chapter) {
        auto segment = std::make_shared<structStandardTile>();
        segment->isRowEnd = true;
        segment->spaceCode = chapter.Space;
        return segment;
    }

    MusicNoteRef makeNote(const structMusicOpern& chapter) const {
        auto note = std::make_shared<structMusicSingle>();
        note->name = noteName_(chapter.MusicNum);
        // The remainder keeps the sign of Duration: 500 gives 20 and -250 gives -10.
        note->offset = chapter.Duration % kOffsetPeriod;
        return note;
    }

    void addNotes(structStandardTile& segment, const ChapterList& chapters) const {
        for (const structMusicOpern* chapter : chapters) {
            segment.notes.push_back(makeNote(*chapter));
        }
    }

    // Stored as a reference to const, so flags and notes must be filled in before this call.
    void emit(std::shared_ptr<structStandardTile> segment) {
        segments_.push_back(std::move(segment));
    }

    const NoteNameLookup& noteName_;
    ChapterList pending_;
    std::vector<StandardTileRef> segments_;
};

}  // namespace

bool readScoreChapters(const std::string& xml, std::vector<structMusicOpern>& chapters,
                       std::string* error) {
    tinyxml2::XMLDocument document(true, tinyxml2::PRESERVE_WHITESPACE);
    document.Parse(xml.data(), xml.size());
    const tinyxml2::XMLElement* root = document.RootElement();
    // Text holding only a comment can parse without an error and still have no root, so both are
    // tested. This happens before the first push_back, which is why a failure leaves the caller's
    // list untouched.
    if (document.Error() || !root) {
        if (error) {
            *error = document.Error() ? document.ErrorStr() : "no root element";
        }
        return false;
    }
    for (const tinyxml2::XMLElement* element = root->FirstChildElement(); element;
         element = element->NextSiblingElement()) {
        if (std::strcmp(element->Name(), "chapter") != 0) {
            continue;
        }
        structMusicOpern chapter;
        chapter.Duration = readNumber(*element, "Duration");
        chapter.MusicNum = readNumber(*element, "MusicNum");
        chapter.TileMode = readNumber(*element, "TileMode");
        chapter.Space = readNumber(*element, "Space");
        chapters.push_back(chapter);
    }
    return true;
}

std::vector<StandardTileRef> buildTileSegments(const std::vector<structMusicOpern>& chapters,
                                               const NoteNameLookup& noteName) {
    SegmentBuilder builder(noteName);
    for (const structMusicOpern& chapter : chapters) {
        builder.add(chapter);
    }
    return builder.take();
}

std::vector<TileRow> cutTileRows(const std::vector<StandardTileRef>& segments) {
    std::vector<TileRow> rows;
    auto rowStart = segments.begin();
    for (auto it = segments.begin(); it != segments.end(); ++it) {
        if ((*it)->isRowEnd) {
            // The range excludes its end, so it + 1 takes the row-ending segment in. Flags false,
            // true, true give one row of two segments and one of a single segment.
            rows.emplace_back(rowStart, it + 1);
            rowStart = it + 1;
        }
    }
    return rows;
}
