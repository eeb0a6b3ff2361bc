#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/backend/headless/headless_environment.h"
#include "support/log_capture.h"

// A scratch folder of design tables that is the only search path while it
// lives, on a headless environment with an in-memory key-value store, a
// manual clock, English, random seed 1, and a log catcher. The game's
// singletons are deleted on entry and exit, so the next getInstance() loads
// from here.
class TableSandbox {
  public:
    TableSandbox();
    ~TableSandbox();
    TableSandbox(const TableSandbox&) = delete;
    TableSandbox& operator=(const TableSandbox&) = delete;

    // Writes `text` to `relative` (e.g. "English_Json/Music.json").
    void write(const std::string& relative, const std::string& text);
    // Copies a folder of the source tree holding the two language folders in
    // (by default the test fixtures).
    void copyFixtures(const std::string& sourceFolder = "tests/fixtures/tables");
    // Deletes the game's singletons so the tables load again on next use.
    void reload();

    // Moves the clock so DataManager::getCurSystemTime() reads `local`.
    void setLocalNow(int local);

    const std::filesystem::path& root() const { return root_; }
    eng::ManualClock& clock() { return environment_->clock(); }
    std::vector<std::string> logLines() const { return logs_.lines(); }
    void clearLog() { logs_.clear(); }

  private:
    std::filesystem::path root_;
    testing_support::LogCapture logs_;
    std::optional<eng::HeadlessEnvironment> environment_;
};
