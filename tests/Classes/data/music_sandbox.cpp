/*
 * Turns test data held in memory into the files the game code reads, all written through the
 * nested TableSandbox, and gives recorded audio calls back as plain paths.
 */
#include "music_sandbox.h"

#include "data/MusicNoteTable.h"

eng::HeadlessEnvironment::Options MusicSandbox::recordingAudio() {
    eng::HeadlessEnvironment::Options options;
    options.recordingAudio = true;
    return options;
}

void MusicSandbox::writeTable(const std::string& file, const std::string& json) {
    tables_.write("English_Json/" + file, json);
}

// The four fields are integers written as decimal text, so they need no XML escaping. Zero values
// are written out too, not left off.
void MusicSandbox::writeScore(const std::string& name,
                              const std::vector<structMusicOpern>& chapters) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<musicXML>\n";
    for (const structMusicOpern& c : chapters) {
        xml += "  <chapter MusicNum=\"" + std::to_string(c.MusicNum) + "\" Duration=\"" +
               std::to_string(c.Duration) + "\" TileMode=\"" + std::to_string(c.TileMode) +
               "\" Space=\"" + std::to_string(c.Space) + "\"/>\n";
    }
    tables_.write("musicXML/" + name + ".xml", xml + "</musicXML>\n");
}

void MusicSandbox::writeNoteFiles(const std::string& folder) {
    // Taking the paths from the note table itself keeps these files in step with the names it
    // produces.
    for (const auto& entry : buildNoteTable(folder)) {
        tables_.write(entry.second, "");
    }
}

// Returns copies of the paths, so the list stays valid after the recorded calls are cleared.
std::vector<std::string> MusicSandbox::pathsOf(eng::RecordingAudio::Kind kind) const {
    std::vector<std::string> paths;
    for (const eng::RecordingAudio::Call& call : audio().callsOf(kind)) {
        paths.push_back(call.path);
    }
    return paths;
}

structMusicOpern chapter(int musicNum, int tileMode, int space, int duration) {
    structMusicOpern c;
    c.MusicNum = musicNum;
    c.TileMode = tileMode;
    c.Space = space;
    c.Duration = duration;
    return c;
}
