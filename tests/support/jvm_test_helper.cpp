#include "support/jvm_test_helper.h"

#include <string>
#include <vector>

#include "engine/backend/jvm/embedded_jvm.h"
#include "engine/platform/jni_support.h"

namespace test_support {
namespace {

// Any class of the test doubles: they share one class loader.
constexpr const char* kProbeClass = "org/gamehost/test/JniProbe";

JavaVM* startJavaVM() {
    JavaVM* vm = eng::startEmbeddedJavaVM(
        TILES_TEST_JAR,
        {// Misused JNI (a call with an exception pending, a wrong reference)
         // warns or aborts instead of passing unnoticed.
         "-Xcheck:jni",
         // Once the VM runs, a crash anywhere in the program is reported by the
         // VM; keep that report in the test log rather than in an hs_err file.
         "-XX:+ErrorFileToStderr"},
        "test JVM");
    if (!vm) {
        return nullptr;
    }
    if (!eng::jni::captureClassLoader(kProbeClass)) {
        return nullptr;
    }
    return vm;
}

}  // namespace

JavaVM* testJavaVM() {
    static JavaVM* vm = startJavaVM();
    return vm;
}

}  // namespace test_support


