// `score FILE`: the rows of a score file, parsed as the game parses them (note
// paths of the piano), as JSON on stdout.
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ResourceDecrypt.h"
#include "command.h"
#include "data/MusicNoteTable.h"
#include "data/MusicScoreDump.h"
#include "data/MusicScoreParser.h"
#include "data/PlayerTypes.h"
#include "engine/platform/file_utils.h"
#include "held_log.h"

namespace {

constexpr const char* kUsage = "score FILE";

int fail(const std::string& message, int code) {
    std::fprintf(stderr, "score: %s\n", message.c_str());
    return code;
}

int runScore(const std::vector<std::string>& args) {
    if (args.size() != 1) {
        return fail(std::string("expected one score file\nusage: ") + kUsage, 2);
    }
    std::error_code error;
    std::filesystem::path file = std::filesystem::absolute(args[0], error);
    if (error || !std::filesystem::is_regular_file(file, error)) {
        return fail("no such file: " + args[0], 1);
    }
    if (std::filesystem::file_size(file, error) == 0) {
        return fail("empty file: " + args[0], 1);
    }
    // Through the game's read hook, so an encrypted score reads as the game reads it.
    eng::FileUtils& files = eng::FileUtils::instance();
    resource_crypt::installResourceDecryption(files);
    // One message on failure: the reader's log lines wait until the score is known good.
    host::HeldLog readLog;
    bool read = false;
    std::vector<uint8_t> bytes = files.getDataFromFile(file.string(), &read);
    if (!read || bytes.empty()) {
        return fail("cannot read: " + args[0] + readLog.reason(), 1);
    }
    std::vector<structMusicOpern> chapters;
    std::string why;
    if (!readScoreChapters(std::string(bytes.begin(), bytes.end()), chapters, &why)) {
        return fail("not a score (" + why + "): " + args[0], 1);
    }
    readLog.passOn();
    NoteTable notes = buildNoteTable(instrumentFolderWithID(INSTRUMENT_PIANO));
    auto noteName = [&notes](int key) { return notePathInTable(notes, key); };
    std::string json = dumpScoreRowsAsJson(cutTileRows(buildTileSegments(chapters, noteName)));
    std::fwrite(json.data(), 1, json.size(), stdout);
    return std::fflush(stdout) == 0 ? 0 : 1;
}

host::CommandRegistration registration{{"score", kUsage, &runScore}};

}  // namespace
