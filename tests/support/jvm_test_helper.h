#pragma once

#include <jni.h>

namespace test_support {

// Starts the embedded JVM on the first call and returns it on every later one:
// a process can create only one VM, so every JNI test in the program shares it.
// The class path holds the Java test doubles (tests/java/). The VM is handed to
// eng::jni and the doubles' class loader captured, so eng::jni finds them from
// any thread. Null (and a log line) when the VM cannot start. Main thread only.
JavaVM* testJavaVM();

}  // namespace test_support
