/*
 * Formats a printf-style message in two passes, one to measure and one to write, and passes it
 * with its tag to the engine's log.
 */
#include "AndroidLog.h"

#include <cstdarg>
#include <cstdio>
#include <string>

#include "engine/base/log.h"

void androidLogDebug(const char* tag, const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list measure;
    // vsnprintf uses up the list it reads, so measuring takes a copy and leaves args fresh for the
    // write.
    va_copy(measure, args);
    int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    std::string message(length > 0 ? static_cast<size_t>(length) : 0, '\0');
    if (length > 0) {
        std::vsnprintf(&message[0], message.size() + 1, format, args);
    }
    va_end(args);
    eng::log("D/%s: %s", tag, message.c_str());
}
