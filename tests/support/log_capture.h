#pragma once

#include <mutex>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/log.h"

namespace testing_support {

// Collects the log lines written while it lives, from any thread, instead of
// printing them: installed as the log sink when made, the sink before put back
// when it goes. Captures nest.
class LogCapture {
  public:
    LogCapture()
        : previous_(eng::setLogSink([this](const std::string& line) {
              std::lock_guard<std::mutex> lock(mutex_);
              lines_.push_back(line);
          })) {}
    ~LogCapture() { eng::setLogSink(std::move(previous_)); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    // The lines so far, oldest first (a copy: other threads may go on logging).
    std::vector<std::string> lines() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return lines_;
    }
    // The lines so far, and forgets them.
    std::vector<std::string> take() {
        std::lock_guard<std::mutex> lock(mutex_);
        return std::exchange(lines_, {});
    }
    void clear() { take(); }
    // Whether a line so far contains `part`.
    bool logged(const std::string& part) const {
        std::lock_guard<std::mutex> lock(mutex_);
        for (const std::string& line : lines_)
            if (line.find(part) != std::string::npos)
                return true;
        return false;
    }

    // The lines, one a line, for a failure message.
    friend std::ostream& operator<<(std::ostream& out, const LogCapture& capture) {
        for (const std::string& line : capture.lines())
            out << line << '\n';
        return out;
    }

  private:
    mutable std::mutex mutex_;
    std::vector<std::string> lines_;
    eng::LogSink previous_;
};

}  // namespace testing_support
