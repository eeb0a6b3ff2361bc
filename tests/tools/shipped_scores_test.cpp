/*
 * Ties the shipped song table, the notation sources and the generated XML together. The song names
 * come from the JSON table; each name leads to a notation file, which is parsed, measured for
 * length and variety, and compiled again in memory. The result must equal the XML in the
 * resources, so editing a notation file without regenerating its XML fails here.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "tools/score_compiler/score_chapters.h"
#include "tools/score_compiler/score_notation.h"
#include "tools/score_compiler/score_xml.h"

namespace {

// The source folder, set by the build as a macro; the files are read from there, not from the
// build's output.
const std::string kRoot = TILES_SOURCE_DIR;

std::string readFile(const std::string& path) {
    // A missing file gives an empty string, which the callers turn into a failure. Binary mode
    // matters because the XML is compared byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<std::string> scoreNamesOfMusicTable() {
    rapidjson::Document table;
    table.Parse(readFile(kRoot + "/Resources/English_Json/Music.json").c_str());
    std::vector<std::string> names;
    // A missing or malformed table is not an array after parsing; the empty list then fails the
    // test's first assertion instead of letting it pass without any songs.
    if (!table.IsArray()) {
        return names;
    }
    for (const auto& song : table.GetArray()) {
        // Entries without a text value here are skipped, so they are not required to have a score.
        if (song.HasMember("PianoSpectrum") && song["PianoSpectrum"].IsString()) {
            names.push_back(song["PianoSpectrum"].GetString());
        }
    }
    return names;
}

enum class Feature { Normal, Double, Long, Big, Chord, Gap };

std::set<Feature> featuresOf(const score::Score& score) {
    std::set<Feature> found;
    for (const score::Row& row : score.rows) {
        switch (row.kind) {
            case score::RowKind::Normal:
                found.insert(Feature::Normal);
                break;
            case score::RowKind::Double:
                found.insert(Feature::Double);
                break;
            case score::RowKind::Long:
                found.insert(Feature::Long);
                break;
            case score::RowKind::Big:
                found.insert(Feature::Big);
                break;
            // Adds no feature of its own, though the row's gap and notes are still examined below.
            case score::RowKind::Closing:
                break;
        }
        if (row.gapAfter != score::Gap::None) {
            found.insert(Feature::Gap);
        }
        for (const score::Segment& segment : row.segments) {
            // Counts within one segment: C4+E4 gives 2 and is a chord, while C4+G4@120 gives 1
            // because the second note comes later. Rests do not count.
            int struckTogether = 0;
            for (const score::Note& note : segment) {
                struckTogether += note.offset == 0 && note.key != score::kRestKey;
            }
            if (struckTogether >= 2) {
                found.insert(Feature::Chord);
            }
        }
    }
    return found;
}

TEST(ShippedScores, EverySongHasAPlayableScoreMatchingItsNotation) {
    std::vector<std::string> names = scoreNamesOfMusicTable();
    ASSERT_FALSE(names.empty());
    const std::set<Feature> kEveryFeature = {Feature::Normal, Feature::Double, Feature::Long,
                                             Feature::Big,    Feature::Chord,  Feature::Gap};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::string notationFile = name + ".txt";
        std::string notation = readFile(kRoot + "/tools/scores/" + notationFile);
        ASSERT_FALSE(notation.empty()) << "no tools/scores/" << notationFile;
        // The same file name goes to the parser and to the XML writer, which puts it into the
        // XML's header comment; another name would break the comparison below.
        score::ParseResult parsed = score::parseNotation(notation, notationFile);
        // An assertion ends the whole test, so songs after a broken one are not checked; the
        // expectations below let the loop go on.
        ASSERT_EQ(parsed.errors, std::vector<std::string>{});
        // The start row and the closing row are checked by the parser itself.
        EXPECT_GE(parsed.score.rows.size(), 60u);
        EXPECT_LE(parsed.score.rows.size(), 250u);
        // The sets must be equal, so each song has to use all six features at least once.
        EXPECT_EQ(featuresOf(parsed.score), kEveryFeature);
        EXPECT_EQ(readFile(kRoot + "/Resources/musicXML/" + name + ".xml"),
                  score::writeScoreXml(score::toChapters(parsed.score), notationFile))
            << "rewrite the XML: cmake --build <build dir> --target scores";
    }
}

}  // namespace
