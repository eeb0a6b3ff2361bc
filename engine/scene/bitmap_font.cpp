/*
 * Reads the text form of a bitmap font description into a BitmapFont and answers glyph and kerning
 * lookups on it. BitmapFont::load fetches the bytes and BitmapFont::parse hands them to a
 * BitmapFontParser made for that one call, which cuts the text into lines, each line into a tag
 * and its pairs, and stores the range-checked values in the font. The first error is logged and
 * ends parsing with null, so a caller gets a complete font or none. After the last line, the
 * counts the file declared are compared with what was read.
 */
#include "engine/scene/bitmap_font.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "engine/base/log.h"
#include "engine/platform/file_utils.h"

namespace eng {

namespace {

// Bounds the "pages" value, and with it the size of the page table allocated from it.
constexpr int kMaxPages = 256;
// The last Unicode code point; glyph ids and both sides of a kerning pair are held to it.
constexpr long long kMaxCodePoint = 0x10FFFF;

// One line of the file: its tag and its key=value pairs (quotes removed).
struct FntLine {
    std::string tag;
    std::map<std::string, std::string> values;
};

// Lines are cut at '\n' alone, so counting '\r' as a blank lets files with CRLF line ends through.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// Splits a line; false with `error` set on a pair without '=' or an open quote.
bool tokenize(const std::string& line, FntLine& out, std::string& error) {
    std::size_t i = 0;
    const auto skipBlanks = [&] {
        while (i < line.size() && isBlank(line[i]))
            ++i;
    };
    skipBlanks();
    while (i < line.size() && !isBlank(line[i]))
        out.tag += line[i++];
    // Blanks are skipped before the end test, so blanks at the end of a line finish the loop
    // instead of starting an empty key.
    while (skipBlanks(), i < line.size()) {
        const std::size_t keyStart = i;
        while (i < line.size() && !isBlank(line[i]) && line[i] != '=')
            ++i;
        const std::string key = line.substr(keyStart, i - keyStart);
        // Refuses a bare word, a pair without a key such as "=5", and a blank before the '=' as in
        // "x =5".
        if (i >= line.size() || line[i] != '=' || key.empty()) {
            error = "expected key=value near \"" + line.substr(keyStart, 20) + "\"";
            return false;
        }
        ++i;
        std::string value;
        // Quotes let a value hold blanks and '=' signs: face="My Font" gives My Font. There is no
        // escape, so the next quote closes the value.
        if (i < line.size() && line[i] == '"') {
            const std::size_t close = line.find('"', i + 1);
            if (close == std::string::npos) {
                error = "unterminated quote in " + key;
                return false;
            }
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            // Without quotes the value runs to the next blank. "x=" gives an empty value, which
            // readNumber later refuses.
            const std::size_t valueStart = i;
            while (i < line.size() && !isBlank(line[i]))
                ++i;
            value = line.substr(valueStart, i - valueStart);
        }
        // A key repeated on one line keeps its last value.
        out.values[key] = value;
    }
    return true;
}

}  // namespace

// Reads the lines in order; `common` must come before pages and glyphs so each
// of them is checked against the page size as it is read.
class BitmapFontParser {
  public:
    explicit BitmapFontParser(const std::string& fntPath) : path_(fntPath) {
        const std::size_t slash = fntPath.find_last_of('/');
        // Keeps the slash so a page name can be appended directly: "fonts/a.fnt" gives "fonts/",
        // "a.fnt" gives an empty folder.
        folder_ = slash == std::string::npos ? "" : fntPath.substr(0, slash + 1);
    }

    // Good for one text per parser: the font and the counters are filled as lines are read and are
    // not reset here.
    std::shared_ptr<const BitmapFont> parse(const std::string& text) {
        if (text.find('\0') != std::string::npos)
            return fail(0, "not a text file");
        // Steps over a UTF-8 byte order mark, which would otherwise become part of the first tag
        // and make it unknown.
        std::size_t start = text.compare(0, 3, "\xEF\xBB\xBF") == 0 ? 3 : 0;
        for (std::size_t number = 1; start < text.size(); ++number) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            std::string error;
            if (!readLine(text.substr(start, end - start), error))
                return fail(number, error);
            // For a last line without '\n', `end` is the text's size, so `start` passes it and the
            // loop ends.
            start = end + 1;
        }
        std::string error;
        if (!checkComplete(error))
            return fail(0, error);
        return font_;
    }

  private:
    std::shared_ptr<const BitmapFont> fail(std::size_t lineNumber, const std::string& error) {
        if (lineNumber > 0) {
            log("bitmap font %s: line %zu: %s", path_.c_str(), lineNumber, error.c_str());
        } else {
            log("bitmap font %s: %s", path_.c_str(), error.c_str());
        }
        return nullptr;
    }

