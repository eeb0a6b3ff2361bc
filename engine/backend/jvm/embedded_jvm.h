#pragma once

#include <jni.h>

#include <string>
#include <vector>

namespace eng {

// Starts the process's one embedded Java VM on `classPath` with signals left
// to the host (-Xrs) plus `extraOptions`, and installs it for eng::jni.
// Null, with a log line naming `who` and the JNI status, when it does not start.
// Only the desktop host and the test programs embed a VM (the engine_jvm target).
JavaVM* startEmbeddedJavaVM(const std::string& classPath,
                            const std::vector<std::string>& extraOptions, const char* who);

}  // namespace eng
