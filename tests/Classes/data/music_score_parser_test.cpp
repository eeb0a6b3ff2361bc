/*
 * Checks the two halves of score reading: readScoreChapters turns XML text into chapters, and
 * buildTileSegments followed by cutTileRows turns chapters into rows of tiles. Most segmenting
 * tests derive the chapters from a list of modes and compare the rows as compact text, so one
 * short string shows grouping, flags and gaps. The note lookup is passed in as a function, which
 * keeps these tests free of instruments and tables. The XML tests cover number parsing, which
 * elements count, and what a failure leaves in the output list.
 */
#include "data/MusicScoreParser.h"

#include <gtest/gtest.h>

#include <cctype>
#include <climits>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Chapter i of a case: note number i, gap code 10 + i, the given TileMode.
std::vector<structMusicOpern> chaptersWithModes(const std::vector<int>& modes) {
    std::vector<structMusicOpern> chapters;
    for (size_t i = 0; i < modes.size(); ++i) {
        structMusicOpern chapter;
        chapter.MusicNum = static_cast<int>(i);
        chapter.TileMode = modes[i];
        // Number and gap both follow the index, so the expected text tells which chapter a value
        // came from: a gap of 12 belongs to chapter 2.
        chapter.Space = 10 + static_cast<int>(i);
        chapters.push_back(chapter);
    }
    return chapters;
}

// Rows as text: "[seg seg]" per row; a segment is its note numbers joined by
// ",", then D (double row), B (big tile), H (hidden), then "|gap" when it ends
// the row.
std::string describe(const std::vector<TileRow>& rows) {
    std::string text;
    for (const TileRow& row : rows) {
        // The text is still empty only before the first row, so that row alone gets no separating
        // space.
        text += text.empty() ? "[" : " [";
        for (size_t s = 0; s < row.size(); ++s) {
            const structStandardTile& segment = *row[s];
            if (s > 0)
                text += " ";
            for (size_t n = 0; n < segment.notes.size(); ++n) {
                if (n > 0)
                    text += ",";
                text += segment.notes[n]->name;
            }
            if (segment.isDoubleRow)
                text += "D";
            if (segment.isBigTile)
                text += "B";
            if (segment.isHidden)
                text += "H";
            if (segment.isRowEnd) {
                text += "|" + std::to_string(segment.spaceCode);
            } else if (segment.spaceCode != 0) {
                // No expected text contains this mark, so a gap on a segment that does not end its
                // row makes the comparison fail and shows the value.
                text += "!gap" + std::to_string(segment.spaceCode);
            }
        }
        text += "]";
    }
    return text;
}

// Serves as the note lookup and gives the number itself as the name, so that describe prints
// chapter positions.
std::string noteNumberAsName(int musicNum) {
    return std::to_string(musicNum);
}

std::vector<TileRow> rowsFor(const std::vector<int>& modes) {
    return cutTileRows(buildTileSegments(chaptersWithModes(modes), noteNumberAsName));
}

struct SegmentingCase {
    const char* what;
    std::vector<int> modes;
    const char* rows;
};

// GoogleTest finds this function by argument type when it reports a parameter, and would otherwise
// print the raw bytes of the struct.
void PrintTo(const SegmentingCase& c, std::ostream* os) {
    *os << c.what;
}

class MusicSegmentingTest : public ::testing::TestWithParam<SegmentingCase> {};

TEST_P(MusicSegmentingTest, ChaptersBecomeRows) {
    EXPECT_EQ(describe(rowsFor(GetParam().modes)), GetParam().rows);
}

