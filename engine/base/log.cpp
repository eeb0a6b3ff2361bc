/*
 * Formats a whole line before taking the mutex, then hands it to the sink or stderr under the
 * lock, so lines do not interleave.
 */
#include "engine/base/log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace eng {
namespace {
std::mutex g_logMutex;
LogSink g_sink;
}  // namespace

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    // The first pass only measures and uses up its va_list, hence the copy; the second pass
    // writes.
    int length = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (length > 0) {
        std::vector<char> buffer(static_cast<size_t>(length) + 1);
        std::vsnprintf(buffer.data(), buffer.size(), format, args);
        line.assign(buffer.data(), static_cast<size_t>(length));
    }
    va_end(args);

    std::lock_guard<std::mutex> lock(g_logMutex);
    if (g_sink) {
        // Runs with the mutex held: a sink must not call log or setLogSink.
        g_sink(line);
    } else {
        std::fprintf(stderr, "%s\n", line.c_str());
    }
}

LogSink setLogSink(LogSink sink) {
    std::lock_guard<std::mutex> lock(g_logMutex);
    std::swap(g_sink, sink);
    return sink;
}

}  // namespace eng
