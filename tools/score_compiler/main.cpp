// score_compiler OUT_DIR NOTATION.txt...
// Writes OUT_DIR/<name>.xml for every notation file <name>.txt that reads without errors.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tools/score_compiler/score_chapters.h"
#include "tools/score_compiler/score_notation.h"
#include "tools/score_compiler/score_xml.h"

namespace fs = std::filesystem;

namespace {

bool readWholeFile(const fs::path& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    // An empty file sets the fail bit on `buffer`, not on `in`; the text is then empty and the
    // read still counts as a success.
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

bool compile(const fs::path& input, const fs::path& outDir) {
    std::string text;
    if (!readWholeFile(input, text)) {
        std::fprintf(stderr, "%s: cannot read\n", input.string().c_str());
        return false;
    }
    std::string sourceName = input.filename().string();
    score::ParseResult parsed = score::parseNotation(text, sourceName);
    for (const std::string& message : parsed.errors) {
        std::fprintf(stderr, "%s\n", message.c_str());
    }
    // Returning before the output is opened keeps an earlier XML file intact when its notation has
    // errors.
    if (!parsed.errors.empty()) {
        return false;
    }
    // Only the file name is kept: "songs/a.txt" becomes "a.xml" in outDir, so inputs of the same
    // name from different folders overwrite each other.
    fs::path output = outDir / input.filename().replace_extension(".xml");
    std::ofstream out(output, std::ios::binary);
    out << score::writeScoreXml(score::toChapters(parsed.score), sourceName);
    // Flushing brings out errors of buffered writes, and a failed open shows up here too.
    if (!out.flush()) {
        std::fprintf(stderr, "%s: cannot write\n", output.string().c_str());
        return false;
    }
    std::printf("%s: %zu rows\n", output.string().c_str(), parsed.score.rows.size());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s OUT_DIR NOTATION.txt...\n", argv[0]);
        return 2;
    }
    fs::path outDir = argv[1];
    std::error_code ignored;
    // A failure here surfaces in compile(), when the output cannot be opened.
    fs::create_directories(outDir, ignored);
    bool ok = true;
    for (int i = 2; i < argc; ++i) {
        // compile() stands left of && so that later inputs are still compiled after one fails.
        ok = compile(argv[i], outDir) && ok;
    }
    return ok ? 0 : 1;
}
