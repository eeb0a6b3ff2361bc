/*
 * Parses hand-written score text in one pass, collecting errors instead of stopping at the first.
 * Each line loses its comment and is split at whitespace; a token becomes either a gap on the row
 * before it or a new row, built up by the nested read functions. Failures travel up as false or an
 * empty optional, so a row with a mistake is not stored. The shape of the whole score is checked
 * last, and only if no error was recorded. A Parser serves a single run, because its result is
 * moved out and its flags are not reset.
 */
#include "tools/score_compiler/score_notation.h"

#include <cctype>
#include <optional>
#include <sstream>

namespace score {
namespace {

constexpr char kCommentMark = '%';

// Semitones above C of the note letters A..G.
constexpr int kLetterSemitones[] = {9, 11, 0, 2, 4, 5, 7};

struct Bracket {
    char open;
    char close;
    RowKind kind;
};

constexpr Bracket kBrackets[] = {
    {'<', '>', RowKind::Double},
    {'[', ']', RowKind::Long},
    {'{', '}', RowKind::Big},
};

// Null means that the token opens with no bracket, which readRow then takes for a normal tile.
const Bracket* bracketOpenedBy(char c) {
    for (const Bracket& bracket : kBrackets) {
        if (bracket.open == c) {
            return &bracket;
        }
    }
    return nullptr;
}

// Keeps empty parts: "a||b" gives three and an empty text gives one, which lets readSegment report
// a missing segment. The parts are views into text, which must outlive them.
std::vector<std::string_view> split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        size_t end = text.find(separator, start);
        // After the last separator end is npos, and substr clamps the huge count to the rest of
        // the text.
        parts.push_back(text.substr(start, end - start));
        if (end == std::string_view::npos) {
            return parts;
        }
        start = end + 1;
    }
}

std::vector<std::string_view> tokensOf(std::string_view line) {
    std::vector<std::string_view> tokens;
    size_t i = 0;
    while (i < line.size()) {
        // The cast is needed because isspace is undefined for negative char values. A carriage
        // return counts as space, so CRLF line ends do no harm.
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i]))) {
            ++i;
        }
        // Trailing whitespace leaves start at the end of the line. An empty token must not get
        // out, since readRow looks at its first character.
        if (i > start) {
            tokens.push_back(line.substr(start, i - start));
        }
    }
    return tokens;
}

// readGap has already refused more than four dashes, so the default case stands for four.
Gap gapOfLength(size_t dashes) {
    switch (dashes) {
        case 1:
            return Gap::Quarter;
        case 2:
            return Gap::Half;
        case 3:
            return Gap::ThreeQuarters;
        default:
            return Gap::Whole;
    }
}

class Parser {
  public:
    explicit Parser(std::string_view sourceName) : sourceName_(sourceName) {}

    ParseResult run(std::string_view text) {
        int lineNumber = 0;
        for (std::string_view line : split(text, '\n')) {
            ++lineNumber;
            line_ = lineNumber;
            // Without a mark find gives npos and the line stays whole. The line was counted before
            // this, so comment lines keep the numbers in messages right.
            line = line.substr(0, line.find(kCommentMark));
            for (std::string_view token : tokensOf(line)) {
                readToken(token);
            }
        }
        checkShape();
        return std::move(result_);
    }

  private:
    void error(int line, const std::string& message) {
        std::ostringstream text;
        text << sourceName_ << ':' << line << ": " << message;
        result_.errors.push_back(text.str());
    }

    void error(const std::string& message) { error(line_, message); }

    void readToken(std::string_view token) {
        // Tested before the token is told apart, so that a gap after the closing row is refused as
        // well.
        if (closed_) {
            error("nothing may follow the closing row");
            return;
        }
        if (token.find_first_not_of('-') == std::string_view::npos) {
            readGap(token.size());
            return;
        }
        Row row;
        row.line = line_;
        // A failed readRow may leave row half filled; it is then dropped whole.
        if (readRow(token, row)) {
            closed_ = row.kind == RowKind::Closing;
            gapAllowed_ = !closed_;
            result_.score.rows.push_back(std::move(row));
        } else {
            // Keeps one bad token from also reporting the gap written after it.
            gapAllowed_ = true;
        }
    }

    void readGap(size_t dashes) {
        if (dashes > 4) {
            error("a gap is one to four dashes");
            return;
        }
        if (!gapAllowed_) {
            error("a gap must follow a row");
            return;
        }
        // One gap per row: in "C4 -- -" the last token is an error.
        gapAllowed_ = false;
        // There may be no row yet, as readToken also allows a gap after a rejected first row.
        // After a later rejected row the gap lands on the row before it, which does not matter
        // because the recorded error already voids the score.
        if (!result_.score.rows.empty()) {
            result_.score.rows.back().gapAfter = gapOfLength(dashes);
        }
    }

    bool readRow(std::string_view token, Row& row) {
        if (token.front() == '~') {
            row.kind = RowKind::Closing;
            // A lone "~" leaves an empty text, which readNote reports as an unknown note. The text
            // is not split at '+', so a chord here is reported as a bad note.
            return readSingleNote(token.substr(1), token, row);
        }
        if (const Bracket* bracket = bracketOpenedBy(token.front())) {
            row.kind = bracket->kind;
            return readBracketed(token, *bracket, row);
        }
        row.kind = RowKind::Normal;
        if (token.find('+') != std::string_view::npos) {
            error("a normal tile holds one note; chords go in <>, [] or {}: '" +
                  std::string(token) + "'");
            return false;
        }
        return readSingleNote(token, token, row);
    }

