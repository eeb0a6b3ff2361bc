/*
 * Chooses the font files for the art and cuts UTF-8 text into the characters to look up in them.
 * The file names are function-local statics, so the returned references stay valid and threads
 * initialise them once.
 */
#include "tools/art_gen/font_files.h"

#include "engine/platform/font_face_lookup.h"

namespace art {

namespace {

struct Lookup {
    std::string file;
    std::string problem;
};

}  // namespace

const std::string& latinFontFile(bool bold) {
    static const std::string regular = ART_GEN_REGULAR_FONT;
    static const std::string boldFile = ART_GEN_BOLD_FONT;
    return bold ? boldFile : regular;
}

const std::string& chineseFontFile(std::string* problem) {
    // Painter threads share the one answer.
    static const Lookup found = [] {
        Lookup lookup;
        lookup.file = eng::findFontFileForLanguage("zh-cn", &lookup.problem);
        return lookup;
    }();
    *problem = found.problem;
    return found.file;
}

std::vector<TextChar> splitUtf8(const std::string& text) {
    std::vector<TextChar> chars;
    for (size_t at = 0; at < text.size();) {
        const unsigned char lead = static_cast<unsigned char>(text[at]);
        const size_t extra = lead >= 0xf0 ? 3 : lead >= 0xe0 ? 2 : lead >= 0xc0 ? 1 : 0;
        // Keeps the payload bits of the lead byte: for e4 b8 ad, extra is 2 and the mask 0x0f
        // leaves 4, then the loop builds 0x138 and 0x4e2d.
        char32_t code = extra == 0 ? lead : lead & (0x3f >> extra);
        // The length test keeps the loop inside the text when a sequence is cut short.
        bool valid = lead < 0x80 || (extra > 0 && lead < 0xf8 && at + extra < text.size());
        for (size_t i = 1; valid && i <= extra; ++i) {
            const unsigned char next = static_cast<unsigned char>(text[at + i]);
            valid = (next & 0xc0) == 0x80;
            code = (code << 6) | (next & 0x3f);
        }
        // A bad sequence moves on by one byte only, so a valid character right after it is still
        // found.
        const size_t length = valid ? extra + 1 : 1;
        chars.push_back({valid ? code : 0xfffd, text.substr(at, length)});
        at += length;
    }
    return chars;
}

}  // namespace art
