/*
 * Feeds short pieces of score notation through the parser and checks what comes out. Valid text
 * goes on to the chapter conversion, and in one test to the XML writer; invalid text must give
 * exact messages with file name and line. The two tables drive parameterised tests, so a new rule
 * of the notation usually needs just a new row.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

#include "tools/score_compiler/score_chapters.h"
#include "tools/score_compiler/score_notation.h"
#include "tools/score_compiler/score_xml.h"

namespace {

using score::Chapter;

std::vector<Chapter> compile(const std::string& notation) {
    score::ParseResult parsed = score::parseNotation(notation, "t.txt");
    // The message is only evaluated when the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(parsed.errors.empty()) << parsed.errors.front();
    return score::toChapters(parsed.score);
}

std::vector<std::string> errorsOf(const std::string& notation) {
    return score::parseNotation(notation, "t.txt").errors;
}

struct RowCase {
    const char* what;
    const char* notation;
    std::vector<Chapter> chapters;  // {Duration, MusicNum, TileMode, Space}
};

// What the closing row `~r` becomes: a rest, key 109, in the closing mode 127.
const Chapter kClose{0, 109, 127, 0};

// TileMode marks where things end. In a double row the notes before the last have 0 and the last
// 101. In a long tile each lower segment ends with 1 and the tile with 2, so [C4+E4|G4|C5@60]
// gives 0, 1, 1, 2. A big tile also uses 1 between segments but ends with 102. One to four dashes
// become a Space of 16 down to 13, stored on the row's last chapter.
const RowCase kRowCases[] = {
    {"normal tile", "C4 ~r", {{0, 60, 100, 0}, kClose}},
    {"note with an offset", "C4 D4@60 ~r", {{0, 60, 100, 0}, {60, 62, 100, 0}, kClose}},
    {"rest", "C4 r ~r", {{0, 60, 100, 0}, {0, 109, 100, 0}, kClose}},
    {"gaps",
     "C4 - D4 -- E4 --- F4 ---- ~r",
     {{0, 60, 100, 16}, {0, 62, 100, 15}, {0, 64, 100, 14}, {0, 65, 100, 13}, kClose}},
    {"double row waits for its last note",
     "C4 <E4+G4@120> - ~r",
     {{0, 60, 100, 0}, {0, 64, 0, 0}, {120, 67, 101, 16}, kClose}},
    {"long tile ends each lower segment",
     "C4 [C4+E4|G4|C5@60] - ~r",
     {{0, 60, 100, 0}, {0, 60, 0, 0}, {0, 64, 1, 0}, {0, 67, 1, 0}, {60, 72, 2, 16}, kClose}},
    {"big tile",
     "C4 {D4|E4+G4} ~r",
     {{0, 60, 100, 0}, {0, 62, 1, 0}, {0, 64, 0, 0}, {0, 67, 102, 0}, kClose}},
    {"closing row keeps its note", "C4 ~G4@5", {{0, 60, 100, 0}, {5, 67, 127, 0}}},
    {"accidentals and the ends of the piano",
     "A0 A#0 Bb0 B#3 Cb4 C8 ~r",
     {{0, 21, 100, 0},
      {0, 22, 100, 0},
      {0, 22, 100, 0},
      {0, 60, 100, 0},
      {0, 59, 100, 0},
      {0, 108, 100, 0},
      kClose}},
    {"comments and line breaks", "% title\nC4 % start\n\n  ~r  ", {{0, 60, 100, 0}, kClose}},
};

class ScoreRows : public ::testing::TestWithParam<RowCase> {};

TEST_P(ScoreRows, BecomeTheChaptersTheGameRegroups) {
    // Compares the whole list, so an extra, missing or reordered chapter fails too.
    EXPECT_EQ(compile(GetParam().notation), GetParam().chapters);
}

INSTANTIATE_TEST_SUITE_P(ScoreCompiler, ScoreRows, ::testing::ValuesIn(kRowCases),
                         [](const auto& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names, and they must be unique: "normal tile" becomes normal_tile.
                             std::string name;
                             for (const char* c = info.param.what; *c; ++c) {
                                 // The cast is needed because isalnum is undefined for negative
                                 // char values.
                                 name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
                             }
                             return name;
                         });

TEST(ScoreCompiler, WritesTheChaptersAsDirectChildrenOfTheRoot) {
    // The line break between the two rows leaves no trace in the output. The attributes start with
    // MusicNum, whereas the Chapter initialisers above start with Duration.
    std::string xml = score::writeScoreXml(compile("C4 -\n<E4+G4@120> ~r"), "demo.txt");
    EXPECT_EQ(xml,
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<!-- Written by score_compiler from demo.txt; edit the notation, not this file. "
              "-->\n"
              "<score>\n"
              "    <chapter MusicNum=\"60\" Duration=\"0\" TileMode=\"100\" Space=\"16\"/>\n"
              "    <chapter MusicNum=\"64\" Duration=\"0\" TileMode=\"0\" Space=\"0\"/>\n"
              "    <chapter MusicNum=\"67\" Duration=\"120\" TileMode=\"101\" Space=\"0\"/>\n"
              "    <chapter MusicNum=\"109\" Duration=\"0\" TileMode=\"127\" Space=\"0\"/>\n"
              "</score>\n");
}

struct ErrorCase {
    const char* notation;
    const char* message;
};

const ErrorCase kErrorCases[] = {
    {"C4 H4 ~r", "t.txt:1: unknown note 'H4' in 'H4'"},
    {"C4\n<C4+E> ~r", "t.txt:2: unknown note 'E' in '<C4+E>'"},
    {"C4\n\nC9 ~r", "t.txt:3: note 'C9' is outside the piano (A0..C8)"},
    {"C4 Ab0 ~r", "t.txt:1: note 'Ab0' is outside the piano (A0..C8)"},
    {"C4 E4@240 ~r", "t.txt:1: offset in 'E4@240' must be 0..239"},
    {"C4 E4@x ~r", "t.txt:1: offset in 'E4@x' must be 0..239"},
    {"C4 E4+G4 ~r", "t.txt:1: a normal tile holds one note; chords go in <>, [] or {}: 'E4+G4'"},
    {"C4 [E4] ~r", "t.txt:1: a long tile needs at least two segments: '[E4]'"},
    {"C4 {E4} ~r", "t.txt:1: a big tile needs at least two segments: '{E4}'"},
    {"C4 <E4|G4> ~r", "t.txt:1: a double row is one segment: '<E4|G4>'"},
    {"C4 [E4|G4 ~r", "t.txt:1: '[E4|G4' is missing its closing ']'"},
    {"C4 [E4||G4] ~r", "t.txt:1: empty segment in '[E4||G4]'"},
    {"- C4 ~r", "t.txt:1: a gap must follow a row"},
    {"C4 -\n- ~r", "t.txt:2: a gap must follow a row"},
    {"C4 ----- ~r", "t.txt:1: a gap is one to four dashes"},
    {"C4 ~r\nD4", "t.txt:2: nothing may follow the closing row"},
    {"C4 ~r -", "t.txt:1: nothing may follow the closing row"},
    {"[C4|D4] ~r", "t.txt:1: the score must open with a normal tile (the start row)"},
    {"C4\nD4\n", "t.txt:2: the score must end with a closing row (~note)"},
    {"% nothing yet\n", "t.txt:1: the score has no rows"},
};

class ScoreErrors : public ::testing::TestWithParam<ErrorCase> {};

TEST_P(ScoreErrors, NameTheLine) {
    // The list must hold exactly this one message, so a mistake may not set off follow-up errors.
    EXPECT_EQ(errorsOf(GetParam().notation), std::vector<std::string>{GetParam().message});
}

INSTANTIATE_TEST_SUITE_P(ScoreCompiler, ScoreErrors, ::testing::ValuesIn(kErrorCases));

TEST(ScoreCompiler, ReportsEveryMistakeInOnePass) {
    // The gaps after the faulty rows H4 and [G4] must not be reported: a row that fails to parse
    // still counts as a row for the gap behind it. Both lines are reported in order.
    EXPECT_EQ(errorsOf("C4 H4 -\nE4 [G4] --\n~r"),
              (std::vector<std::string>{
                  "t.txt:1: unknown note 'H4' in 'H4'",
                  "t.txt:2: a long tile needs at least two segments: '[G4]'",
              }));
}

}  // namespace