// Chapters that make no tile wait for one that does. Modes 100 and 127 throw away what waits, 101
// merges it into one segment, and 2 and 102 keep it, cut after each mode 1. In {1, 0, 1, 2},
// chapter 0 closes a segment, chapters 1 and 2 form the next, and chapter 3 ends the row with its
// gap, 13.
INSTANTIATE_TEST_SUITE_P(
    Rules, MusicSegmentingTest,
    ::testing::Values(
        SegmentingCase{"normal tile", {100}, "[0|10]"},
        SegmentingCase{"normal tile drops what was pending", {0, 100}, "[1|11]"},
        SegmentingCase{"hidden tile drops what was pending", {1, 0, 127}, "[2H|12]"},
        SegmentingCase{"double row takes the pending chapters", {0, 0, 101}, "[0,1,2D|12]"},
        SegmentingCase{"double row keeps sub-segment chapters whole", {1, 101}, "[0,1D|11]"},
        SegmentingCase{"long tile cut after each sub-segment end", {1, 0, 1, 2}, "[0 1,2 3|13]"},
        SegmentingCase{"lone long tile", {2}, "[0|10]"},
        SegmentingCase{"lone big tile", {102}, "[0B|10]"},
        SegmentingCase{"big tile with a pending chapter", {0, 102}, "[0,1B|11]"},
        SegmentingCase{"big row of three taps", {1, 1, 102}, "[0 1 2B|12]"},
        SegmentingCase{"big tile after sub-segment end and other chapters",
                       {0, 1, 5, 102, 100},
                       "[0,1 2,3B|13] [4|14]"},
        SegmentingCase{"chapters after the last tile are dropped", {100, 0, 1, 3}, "[0|10]"},
        SegmentingCase{
            "sub-segments before a normal tile are dropped", {1, 1, 100, 101}, "[2|12] [3D|13]"},
        SegmentingCase{"unknown modes stay pending", {3, 50, 126, 128, 101}, "[0,1,2,3,4D|14]"},
        SegmentingCase{"a song of every kind",
                       {100, 0, 101, 1, 2, 102, 127},
                       "[0|10] [1,2D|12] [3 4|14] [5B|15] [6H|16]"},
        SegmentingCase{"no tile-making chapter gives no rows", {0, 1, 3}, ""},
        SegmentingCase{"no chapters", {}, ""}),
    [](const ::testing::TestParamInfo<SegmentingCase>& info) {
        // A GoogleTest name may hold only letters, digits and underscores, so spaces and hyphens
        // become underscores. Names must also be unique, so two cases may not differ in
        // punctuation alone.
        std::string name;
        for (const char* c = info.param.what; *c; ++c) {
            // isalnum is defined only for unsigned char values and EOF, hence the cast for a char
            // that could be negative.
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

TEST(MusicSegmentsTest, OnlyRowEndsCarryAGapAndEverySegmentIsInARow) {
    // Chapter 0, chapters 1 and 2 together, and chapter 3 give the three segments of the first
    // row. Chapter 4 is dropped by the normal tile at 5, which is the fourth segment and the whole
    // second row.
    auto segments = buildTileSegments(chaptersWithModes({1, 0, 1, 2, 0, 100}), noteNumberAsName);
    ASSERT_EQ(segments.size(), 4u);
    auto rows = cutTileRows(segments);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].size() + rows[1].size(), segments.size());
    // Rows hold the segments themselves, not copies.
    EXPECT_EQ(rows[0][0], segments[0]);
    EXPECT_EQ(rows[1][0], segments[3]);
}

TEST(MusicSegmentsTest, OffsetIsDurationModulo240WithItsSign) {
    // The remainder keeps the sign of the duration, as the C++ % operator does: -245 gives -5, not
    // 235. INT_MIN is -8947848 * 240 - 128, which gives -128.
    const std::vector<std::pair<int, int>> cases = {
        {0, 0}, {725, 5}, {240, 0}, {239, 239}, {-5, -5}, {-245, -5}, {INT_MIN, -128}};
    for (const auto& [duration, offset] : cases) {
        structMusicOpern chapter;
        chapter.Duration = duration;
        chapter.TileMode = TILE_MODE_NORMAL;
        auto segments = buildTileSegments({chapter}, noteNumberAsName);
        ASSERT_EQ(segments.size(), 1u);
        EXPECT_EQ(segments[0]->notes[0]->offset, offset) << "Duration " << duration;
    }
}

TEST(MusicSegmentsTest, NoteNamesComeFromTheLookup) {
    structMusicOpern chapter;
    chapter.MusicNum = 61;
    chapter.TileMode = TILE_MODE_NORMAL;
    // The lookup gives a name only for 61, so the result also proves that the note number reaches
    // it unchanged.
    auto segments = buildTileSegments(
        {chapter}, [](int key) { return key == 61 ? std::string("Folder/C4#.mp3") : ""; });
    EXPECT_EQ(segments[0]->notes[0]->name, "Folder/C4#.mp3");
}

// --- reading the XML ----------------------------------------------------------

std::vector<structMusicOpern> read(const std::string& xml) {
    std::vector<structMusicOpern> chapters;
    std::string error;
    // A failed read is reported with its reason but does not stop the test, so callers that index
    // the result check its size first.
    EXPECT_TRUE(readScoreChapters(xml, chapters, &error)) << error;
    return chapters;
}

int durationOf(const std::string& attribute) {
    auto chapters = read("<s><chapter " + attribute + "/></s>");
    // -999 marks a chapter that was not read at all, because 0 is the right answer for several of
    // the cases.
    return chapters.empty() ? -999 : chapters[0].Duration;
}

TEST(MusicScoreXmlTest, AttributesReadAsDecimalText) {
    // Numbers are read in base ten up to the first character that does not fit: 0x10 stops at the
    // x and gives 0, 010 gives 10 and not 8, and 1.9 gives 1. Values beyond the int range are
    // clamped to its ends.
    const std::vector<std::pair<std::string, int>> cases = {
        {"Duration=\"480\"", 480},
        {"Duration=\"  725\"", 725},
        {"Duration=\"+12\"", 12},
        {"Duration=\"-5\"", -5},
        {"Duration=\"0x10\"", 0},
        {"Duration=\"010\"", 10},
        {"Duration=\"16abc\"", 16},
        {"Duration=\"1.9\"", 1},
        {"Duration=\"abc\"", 0},
        {"Duration=\"\"", 0},
        {"Duration=\"99999999999999\"", INT_MAX},
        {"Duration=\"-99999999999999\"", INT_MIN},
        {"duration=\"480\"", 0},  // names are case-sensitive
        {"", 0},                  // missing
    };
    for (const auto& [attribute, value] : cases) {
        EXPECT_EQ(durationOf(attribute), value) << attribute;
    }
}

TEST(MusicScoreXmlTest, ReadsTheFourAttributesOfEachChapterInOrder) {
    // The second chapter has its attributes in another order, a separate end tag and no Duration,
    // which reads as 0. Its Space is the character reference for 1 followed by a 5.
    auto chapters = read(
        "<?xml version=\"1.0\"?>\n<anyRoot>\n"
        "  <chapter MusicNum=\"60\" Duration=\"725\" TileMode=\"100\" Space=\"16\"/>\n"
        "  <!-- a comment -->\n"
        "  <chapter Space=\"&#49;5\" TileMode=\"2\" MusicNum=\"109\"></chapter>\n"
        "</anyRoot>\n");
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters[0].MusicNum, 60);
    EXPECT_EQ(chapters[0].Duration, 725);
    EXPECT_EQ(chapters[0].TileMode, 100);
    EXPECT_EQ(chapters[0].Space, 16);
    EXPECT_EQ(chapters[1].MusicNum, 109);
    EXPECT_EQ(chapters[1].Duration, 0);
    EXPECT_EQ(chapters[1].TileMode, 2);
    EXPECT_EQ(chapters[1].Space, 15);  // entities are processed
}

