/*
 * Collects log lines in place of the engine's sink until passOn() or the destructor puts the
 * former sink back.
 */
#include "held_log.h"

namespace host {

HeldLog::HeldLog()
    : previous_(eng::setLogSink([this](const std::string& line) { lines_.push_back(line); })) {}

HeldLog::~HeldLog() {
    if (!released_)
        eng::setLogSink(previous_);
}

void HeldLog::passOn() {
    if (released_)
        return;
    released_ = true;
    // Must precede the loop: this object's own sink would append to lines_ during the iteration.
    eng::setLogSink(previous_);
    for (const std::string& line : lines_)
        eng::log("%s", line.c_str());
}

}  // namespace host