    bool readLine(const std::string& text, std::string& error) {
        FntLine line;
        // The result is held back until the tag is checked, so a line of some other format is
        // reported as unknown rather than as a bad pair.
        const bool split = tokenize(text, line, error);
        // An empty tag means an empty or blank line, which is skipped but still counted in the
        // line numbers.
        if (line.tag.empty())
            return true;
        static const char* const kTags[] = {"info", "common",   "page",   "chars",
                                            "char", "kernings", "kerning"};
        if (std::find(std::begin(kTags), std::end(kTags), line.tag) == std::end(kTags)) {
            error = "unknown line \"" + line.tag.substr(0, 20) + "\"";
            return false;
        }
        if (!split)
            return false;
        if (line.tag == "info")
            return readInfo(line, error);
        if (line.tag == "common")
            return readCommon(line, error);
        if (line.tag == "chars")
            return readInt(line, "count", 0, INT32_MAX, &declaredChars_, error);
        if (line.tag == "kernings")
            return readInt(line, "count", 0, INT32_MAX, &declaredKernings_, error);
        // info, chars and kernings have returned above and may come before common. readPage and
        // readChar take their limits from pageCount_, scaleW_ and scaleH_, which are not set until
        // then.
        if (!haveCommon_) {
            error = "\"" + line.tag + "\" before the common line";
            return false;
        }
        if (line.tag == "page")
            return readPage(line, error);
        if (line.tag == "char")
            return readChar(line, error);
        return readKerning(line, error);
    }

    // A whole-string decimal in [min, max]; a missing key is an error unless
    // `value` is given a default by the caller (`required` false).
    static bool readNumber(const FntLine& line, const char* key, long long min, long long max,
                           long long* value, bool required, std::string& error) {
        auto it = line.values.find(key);
        if (it == line.values.end()) {
            if (!required)
                return true;
            error = line.tag + " without " + key;
            return false;
        }
        const std::string& text = it->second;
        long long parsed = 0;
        // from_chars accepts no leading blank or '+'. `status` catches text without digits and
        // overflow, `end` catches a tail: "12a" stops at the 'a'.
        auto [end, status] = std::from_chars(text.data(), text.data() + text.size(), parsed);
        if (status != std::errc() || end != text.data() + text.size() || text.empty()) {
            error = line.tag + " " + key + " is not a number: \"" + text.substr(0, 20) + "\"";
            return false;
        }
        if (parsed < min || parsed > max) {
            error = line.tag + " " + key + " out of range: " + text;
            return false;
        }
        *value = parsed;
        return true;
    }

    static bool readInt(const FntLine& line, const char* key, long long min, long long max,
                        int* value, std::string& error, bool required = true) {
        // Starts from the current value, so an optional key that is missing leaves it as it was.
        // The cast back loses nothing as long as the caller's range fits an int.
        long long parsed = *value;
        if (!readNumber(line, key, min, max, &parsed, required, error))
            return false;
        *value = int(parsed);
        return true;
    }

    // Both face and size may be missing; the font then keeps what it had.
    bool readInfo(const FntLine& line, std::string& error) {
        auto face = line.values.find("face");
        if (face != line.values.end())
            font_->face_ = face->second;
        return readInt(line, "size", INT32_MIN, INT32_MAX, &font_->size_, error, false);
    }

    bool readCommon(const FntLine& line, std::string& error) {
        if (haveCommon_) {
            error = "a second common line";
            return false;
        }
        haveCommon_ = true;
        if (!readInt(line, "lineHeight", 1, INT32_MAX, &font_->lineHeight_, error) ||
            !readInt(line, "base", 0, INT32_MAX, &font_->base_, error) ||
            !readInt(line, "scaleW", 1, INT32_MAX, &font_->scaleW_, error) ||
            !readInt(line, "scaleH", 1, INT32_MAX, &font_->scaleH_, error) ||
            !readInt(line, "pages", 1, kMaxPages, &pageCount_, error)) {
            return false;
        }
        // Each slot starts empty, and an empty slot stands for a page not declared yet, in
        // readPage and in checkComplete.
        font_->pagePaths_.resize(std::size_t(pageCount_));
        return true;
    }

    bool readPage(const FntLine& line, std::string& error) {
        int id = 0;
        // The upper limit keeps the id a valid index into pagePaths_.
        if (!readInt(line, "id", 0, pageCount_ - 1, &id, error))
            return false;
        auto file = line.values.find("file");
        if (file == line.values.end() || file->second.empty()) {
            error = "page without file";
            return false;
        }
        // Checked on the name as the file gives it, before the folder is put in front.
        if (!FileUtils::isSafeRelativePath(file->second, "bitmap font page")) {
            error = "page file \"" + file->second + "\" leaves the font's folder";
            return false;
        }
        std::string& slot = font_->pagePaths_[std::size_t(id)];
        if (!slot.empty()) {
            error = "page " + std::to_string(id) + " declared twice";
            return false;
        }
        slot = folder_ + file->second;
        return true;
    }

