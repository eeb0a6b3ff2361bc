#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/clock.h"
#include "engine/base/log.h"
#include "engine/platform/device.h"

// A scratch folder of design tables that is the only search path while it
// lives, with an in-memory key-value store, a manual clock, a pinned language,
// a seeded random source and a log catcher. The table and player singletons
// are deleted on entry and exit, so the next getInstance() loads from here.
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
    // Deletes the singletons so the tables load again on next use.
    void reload();

    // Moves the clock so DataManager::getCurSystemTime() reads `local`.
    void setLocalNow(int local);

    const std::filesystem::path& root() const { return root_; }
    eng::ManualClock& clock() { return clock_; }
    const std::vector<std::string>& logLines() const { return logLines_; }
    void clearLog() { logLines_.clear(); }

  private:
    std::filesystem::path root_;
    eng::ManualClock clock_;
    std::vector<std::string> logLines_;
    eng::LogSink previousSink_;
};
