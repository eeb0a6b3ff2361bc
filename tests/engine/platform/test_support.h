#pragma once

// Helpers shared by the platform tests: a temp folder, an environment
// variable set for a scope, and the log lines written in a scope.

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/log.h"
#include "support/temp_dir.h"

// A fresh temp folder, removed with its contents when the object goes.
using ScopedTempDir = testing_support::TempDir;

// Sets (or, with nullptr, unsets) one environment variable and puts the old
// value back when the object goes.
class ScopedEnv {
  public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        set(value);
    }
    ~ScopedEnv() { set(old_ ? old_->c_str() : nullptr); }
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

  private:
    void set(const char* value) {
        if (value) {
            setenv(name_.c_str(), value, 1);
        } else {
            unsetenv(name_.c_str());
        }
    }

    std::string name_;
    std::optional<std::string> old_;
};

// Collects the log lines written while it lives, instead of printing them.
class LogCapture {
  public:
    LogCapture()
        : previous_(eng::setLogSink([this](const std::string& line) { lines_.push_back(line); })) {}
    ~LogCapture() { eng::setLogSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // The lines so far, and forgets them.
    std::vector<std::string> take() { return std::exchange(lines_, {}); }

  private:
    std::vector<std::string> lines_;
    eng::LogSink previous_;
};
