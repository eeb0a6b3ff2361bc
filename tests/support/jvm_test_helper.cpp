#include "support/jvm_test_helper.h"

#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/platform/jni_support.h"

namespace test_support {
namespace {

// Any class of the test doubles: they share one class loader.
constexpr const char* kProbeClass = "org/gamehost/test/JniProbe";

JavaVM* startJavaVM() {
    std::string classPath = std::string("-Djava.class.path=") + TILES_TEST_JAR;
    std::vector<JavaVMOption> options = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        // Leave SIGINT, SIGTERM and SIGQUIT to the test runner.
        {const_cast<char*>("-Xrs"), nullptr},
        // Misused JNI (a call with an exception pending, a wrong reference)
        // warns or aborts instead of passing unnoticed.
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        // Once the VM runs, a crash anywhere in the program is reported by the
        // VM; keep that report in the test log rather than in an hs_err file.
        {const_cast<char*>("-XX:+ErrorFileToStderr"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_6;
    args.nOptions = static_cast<jint>(options.size());
    args.options = options.data();
    args.ignoreUnrecognized = JNI_FALSE;

    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    jint status = JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args);
    if (status != JNI_OK) {
        eng::log("test JVM: JNI_CreateJavaVM failed with %d", static_cast<int>(status));
        return nullptr;
    }
    eng::jni::setJavaVM(vm);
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


