// A song's score: chapters, tile segments and rows, dumped as the `score` command does.
#include <string>
#include <vector>

#include "data/MusicNoteTable.h"
#include "data/MusicScoreDump.h"
#include "data/MusicScoreParser.h"
#include "data/PlayerTypes.h"
#include "support/fuzz_engine.h"

namespace {

// Built on first use and then shared by all inputs, as the table does not depend on the score.
const NoteTable& pianoNotes() {
    static const NoteTable notes = buildNoteTable(instrumentFolderWithID(INSTRUMENT_PIANO));
    return notes;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::setUpEngine();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<structMusicOpern> chapters;
    std::string error;
    // A score the parser refuses ends here; the error text is not used.
    if (!readScoreChapters(std::string(data, data + size), chapters, &error)) {
        return 0;
    }
    auto noteName = [](int key) { return notePathInTable(pianoNotes(), key); };
    // Chapters become segments, segments rows, and rows JSON; the result is dropped, as only the
    // run through each step matters.
    dumpScoreRowsAsJson(cutTileRows(buildTileSegments(chapters, noteName)));
    return 0;
}
