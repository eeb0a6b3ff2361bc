#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "engine/backend/headless/recording_audio.h"
#include "engine/base/log.h"
#include "support/director_fixture.h"
#include "support/temp_dir.h"

// The real director headless with no running scene, for the application
// shell: an in-memory store, English, UTC, the recording audio engine, the
// tables of tests/fixtures/shell/ over tests/fixtures/player/rules/, a temp
// folder searched first (writeImage), and every log line caught, from any
// thread. The game's singletons start and end deleted.
class ShellFixture : public testing_support::DirectorFixture {
  protected:
    void SetUp() override;
    void TearDown() override;

    // A picture header of that size under `name`, found before the tables.
    void writeImage(const std::string& name, unsigned width, unsigned height);
    eng::RecordingAudio& audio() { return audio_; }

    std::vector<std::string> logLines() const;
    // Whether a caught line contains `text`.
    bool logged(const std::string& text) const;
    void clearLog();

  private:
    static void deleteSingletons();

    eng::RecordingAudio audio_;
    testing_support::TempDir images_;
    mutable std::mutex logMutex_;
    std::vector<std::string> logLines_;
    eng::LogSink previousSink_;
    std::string previousTimeZone_;
    bool hadTimeZone_ = false;
};
