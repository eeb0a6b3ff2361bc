/*
 * Streams rows of tile segments straight into indented JSON text through a rapidjson writer,
 * without building a document tree first. dumpScoreRowsAsJson() opens the outer object and the
 * arrays and calls writeSegment() for each segment; every start call needs its matching end call
 * in nesting order. References are followed without a null check, so the rows must hold real
 * segments and notes.
 */
#include "data/MusicScoreDump.h"

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace {

using Writer = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

void writeSegment(Writer& writer, const structStandardTile& segment) {
    writer.StartObject();
    writer.Key("isDoubleRow");
    writer.Bool(segment.isDoubleRow);
    writer.Key("isRowEnd");
    writer.Bool(segment.isRowEnd);
    writer.Key("isBigTile");
    writer.Bool(segment.isBigTile);
    writer.Key("isHidden");
    writer.Bool(segment.isHidden);
    writer.Key("spaceCode");
    writer.Int(segment.spaceCode);
    writer.Key("notes");
    writer.StartArray();
    for (const MusicNoteRef& note : segment.notes) {
        writer.StartObject();
        writer.Key("path");
        // Passing the length spares the writer a search for the terminator.
        writer.String(note->name.c_str(), static_cast<rapidjson::SizeType>(note->name.size()));
        writer.Key("offset");
        writer.Int(note->offset);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
}

}  // namespace

std::string dumpScoreRowsAsJson(const std::vector<TileRow>& rows) {
    rapidjson::StringBuffer buffer;
    Writer writer(buffer);
    writer.SetIndent(' ', 2);
    writer.StartObject();
    writer.Key("rows");
    writer.StartArray();
    for (const TileRow& row : rows) {
        writer.StartObject();
        writer.Key("segments");
        writer.StartArray();
        for (const StandardTileRef& segment : row) {
            writeSegment(writer, *segment);
        }
        writer.EndArray();
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();
    // Copies the text out before the local buffer is destroyed. With no rows the result still
    // holds an empty "rows" array.
    return std::string(buffer.GetString(), buffer.GetSize()) + "\n";
}