    bool readSingleNote(std::string_view text, std::string_view token, Row& row) {
        std::optional<Note> note = readNote(text, token);
        if (!note) {
            return false;
        }
        row.segments.push_back({*note});
        return true;
    }

    bool readBracketed(std::string_view token, const Bracket& bracket, Row& row) {
        if (token.size() < 2 || token.back() != bracket.close) {
            error("'" + std::string(token) + "' is missing its closing '" +
                  std::string(1, bracket.close) + "'");
            return false;
        }
        std::string_view inside = token.substr(1, token.size() - 2);
        // Empty brackets still give one part: "<>" goes on to the empty segment error, while "[]"
        // fails the test for two segments.
        std::vector<std::string_view> parts = split(inside, '|');
        if (bracket.kind == RowKind::Double && parts.size() > 1) {
            error("a double row is one segment: '" + std::string(token) + "'");
            return false;
        }
        if (bracket.kind != RowKind::Double && parts.size() < 2) {
            error(std::string(bracket.kind == RowKind::Long ? "a long" : "a big") +
                  " tile needs at least two segments: '" + std::string(token) + "'");
            return false;
        }
        bool ok = true;
        for (std::string_view part : parts) {
            // The call stands before the && so that it is not skipped after a bad segment, and the
            // mistakes in later segments are reported too.
            ok = readSegment(part, token, row) && ok;
        }
        return ok;
    }

    bool readSegment(std::string_view text, std::string_view token, Row& row) {
        if (text.empty()) {
            error("empty segment in '" + std::string(token) + "'");
            return false;
        }
        Segment segment;
        bool ok = true;
        for (std::string_view noteText : split(text, '+')) {
            std::optional<Note> note = readNote(noteText, token);
            if (note) {
                segment.push_back(*note);
            }
            // A bad note is left out and reading goes on. The segment may end up short or empty,
            // but the false result makes readToken drop the row.
            ok = note.has_value() && ok;
        }
        row.segments.push_back(std::move(segment));
        return ok;
    }

    std::optional<Note> readNote(std::string_view text, std::string_view token) {
        // Without an '@' the pitch is the whole text, and the size comparison below sees that no
        // offset was written. "C4@" does have one, but readNumber refuses it as empty.
        std::string_view pitch = text.substr(0, text.find('@'));
        std::optional<int> key = readPitch(pitch);
        if (!key) {
            error("unknown note '" + std::string(pitch) + "' in '" + std::string(token) + "'");
            return std::nullopt;
        }
        if (*key != kRestKey && (*key < kLowestKey || *key > kHighestKey)) {
            error("note '" + std::string(pitch) + "' is outside the piano (A0..C8)");
            return std::nullopt;
        }
        Note note{*key, 0};
        if (pitch.size() < text.size()) {
            std::optional<int> offset = readNumber(text.substr(pitch.size() + 1));
            if (!offset || *offset >= kUnitsPerSegment) {
                error("offset in '" + std::string(text) + "' must be 0..239");
                return std::nullopt;
            }
            note.offset = *offset;
        }
        return note;
    }

    static std::optional<int> readPitch(std::string_view text) {
        if (text == "r") {
            return kRestKey;
        }
        if (text.size() < 2 || text.front() < 'A' || text.front() > 'G') {
            return std::nullopt;
        }
        int semitone = kLetterSemitones[text.front() - 'A'];
        size_t i = 1;
        // The size check above makes text[1] readable. Letters are upper case, so a small b can
        // only be a flat: "Bb3" gives 11 - 1 = 10.
        if (text[i] == '#') {
            ++semitone;
            ++i;
        } else if (text[i] == 'b') {
            --semitone;
            ++i;
        }
        std::optional<int> octave = readNumber(text.substr(i));
        if (!octave) {
            return std::nullopt;
        }
        // A0 gives 12 * 1 + 9 = 21 and C8 gives 12 * 9 + 0 = 108. The semitone may leave 0..11,
        // which carries into the neighbouring octave: "B#3" is 48 + 12 = 60, the same key as C4.
        return 12 * (*octave + 1) + semitone;
    }

    // Accepts digits only, with no sign, so the result is 0..999 and cannot overflow; callers test
    // their own upper limits.
    static std::optional<int> readNumber(std::string_view text) {
        if (text.empty() || text.size() > 3) {
            return std::nullopt;
        }
        int value = 0;
        for (char c : text) {
            if (!std::isdigit(static_cast<unsigned char>(c))) {
                return std::nullopt;
            }
            value = value * 10 + (c - '0');
        }
        return value;
    }

    // The game builds its start tile from the first row and ends on the closing row.
    void checkShape() {
        const std::vector<Row>& rows = result_.score.rows;
        // Rejected rows are not stored, so after an earlier error the first or last row may be
        // missing and a message about the shape would mislead.
        if (!result_.errors.empty()) {
            return;
        }
        if (rows.empty()) {
            error(1, "the score has no rows");
            return;
        }
        // No row can pass both this test and the next, so a valid score has at least two rows.
        if (rows.front().kind != RowKind::Normal) {
            error(rows.front().line, "the score must open with a normal tile (the start row)");
        }
        if (rows.back().kind != RowKind::Closing) {
            error(rows.back().line, "the score must end with a closing row (~note)");
        }
    }

    std::string sourceName_;
    ParseResult result_;
    // Line of the token being read, counted from 1; also copied into each row for checkShape.
    int line_ = 0;
    // True while a gap may be written; false at the start, so a score cannot open with one.
    bool gapAllowed_ = false;
    // Set once a closing row has been stored, and not cleared again.
    bool closed_ = false;
};

}  // namespace

ParseResult parseNotation(std::string_view text, std::string_view sourceName) {
    return Parser(sourceName).run(text);
}

}  // namespace score
