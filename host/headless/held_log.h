#pragma once

#include <string>
#include <vector>

#include "engine/base/log.h"

namespace host {

// Holds back the game's log lines while it lives, so that a command which
// fails prints one message (quoting a held line as its reason where one
// explains it) and one which succeeds passes them on. Scopes nest.
class HeldLog {
  public:
    HeldLog();
    // Puts the previous sink back; lines not passed on are dropped.
    ~HeldLog();
    HeldLog(const HeldLog&) = delete;
    HeldLog& operator=(const HeldLog&) = delete;

    const std::vector<std::string>& lines() const { return lines_; }
    // " (<the last line held>)", or empty when none was: a failure's reason.
    std::string reason() const {
        return lines_.empty() ? std::string() : " (" + lines_.back() + ")";
    }
    // Puts the previous sink back and logs the held lines to it, once.
    void passOn();

  private:
    std::vector<std::string> lines_;
    eng::LogSink previous_;
    bool released_ = false;
};

}  // namespace host