    bool readChar(const FntLine& line, std::string& error) {
        long long id = 0, x = 0, y = 0, width = 0, height = 0;
        BitmapGlyph glyph;
        // The order matters: x and y are read first because they limit width and height. With
        // scaleW 256 and x 250, a width of 6 passes and 7 is out of range. Zero sizes pass, and a
        // missing page keeps the glyph's initial one.
        if (!readNumber(line, "id", 0, kMaxCodePoint, &id, true, error) ||
            !readNumber(line, "x", 0, font_->scaleW_, &x, true, error) ||
            !readNumber(line, "y", 0, font_->scaleH_, &y, true, error) ||
            !readNumber(line, "width", 0, font_->scaleW_ - x, &width, true, error) ||
            !readNumber(line, "height", 0, font_->scaleH_ - y, &height, true, error) ||
            !readInt(line, "xoffset", INT16_MIN, INT16_MAX, &glyph.xOffset, error) ||
            !readInt(line, "yoffset", INT16_MIN, INT16_MAX, &glyph.yOffset, error) ||
            !readInt(line, "xadvance", INT16_MIN, INT16_MAX, &glyph.xAdvance, error) ||
            !readInt(line, "page", 0, pageCount_ - 1, &glyph.page, error, false)) {
            return false;
        }
        glyph.id = char32_t(id);
        glyph.source = Rect(float(x), float(y), float(width), float(height));
        // emplace leaves an existing glyph alone and reports it, which makes a repeated id an
        // error.
        if (!font_->glyphs_.emplace(glyph.id, glyph).second) {
            error = "char " + std::to_string(id) + " declared twice";
            return false;
        }
        return true;
    }

    bool readKerning(const FntLine& line, std::string& error) {
        long long first = 0, second = 0;
        int amount = 0;
        if (!readNumber(line, "first", 0, kMaxCodePoint, &first, true, error) ||
            !readNumber(line, "second", 0, kMaxCodePoint, &second, true, error) ||
            !readInt(line, "amount", INT16_MIN, INT16_MAX, &amount, error)) {
            return false;
        }
        // A repeated pair replaces the earlier amount, unlike a repeated char. Lines are counted
        // apart from the map because the map's size would miss such repeats.
        font_->kernings_[{char32_t(first), char32_t(second)}] = amount;
        ++kerningLines_;
        return true;
    }

    bool checkComplete(std::string& error) const {
        if (!haveCommon_) {
            error = "no common line";
            return false;
        }
        // Catches gaps: with pages=3 and just ids 0 and 2 declared, page 1 is reported.
        for (std::size_t id = 0; id < font_->pagePaths_.size(); ++id) {
            if (font_->pagePaths_[id].empty()) {
                error = "page " + std::to_string(id) + " is not declared";
                return false;
            }
        }
        // A negative count means there was no chars line, so nothing is compared; testing that
        // first also keeps -1 out of the unsigned cast. Repeated ids have already failed, so the
        // map's size equals the number of char lines.
        if (declaredChars_ >= 0 && std::size_t(declaredChars_) != font_->glyphs_.size()) {
            error = "expected " + std::to_string(declaredChars_) + " chars, found " +
                    std::to_string(font_->glyphs_.size()) + " (truncated?)";
            return false;
        }
        if (declaredKernings_ >= 0 && declaredKernings_ != kerningLines_) {
            error = "expected " + std::to_string(declaredKernings_) + " kernings, found " +
                    std::to_string(kerningLines_) + " (truncated?)";
            return false;
        }
        return true;
    }

    std::string path_;
    std::string folder_;
    // Writable while parsing; parse() hands it out as a pointer to const.
    std::shared_ptr<BitmapFont> font_ = std::make_shared<BitmapFont>();
    bool haveCommon_ = false;
    int pageCount_ = 0;
    // -1 stands for "not declared", as 0 is a valid count.
    int declaredChars_ = -1;
    int declaredKernings_ = -1;
    int kerningLines_ = 0;
};

std::shared_ptr<const BitmapFont> BitmapFont::load(const std::string& fntPath) {
    FileUtils& files = FileUtils::instance();
    if (!files.isFileExist(fntPath)) {
        log("bitmap font %s: file not found", fntPath.c_str());
        return nullptr;
    }
    bool ok = false;
    std::vector<uint8_t> bytes = files.getDataFromFile(fntPath, &ok);
    if (!ok)
        return nullptr;
    // An empty file that reads without error still ends in null, for want of a common line.
    return parse(std::string(bytes.begin(), bytes.end()), fntPath);
}

// Opens no file: `fntPath` serves for the log messages and for the folder put before page names.
std::shared_ptr<const BitmapFont> BitmapFont::parse(const std::string& text,
                                                    const std::string& fntPath) {
    return BitmapFontParser(fntPath).parse(text);
}

// The pointer leads into the font's own map, so it must not be used after the font is gone.
const BitmapGlyph* BitmapFont::findGlyph(char32_t id) const {
    auto it = glyphs_.find(id);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// The order of the pair counts: an amount stored for (A, V) is not found as (V, A). A pair without
// an entry gives 0, meaning no adjustment.
int BitmapFont::getKerning(char32_t first, char32_t second) const {
    auto it = kernings_.find({first, second});
    return it == kernings_.end() ? 0 : it->second;
}

}  // namespace eng
