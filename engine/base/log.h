#pragma once

#include <functional>
#include <string>

namespace eng {

// printf-style log line. Lines go to stderr, or to the sink a test installed.
// Thread-safe: Java threads log too.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));

// Replaces where log lines go; an empty function restores stderr. Returns the
// previous sink so a scope can put it back.
using LogSink = std::function<void(const std::string& line)>;
LogSink setLogSink(LogSink sink);

}  // namespace eng
