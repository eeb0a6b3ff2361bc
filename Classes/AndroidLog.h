#pragma once

// The bridge's debug lines, written as the phone's log shows them: "D/<tag>: "
// before the message, so the tags "adTest" and "BridgeAd" stay greppable.
// Any thread (the engine's log is thread-safe).
void androidLogDebug(const char* tag, const char* format, ...)
    __attribute__((format(printf, 2, 3)));
