#pragma once

#include <string>
#include <vector>

#include "data/MusicTypes.h"
#include "engine/backend/headless/headless_environment.h"
#include "table_sandbox.h"

// The table sandbox of the music suites, with the recording audio engine
// installed by a headless environment nested in it.
class MusicSandbox {
  public:
    MusicSandbox() = default;
    MusicSandbox(const MusicSandbox&) = delete;
    MusicSandbox& operator=(const MusicSandbox&) = delete;

    TableSandbox& tables() { return tables_; }
    eng::RecordingAudio& audio() { return audioEnvironment_.audio(); }
    const eng::RecordingAudio& audio() const { return audioEnvironment_.audio(); }

    // Writes the English table `file` (e.g. "Music.json") with `json`.
    void writeTable(const std::string& file, const std::string& json);
    // Writes "musicXML/<name>.xml" with one chapter element per chapter.
    void writeScore(const std::string& name, const std::vector<structMusicOpern>& chapters);
    // Empty sound files for all 88 notes under `folder` and "silence.mp3", so
    // that plays of them hand out ids.
    void writeNoteFiles(const std::string& folder);

    // The paths of the recorded calls of one kind, oldest first.
    std::vector<std::string> pathsOf(eng::RecordingAudio::Kind kind) const;

  private:
    static eng::HeadlessEnvironment::Options recordingAudio();

    TableSandbox tables_;
    eng::HeadlessEnvironment audioEnvironment_{recordingAudio()};
};

// One chapter: note number, TileMode, Space and Duration.
structMusicOpern chapter(int musicNum, int tileMode, int space = 0, int duration = 0);
