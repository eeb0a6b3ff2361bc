#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_environment.h"
#include "support/director_fixture.h"
#include "support/log_capture.h"
#include "support/scoped_env.h"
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
    // Searches tests/fixtures/`folder`/ at `position` of the search paths (0
    // before everything, 1 right after the temp folder of writeImage).
    void searchFixtureFolder(const std::string& folder, size_t position);
    eng::RecordingAudio& audio() { return environment_->audio(); }

    std::vector<std::string> logLines() const { return logs_.lines(); }
    // Whether a caught line contains `text`.
    bool logged(const std::string& text) const { return logs_.logged(text); }
    void clearLog() { logs_.clear(); }

  private:
    testing_support::LogCapture logs_;
    testing_support::ScopedEnv timeZone_{"TZ", "UTC0"};
    testing_support::TempDir images_;
    std::optional<eng::HeadlessEnvironment> environment_;
};