TEST(MusicScoreXmlTest, OnlyDirectChildrenNamedExactlyChapterCount) {
    // Chapters 5 and 7 sit one level too deep, and 2 to 4 differ in case or spelling, which leaves
    // 1 and 6.
    auto chapters = read(
        "<score>"
        "<chapter MusicNum=\"1\"/>"
        "<Chapter MusicNum=\"2\"/><CHAPTER MusicNum=\"3\"/><chapters MusicNum=\"4\"/>"
        "<group><chapter MusicNum=\"5\"/></group>"
        "<chapter MusicNum=\"6\"><chapter MusicNum=\"7\"/></chapter>"
        "</score>");
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters[0].MusicNum, 1);
    EXPECT_EQ(chapters[1].MusicNum, 6);
}

TEST(MusicScoreXmlTest, AppendsToWhatIsThere) {
    // Starts with one default chapter, so the one read must land at index 1. The call also leaves
    // out the error argument, which is optional.
    std::vector<structMusicOpern> chapters(1);
    ASSERT_TRUE(readScoreChapters("<s><chapter MusicNum=\"9\"/></s>", chapters));
    ASSERT_EQ(chapters.size(), 2u);
    EXPECT_EQ(chapters[1].MusicNum, 9);
}

TEST(MusicScoreXmlTest, BrokenTextGivesNoChaptersAndAReason) {
    // The fourth text holds a complete chapter before it breaks off, so adding chapters while
    // reading would fail the size check below. The last is well-formed as far as it goes but has
    // no root element.
    const std::vector<std::string> broken = {"",
                                             "   \n",
                                             "not xml at all",
                                             "<score><chapter MusicNum=\"1\"/>",
                                             "<a></b>",
                                             "<s><chapter MusicNum=1/></s>",
                                             "<!-- only a comment -->"};
    for (const std::string& text : broken) {
        // The one chapter already in the list must still be there, and alone, after the failed
        // read.
        std::vector<structMusicOpern> chapters(1);
        std::string error;
        EXPECT_FALSE(readScoreChapters(text, chapters, &error)) << text;
        EXPECT_EQ(chapters.size(), 1u) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// An empty result is not a failure: read expects readScoreChapters to return true here, unlike for
// the broken texts above.
TEST(MusicScoreXmlTest, AScoreWithoutChaptersIsStillAScore) {
    EXPECT_TRUE(read("<score/>").empty());
}

}  // namespace
